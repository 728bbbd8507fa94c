#pragma once
// The small gun scene the control tests run on (tests/fixtures/gun_controls.json), as JSON that
// a test adjusts before loading it as the scene "fx".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/store/Preferences.h"
#include "tests/support/Play.h"

namespace controls_test {

using nlohmann::json;

inline json fixture(const std::string& file = "gun_controls.json") {
    std::ifstream in(std::string(SLIDELOCK_FIXTURES_DIR) + "/" + file);
    if (!in) throw std::runtime_error("cannot open the fixture " + file);
    return json::parse(in);
}

// The object at a slash path from a root of the scene JSON.
inline json& object(json& scene, const std::string& path) {
    json* list = &scene["objects"];
    json* found = nullptr;
    std::stringstream steps(path);
    for (std::string step; std::getline(steps, step, '/');) {
        found = nullptr;
        for (auto& o : *list)
            if (o.value("name", "") == step) found = &o;
        if (!found) throw std::runtime_error("the fixture has no object " + path);
        if (!found->contains("children")) (*found)["children"] = json::array();
        list = &(*found)["children"];
    }
    return *found;
}

inline json& component(json& scene, const std::string& path, const std::string& type) {
    json& o = object(scene, path);
    for (auto& c : o["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("the fixture's " + path + " has no " + type);
}

inline void removeObject(json& scene, const std::string& path) {
    auto slash = path.rfind('/');
    json& list = slash == std::string::npos ? scene["objects"]
                                            : object(scene, path.substr(0, slash))["children"];
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->value("name", "") == name) {
            list.erase(it);
            return;
        }
    throw std::runtime_error("the fixture has no object " + path);
}

inline void addChild(json& scene, const std::string& parentPath, json child) {
    object(scene, parentPath)["children"].push_back(std::move(child));
}

// Loads the scene and fails the test on any load or setup error.
// The labels in English unless a test stores a language: a fresh store on no channel would
// read Chinese.
inline void load(sl::test::Play& play, const json& scene, const std::string& name = "fx") {
    if (!play.engine().preferences().hasKey("lang"))
        play.engine().preferences().setString("lang", "en");
    play.loadText(scene.dump(), name);
    EXPECT_TRUE(play.log().errors().empty()) << play.log().errors().front();
}

// A field of a component's table read as JSON (private state included).
inline json field(sl::Component& c, const std::string& name) {
    sl::Fields table;
    c.describe(table);
    const sl::Fields::Entry* e = table.find(name);
    if (!e) throw std::runtime_error("no field " + name);
    return sl::readField(*e);
}

}  // namespace controls_test
