#pragma once
// Build mode on a real gun scene, driven as a player drives it.
#include <functional>
#include <string>

#include "builder/BuildController.h"
#include "builder/StepScroller.h"
#include "engine/anim/StateMachine.h"
#include "engine/ui/Widgets.h"
#include "persistence/DataManager.h"
#include "tests/support/Play.h"

namespace sl::test {

struct BuilderPlay : Play {
    // `prepare` runs before the scene loads: stored values a player would have from before.
    explicit BuilderPlay(const std::string& gun, PlayOptions options = {},
                         const std::function<void()>& prepare = {})
        : Play(std::move(options)), gun(gun) {
        if (prepare) prepare();
        load(gun);
    }
    std::string gun;
    static std::string list(const std::string& name) { return "Build Controller/" + name; }
    static std::string tile(const std::string& listName, const std::string& tileName) {
        return list(listName) + "/Viewport/Content/" + tileName;
    }
    BuildController& controller() { return *BuildController::instance; }
    std::string label() {
        return component<Text>("Build Controller/Build Panel/Finish Button/Label").text;
    }
    int canvasInt() { return component<StateMachine>("Build Controller").getInteger("CanvasInt"); }
    int itemShow(const std::string& listName) {
        return component<StateMachine>(list(listName)).getInteger("ItemShow");
    }
    void openBuild() { tap("Build Button"); }
    // The category button of a list: "Muzzle List" has "Muzzle Category".
    void category(const std::string& listName) {
        tap("Build Controller/Categories/" +
            listName.substr(0, listName.size() - std::string(" List").size()) + " Category");
        advance(0.3);  // the list slides in
    }
    void finish() { tap("Build Controller/Build Panel/Finish Button"); }
    // Whether a part of the gun is shown (active in the scene file's sense), found also when
    // it is hidden.
    bool shown(const std::string& pathBelowParts) {
        Transform* t = object(gun + " parts").transform().find(pathBelowParts);
        if (!t) ADD_FAILURE() << "no part " << pathBelowParts;
        return t && t->gameObject().activeSelf();
    }
    StepScroller& scroller(const std::string& listName) {
        return component<StepScroller>(list(listName));
    }
    // The index of the tile the list has come to rest on.
    int centred(const std::string& listName) {
        StepScroller& s = scroller(listName);
        return s.IndexForTile(s.lastSelectedTile);
    }
    bool equippedMarkShown(const std::string& listName) {
        Transform* t = object(list(listName)).transform().find("Equipped");
        return t && t->gameObject().activeSelf();
    }
    std::string equipLabel(const std::string& listName) {
        Transform* t = object(list(listName)).transform().find("Equip Button/Label");
        return t ? t->gameObject().getComponent<Text>()->text : "";
    }
    std::string storeKey(const std::string& listName) { return gun + listName; }
};

}  // namespace sl::test
