#pragma once
// Draws a sprite at its object's transform, in the object's draw order.
#include <string>

#include "engine/content/Resources.h"
#include "engine/content/Sprite.h"
#include "engine/render/Color.h"
#include "engine/render/Drawable.h"

namespace sl {

class SpriteRenderer : public Drawable {
  public:
    void describe(Fields& f) override;
    void draw(const Camera& camera, DrawList& list) const override;
    bool bounds(const Transform& space, Rect& out) const override;
    void onCreate() override { sprite(); }  // a sprite that names nothing shows at load
    const Sprite* sprite() const;
    void setSprite(const Sprite* s);

    std::string spritePath;  // below content/sprites, without extension
    Color color;
    bool flipX = false;
    // Readied at the size it would show at, drawn not at all and taking no room: a picture
    // about to show, whose first frame then rasterizes nothing new.
    bool onlyReadied = false;

  private:
    SpriteSlot slot_;
};

}  // namespace sl
