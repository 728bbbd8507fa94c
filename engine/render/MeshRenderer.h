#pragma once
// A simple shape drawn at its object's transform: "box", "circle" or "capsule".
#include <string>

#include "engine/math/Vec.h"
#include "engine/render/Color.h"
#include "engine/render/Drawable.h"

namespace sl {

class MeshRenderer : public Drawable {
  public:
    void describe(Fields& f) override;
    void draw(const Camera& camera, DrawList& list) const override;
    std::string shape = "box";
    Vec2 size{1, 1};
    Color color;
};

}  // namespace sl
