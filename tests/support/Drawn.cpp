/*
 * Judges drawn commands by their upright bounding boxes, compared with a pixel of slack. The
 * returned pointers lead into the list's own commands, so the list must outlive them unchanged.
 * drawnPanel empties and refills the list it is given, which ends pointers taken from it earlier.
 */
#include "tests/support/Drawn.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sl::test {

Rect drawnBounds(const DrawList& list, const DrawCommand& c) {
    std::vector<Vec2> points(c.corners.begin(), c.corners.end());
    // A polygon's points are a run of the list's shared array: first 4 and count 3 take points 4,
    // 5 and 6. The run must not be empty, as the extremes are dereferenced below.
    if (c.kind == DrawCommand::Kind::Polygon)
        points.assign(list.points.begin() + c.first, list.points.begin() + c.first + c.count);
    auto [x0, x1] =
        std::minmax_element(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    auto [y0, y1] =
        std::minmax_element(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    return {x0->x, y0->y, x1->x - x0->x, y1->y - y0->y};
}

namespace {
bool inside(Rect r, Rect outer) {
    // With outer x 100 and width 50, r may span 99 to 151.
    return r.x >= outer.x - 1 && r.y >= outer.y - 1 && r.x + r.width <= outer.x + outer.width + 1 &&
           r.y + r.height <= outer.y + outer.height + 1;
}
}  // namespace

std::vector<const DrawCommand*> drawnInside(const DrawList& list, Rect at,
                                            std::string_view texture) {
    std::vector<const DrawCommand*> found;
    for (const DrawCommand& c : list.commands)
        if (c.kind == DrawCommand::Kind::Quad && c.texture == texture &&
            inside(drawnBounds(list, c), at))
            found.push_back(&c);
    return found;
}

DrawnPanel drawnPanel(const RectTransform& panel, DrawList& list) {
    list = {};
    if (const Canvas* canvas = panel.canvas()) canvas->draw(list);
    Quad at = panel.screenQuad();
    DrawnPanel p;
    for (const DrawCommand& c : list.commands) {
        // The first quad with exactly the panel's corners is the frame; a later identical one
        // counts as contents.
        if (!p.frame && c.kind == DrawCommand::Kind::Quad && c.corners == at)
            p.frame = &c;
        else if (p.frame && c.kind != DrawCommand::Kind::Prepare)
            p.contents.push_back(&c);
    }
    return p;
}

std::vector<const DrawCommand*> spilled(const DrawList& list, const DrawnPanel& panel) {
    std::vector<const DrawCommand*> out;
    // Empty here too, so callers check the frame to tell this from nothing spilled.
    if (!panel.frame) return out;
    const Rect frame = drawnBounds(list, *panel.frame);
    for (const DrawCommand* c : panel.contents)
        if (!inside(drawnBounds(list, *c), frame)) out.push_back(c);
    return out;
}

}  // namespace sl::test
