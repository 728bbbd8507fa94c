#include "engine/backend/headless/Script.h"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/backend/headless/Player.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HostActivity.h"

namespace sl {
namespace {

bool tokenize(const std::string& line, std::vector<std::string>& words, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return error = "unclosed quote", false;
            word = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

bool isNumber(const std::string& s, double* out = nullptr) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    if (out) *out = v;
    return true;
}

bool isInt(const std::string& s) {
    double v;
    return isNumber(s, &v) && v == std::floor(v) && s.find('.') == std::string::npos;
}

const char* kOps[] = {"==", "!=", "<", "<=", ">", ">="};
bool isOp(const std::string& s) {
    for (const char* op : kOps)
        if (s == op) return true;
    return false;
}

std::optional<Key> keyNamed(const std::string& s) {
    if (s == "Escape" || s == "escape" || s == "back") return Key::Escape;
    if (s == "S" || s == "s") return Key::S;
    if (s == "Delete" || s == "delete") return Key::Delete;
    return std::nullopt;
}

// Arity and argument checks of every verb: `why` says what is wrong.
bool checkLine(const std::vector<std::string>& w, std::string& why) {
    const std::string& v = w[0];
    auto n = w.size() - 1;
    auto need = [&](bool ok, const char* usage) {
        return ok || (why = std::string("usage: ") + usage, false);
    };
    if (v == "load") return need(n == 1, "load SCENE");
    if (v == "wait") return need(n == 1 && isNumber(w[1]) && std::stod(w[1]) >= 0, "wait SECONDS");
    if (v == "frames") return need(n == 1 && isInt(w[1]) && std::stoi(w[1]) >= 0, "frames N");
    if (v == "tap" || v == "press") return need(n == 1, "tap|press TARGET");
    if (v == "tap-at" || v == "press-at")
        return need(n == 2 && isNumber(w[1]) && isNumber(w[2]),
                    "tap-at|press-at X Y (screen pixels)");
    if (v == "release") return need(n == 0, "release");
    if (v == "hold") return need(n == 2 && isNumber(w[2]), "hold TARGET SECONDS");
    if (v == "drag")
        return need((n == 2 || n == 3 || n == 4) && isNumber(w[2]) && (n < 3 || isNumber(w[3])) &&
                        (n < 4 || (isInt(w[4]) && std::stoi(w[4]) > 0)),
                    "drag TARGET DX [DY [FRAMES]] (world units)");
    if (v == "move")
        return need((n == 2 || n == 3) && isNumber(w[1]) && isNumber(w[2]) &&
                        (n < 3 || (isInt(w[3]) && std::stoi(w[3]) > 0)),
                    "move DX DY [FRAMES] (world units, pointer held)");
    if (v == "key") return need(n == 1 && keyNamed(w[1]), "key Escape|S|Delete");
    if (v == "tilt")
        return need(n == 3 && isNumber(w[1]) && isNumber(w[2]) && isNumber(w[3]), "tilt X Y Z");
    if (v == "say") return need(n >= 1, "say TEXT");
    if (v == "screenshot") return need(n == 1, "screenshot FILE");
    if (v == "set")
        return need(n == 3 && w[2].find('.') != std::string::npos,
                    "set OBJECT Component.field VALUE");
    if (v == "expect") {
        if (n == 4 && w[2].find('.') != std::string::npos && isOp(w[3])) return true;
        if (n == 3 && w[1] == "scene" && (w[2] == "==" || w[2] == "!=")) return true;
        if (n == 4 && (w[1] == "sound" || w[1] == "host") && isOp(w[3]) && isInt(w[4])) return true;
        if (n == 3 && w[1] == "active" && (w[3] == "true" || w[3] == "false")) return true;
        if (n == 2 && w[1] == "log") return true;
        if (n == 1 && w[1] == "no-errors") return true;
        why =
            "usage: expect OBJECT Component.field OP VALUE | expect scene == NAME | "
            "expect sound|host CLIP-OR-METHOD OP N | "
            "expect active OBJECT true|false | expect log TEXT | expect no-errors";
        return false;
    }
    why = "unknown verb \"" + v + "\"";
    return false;
}

template <class T>
bool compare(const T& a, const std::string& op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

// Floats compare with a small tolerance for equality: script values are written in decimal.
bool compareValue(const nlohmann::json& actual, const std::string& op,
                  const std::string& expected) {
    double e;
    if (actual.is_number() && isNumber(expected, &e)) {
        double a = actual.get<double>();
        if (actual.is_number_float() && (op == "==" || op == "!="))
            return (std::fabs(a - e) <= 1e-4 * std::max(1.0, std::fabs(e))) == (op == "==");
        return compare(a, op, e);
    }
    if (actual.is_boolean())
        return compare(actual.get<bool>() ? std::string("true") : "false", op, expected);
    if (actual.is_string()) return compare(actual.get<std::string>(), op, expected);
    return compare(actual.dump(), op, expected);
}

Component* componentOn(GameObject& o, const std::string& type) {
    for (auto& c : o.components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}

const Fields::Entry* fieldOf(const std::string& path, const std::string& field, Fields& table,
                             std::string& error) {
    GameObject* o = Engine::current().world().find(path);
    if (!o) return error = "no active object \"" + path + "\"", nullptr;
    auto dot = field.find('.');
    std::string type = field.substr(0, dot), name = field.substr(dot + 1);
    Component* c = componentOn(*o, type);
    if (!c) return error = "\"" + path + "\" has no " + type, nullptr;
    c->describe(table);
    const Fields::Entry* e = table.find(name);
    if (!e) error = type + " has no field \"" + name + "\"";
    return e;
}
}  // namespace

std::optional<std::string> readObjectField(const std::string& path, const std::string& field,
                                           std::string& error) {
    Fields table;
    const Fields::Entry* e = fieldOf(path, field, table, error);
    if (!e) return std::nullopt;
    return readField(*e).dump();
}

std::optional<Script> Script::parse(const std::string& text, const std::string& label,
                                    std::string& error) {
    Script s;
    s.label_ = label;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::vector<std::string> words;
        std::string why;
        if (!tokenize(line, words, why) || (!words.empty() && !checkLine(words, why))) {
            error = label + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        if (!words.empty()) s.lines_.push_back({number, std::move(words)});
    }
    return s;
}

std::optional<Script> Script::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot open the script";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), error);
}

bool Script::run(Engine& engine, std::string& error) const {
    Player player(engine);
    LogCapture log;
    for (const ScriptLine& line : lines_) {
        const auto& w = line.words;
        const std::string& v = w[0];
        std::string why;
        auto fail = [&](const std::string& what) {
            error = label_ + ":" + std::to_string(line.number) + ": " + what;
            return false;
        };
        std::string text;
        for (auto& word : w) text += (text.empty() ? "" : " ") + word;
        Log::info("> " + text);
        bool ok = true;
        if (v == "load")
            player.load(w[1]);
        else if (v == "wait")
            player.wait(std::stod(w[1]));
        else if (v == "frames")
            player.frames(std::stoi(w[1]));
        else if (v == "tap")
            ok = player.tap(w[1], &why);
        else if (v == "press")
            ok = player.press(w[1], &why);
        else if (v == "tap-at")
            player.tapAt({std::stof(w[1]), std::stof(w[2])});
        else if (v == "press-at")
            player.pressAt({std::stof(w[1]), std::stof(w[2])});
        else if (v == "release")
            player.release();
        else if (v == "hold")
            ok = player.hold(w[1], std::stod(w[2]), &why);
        else if (v == "drag")
            ok = player.drag(w[1], std::stof(w[2]), w.size() > 3 ? std::stof(w[3]) : 0,
                             w.size() > 4 ? std::stoi(w[4]) : 10, &why);
        else if (v == "move")
            player.move(std::stof(w[1]), std::stof(w[2]), w.size() > 3 ? std::stoi(w[3]) : 10);
        else if (v == "key")
            player.key(*keyNamed(w[1]));
        else if (v == "tilt")
            player.tilt({std::stof(w[1]), std::stof(w[2]), std::stof(w[3])});
        else if (v == "say")
            Log::info(text.substr(4));
        else if (v == "screenshot") {
            if (!screenshot) return fail("screenshots need the drawing backend");
            ok = screenshot(w[1], why);
        } else if (v == "set") {
            Fields table;
            const Fields::Entry* e = fieldOf(w[1], w[2], table, why);
            ok = e != nullptr;
            if (ok) {
                nlohmann::json value = nlohmann::json::parse(w[3], nullptr, false);
                if (value.is_discarded()) value = w[3];
                std::visit(
                    [&](auto&& slot) {
                        using S = std::decay_t<decltype(slot)>;
                        if constexpr (std::is_same_v<S, bool*>) {
                            if (value.is_boolean())
                                *slot = value.get<bool>();
                            else
                                why = "expected true or false", ok = false;
                        } else if constexpr (std::is_same_v<S, int*>) {
                            if (value.is_number_integer())
                                *slot = value.get<int>();
                            else
                                why = "expected an integer", ok = false;
                        } else if constexpr (std::is_same_v<S, float*>) {
                            if (value.is_number())
                                *slot = value.get<float>();
                            else
                                why = "expected a number", ok = false;
                        } else if constexpr (std::is_same_v<S, std::string*>) {
                            *slot = value.is_string() ? value.get<std::string>() : w[3];
                        } else {
                            why = "only bool, int, float and string fields can be set", ok = false;
                        }
                    },
                    e->value);
            }
        } else if (v == "expect") {
            if (w[1] == "scene") {
                bool same = SceneManager::activeSceneName() == w[3];
                if (same != (w[2] == "=="))
                    return fail("expected scene " + w[2] + " " + w[3] + ", the scene is " +
                                SceneManager::activeSceneName());
            } else if (w[1] == "sound" || w[1] == "host") {
                int actual = 0;
                if (w[1] == "sound") {
                    actual = engine.audio().count(w[2]);
                } else {
                    auto* host = dynamic_cast<RecordingHost*>(engine.host());
                    if (!host) return fail("no recording host is attached");
                    actual = host->count(w[2]);
                }
                if (!compare(actual, w[3], std::stoi(w[4])))
                    return fail("expected " + w[1] + " \"" + w[2] + "\" " + w[3] + " " + w[4] +
                                ", counted " + std::to_string(actual));
            } else if (w[1] == "active") {
                GameObject* o = engine.world().find(w[2]);
                bool active = o != nullptr;
                if (active != (w[3] == "true"))
                    return fail("expected \"" + w[2] + "\" to be " +
                                (active ? "inactive" : "active"));
            } else if (w[1] == "log") {
                if (!log.contains(w[2])) return fail("no log line contains \"" + w[2] + "\"");
            } else if (w[1] == "no-errors") {
                auto errors = log.errors();
                if (!errors.empty())
                    return fail("errors were logged, the first: " + errors.front());
            } else {
                Fields table;
                const Fields::Entry* e = fieldOf(w[1], w[2], table, why);
                if (!e) return fail(why);
                nlohmann::json actual = readField(*e);
                if (!compareValue(actual, w[3], w[4]))
                    return fail("expected " + w[1] + " " + w[2] + " " + w[3] + " " + w[4] +
                                ", it is " + actual.dump());
            }
        }
        if (!ok) return fail(why);
        if (engine.quitRequested()) break;
    }
    return true;
}

}  // namespace sl
