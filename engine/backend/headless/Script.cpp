/*
 * Turns a text script into checked steps and then plays them on a running engine, stopping at the
 * first line that fails. Parsing cuts a line into words, expands a game's shorthand, finds the
 * verb in one table and lets that verb's check store typed arguments. A run walks the steps in
 * order and hands them to the same verb's run function, which reads the arguments back by
 * position, so the two functions of a verb must agree on their order. Steps, words and arguments
 * are offsets into shared buffers of the script, which must outlive the run. A log listener
 * gathers what the log expectations need while the steps play.
 */
#include "engine/backend/headless/Script.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/backend/headless/Player.h"
#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/content/ScriptShorthands.h"
#include "engine/core/Decimal.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/SimulatedAds.h"
#include "engine/platform/SimulatedHost.h"
#include "engine/store/AtomicFile.h"

namespace sl {

// The arguments of a line as it is parsed: each reader takes the next word, checks its kind
// and range, and stores it; on a word that does not fit it says why.
class ScriptLine {
  public:
    // "first" is the number of words the verb's name took, 1 or 2, so reading starts at its first
    // argument. The words are held by reference and must outlive this object.
    ScriptLine(Script& script, const std::vector<Script::Span>& words, std::size_t first)
        : script_(script), words_(words), next_(first) {}

    // A quoted empty word is a word like others here; only running out of words fails.
    bool word() { return more() ? keep(words_[next_++]) : missing(); }
    // Every word left, as the one text they make in the echo.
    bool rest() {
        if (!more()) return missing();
        // Works because parse joined the words with single spaces in one buffer. For "say a b"
        // placed at 0, the words left start at 4 and 6, so the span is 4 with size 6 + 1 - 4 = 3:
        // "a b". Quotes and wider gaps of the source are gone by then.
        Script::Span from = words_[next_], to = words_.back();
        // Marks the words as taken, or parse would reject the line for having some left over.
        next_ = words_.size();
        return keep({from.at, to.at + to.size - from.at});
    }
    bool number(const char* name, double lo, double hi, const char* unit) {
        if (!more()) return missing();
        std::string_view w = view(words_[next_]);
        double v = 0;
        auto [end, ec] = readDecimal(w.data(), w.data() + w.size(), v);
        // The end check refuses trailing text, as in "1.5s". The range is written as a negated
        // "inside" test because comparisons with NaN are false, so NaN is refused too.
        if (ec != std::errc() || end != w.data() + w.size() || !(v >= lo && v <= hi))
            return outOfRange(name, "a number", lo, hi, unit);
        return take(v);
    }
    // Unlike number(), "3.0" is refused: parsing stops at the dot and leaves text over. A value
    // too large for long long comes back as an error code, not as a wrapped number.
    bool whole(const char* name, long long lo, long long hi, const char* unit) {
        if (!more()) return missing();
        std::string_view w = view(words_[next_]);
        long long v = 0;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc() || end != w.data() + w.size() || v < lo || v > hi)
            return outOfRange(name, "a whole number", static_cast<double>(lo),
                              static_cast<double>(hi), unit);
        // Arguments have one numeric slot, a double. It holds an int exactly, so a count up to
        // INT_MAX comes back unchanged through ScriptRun::whole.
        return take(static_cast<double>(v));
    }
    // One of `choices`; stores its index.
    template <class Names>
    bool choice(const char* name, const Names& choices) {
        if (!more()) return missing();
        std::string_view w = view(words_[next_]);
        // Counted as a double because that is what take() stores; the run function turns it back
        // into an index with whole().
        double index = 0;
        for (std::string_view c : choices) {
            // The match is exact, case included, and the first equal entry wins.
            if (c == w) return take(index);
            ++index;
        }
        why = std::string(name) + " is one of";
        for (std::string_view c : choices) why += " " + std::string(c);
        why += ", got " + std::string(w);
        return false;
    }
    // Checks use this for optional arguments, and parse uses it afterwards to find words that no
    // reader took.
    bool more() const { return next_ < words_.size(); }
    // The word just stored.
    std::string_view last() const { return view(words_[next_ - 1]); }
    // A problem of the value rather than of the line's shape: said as it is, without the usage.
    bool invalid(std::string what) {
        // Returns false so that a check can return the call itself.
        why = std::move(what);
        showUsage = false;
        return false;
    }

    // Stays empty when a word is missing; parse then prints the usage alone.
    std::string why;
    bool showUsage = true;

  private:
    // The view points into the script's text and would dangle if that text grew. Parse appends the
    // whole line before it builds a ScriptLine, so the text is stable during a check.
    std::string_view view(Script::Span s) const {
        return std::string_view(script_.text_).substr(s.at, s.size);
    }
    // Stores a word already taken.
    bool keep(Script::Span s) {
        // Words and numbers go into the same list, so an argument's position counts both kinds
        // together.
        Script::Arg a;
        a.word = s;
        script_.args_.push_back(a);
        return true;
    }
    // Stores the next word as a number and takes it.
    bool take(double v) {
        // Only the number is stored, not the word it came from; the run function must read this
        // position as a number.
        script_.args_.push_back({v});
        ++next_;
        return true;
    }
    // Leaves "why" empty on purpose: the usage already says which word was expected.
    bool missing() { return false; }
    bool outOfRange(const char* name, const char* kind, double lo, double hi, const char* unit) {
        char range[96];
        std::snprintf(range, sizeof range, " from %.10g to %.10g", lo, hi);
        // Reads the word at next_, so it must be called before the word is taken.
        why = std::string(name) + " is " + kind + range + " (" + unit + "), got " +
              std::string(view(words_[next_]));
        return false;
    }
    Script& script_;
    const std::vector<Script::Span>& words_;
    std::size_t next_;
};

