#include "engine/platform/Overlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace sl::overlay {
namespace {
// Above any canvas a scene sets.
constexpr int kScreensOrder = 30000;
constexpr Color kText{0.96f, 0.96f, 0.94f, 1};
constexpr Color kButton{0.85f, 0.62f, 0.16f, 1};
constexpr Color kButtonText{0.08f, 0.08f, 0.09f, 1};
constexpr const char* kButtonFrame = "ui/button";
constexpr float kButtonFrameEnds = 40;

// Finds the live top-level object of this name, or makes it with a Canvas. `order` and `modal`
// count only when it is made, so a later call with other values changes nothing.
GameObject& canvas(const char* name, int order, bool modal) {
    Scene& kept = SceneManager::keptScene();
    for (auto& o : kept.objects())
        if (!o->destroyed() && o->name() == name && !o->transform().parent()) return *o;
    GameObject& root = kept.createObject(name);
    Canvas& c = root.addComponent<Canvas>();
    c.sortOrder = order;
    c.modal = modal;
    return root;
}

// Anchor and pivot are the same point, so `offset` runs from that point of the parent to the same
// point of the box. With anchor {1, 1} and offset {-40, -40}, the box's top right corner lies 40
// left of and 40 below the parent's.
RectTransform& place(GameObject& o, Vec2 anchor, Vec2 offset, Vec2 size) {
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.anchoredPosition = offset;
    r.sizeDelta = size;
    return r;
}

void fill(GameObject& o) {
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    // With the anchors at opposite corners, zero here means exactly the parent's size.
    r.sizeDelta = {0, 0};
}

Image& paint(GameObject& o, Color color) {
    auto& image = o.addComponent<Image>();
    image.color = color;
    return image;
}
}  // namespace

GameObject& screen(const std::string& name, Color background) {
    GameObject& root = canvas(kScreens, kScreensOrder, true);
    GameObject& s = SceneManager::keptScene().createObject(name, &root.transform());
    fill(s);
    paint(s, background);
    return s;
}

GameObject& toast(const std::string& name, const std::string& text) {
    GameObject& root = canvas(kToasts, kScreensOrder + 1, false);
    GameObject& t = SceneManager::keptScene().createObject(name, &root.transform());
    // Low enough to clear the main menu's lowest row of buttons.
    place(t, {0.5f, 0}, {0, 68}, {1200, 84});
    paint(t, {0.1f, 0.1f, 0.11f, 0.88f}).raycastTarget = false;
    // Two lines (a notice and a link) in the same box, a little smaller.
    if (text.find('\n') != std::string::npos)
        label(t, "Text", text, 30, {0.5f, 0.5f}, {0, 0}, {1140, 84});
    else
        label(t, "Text", text, 36, {0.5f, 0.5f}, {0, 0}, {1140, 76});
    return t;
}

GameObject& box(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                Color color) {
    GameObject& b = SceneManager::keptScene().createObject(name, &parent.transform());
    place(b, anchor, offset, size);
    paint(b, color);
    return b;
}

Text& label(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
            Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject& l = SceneManager::keptScene().createObject(name, &parent.transform());
    place(l, anchor, offset, size);
    auto& t = l.addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = kText;
    return t;
}

GameObject& button(GameObject& parent, const std::string& name, const std::string& text,
                   Vec2 anchor, Vec2 offset, Vec2 size, std::function<void()> onClick) {
    // box() adds the Image that is fetched next, so the pointer is there to dereference.
    GameObject& b = box(parent, name, anchor, offset, size, kButton);
    // The game's own glossy button frame, so the stand-ins' buttons look like the game's.
    Image& frame = *b.getComponent<Image>();
    frame.spritePath = kButtonFrame;
    frame.border = kButtonFrameEnds;
    b.addComponent<Button>().onClick.addListener(std::move(onClick));
    Text& t = label(b, "Label", text, 44, {0.5f, 0.5f}, {0, 0}, size);
    t.color = kButtonText;
    return b;
}

VideoScreen video(const std::string& name, const std::string& title,
                  std::function<void()> onClose) {
    GameObject& s = screen(name, {0.02f, 0.02f, 0.03f, 1});
    label(s, "Title", title, 48, {0.5f, 1}, {0, -90}, {1400, 80});
    Text& countdown = label(s, "Countdown", "", 220, {0.5f, 0.5f}, {0, 20}, {600, 300});
    label(s, "Hint", "The reward comes when the video ends", 40, {0.5f, 0}, {0, 150}, {1400, 70});
    // An empty `onClose` makes no button, which leaves the viewer no way to end the video early.
    if (onClose)
        button(s, "Close", "Close \u00d7", {1, 1}, {-150, -80}, {240, 100}, std::move(onClose));
    return {&s, &countdown};
}

Dialog dialog(const std::string& name, const std::string& text) {
    // The game stays in view around the panel, dimmed: the question is what to look at.
    GameObject& s = screen(name, {0, 0, 0, 0.45f});
    // 16 units larger than the panel each way, so 8 show as a frame on every side.
    box(s, "Border", {0.5f, 0.5f}, {0, 0}, {1116, 576}, {0.85f, 0.62f, 0.16f, 1});
    // The text ends 20 + 340 below the top of the 560 high panel, leaving 200 at the bottom; a
    // button 110 high at offset 70 reaches up to 180.
    GameObject& panel =
        box(s, "Panel", {0.5f, 0.5f}, {0, 0}, {1100, 560}, {0.16f, 0.17f, 0.19f, 1});
    // The text keeps above the row of buttons the callers put at the panel's lower edge: six
    // lines of 36 fit.
    label(panel, "Text", text, 36, {0.5f, 1}, {0, -20}, {1000, 340});
    return {&s, &panel};
}

bool exists(ObjectId screen) {
    return screen.get() != nullptr;
}

// Clearing the caller's id makes a second call do nothing.
void remove(ObjectId& screen) {
    if (GameObject* o = screen.get()) SceneManager::destroy(*o);
    screen = {};
}

}  // namespace sl::overlay
