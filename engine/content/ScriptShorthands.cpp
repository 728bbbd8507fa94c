/*
 * Keeps the program's one list of shorthands, in the order they were registered.
 */
#include "engine/content/ScriptShorthands.h"

namespace sl {

namespace {

std::vector<ScriptShorthand>& table() {
    // Built on the first call, so static initialisers in other source files can register at any
    // time.
    static std::vector<ScriptShorthand> all;
    return all;
}

}  // namespace

bool addScriptShorthand(ScriptShorthand shorthand) {
    if (shorthand.name.empty() || shorthand.expansion.empty() || shorthand.arguments < 0)
        return false;
    for (const ScriptShorthand& s : table())
        if (s.name == shorthand.name) return false;
    table().push_back(std::move(shorthand));
    return true;
}

const std::vector<ScriptShorthand>& scriptShorthands() {
    return table();
}

}  // namespace sl
