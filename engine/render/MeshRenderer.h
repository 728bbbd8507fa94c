#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Color.h"

namespace sl {

// A simple shape drawn at its object's transform: "box", "circle" or "capsule".
class MeshRenderer : public Component {
  public:
    void describe(Fields& f) override;
    std::string shape = "box";
    Vec2 size{1, 1};
    Color color;
};

}  // namespace sl
