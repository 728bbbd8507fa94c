#pragma once
// The component types scene files may name, registered once each, with how many of a type a
// scene may hold.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace sl {

// How many of a type a scene may hold: a type that keeps one instance for the scene (or one
// state for its object) works only with the first, and a second copy in the file is a fault.
enum class ComponentLimit { None, OnePerObject, OnePerScene };

// Every component type that scene files may name registers here once, with SL_COMPONENT (or
// SL_COMPONENT_LIMITED).
class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool add(std::string name, Factory factory, ComponentLimit limit = ComponentLimit::None);
    static ComponentLimit limit(std::string_view name);
    static std::unique_ptr<Component> create(std::string_view name);
    static bool has(std::string_view name);
    static std::vector<std::string> names();
};

}  // namespace sl

#define SL_COMPONENT_LIMITED(Type, limit)                                                 \
    [[maybe_unused]] static const bool slRegistered##Type = ::sl::ComponentRegistry::add( \
        #Type, [] { return std::unique_ptr<::sl::Component>(new Type()); }, limit)
#define SL_COMPONENT(Type) SL_COMPONENT_LIMITED(Type, ::sl::ComponentLimit::None)
