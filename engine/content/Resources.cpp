/*
 * Turns content paths into sprites and texts. The static calls go to the current Resources, which
 * reads a sprite or sheet on first request and afterwards answers from its maps, failures
 * included, while texts are read anew on each call. Sprites are held by unique_ptr, so the plain
 * pointers handed out stay valid as the maps grow and until the Resources is destroyed.
 */
#include "engine/content/Resources.h"

#include "engine/content/SvgRootTag.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "engine/core/Current.h"
#include "engine/core/Decimal.h"
#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sl {
namespace {
// A missing file is nothing, quietly (a sprite may come as .svg or not at all); one that is
// there and cannot be read (a folder, a FIFO) is an error naming it.
std::optional<std::string> readAll(const std::filesystem::path& p) {
    std::error_code ec;
    // The status of the link itself is asked for, so a link that leads nowhere counts as there and
    // is logged instead of passing as a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return std::nullopt;
    std::string error;
    std::optional<std::string> text = readFile(p, &error);
    if (!text) Log::error(error);
    return text;
}

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

// The numbers of an attribute value, separated by spaces or commas; units after a number
// ("240px") are ignored, and reading stops at anything else.
std::vector<float> numbers(std::string_view text) {
    std::vector<float> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end) {
        if (isSeparator(*p)) {
            ++p;
            continue;
        }
        float value = 0;
        auto [next, error] = readDecimal(p, end, value);
        if (error != std::errc()) break;
        out.push_back(value);
        // Whatever follows the number up to the next separator is skipped: "0,0 64px 32" gives 0,
        // 0, 64, 32. A value that starts with no number, such as "auto", gives an empty list.
        for (p = next; p != end && !isSeparator(*p);) ++p;
    }
    return out;
}

std::vector<float> rootNumbers(std::string_view svg, std::string_view name) {
    auto attribute = svgRootAttribute(svg, name);
    return attribute ? numbers(attribute->value) : std::vector<float>{};
}

// The size an SVG declares: its width and height attributes, else its viewBox.
Vec2 svgSize(std::string_view svg) {
    std::vector<float> w = rootNumbers(svg, "width");
    std::vector<float> h = rootNumbers(svg, "height");
    // Both must be positive; with only one of them given the viewBox decides, whose third and
    // fourth numbers are the width and height. With neither usable the size is 100 by 100.
    if (!w.empty() && !h.empty() && w[0] > 0 && h[0] > 0) return {w[0], h[0]};
    std::vector<float> box = rootNumbers(svg, "viewBox");
    if (box.size() == 4 && box[2] > 0 && box[3] > 0) return {box[2], box[3]};
    return {100, 100};
}
}  // namespace

const Sprite* SpriteSlot::get(const std::string& path, const GameObject& owner,
                              const char* type) const {
    // The path is noted before the lookup, so one that finds nothing is not looked up or logged
    // again until it changes.
    if (resolvedPath_ != path) {
        resolvedPath_ = path;
        sprite_ = path.empty() ? nullptr : Resources::sprite(path);
        if (!path.empty() && !sprite_)
            Log::error(owner.path() + ": " + type + ": no sprite \"" + path + "\"");
    }
    return sprite_;
}

// Both paths take the sprite's texture name, so the next get() returns this very sprite without a
// lookup. That matters for a sprite cut from a sheet: looking its texture up would give the whole
// picture instead. Null empties both.
void SpriteSlot::set(const Sprite* sprite, std::string& path) {
    sprite_ = sprite;
    path = resolvedPath_ = sprite ? sprite->texture : "";
}

// Judged by the path's parts alone, without touching the disk: "a/../b" is refused although it
// would end up inside. The root name check catches a Windows path such as "C:a", which has a drive
// but is not absolute.
std::optional<std::filesystem::path> Resources::inside(const std::filesystem::path& folder,
                                                       const std::string& relative) {
    std::filesystem::path rel(relative);
    if (relative.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    for (auto& part : rel)
        if (part == ".." || part == ".") return std::nullopt;
    return folder / rel;
}

const Sprite* Resources::sprite(const std::string& path) {
    return Current<Resources>::get().loadSprite(path);
}
std::vector<const Sprite*> Resources::sprites(const std::string& sheetPath) {
    return Current<Resources>::get().loadSheet(sheetPath);
}
std::optional<std::string> Resources::text(const std::string& path) {
    return Current<Resources>::get().loadText(path);
}

const Sprite* Resources::loadSprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second.get();
    auto file = inside(contentDir_ / "sprites", path + ".svg");
    std::optional<std::string> svg = file ? readAll(*file) : std::nullopt;
    if (!svg) {
        // The null entry remembers the failure, so later requests return null without going to the
        // disk.
        sprites_[path] = nullptr;
        return nullptr;
    }
    Vec2 size = svgSize(*svg);
    auto s = std::make_unique<Sprite>();
    s->name = std::filesystem::path(path).filename().string();
    s->texture = path;
    s->rect = {0, 0, size.x, size.y};
    s->textureSize = size;
    return (sprites_[path] = std::move(s)).get();
}

const std::vector<const Sprite*>& Resources::loadSheet(const std::string& path) {
    if (auto it = sheets_.find(path); it != sheets_.end()) return it->second;
    // The entry is made before the file is read, so a sheet that is missing or broken is
    // remembered as an empty list. References into a std::map stay valid when loadSheet adds
    // others.
    auto& out = sheets_[path];
    auto file = inside(contentDir_ / "sprites", path + ".json");
    std::optional<std::string> text = file ? readAll(*file) : std::nullopt;
    if (!text) return out;
    try {
        auto j = nlohmann::json::parse(*text);
        std::string texture = j.value("texture", path);
        const Sprite* whole = loadSprite(texture);
        for (auto& e : j.at("sprites")) {
            auto s = std::make_unique<Sprite>();
            s->name = e.at("name").get<std::string>();
            s->texture = texture;
            // Without the whole picture the sprites are still made, with textureSize left at its
            // default.
            if (whole) s->textureSize = whole->textureSize;
            auto r = e.at("rect");
            s->rect = {r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(),
                       r.at(3).get<float>()};
            if (e.contains("pivot"))
                s->pivot = {e["pivot"][0].get<float>(), e["pivot"][1].get<float>()};
            out.push_back(s.get());
            sheetsOwned_[path].push_back(std::move(s));
        }
    } catch (const std::exception& e) {
        Log::error("sprites/" + path + ".json: " + e.what());
        // One bad entry empties the whole sheet, so a caller never gets part of one. The sprites
        // made before it stay in sheetsOwned_.
        out.clear();
    }
    return out;
}

std::optional<std::string> Resources::loadText(const std::string& path) {
    // A .txt wins over a .json of the same name; one that is there but cannot be read is logged,
    // and the .json is tried next.
    for (const char* ext : {".txt", ".json"}) {
        auto file = inside(contentDir_ / "resources", path + ext);
        if (!file) return std::nullopt;
        if (auto t = readAll(*file)) return t;
    }
    return std::nullopt;
}

}  // namespace sl
