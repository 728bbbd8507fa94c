#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace sl {

// Every component type that scene files may name registers here once, with SL_COMPONENT.
class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool add(std::string name, Factory factory);
    static std::unique_ptr<Component> create(std::string_view name);
    static bool has(std::string_view name);
    static std::vector<std::string> names();
};

}  // namespace sl

#define SL_COMPONENT(Type)                                                                \
    [[maybe_unused]] static const bool slRegistered##Type = ::sl::ComponentRegistry::add( \
        #Type, [] { return std::unique_ptr<::sl::Component>(new Type()); })
