#pragma once
// Player scripts: text files of actions and expectations, one per line (the verbs are listed
// in docs/script-verbs.md). A script is parsed whole before it runs, so a malformed line is
// reported with its number and nothing is played.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace sl {

struct ScriptLine {
    int number;
    std::vector<std::string> words;
};

class Script {
  public:
    // Parses `text`; on a malformed line returns nothing and sets `error` ("file:12: ...").
    static std::optional<Script> parse(const std::string& text, const std::string& label,
                                       std::string& error);
    static std::optional<Script> load(const std::filesystem::path& file, std::string& error);

    // Runs the script. Returns false at the first failed action or expectation, with `error`.
    // Each action is logged as it runs, so a replay reads as a story.
    bool run(Engine& engine, std::string& error) const;

    // Called for `screenshot FILE`; without it the verb is an error.
    std::function<bool(const std::string& file, std::string& error)> screenshot;

    const std::vector<ScriptLine>& lines() const { return lines_; }

  private:
    std::string label_;
    std::vector<ScriptLine> lines_;
};

// Reads a field for an expectation: "TapCounter.taps" on the object at `path`.
std::optional<std::string> readObjectField(const std::string& path, const std::string& field,
                                           std::string& error);

}  // namespace sl
