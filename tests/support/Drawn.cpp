#include "tests/support/Drawn.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sl::test {

Rect drawnBounds(const DrawList& list, const DrawCommand& c) {
    std::vector<Vec2> points(c.corners.begin(), c.corners.end());
    if (c.kind == DrawCommand::Kind::Polygon)
        points.assign(list.points.begin() + c.first, list.points.begin() + c.first + c.count);
    auto [x0, x1] =
        std::minmax_element(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    auto [y0, y1] =
        std::minmax_element(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    return {x0->x, y0->y, x1->x - x0->x, y1->y - y0->y};
}

std::vector<const DrawCommand*> drawnInside(const DrawList& list, Rect at,
                                            std::string_view texture) {
    std::vector<const DrawCommand*> found;
    for (const DrawCommand& c : list.commands) {
        if (c.kind != DrawCommand::Kind::Quad || c.texture != texture) continue;
        Rect r = drawnBounds(list, c);
        if (r.x >= at.x - 1 && r.y >= at.y - 1 && r.x + r.width <= at.x + at.width + 1 &&
            r.y + r.height <= at.y + at.height + 1)
            found.push_back(&c);
    }
    return found;
}

DrawnPanel drawnPanel(const RectTransform& panel, DrawList& list) {
    list = {};
    if (const Canvas* canvas = panel.canvas()) canvas->draw(list);
    Quad at = panel.screenQuad();
    DrawnPanel p;
    for (const DrawCommand& c : list.commands) {
        if (!p.frame && c.kind == DrawCommand::Kind::Quad && c.corners == at)
            p.frame = &c;
        else if (p.frame && c.kind != DrawCommand::Kind::Prepare)
            p.contents.push_back(&c);
    }
    return p;
}

}  // namespace sl::test
