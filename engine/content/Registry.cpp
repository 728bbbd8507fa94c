/*
 * Keeps one map for the whole program from a type's name to its factory and limit; registration
 * fills it and the scene loader asks it by name.
 */
#include "engine/content/Registry.h"

#include <map>

namespace sl {
namespace {
struct Entry {
    ComponentRegistry::Factory factory;
    ComponentLimit limit;
};
// Made on first use, because registrations run as static initialisers in several source files,
// whose order is not fixed.
std::map<std::string, Entry, std::less<>>& table() {
    static std::map<std::string, Entry, std::less<>> t;
    return t;
}
}  // namespace

bool ComponentRegistry::add(std::string name, Factory factory, ComponentLimit limit) {
    // The first registration of a name stays: a second one changes nothing and returns false.
    return table().emplace(std::move(name), Entry{std::move(factory), limit}).second;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second.factory();
}

ComponentLimit ComponentRegistry::limit(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? ComponentLimit::None : it->second.limit;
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
