#pragma once
// The screens of the desktop stand-ins for the phone's host and the ad network: ordinary UI
// objects, kept across scene loads, on canvases above every scene canvas, so the engine's own
// renderer draws them and its pointer dispatch presses their buttons. Screens (a video, a
// question, an ad) sit on a modal canvas that takes the pointer while one shows; toasts sit on
// a canvas above it that lets the pointer through, as a phone's toasts do.
#include <functional>
#include <string>

#include "engine/core/ObjectId.h"
#include "engine/math/Vec.h"
#include "engine/render/Color.h"

namespace sl {

class GameObject;
class Text;

namespace overlay {

constexpr const char* kScreens = "Overlay Screens";
constexpr const char* kToasts = "Overlay Toasts";

// A full-screen screen on the modal canvas; it catches every press that its buttons do not.
GameObject& screen(const std::string& name, Color background);
// A toast near the bottom of the screen.
GameObject& toast(const std::string& name, const std::string& text);
// A box inside `parent`, placed by an anchor point of the parent's rectangle, an offset from
// it and a size, in 1920 x 1080 canvas units.
GameObject& box(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                Color color);
Text& label(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
            Vec2 anchor, Vec2 offset, Vec2 size);
GameObject& button(GameObject& parent, const std::string& name, const std::string& text,
                   Vec2 anchor, Vec2 offset, Vec2 size, std::function<void()> onClick);
// A video's screen: a title, a countdown of whole seconds and, when `onClose` is set, a close
// button in the top right corner, there from the first frame.
struct VideoScreen {
    GameObject* screen = nullptr;
    Text* countdown = nullptr;
};
VideoScreen video(const std::string& name, const std::string& title, std::function<void()> onClose);
// A dialog: a dimmed screen with a centred panel holding `text`; buttons go on the panel.
struct Dialog {
    GameObject* screen = nullptr;
    GameObject* panel = nullptr;
};
Dialog dialog(const std::string& name, const std::string& text);
// Whether a screen or toast made here still shows (screens go with the world that holds them).
bool exists(ObjectId screen);
// Removes a screen or toast made here, if it still shows, and forgets it.
void remove(ObjectId& screen);

}  // namespace overlay
}  // namespace sl