namespace {

// What a run's expectations need of the log and no more, so a long run holds no copy of it:
// whether each text of the script's `expect log` lines has appeared, and the errors. The
// script's own lines do not count: the echo of `expect log X` must not satisfy itself.
class LogRecord {
  public:
    // The fragments are views into the script's text, which must outlive the record. seen_ takes
    // its size from the member, not from the moved-from parameter, so fragments_ has to be
    // declared first.
    explicit LogRecord(std::vector<std::string_view> fragments)
        : fragments_(std::move(fragments)), seen_(fragments_.size(), false) {}

    // Finds the fragment by its text. If two lines expect the same text the first entry answers
    // for both, which is right because add() marks equal entries together.
    bool seen(std::string_view fragment) const {
        for (std::size_t i = 0; i < fragments_.size(); ++i)
            if (fragments_[i] == fragment) return seen_[i];
        return false;
    }
    int errors() const { return errors_; }
    const std::string& firstError() const { return firstError_; }
    // The first error logged since the last mark.
    void mark() { firstSinceMark_.clear(); }
    // Empty when no error was logged since mark().
    const std::string& firstSinceMark() const { return firstSinceMark_; }
    bool ownLine = false;  // the script itself is logging

  private:
    // Called for a logged line. A line the script itself writes is left out completely, for the
    // error count as well as for the fragments.
    void add(const LogLine& line) {
        if (ownLine) return;
        if (line.level == LogLevel::Error) {
            if (errors_++ == 0) firstError_ = line.text;
            if (firstSinceMark_.empty()) firstSinceMark_ = line.text;
        }
        // A match is a substring, case included, and stays set for the rest of the run. An "expect
        // log" therefore also accepts a line logged many steps earlier.
        for (std::size_t i = 0; i < fragments_.size(); ++i)
            if (!seen_[i] && line.text.find(fragments_[i]) != std::string::npos) seen_[i] = true;
    }
    std::vector<std::string_view> fragments_;
    std::vector<bool> seen_;
    int errors_ = 0;
    std::string firstError_, firstSinceMark_;
    // Declared last so that the listener is registered when the fields it writes exist, and its
    // handle is destroyed before them. The listener captures this, so a record must stay where it
    // was built.
    Log::SinkHandle handle_ = Log::addSink([this](const LogLine& l) { add(l); });
};

}  // namespace

// One run of a script: the engine, the player acting on it, and the arguments of the line
// being run.
class ScriptRun {
  public:
    // The record starts listening here, so errors logged before the run are not counted.
    ScriptRun(Engine& engine, const Script& script, std::vector<std::string_view> fragments)
        : engine(engine), player(engine), script(script), record(std::move(fragments)) {}

    // Selects the step whose arguments the readers below return; it must be called before that
    // step runs. A step stores only where its parts start, and they end where the next step's
    // start. With argument starts 0 and 2 and 3 arguments in all, step 0 owns 0 and 1, and step 1
    // owns 2.
    void begin(std::size_t step) {
        const auto& steps = script.steps_;
        from_ = steps[step].args;
        to_ = step + 1 < steps.size() ? steps[step + 1].args : script.args_.size();
        textFrom_ = steps[step].text;
        textTo_ = step + 1 < steps.size() ? steps[step + 1].text : script.text_.size();
    }
    // Tells a run function whether optional trailing arguments were given; those left out are not
    // stored.
    std::size_t count() const { return to_ - from_; }
    // The index is not checked against count(), so a run function may ask only for what its check
    // stored or for what count() confirms.
    double number(std::size_t i) const { return script.args_[from_ + i].number; }
    // Meant for arguments stored by whole() or choice(); a fraction would be cut off.
    int whole(std::size_t i) const { return static_cast<int>(number(i)); }
    float real(std::size_t i) const { return static_cast<float>(number(i)); }
    std::string word(std::size_t i) const {
        Script::Span s = script.args_[from_ + i].word;
        return script.text_.substr(s.at, s.size);
    }
    // The line as echoed.
    std::string text() const { return script.text_.substr(textFrom_, textTo_ - textFrom_); }
    // Returns false so that a run function can write "condition || r.fail(...)"; the message is
    // then built only on failure.
    bool fail(std::string what) {
        why = std::move(what);
        return false;
    }

    Engine& engine;
    Player player;
    const Script& script;
    LogRecord record;
    // Some Player calls and the screenshot function also write here through the pointer or
    // reference they are given. It is not cleared between steps, which is enough because the run
    // ends at the first failure.
    std::string why;

  private:
    std::size_t from_ = 0, to_ = 0, textFrom_ = 0, textTo_ = 0;
};

