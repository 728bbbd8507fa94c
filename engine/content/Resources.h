#pragma once
// Content by path, as the game names it: sprites (content/sprites/<path>.svg, or the entries
// of a sheet content/sprites/<path>.json) and texts (content/resources/<path>.txt or .json).
// A path that climbs out of its folder (.., absolute) finds nothing.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Sprite.h"

namespace sl {

class GameObject;

// The sprite a component names by path (its "sprite" field): looked up again only when the
// path changes; a path that names nothing is an error line, once per change.
class SpriteSlot {
  public:
    const Sprite* get(const std::string& path, const GameObject& owner, const char* type) const;
    // Shows `sprite` and names it in `path`, so the two stay in step.
    void set(const Sprite* sprite, std::string& path);

  private:
    mutable std::string resolvedPath_;
    mutable const Sprite* sprite_ = nullptr;
};

class Resources {
  public:
    explicit Resources(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

    static const Sprite* sprite(const std::string& path);
    static std::vector<const Sprite*> sprites(const std::string& sheetPath);
    static std::optional<std::string> text(const std::string& path);

    const Sprite* loadSprite(const std::string& path);
    const std::vector<const Sprite*>& loadSheet(const std::string& path);
    std::optional<std::string> loadText(const std::string& path);
    const std::filesystem::path& contentDir() const { return contentDir_; }

    // A path below `folder` that stays inside it, or nothing.
    static std::optional<std::filesystem::path> inside(const std::filesystem::path& folder,
                                                       const std::string& relative);

  private:
    std::filesystem::path contentDir_;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, std::vector<std::unique_ptr<Sprite>>> sheetsOwned_;
    std::map<std::string, std::vector<const Sprite*>> sheets_;
};

}  // namespace sl
