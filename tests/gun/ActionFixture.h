#pragma once
// A small gun on which the action is worked as a player works it: the scene
// tests/fixtures/gun_action.json, adjusted per test (gun kind, editor values), loaded as the scene
// "fixture" so that its parts root is "fixture parts".
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/StateMachine.h"
#include "engine/core/Fields.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Widgets.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"
#include "tests/support/Play.h"

namespace gun_test {

using nlohmann::json;

inline constexpr const char* kSlider = "fixture parts/pivot/movable part";
inline constexpr float kRest = 0.89f;  // the slider's rest x; travel 1.8, eject margin 0.5

// The object at a slash path of a scene file's tree.
inline json& objectAt(json& scene, const std::string& path) {
    json* list = &scene["objects"];
    json* found = nullptr;
    std::stringstream steps(path);
    for (std::string step; std::getline(steps, step, '/');) {
        if (found) list = &found->at("children");
        found = nullptr;
        for (json& o : *list)
            if (o.value("name", "") == step) found = &o;
        if (!found) throw std::runtime_error("fixture has no object " + path);
    }
    return *found;
}

inline json& componentOf(json& object, const std::string& type) {
    for (json& c : object["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("fixture object has no " + type);
}

class ActionFixture : public ::testing::Test {
  protected:
    using Patch = std::function<void(json&)>;

    void load(const Patch& patch = {}) {
        std::ifstream in(std::string(SLIDELOCK_FIXTURES_DIR) + "/gun_action.json");
        ASSERT_TRUE(in) << "missing fixture gun_action.json";
        json scene = json::parse(in);
        if (patch) patch(scene);
        play.loadText(scene.dump(), "fixture");
        ASSERT_EQ(play.log().errors(), std::vector<std::string>{}) << "the fixture loads cleanly";
        round = &play.object("fixture parts/pivot/bullet");
    }

    json& shotOf(json& scene) { return componentOf(objectAt(scene, "fixture parts"), "Shot"); }
    json& componentsOf(json& scene) { return objectAt(scene, "fixture parts")["components"]; }
    json& repertirOf(json& scene) {
        return componentOf(objectAt(scene, "fixture parts"), "Repertir");
    }

    Repertir& rep() { return play.component<Repertir>("fixture parts"); }
    Shot& shot() { return play.component<Shot>("fixture parts"); }
    sl::Transform& slider() { return play.object(kSlider).transform(); }
    float sliderX() { return slider().localPosition().x; }
    bool roundShown() { return round->activeSelf(); }
    sl::Vec3 roundAt() { return round->transform().localPosition(); }
    int ejected() {
        return play.component<sl::ParticleEmitter>("fixture parts/pivot/eject bullet").playCount();
    }
    bool reloadPrompt() {
        return play.component<sl::StateMachine>("Canvas/Reload Button").getBool("ShowReloadButton");
    }
    bool fireButtonOn() { return play.component<sl::Button>("Canvas/Fire Button").interactable; }
    int sound(const char* clip) { return play.audio().count(clip); }

    // A value of the action's field table, inner state included.
    template <class T>
    T state(const char* field) {
        sl::Fields table;
        rep().describe(table);
        const sl::Fields::Entry* e = table.find(field);
        if (!e) throw std::runtime_error(std::string("Repertir has no field ") + field);
        return sl::readField(*e).get<T>();
    }

    // The gun as it stands after its last round: nothing chambered, not ready.
    void makeNotReady() {
        shot().readyToFire = false;
        play.component<sl::Button>("Canvas/Fire Button").interactable = false;
    }

    sl::test::Play play;
    sl::GameObject* round = nullptr;  // the chambered round, found while it shows
};

}  // namespace gun_test
