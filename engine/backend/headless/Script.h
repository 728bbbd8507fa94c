#pragma once
// Player scripts: text files of actions and expectations, one per line (the verbs are listed
// in docs/script-verbs.md). A script is parsed whole before it runs, so a malformed line, a
// number out of its range or a value its field cannot hold is reported with its line number
// and nothing is played.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Engine.h"

namespace sl {

class Script {
  public:
    // Parses `text`; on a malformed line returns nothing and sets `error` ("file:12: ...").
    static std::optional<Script> parse(std::string_view text, const std::string& label,
                                       std::string& error);
    static std::optional<Script> load(const std::filesystem::path& file, std::string& error);

    // Runs the script. Returns false at the first failed action or expectation, with `error`.
    // Each action is logged as it runs, so a replay reads as a story.
    bool run(Engine& engine, std::string& error) const;

    // Called for `screenshot FILE` with a relative name that stays inside the run's screenshot
    // folder; without it the verb is an error.
    std::function<bool(const std::string& file, std::string& error)> screenshot;

    // How far one line may reach: a typo must not stall a run for days or overflow a count.
    static constexpr int kMaxFrames = 10'000'000;    // frames run by one line
    static constexpr double kMaxSeconds = 10'000;    // seconds waited or held by one line
    static constexpr double kMaxPixels = 100'000;    // screen coordinates, either sign
    static constexpr double kMaxDistance = 100'000;  // world units of one drag or move
    static constexpr double kMaxTilt = 1'000;        // acceleration, in g
    // A script file larger than this is not one a person or a recorder wrote.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

  private:
    friend class ScriptLine;
    friend class ScriptRun;

    // A parsed line, compact: the line as echoed lives in the script's one text, its arguments
    // in one array (numbers already converted, words as spans of that text). A line's text
    // and arguments end where the next line's begin.
    struct Span {
        std::uint32_t at, size;
    };
    union Arg {
        double number;
        Span word;
    };
    struct Step {
        std::uint32_t line;
        std::uint16_t verb;  // index in the verb table
        std::uint32_t text;  // where its echo starts in text_
        std::uint32_t args;  // its first argument in args_
    };

    std::string label_;
    std::string text_;
    std::vector<Step> steps_;
    std::vector<Arg> args_;
};

}  // namespace sl
