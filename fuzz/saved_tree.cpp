// Any text as a stored gun tree: reading it never crashes, and a tree that reads writes JSON
// that reads back to the same tree and the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/StoreChecks.h"
#include "persistence/SaveSceneObject.h"

namespace {

bool SameTree(const SaveSceneObject& a, const SaveSceneObject& b) {
    if (a.name != b.name || a.isEnabled != b.isEnabled || a.childs.size() != b.childs.size() ||
        a.spritePart.has_value() != b.spritePart.has_value())
        return false;
    if (a.spritePart && (a.spritePart->spriteName != b.spritePart->spriteName ||
                         a.spritePart->isPacked != b.spritePart->isPacked ||
                         a.spritePart->texAtlasName != b.spritePart->texAtlasName))
        return false;
    for (size_t i = 0; i < a.childs.size(); ++i)
        if (!SameTree(a.childs[i], b.childs[i]) || b.childs[i].parent != &b) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<SaveSceneObject> tree = SaveSceneObject::FromJson(text);
    if (!tree) return 0;
    std::string json = tree->ToJson();
    std::optional<SaveSceneObject> again = SaveSceneObject::FromJson(json);
    Require(again.has_value(), "written tree does not read back");
    again->LazyLoadSave();
    Require(SameTree(*tree, *again), "written tree reads back different");
    Require(again->ToJson() == json, "tree text not stable");
    return 0;
}
