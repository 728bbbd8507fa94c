/*
 * Turns a snapshot tree into JSON text and back, and works out the path of each node. Reading goes
 * through a parsed JSON value and is lenient about missing members but strict about the tree's
 * shape; writing appends straight to one string. A tree that was read needs LazyLoadSave at its
 * final address before paths are asked for.
 */
#include "persistence/SaveSceneObject.h"

#include <nlohmann/json.hpp>

#include "persistence/KeyValue.h"

namespace {

// Bounds the recursion of Read on stored text. The root is depth 0, so depth 256 still reads and
// 257 fails the whole tree.
constexpr int kMaxDepth = 256;

// Readers take an empty or missing name, and null where a string or object may be, as none.
std::string StringOr(const nlohmann::json& node, const char* member) {
    auto it = node.find(member);
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Read(const nlohmann::json& node, SaveSceneObject& out, int depth) {
    if (depth > kMaxDepth || !node.is_object()) return false;
    out.name = StringOr(node, "name");
    auto enabled = node.find("isEnabled");
    // A missing or non-boolean flag means enabled; isPacked below falls back to false instead.
    out.isEnabled = enabled == node.end() || !enabled->is_boolean() || enabled->get<bool>();
    auto sprite = node.find("spritePart");
    if (sprite != node.end() && sprite->is_object()) {
        SaveSceneObject::SpritePart part;
        part.spriteName = StringOr(*sprite, "spriteName");
        auto packed = sprite->find("isPacked");
        part.isPacked = packed != sprite->end() && packed->is_boolean() && packed->get<bool>();
        part.texAtlasName = StringOr(*sprite, "texAtlasName");
        if (!part.spriteName.empty()) out.spritePart = std::move(part);
    }
    auto childs = node.find("childs");
    if (childs == node.end() || childs->is_null()) return true;
    if (!childs->is_array()) return false;
    // Sized once before the recursion, so the references passed down stay valid.
    out.childs.resize(childs->size());
    for (size_t i = 0; i < childs->size(); ++i)
        if (!Read((*childs)[i], out.childs[i], depth + 1)) return false;
    return true;
}

}  // namespace

const std::string& SaveSceneObject::fullPath() const {
    // An empty cache means not worked out yet. For gun, barrel, tip the last node asks its parent
    // first and gets "gun/barrel/tip"; without a parent link it would be just "tip".
    if (_fullPath.empty()) _fullPath = parent ? parent->fullPath() + "/" + name : name;
    return _fullPath;
}

void SaveSceneObject::LazyLoadSave(SaveSceneObject* parentNode) {
    parent = parentNode;
    // A path cached under an earlier parent would otherwise survive the new link.
    _fullPath.clear();
    for (SaveSceneObject& child : childs) child.LazyLoadSave(this);
}

std::string SaveSceneObject::ToJson() const {
    std::string out;
    AppendJson(out);
    return out;
}

void SaveSceneObject::AppendJson(std::string& out) const {
    using namespace std::literals;  // literals as string_view: no strlen per append
    // An enabled leaf named a without a sprite gives
    // {"name":"a","isEnabled":true,"spritePart":null,"childs":[]}.
    out += "{\"name\":\""sv;
    AppendJsonEscaped(out, name);
    out += isEnabled ? "\",\"isEnabled\":true,\"spritePart\":"sv
                     : "\",\"isEnabled\":false,\"spritePart\":"sv;
    if (spritePart) {
        out += "{\"spriteName\":\""sv;
        AppendJsonEscaped(out, spritePart->spriteName);
        out += spritePart->isPacked ? "\",\"isPacked\":true,\"texAtlasName\":\""sv
                                    : "\",\"isPacked\":false,\"texAtlasName\":\""sv;
        AppendJsonEscaped(out, spritePart->texAtlasName);
        out += "\"},\"childs\":["sv;
    } else {
        out += "null,\"childs\":["sv;
    }
    for (size_t i = 0; i < childs.size(); ++i) {
        if (i) out += ',';
        childs[i].AppendJson(out);
    }
    out += "]}"sv;
}

std::optional<SaveSceneObject> SaveSceneObject::FromJson(std::string_view text) {
    // With false as the last argument, bad text gives a discarded value instead of an exception.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    SaveSceneObject root;
    if (parsed.is_discarded() || !Read(parsed, root, 0)) return std::nullopt;
    return root;
}