namespace {

// The positions are the case numbers of compare(); reorder both together.
constexpr std::string_view kOps[] = {"==", "!=", "<", "<=", ">", ">="};
// "==" must stay first: the scene expectation treats index 0 as equality.
constexpr std::string_view kEquality[] = {"==", "!="};
// "true" must stay first: the expectations test for index 0.
constexpr std::string_view kStates[] = {"true", "false"};
constexpr std::string_view kAdKinds[] = {"interstitial", "video"};
// The stand-ins' screens: the host's four, and any ad.
constexpr std::string_view kScreens[] = {"video", "toast", "question", "notice", "ad"};
// Several spellings stand for one key. Entry i names entry i of kKeys: "back" is at index 2, and
// kKeys[2] is Key::Escape.
constexpr std::string_view kKeyNames[] = {
    "Escape", "escape", "back", "S",  "s",    "Delete", "delete", "Space", "space",
    "Enter",  "enter",  "Up",   "up", "Down", "down",   "Left",   "left",  "Right",
    "right",  "R",      "r",    "E",  "e",    "F",      "f",      "Z",     "z",
    "B",      "b",      "O",    "o",  "C",    "c"};
constexpr Key kKeys[] = {Key::Escape, Key::Escape, Key::Escape, Key::S,     Key::S,     Key::Delete,
                         Key::Delete, Key::Space,  Key::Space,  Key::Enter, Key::Enter, Key::Up,
                         Key::Up,     Key::Down,   Key::Down,   Key::Left,  Key::Left,  Key::Right,
                         Key::Right,  Key::R,      Key::R,      Key::E,     Key::E,     Key::F,
                         Key::F,      Key::Z,      Key::Z,      Key::B,     Key::B,     Key::O,
                         Key::O,      Key::C,      Key::C};
// Catches a name added without its key, but not two lists in a different order.
static_assert(std::size(kKeyNames) == std::size(kKeys));
// The index is cast straight to PadButton, so the names must follow the order of that enum.
constexpr std::string_view kPadButtonNames[] = {"A",  "B",  "X",    "Y",    "Back",  "Start", "LB",
                                                "RB", "Up", "Down", "Left", "Right", "LS"};
static_assert(std::size(kPadButtonNames) == kPadButtonCount);
// Cast to PadAxis in the same way, so the order matters here too.
constexpr std::string_view kPadAxisNames[] = {"LeftX", "LeftY", "LT", "RT"};
static_assert(std::size(kPadAxisNames) == kPadAxisCount);

// "op" is an index into kOps. For strings the order is by character, so "10" is less than "9".
template <class T>
bool compare(const T& a, int op, const T& b) {
    switch (op) {
        case 0:
            return a == b;
        case 1:
            return a != b;
        case 2:
            return a < b;
        case 3:
            return a <= b;
        case 4:
            return a > b;
        default:
            return a >= b;
    }
}

std::string opName(int op) {
    return std::string(kOps[op]);
}

// The whole text has to be a number and finite. Otherwise the caller falls back to comparing text.
bool isNumber(const std::string& s, double& out) {
    auto [end, ec] = readDecimal(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Floats compare with a small tolerance for equality: script values are written in decimal.
bool compareValue(const nlohmann::json& actual, int op, const std::string& expected) {
    double e;
    if (actual.is_number() && isNumber(expected, e)) {
        double a = actual.get<double>();
        // The tolerance is 0.0001, scaled up for expected values beyond 1: for 250 it is 0.025, so
        // 250.02 counts as equal. Comparing the outcome with op == 0 turns it round for "!=".
        // Whole numbers and the ordering operators compare exactly, so a float 0.1, about
        // 0.1000000015 as a double, equals 0.1 here and is also greater than it.
        if (actual.is_number_float() && op <= 1)
            return (std::fabs(a - e) <= 1e-4 * std::max(1.0, std::fabs(e))) == (op == 0);
        return compare(a, op, e);
    }
    // A boolean is compared as text, so it equals the words true or false but not 1 or 0.
    if (actual.is_boolean())
        return compare(actual.get<bool>() ? std::string("true") : "false", op, expected);
    // Taken without the quotes that dump() would put around it.
    if (actual.is_string()) return compare(actual.get<std::string>(), op, expected);
    // Arrays, objects and null compare as compact JSON, so a list has to be written like [1,2]
    // without spaces. A number compared with a word that is not a number also ends here.
    return compare(actual.dump(), op, expected);
}

// A script's value for a field: a string field takes the word as it stands, other kinds read
// it as a scene file would (a word that is not JSON stays a word, and the kind check says so).
nlohmann::json scriptValue(const Fields::Entry& e, const std::string& word) {
    // Without this case the word 12 would become a number, and a string field needs the text "12".
    if (std::holds_alternative<std::string*>(e.value)) return word;
    // The last argument turns exceptions off: a word that does not parse gives a discarded value
    // instead.
    auto v = nlohmann::json::parse(word, nullptr, false);
    return v.is_discarded() ? nlohmann::json(word) : v;
}

// "Shot.countt": a registered component type and a field name.
bool fieldName(ScriptLine& l) {
    // Checks the shape and the component type only. Whether the type has the field is found out by
    // fieldOf() when the line runs, since some fields exist only on a live object.
    if (!l.word()) return false;
    std::string_view w = l.last();
    auto dot = w.find('.');
    // The first dot separates the two parts, so a field name may contain further dots but a type
    // name may not. Neither part may be empty.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == w.size())
        return l.invalid("expected Component.field, got " + std::string(w));
    if (!ComponentRegistry::has(w.substr(0, dot)))
        return l.invalid("no component type \"" + std::string(w.substr(0, dot)) + "\"");
    return true;
}

// `set`'s value tried on a fresh component of the type, with the assignment the scene loader
// uses: a value its field cannot hold is refused before anything is played. Fields that only
// exist per object (state machine parameters) and custom readers are checked when they run.
bool settableValue(ScriptLine& l, const std::string& field) {
    // Needs a field that fieldName() has accepted: the dot and the registered type are taken for
    // granted below.
    if (!l.word()) return false;
    auto dot = field.find('.');
    // The table's entries point into this component, so it has to live until the assignment below
    // is done. The assigned value is thrown away with it.
    auto probe = ComponentRegistry::create(field.substr(0, dot));
    Fields table;
    probe->describe(table);
    const Fields::Entry* e = table.find(field.substr(dot + 1));
    // An unknown field passes here; if the object lacks it too, the line fails when it runs.
    if (!e || std::holds_alternative<Fields::Custom>(e->value)) return true;
    std::string problem = assignField(*e, scriptValue(*e, std::string(l.last())));
    return problem.empty() || l.invalid(field + ": " + problem);
}

// Looks the field up on the live object and returns null with the reason in r.why. The entry
// belongs to the caller's table and refers to the component itself, so assigning through it
// changes the game. The caller must keep the table alive while it uses the entry.
const Fields::Entry* fieldOf(ScriptRun& r, const std::string& path, const std::string& field,
                             Fields& table) {
    GameObject* o = r.engine.world().find(path);
    // fail() sets the reason, and the comma then makes the returned value null.
    if (!o) return r.fail("no active object \"" + path + "\""), nullptr;
    auto dot = field.find('.');
    std::string type = field.substr(0, dot), name = field.substr(dot + 1);
    Component* c = o->getComponent(type);
    if (!c) return r.fail("\"" + path + "\" has no " + type), nullptr;
    c->describe(table);
    const Fields::Entry* e = table.find(name);
    // The result of fail() is not needed: e is already null, and that tells the caller.
    if (!e) r.fail(type + " has no field \"" + name + "\"");
    return e;
}

// A file named below a folder that it cannot leave.
bool relativeFile(ScriptLine& l, const char* name, const char* folder) {
    // "folder" is both the base for the test and part of the message. The callers pass a phrase
    // such as "the screenshot folder", so the error reads as a sentence.
    if (!l.word()) return false;
    if (Resources::inside(folder, std::string(l.last()))) return true;
    return l.invalid(std::string(name) + " is a path below " + folder +
                     " (relative, without . or ..), got " + std::string(l.last()));
}

bool seconds(ScriptLine& l) {
    return l.number("SECONDS", 0, Script::kMaxSeconds, "seconds per line");
}
// Negative values are allowed, so a point may lie off the screen.
bool pixel(ScriptLine& l, const char* name) {
    return l.number(name, -Script::kMaxPixels, Script::kMaxPixels, "screen pixels");
}
bool distance(ScriptLine& l, const char* name) {
    return l.number(name, -Script::kMaxDistance, Script::kMaxDistance, "world units");
}
bool canvasDistance(ScriptLine& l, const char* name) {
    return l.number(name, -Script::kMaxPixels, Script::kMaxPixels, "canvas units");
}
// "least" is 0 where running no frame is fine and 1 for movements, which are spread over their
// frames.
bool frameCount(ScriptLine& l, const char* name, long long least) {
    return l.whole(name, least, Script::kMaxFrames, "frames per line");
}
bool tiltComponent(ScriptLine& l, const char* name) {
    return l.number(name, -Script::kMaxTilt, Script::kMaxTilt, "g");
}
// For verbs without arguments. It takes nothing, so a word after the verb is still left and parse
// refuses the line.
bool none(ScriptLine&) {
    return true;
}

// Every verb: its name (a verb of two words, like "expect sound", is a form of the first),
// its usage, the check of a line's arguments (storing them), and what a line does. A check
// must take every word of the line; `run` returns false with ScriptRun::why set.
struct Verb {
    std::string_view name;
    std::string_view usage;
    // Plain function pointers, so the lambdas in the table cannot capture; what they need comes
    // through the parameter.
    bool (*check)(ScriptLine&);
    bool (*run)(ScriptRun&);
};

// A step remembers its verb as an index into this table. The order of the entries does not affect
// the lookup, as verbOf() prefers a two-word form wherever it stands. In the run functions
// argument 0 is the first one after the verb's name.
const Verb kVerbs[] = {
    {"load", "load SCENE",
     [](ScriptLine& l) { return relativeFile(l, "SCENE", "the content's scenes"); },
     [](ScriptRun& r) { return r.player.load(r.word(0)), true; }},
    {"wait", "wait SECONDS", seconds,
     [](ScriptRun& r) { return r.player.wait(r.number(0)), true; }},
    {"frames", "frames N", [](ScriptLine& l) { return frameCount(l, "N", 0); },
     [](ScriptRun& r) { return r.player.frames(r.whole(0)), true; }},
    {"tap", "tap TARGET", [](ScriptLine& l) { return l.word(); },
     [](ScriptRun& r) { return r.player.tap(r.word(0), &r.why); }},
    {"press", "press TARGET", [](ScriptLine& l) { return l.word(); },
     [](ScriptRun& r) { return r.player.press(r.word(0), &r.why); }},
    {"tap-at", "tap-at X Y (screen pixels)",
     [](ScriptLine& l) { return pixel(l, "X") && pixel(l, "Y"); },
     [](ScriptRun& r) {
         // The call returns nothing, so the comma supplies true: such a line fails only if
         // Script::run sees a load error.
         return r.player.tapAt({r.real(0), r.real(1)}), true;
     }},
    {"press-at", "press-at X Y (screen pixels)",
     [](ScriptLine& l) { return pixel(l, "X") && pixel(l, "Y"); },
     [](ScriptRun& r) {
         return r.player.pressAt({r.real(0), r.real(1)}), true;
     }},
    {"release", "release", none, [](ScriptRun& r) { return r.player.release(), true; }},
    {"hold", "hold TARGET SECONDS", [](ScriptLine& l) { return l.word() && seconds(l); },
     [](ScriptRun& r) { return r.player.hold(r.word(0), r.number(1), &r.why); }},
    {"drag", "drag TARGET DX [DY [FRAMES]] (world units)",
     [](ScriptLine& l) {
         // Optional arguments are filled from the left. In "drag Ball 2 5" the 5 is DY; to give
         // FRAMES, DY has to be written as well.
         return l.word() && distance(l, "DX") && (!l.more() || distance(l, "DY")) &&
                (!l.more() || frameCount(l, "FRAMES", 1));
     },
     [](ScriptRun& r) {
         // The count includes the target: 3 arguments mean DY was given, 4 mean FRAMES too. Left
         // out, they are 0 and 10.
         return r.player.drag(r.word(0), r.real(1), r.count() > 2 ? r.real(2) : 0,
                              r.count() > 3 ? r.whole(3) : 10, &r.why);
     }},
    {"move", "move DX DY [FRAMES] (world units, pointer held)",
     [](ScriptLine& l) {
         return distance(l, "DX") && distance(l, "DY") && (!l.more() || frameCount(l, "FRAMES", 1));
     },
     [](ScriptRun& r) {
         // There is no target here, so FRAMES is the third argument, at index 2.
         return r.player.move(r.real(0), r.real(1), r.count() > 2 ? r.whole(2) : 10), true;
     }},
    {"flick", "flick TARGET DX [FRAMES] (canvas units, let go at speed)",
     [](ScriptLine& l) {
         return l.word() && canvasDistance(l, "DX") && (!l.more() || frameCount(l, "FRAMES", 1));
     },
     [](ScriptRun& r) {
         // The default of 6 frames is short, so the finger is still moving fast when it lets go;
         // slow-drag spreads the same distance over 30.
         return r.player.flick(r.word(0), r.real(1), r.count() > 2 ? r.whole(2) : 6, &r.why);
     }},
    {"slow-drag", "slow-drag TARGET DX [FRAMES] (canvas units, held still before letting go)",
     [](ScriptLine& l) {
         return l.word() && canvasDistance(l, "DX") && (!l.more() || frameCount(l, "FRAMES", 1));
     },
     [](ScriptRun& r) {
         return r.player.slowDrag(r.word(0), r.real(1), r.count() > 2 ? r.whole(2) : 30, &r.why);
     }},
    {"key", "key Escape|Enter|Space|Up|Down|Left|Right|R|E|F|Z|B|O|C|S|Delete",
     [](ScriptLine& l) { return l.choice("KEY", kKeyNames); },
     [](ScriptRun& r) { return r.player.key(kKeys[r.whole(0)]), true; }},
    {"hold-key", "hold-key KEY SECONDS (the keys of key)",
     [](ScriptLine& l) { return l.choice("KEY", kKeyNames) && seconds(l); },
     [](ScriptRun& r) { return r.player.holdKey(kKeys[r.whole(0)], r.number(1)), true; }},
    {"pad", "pad A|B|X|Y|Back|Start|LB|RB|Up|Down|Left|Right|LS",
     [](ScriptLine& l) { return l.choice("BUTTON", kPadButtonNames); },
     [](ScriptRun& r) { return r.player.pad(static_cast<PadButton>(r.whole(0))), true; }},
    {"pad-axis", "pad-axis LeftX|LeftY|LT|RT VALUE (-1 to 1; triggers 0 to 1)",
     [](ScriptLine& l) {
         return l.choice("AXIS", kPadAxisNames) && l.number("VALUE", -1, 1, "of the axis' travel");
     },
     [](ScriptRun& r) {
         return r.player.padAxis(static_cast<PadAxis>(r.whole(0)), static_cast<float>(r.number(1))),
                true;
     }},
    {"tilt", "tilt X Y Z",
     [](ScriptLine& l) {
         return tiltComponent(l, "X") && tiltComponent(l, "Y") && tiltComponent(l, "Z");
     },
     [](ScriptRun& r) {
         return r.player.tilt({r.real(0), r.real(1), r.real(2)}), true;
     }},
    {"say", "say TEXT", [](ScriptLine& l) { return l.rest(); },
     [](ScriptRun& r) {
         // Keeps the text out of the record, so a script cannot meet its own "expect log" by
         // saying the words.
         r.record.ownLine = true;
         Log::info(r.word(0));
         r.record.ownLine = false;
         return true;
     }},
    {"screenshot", "screenshot FILE",
     [](ScriptLine& l) { return relativeFile(l, "FILE", "the screenshot folder"); },
     [](ScriptRun& r) {
         // Tested when the line runs and not when it is parsed, so a script with screenshots can
         // still be parsed where none can be taken.
         if (!r.script.screenshot) return r.fail("screenshots need the drawing backend");
         return r.script.screenshot(r.word(0), r.why);
     }},
    {"set", "set OBJECT Component.field VALUE",
     [](ScriptLine& l) {
         if (!l.word() || !fieldName(l)) return false;
         // Copied now, because last() will be the value once settableValue() has read it.
         std::string field(l.last());
         return settableValue(l, field);
     },
     [](ScriptRun& r) {
         Fields table;
         const Fields::Entry* e = fieldOf(r, r.word(0), r.word(1), table);
         if (!e) return false;
         // The same conversion as in the check, now on the live object. It can still fail here,
         // for a field the check had to let through.
         std::string problem = assignField(*e, scriptValue(*e, r.word(2)));
         return problem.empty() || r.fail(r.word(1) + ": " + problem);
     }},
    {"expect", "expect OBJECT Component.field OP VALUE",
     [](ScriptLine& l) { return l.word() && fieldName(l) && l.choice("OP", kOps) && l.word(); },
     [](ScriptRun& r) {
         Fields table;
         const Fields::Entry* e = fieldOf(r, r.word(0), r.word(1), table);
         if (!e) return false;
         nlohmann::json actual = readField(*e);
         // The arguments are the object, the field, the operator's index and the expected text.
         // The message shows the actual value as JSON, so a string appears in quotes.
         return compareValue(actual, r.whole(2), r.word(3)) ||
                r.fail("expected " + r.word(0) + " " + r.word(1) + " " + opName(r.whole(2)) + " " +
                       r.word(3) + ", it is " + actual.dump());
     }},
    {"expect scene", "expect scene ==|!= NAME",
     [](ScriptLine& l) { return l.choice("OP", kEquality) && l.word(); },
     [](ScriptRun& r) {
         bool same = SceneManager::activeSceneName() == r.word(1);
         // Index 0 is "==". With "!=" the right side is false, so the line passes when the names
         // differ.
         return same == (r.whole(0) == 0) ||
                r.fail("expected scene " + opName(r.whole(0)) + " " + r.word(1) +
                       ", the scene is " + SceneManager::activeSceneName());
     }},
    {"expect sound", "expect sound CLIP OP N",
     [](ScriptLine& l) {
         // Bounded by INT_MAX because the number is read back as an int to compare with the count.
         return l.word() && l.choice("OP", kOps) && l.whole("N", 0, INT_MAX, "plays");
     },
     [](ScriptRun& r) {
         int actual = r.engine.audio().count(r.word(0));
         return compare(actual, r.whole(1), r.whole(2)) ||
                r.fail("expected sound \"" + r.word(0) + "\" " + opName(r.whole(1)) + " " +
                       std::to_string(r.whole(2)) + ", counted " + std::to_string(actual));
     }},
    {"expect host", "expect host METHOD OP N",
     [](ScriptLine& l) {
         return l.word() && l.choice("OP", kOps) && l.whole("N", 0, INT_MAX, "calls");
     },
     [](ScriptRun& r) {
         auto* host = dynamic_cast<RecordingHost*>(r.engine.host());
         // Failing is needed: if a missing recorder counted as 0, "expect host X == 0" would pass
         // with nothing recording. The cast also gives null when a host of another kind is
         // attached.
         if (!host) return r.fail("no recording host is attached");
         int actual = host->count(r.word(0));
         return compare(actual, r.whole(1), r.whole(2)) ||
                r.fail("expected host \"" + r.word(0) + "\" " + opName(r.whole(1)) + " " +
                       std::to_string(r.whole(2)) + ", counted " + std::to_string(actual));
     }},
    {"expect ad", "expect ad interstitial|video OP N",
     [](ScriptLine& l) {
         return l.choice("KIND", kAdKinds) && l.choice("OP", kOps) &&
                l.whole("N", 0, INT_MAX, "ads shown");
     },
     [](ScriptRun& r) {
         auto* ads = dynamic_cast<SimulatedAds*>(r.engine.ads());
         // As for the host: without the simulated network a count of 0 would prove nothing.
         if (!ads) return r.fail("no simulated ad network is attached");
         std::string kind(kAdKinds[r.whole(0)]);
         int actual = ads->shown(kind);
         return compare(actual, r.whole(1), r.whole(2)) ||
                r.fail("expected ad " + kind + " " + opName(r.whole(1)) + " " +
                       std::to_string(r.whole(2)) + ", shown " + std::to_string(actual));
     }},
    {"expect overlay", "expect overlay video|toast|question|notice|ad true|false",
     [](ScriptLine& l) { return l.choice("SCREEN", kScreens) && l.choice("STATE", kStates); },
     [](ScriptRun& r) {
         std::string screen(kScreens[r.whole(0)]);
         // Stays false when no simulated ads or host are attached, so expecting "false" passes
         // then, unlike in the counting lines above.
         bool showing = false;
         if (screen == "ad") {
             auto* ads = dynamic_cast<SimulatedAds*>(r.engine.ads());
             showing = ads && ads->showing();
         } else if (auto* host = dynamic_cast<SimulatedHost*>(r.engine.host())) {
             showing = host->showing(screen);
         }
         return showing == (r.whole(1) == 0) ||
                r.fail("expected the " + screen + " overlay to be " +
                       (showing ? "gone" : "showing"));
     }},
    {"expect active", "expect active OBJECT true|false",
     [](ScriptLine& l) { return l.word() && l.choice("STATE", kStates); },
     [](ScriptRun& r) {
         // The lookup finds active objects only, so an inactive object and a name that does not
         // exist give the same answer.
         bool active = r.engine.world().find(r.word(0)) != nullptr;
         return active == (r.whole(1) == 0) ||
                r.fail("expected \"" + r.word(0) + "\" to be " + (active ? "inactive" : "active"));
     }},
    {"expect rumble", "expect rumble OP N",
     [](ScriptLine& l) { return l.choice("OP", kOps) && l.whole("N", 0, INT_MAX, "requests"); },
     [](ScriptRun& r) {
         int actual = r.engine.input().rumbleRequests;
         return compare(actual, r.whole(0), r.whole(1)) ||
                r.fail("expected rumble " + opName(r.whole(0)) + " " + std::to_string(r.whole(1)) +
                       ", requested " + std::to_string(actual));
     }},
    {"expect focus", "expect focus OBJECT|none", [](ScriptLine& l) { return l.word(); },
     [](ScriptRun& r) {
         GameObject* focused = r.engine.focus().focused.get();
         // "none" is a reserved word here, so an object of that name cannot be expected to have
         // the focus.
         GameObject* expected = r.word(0) == "none" ? nullptr : r.engine.world().find(r.word(0));
         // Without this test a missing object would be null, equal to no focus at all, and the
         // line would pass.
         if (r.word(0) != "none" && !expected)
             return r.fail("no active object \"" + r.word(0) + "\" to have the focus");
         return focused == expected ||
                r.fail("expected the focus on " + r.word(0) + ", it is on " +
                       (focused ? "\"" + focused->name() + "\"" : std::string("nothing")));
     }},
    {"expect log", "expect log TEXT", [](ScriptLine& l) { return l.word(); },
     [](ScriptRun& r) {
         // Looks at the log since the start of the run, not only since the previous line.
         return r.record.seen(r.word(0)) || r.fail("no log line contains \"" + r.word(0) + "\"");
     }},
    {"expect no-errors", "expect no-errors", none,
     [](ScriptRun& r) {
         // Counts from the start of the run, so one early error fails this line wherever it
         // stands.
         return r.record.errors() == 0 ||
                r.fail("errors were logged, the first: " + r.record.firstError());
     }},
};

// The verb of a line: a two-word form ("expect sound") before the plain verb.
const Verb* verbOf(std::string_view first, std::string_view second, std::size_t& nameWords) {
    // A plain match is only remembered, since a two-word form may come later in the table; a
    // two-word match returns at once. "expect sound" gives 2 name words, while "expect Ball" gives
    // the plain verb and 1. The second word decides, so an object called "sound" cannot be the
    // target of a plain "expect". Returns null when nothing matches.
    const Verb* plain = nullptr;
    for (const Verb& v : kVerbs) {
        auto space = v.name.find(' ');
        if (space == std::string_view::npos) {
            if (v.name == first) plain = &v;
        } else if (v.name.substr(0, space) == first && v.name.substr(space + 1) == second) {
            nameWords = 2;
            return &v;
        }
    }
    nameWords = 1;
    return plain;
}

// The usage of a verb; for a plain verb that has two-word forms, of all its forms, since the
// line may have meant any of them.
std::string usageOf(const Verb& verb, std::size_t nameWords) {
    std::string usage(verb.usage);
    // The space after the name matters: it makes "expect scene" a form of "expect" but keeps
    // "press-at" out of the usage of "press".
    if (nameWords == 1)
        for (const Verb& form : kVerbs)
            if (form.name.size() > verb.name.size() && form.name.starts_with(verb.name) &&
                form.name[verb.name.size()] == ' ')
                usage += " | " + std::string(form.usage);
    return usage;
}

// Appends to "words", so the caller clears it first. A carriage return counts as white space, so
// files with Windows line ends read the same.
bool tokenize(std::string_view line, std::vector<std::string>& words, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        // The cast is required: isspace is undefined for negative values, which the bytes of
        // non-ASCII text can be where char is signed.
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // Starts a comment only where a word could start: "a#b" is one word, and a # inside quotes
        // is text.
        if (line[i] == '#') break;
        std::size_t end;
        // There are no escapes, so a quoted word cannot contain a quote. It may be empty, and the
        // character after the closing quote starts a new word even without a space. A quote in the
        // middle of a plain word is an ordinary character.
        if (line[i] == '"') {
            end = line.find('"', i + 1);
            if (end == std::string_view::npos) return error = "unclosed quote", false;
            words.emplace_back(line.substr(i + 1, end - i - 1));
            ++end;
        } else {
            end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            words.emplace_back(line.substr(i, end - i));
        }
        i = end;
    }
    return true;
}

// A game's shorthand (engine/content/ScriptShorthands.h) as the line it stands for; false with
// `error` for a wrong word count. A built-in verb of the same name is never expanded.
bool expandShorthand(std::vector<std::string>& words, std::string& error) {
    // Needs at least one word; parse skips empty lines before calling this.
    std::size_t nameWords;
    if (verbOf(words[0], "", nameWords)) return true;
    for (const ScriptShorthand& s : scriptShorthands()) {
        if (s.name != words[0]) continue;
        // The count must be exact; the extra 1 is the shorthand's own name.
        if (words.size() != static_cast<std::size_t>(s.arguments) + 1)
            return error = "usage: " + s.usage, false;
        // The expansion takes the place of the name and the arguments follow it. If "ammo" stood
        // for "set Gun Shot.count", then "ammo 3" would become "set Gun Shot.count 3". The result
        // is not expanded again.
        words.erase(words.begin());
        words.insert(words.begin(), s.expansion.begin(), s.expansion.end());
        return true;
    }
    // Not a shorthand: the words stay as they are, and parse reports the unknown verb.
    return true;
}

}  // namespace

std::optional<Script> Script::parse(std::string_view text, const std::string& label,
                                    std::string& error) {
    // Offsets into the script's text are 32-bit.
    if (text.size() > UINT32_MAX / 2) {
        error = label + ": the script is larger than 2 GB";
        return std::nullopt;
    }
    Script s;
    // Kept for later too: run() puts it in front of its own errors.
    s.label_ = label;
    std::vector<std::string> words;
    std::vector<Span> spans;
    std::uint32_t number = 0;
    for (std::size_t at = 0; at < text.size();) {
        // The last line may have no newline; find then returns npos and min turns it into the
        // text's size. "at" becomes size + 1, which ends the loop.
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counts blank and comment lines as well, so the numbers in errors match the file.
        ++number;
        auto fail = [&](const std::string& why) {
            error = label + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        words.clear();
        std::string why;
        if (!tokenize(line, words, why)) return fail(why);
        // Blank lines and pure comments make no step.
        if (words.empty()) continue;
        if (!expandShorthand(words, why)) return fail(why);
        std::size_t nameWords;
        // Looked up after the expansion, so a shorthand may stand for a two-word verb.
        const Verb* verb = verbOf(words[0], words.size() > 1 ? words[1] : "", nameWords);
        if (!verb) return fail("unknown verb \"" + words[0] + "\"");

        // The line as echoed: its words joined by spaces, which the arguments point into.
        Step step{number, static_cast<std::uint16_t>(verb - kVerbs),
                  static_cast<std::uint32_t>(s.text_.size()),
                  static_cast<std::uint32_t>(s.args_.size())};
        spans.clear();
        for (const std::string& w : words) {
            // No space goes before the first word, so one step's text ends exactly where the next
            // begins; begin() relies on this.
            if (!spans.empty()) s.text_ += ' ';
            // The offset is taken after the separating space and before the word is added. With 10
            // characters already in the text, "tap Ball" gives the spans 10 with size 3 and 14
            // with size 4.
            spans.push_back(
                {static_cast<std::uint32_t>(s.text_.size()), static_cast<std::uint32_t>(w.size())});
            s.text_ += w;
        }
        ScriptLine args(s, spans, nameWords);
        // A line is refused if its check fails or if words are left over. In the second case "why"
        // is usually empty, and the usage alone is the message.
        if (!verb->check(args) || args.more()) {
            if (!args.showUsage) return fail(args.why);
            return fail("usage: " + usageOf(*verb, nameWords) +
                        (args.why.empty() ? "" : "; " + args.why));
        }
        // The step noted the argument count before the check ran, so it points at the first
        // argument the check added, or at the next step's if there are none.
        s.steps_.push_back(step);
    }
    // Shrinking may move the buffers. That is harmless because steps and arguments hold offsets
    // and not pointers, which also lets the script itself be moved.
    s.text_.shrink_to_fit();
    s.steps_.shrink_to_fit();
    s.args_.shrink_to_fit();
    return s;
}

std::optional<Script> Script::load(const std::filesystem::path& file, std::string& error) {
    std::string why;
    std::optional<std::string> text = readFile(file, &why, kMaxFileBytes);
    if (!text) {
        error = why;
        return std::nullopt;
    }
    // The path is the label, so errors read as file, line and reason. On failure parse has already
    // filled in the error.
    std::optional<Script> script = parse(*text, file.string(), error);
    // A script cut off before its first line (an empty file, a failed copy) must not pass.
    if (script && script->steps_.empty()) {
        error = file.string() + ": the script has no actions or expectations";
        return std::nullopt;
    }
    return script;
}

bool Script::run(Engine& engine, std::string& error) const {
    // Collected before the first step, because the expected text may be logged long before its
    // "expect log" line is reached.
    std::vector<std::string_view> fragments;
    for (std::size_t i = 0; i < steps_.size(); ++i)
        if (kVerbs[steps_[i].verb].name == "expect log") {
            // The check of "expect log" stores exactly one word, so the step's first argument is
            // the text.
            Span w = args_[steps_[i].args].word;
            fragments.push_back(std::string_view(text_).substr(w.at, w.size));
        }
    ScriptRun r(engine, *this, std::move(fragments));
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        r.begin(i);
        // The echo contains the text of an "expect log" line and would otherwise satisfy it.
        r.record.ownLine = true;
        Log::info("> " + r.text());
        r.record.ownLine = false;
        // Reset before the line acts, so the error quoted for a failed load belongs to this line
        // and not to an earlier one.
        r.record.mark();
        // The engine's count keeps what earlier loads added, so the line is judged by the
        // increase.
        int loadErrors = engine.loadErrorCount();
        bool ok = kVerbs[steps_[i].verb].run(r);
        // A scene or prefab that did not load leaves a game that is not the one the script
        // means to check: the line fails, whatever it was.
        if (ok && engine.loadErrorCount() > loadErrors)
            ok = r.fail("a scene or prefab did not load: " + r.record.firstSinceMark());
        if (!ok) {
            error = label_ + ":" + std::to_string(steps_[i].line) + ": " + r.why;
            return false;
        }
        // Once the game has asked to quit, the remaining lines are not run and the script counts
        // as passed. This comes after the failure test, so the line that led to the quit must
        // still succeed.
        if (engine.quitRequested()) break;
    }
    return true;
}

}  // namespace sl
