#pragma once
// A snapshot of one scene object and its descendants: which objects are active and which
// sprite each shows. Its JSON form is what the store keeps for a built gun.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SaveSceneObject {
  public:
    struct SpritePart {
        std::string spriteName;
        bool isPacked = false;     // one of several sprites cut from one texture
        std::string texAtlasName;  // the texture, when packed
    };

    // Not stored. A tree is a value that moves, so the links are only set (by LazyLoadSave) once
    // it is in its final place; trees fresh from FromJson or ToSave have none below the root.
    SaveSceneObject* parent = nullptr;
    std::string name;
    bool isEnabled = true;
    std::optional<SpritePart> spritePart;
    std::vector<SaveSceneObject> childs;

    // The names from the root node down to this one, joined by "/"; cached on first use, so
    // only ask once the tree is complete.
    const std::string& fullPath() const;
    // Points every node's parent at its parent, after building or copying a tree.
    void LazyLoadSave(SaveSceneObject* parentNode = nullptr);

    // Compact JSON, members in the stored order: name, isEnabled, spritePart, childs.
    std::string ToJson() const;
    // Nothing when the text is not a node tree (or nests deeper than any scene would).
    // Parent links are not set: LazyLoadSave once the tree has its place.
    static std::optional<SaveSceneObject> FromJson(std::string_view text);

  private:
    void AppendJson(std::string& out) const;
    mutable std::string _fullPath;
};
