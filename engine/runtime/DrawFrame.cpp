/*
 * Clears the list to a background, then adds the world, the canvases and the focus ring in
 * painting order.
 */
#include "engine/runtime/DrawFrame.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Drawable.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"

namespace sl {
namespace {
constexpr Color kNoCameraBackground{0.1f, 0.1f, 0.12f, 1};
}  // namespace

void buildDrawList(Engine& engine, DrawList& list) {
    Camera* camera = Camera::main();
    list.clear(camera
                   ? Color{camera->background[0], camera->background[1], camera->background[2], 1}
                   : kNoCameraBackground);
    // A scene that became active this frame with another load due next frame shows only the
    // background, which is why the clear comes first.
    if (engine.passingThroughScene()) return;
    const Scene* kept = &engine.world().keptScene();
    if (camera) Drawable::drawAll(*camera, kept, list);
    for (Canvas* c : Canvas::topLevel(kept)) c->draw(list);
    drawFocusRing(engine.focus(), list);
}

}  // namespace sl
