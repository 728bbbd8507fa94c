/*
 * Keeps a program-wide table from component names to factories, which add() fills and create()
 * looks up to build a component.
 */
#include "engine/content/Registry.h"

#include <map>

namespace sl {
namespace {
// Built on first use, so add() works even while other static objects are still being initialised.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& table() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> t;
    return t;
}
}  // namespace

bool ComponentRegistry::add(std::string name, Factory factory) {
    // A name already present keeps its first factory, and the result is false.
    return table().emplace(std::move(name), std::move(factory)).second;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second();
}

bool ComponentRegistry::has(std::string_view name) {
    return table().contains(name);
}

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> out;
    for (auto& [name, f] : table()) out.push_back(name);
    return out;
}

}  // namespace sl
