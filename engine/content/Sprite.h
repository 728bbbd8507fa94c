#pragma once
// A sprite: a rectangle of a texture (an SVG file under content/sprites), with its pivot.
#include <string>

#include "engine/math/Vec.h"

namespace sl {

struct Sprite {
    std::string name;     // "body", or the sheet entry's name
    std::string texture;  // texture path below content/sprites, without extension: "ak47/body"
    Rect rect;            // in texture pixels, origin lower left
    Vec2 textureSize;     // the whole texture's size, texture pixels (zero: unreadable)
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    Vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

}  // namespace sl
