#pragma once
// The frame's draw list: the main camera's background, the world's drawables through it in
// draw order, then the UI canvases by sort order. Without a camera only the canvases show.

namespace sl {

class DrawList;
class Engine;

void buildDrawList(Engine& engine, DrawList& list);

}  // namespace sl
