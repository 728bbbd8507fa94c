#pragma once
// Verbs of the game's own for player scripts: `name ARG...` (exactly `arguments` words after
// the name) reads as the line `expansion ARG...`, e.g. "jam stovepipe" as "set Malfunction
// Malfunction.jam stovepipe". The game registers them from static initialisers, as it registers
// components; the script parser expands them. A built-in verb of the same name wins.
#include <string>
#include <vector>

namespace sl {

struct ScriptShorthand {
    std::string name;
    std::string usage;
    std::vector<std::string> expansion;  // the words the name stands for
    int arguments = 0;
};

// False (nothing added) for an empty name or expansion, a negative count or a name taken.
bool addScriptShorthand(ScriptShorthand shorthand);
const std::vector<ScriptShorthand>& scriptShorthands();

}  // namespace sl
