#include "engine/content/Resources.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace sl {
namespace {
std::optional<std::string> readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The size an SVG declares: its width and height attributes, else its viewBox.
Vec2 svgSize(const std::string& svg) {
    auto attr = [&](const char* name) -> float {
        std::regex re(std::string("<svg[^>]*\\s") + name + "=\"([0-9.]+)");
        std::smatch m;
        return std::regex_search(svg, m, re) ? std::stof(m[1]) : 0.0f;
    };
    float w = attr("width"), h = attr("height");
    if (w > 0 && h > 0) return {w, h};
    std::smatch m;
    if (std::regex_search(
            svg, m, std::regex("viewBox=\"[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+)")))
        return {std::stof(m[1]), std::stof(m[2])};
    return {100, 100};
}
}  // namespace

const Sprite* SpriteSlot::get(const std::string& path, const GameObject& owner,
                              const char* type) const {
    if (resolvedPath_ != path) {
        resolvedPath_ = path;
        sprite_ = path.empty() ? nullptr : Resources::sprite(path);
        if (!path.empty() && !sprite_)
            Log::error(owner.path() + ": " + type + ": no sprite \"" + path + "\"");
    }
    return sprite_;
}

void SpriteSlot::set(const Sprite* sprite, std::string& path) {
    sprite_ = sprite;
    path = resolvedPath_ = sprite ? sprite->texture : "";
}

std::optional<std::filesystem::path> Resources::inside(const std::filesystem::path& folder,
                                                       const std::string& relative) {
    std::filesystem::path rel(relative);
    if (relative.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    for (auto& part : rel)
        if (part == ".." || part == ".") return std::nullopt;
    return folder / rel;
}

const Sprite* Resources::sprite(const std::string& path) {
    return Engine::current().resources().loadSprite(path);
}
std::vector<const Sprite*> Resources::sprites(const std::string& sheetPath) {
    return Engine::current().resources().loadSheet(sheetPath);
}
std::optional<std::string> Resources::text(const std::string& path) {
    return Engine::current().resources().loadText(path);
}

const Sprite* Resources::loadSprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second.get();
    auto file = inside(contentDir_ / "sprites", path + ".svg");
    std::optional<std::string> svg = file ? readAll(*file) : std::nullopt;
    if (!svg) {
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
        out.clear();
    }
    return out;
}

std::optional<std::string> Resources::loadText(const std::string& path) {
    for (const char* ext : {".txt", ".json"}) {
        auto file = inside(contentDir_ / "resources", path + ext);
        if (!file) return std::nullopt;
        if (auto t = readAll(*file)) return t;
    }
    return std::nullopt;
}

}  // namespace sl
