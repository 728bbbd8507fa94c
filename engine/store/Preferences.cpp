#include "engine/store/Preferences.h"

#include <signal.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/store/AtomicFile.h"

namespace sl {
namespace {
using nlohmann::json;

// The pointer leads into the stored object, so use it before that entry is changed or erased.
const json* find(const json& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

// Parses `text` as a JSON object nested at most `maxDepth` deep; null (discarded) otherwise,
// with `tooDeep` telling why.
json parseObject(const std::string& text, int maxDepth, bool& tooDeep) {
    tooDeep = false;
    // The outermost object arrives at depth 0, so with a limit of 2 an array inside it (depth 1)
    // passes and an array inside that one (depth 2) does not. Once the flag is set, everything
    // after it is refused as well.
    auto limit = [&](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= maxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    // The last argument turns exceptions off: malformed text gives a discarded value, which fails
    // the object test below.
    json parsed = json::parse(text, limit, false);
    if (tooDeep || !parsed.is_object()) return json();
    return parsed;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    // Runs before the existence check, because a first write cut short leaves a temporary file but
    // no target.
    removeLeftoverTempFiles();
    std::error_code ec;
    // Only a definite "not there" counts as a first start. If the check itself fails, the read
    // below is tried, and its failure protects the file.
    if (!std::filesystem::exists(file_, ec) && !ec) return;
    std::string error;
    std::optional<std::string> text = readFile(file_, &error);
    if (!text) {
        unreadable_ = true;
        Log::error("preferences: " + error + "; starting empty and leaving the file alone");
        return;
    }
    bool tooDeep = false;
    json parsed = parseObject(*text, kMaxDepth, tooDeep);
    if (parsed.is_object()) {
        values_ = std::move(parsed);
        return;
    }
    moveAside(tooDeep ? "nests values more than " + std::to_string(kMaxDepth) + " deep"
                      : "is not a JSON object");
}

Preferences::~Preferences() {
    flush();
}

void Preferences::removeLeftoverTempFiles() {
    // A write cut short (a crash, a kill) leaves its temporary file beside the target.
    std::filesystem::path folder = file_.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        // A name that is not a temporary gives an empty optional, which differs from every string,
        // so unrelated files and other targets' temporaries are skipped.
        if (atomicTempTarget(name) != file_.filename().string()) continue;
        std::filesystem::remove(entry.path(), ec);
        if (ec)
            Log::error("preferences: cannot remove the unfinished write " + entry.path().string() +
                       ": " + ec.message());
    }
}

void Preferences::moveAside(std::string_view why) {
    // Older copies stay: each may be the one a user wants back.
    constexpr int kMaxCopies = 1000;
    for (int n = 0; n < kMaxCopies; ++n) {
        std::filesystem::path aside = file_;
        // The names tried are ".corrupt", then ".corrupt.1" and so on up to ".corrupt.999"; a
        // taken name moves on to the next.
        aside += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
        if (renameNoReplace(file_, aside)) {
            Log::error("preferences: " + file_.string() + " " + std::string(why) + "; kept it as " +
                       aside.string() + " and started empty");
            return;
        }
        if (errno == EEXIST) continue;
        unreadable_ = true;
        Log::error("preferences: " + file_.string() + " " + std::string(why) +
                   " and could not be moved aside (" + std::strerror(errno) +
                   "); starting empty and leaving the file alone");
        return;
    }
    unreadable_ = true;
    Log::error("preferences: " + file_.string() + " " + std::string(why) + " and " +
               std::to_string(kMaxCopies) +
               " older copies are kept beside it already; starting empty and leaving the "
               "file alone");
}

// A missing key, another kind of value or a number outside int's range gives the default, never a
// truncated value: 3000000000 in the file reads as `def`.
int Preferences::getInt(std::string_view key, int def) const {
    const json* v = find(values_, key);
    if (!v || !v->is_number_integer()) return def;
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // kind is compared in its own type.
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? static_cast<int>(u)
                   : def;
    }
    auto i = v->get<std::int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()
               ? static_cast<int>(i)
               : def;
}

float Preferences::getFloat(std::string_view key, float def) const {
    const json* v = find(values_, key);
    // A file may hold 1e999 (read as infinity) or a double no float can hold.
    if (!v || !v->is_number_float() || !finiteIn(v->get<double>(), -FLT_MAX, FLT_MAX)) return def;
    return v->get<float>();
}

std::string Preferences::getString(std::string_view key, std::string_view def) const {
    const json* v = find(values_, key);
    return v && v->is_string() ? v->get<std::string>() : std::string(def);
}

bool Preferences::hasKey(std::string_view key) const {
    return find(values_, key) != nullptr;
}

bool Preferences::setInt(std::string_view key, int value) {
    return set(key, value);
}
bool Preferences::setFloat(std::string_view key, float value) {
    // As the file keeps it, so that reads now and after a restart agree.
    return set(key, std::isfinite(value) ? json(value) : json());
}
bool Preferences::setString(std::string_view key, std::string_view value) {
    return set(key, value);
}

// The result tells whether saving currently works, not that this value is on disk. Setting an
// equal value leaves the dirty flag alone and so causes no write.
bool Preferences::set(std::string_view key, json value) {
    auto it = values_.find(key);
    // Numbers compare across kinds in JSON; a float must stay a float, an int an int.
    if (it != values_.end() && *it == value && it->is_number_float() == value.is_number_float())
        return !lastWriteFailed_ && !unreadable_;
    // Needed because 1 and 1.0 compare equal: without the kind check above, setFloat over an int 1
    // would be dropped and getFloat would go on returning its default.
    values_[std::string(key)] = std::move(value);
    return changed();
}

bool Preferences::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return !lastWriteFailed_ && !unreadable_;
    values_.erase(it);
    return changed();
}

bool Preferences::deleteAll() {
    if (values_.empty()) return !lastWriteFailed_ && !unreadable_;
    values_ = json::object();
    return changed();
}

bool Preferences::changed() {
    dirty_ = true;
    return !lastWriteFailed_ && !unreadable_;
}

bool Preferences::flush() {
    finishWriteBehind(true);
    if (!dirty_) return true;
    std::string error;
    const bool saved = save(&error);
    if (saved) dirty_ = false;
    written(saved ? nullptr : &error);
    return saved;
}

void Preferences::written(const std::string* error) {
    if (error) {
        // A disk that stays full or read-only is said once, not at every retry.
        if (!lastWriteFailed_) Log::error(*error + "; will try again");
        lastWriteFailed_ = true;
        dirty_ = true;
        return;
    }
    if (lastWriteFailed_) Log::info("preferences: " + file_.string() + " written again");
    lastWriteFailed_ = false;
}

void Preferences::flushAtEndOfFrame(double realTime) {
    finishWriteBehind(false);
    // A write still on its way holds the next one back: the disk sets the pace, not the frames.
    if (!dirty_ || inFlight_.valid() || realTime < lastTry_ + kWriteInterval - 1e-9) return;
    lastTry_ = realTime;
    if (!writeBehind_ || !startWriteBehind()) flush();
}

bool Preferences::flushBeforeShown() {
    if (!writeBehind_) return flush();
    finishWriteBehind(true);
    if (!dirty_) return true;
    if (!startWriteBehind()) return flush();
    inFlightIsShown_ = true;
    return true;
}

void Preferences::landBeforeShown() {
    if (inFlightIsShown_) finishWriteBehind(true);
}

void Preferences::setWriteBehind(bool on) {
    if (!on) finishWriteBehind(true);
    writeBehind_ = on;
}

bool Preferences::startWriteBehind() {
    // A file that could not be read is never written over: flush tells why.
    if (unreadable_) return false;
    std::string text = values_.dump(-1, ' ', false, json::error_handler_t::replace);
    try {
        inFlight_ = std::async(std::launch::async, [file = file_, text = std::move(text)] {
            // The program's own thread takes its signals (a quit asked for with Ctrl-C).
            sigset_t all;
            sigfillset(&all);
            pthread_sigmask(SIG_BLOCK, &all, nullptr);
            std::string error;
            return writeFileAtomic(file, text, &error) ? std::string() : error;
        });
    } catch (const std::system_error&) {
        return false;  // no thread to be had: written here instead
    }
    dirty_ = false;
    return true;
}

void Preferences::finishWriteBehind(bool wait) {
    if (!inFlight_.valid()) return;
    if (!wait && inFlight_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    const std::string error = inFlight_.get();
    inFlightIsShown_ = false;
    if (error.empty()) ++writes_;
    written(error.empty() ? nullptr : &error);
}

bool Preferences::save(std::string* error) {
    // An older picture of the values still on its way must not land after this one.
    finishWriteBehind(true);
    if (unreadable_) {
        if (error)
            *error = "preferences: not writing over " + file_.string() +
                     ", which could not be read at start";
        return false;
    }
    // Keys and strings may hold any bytes; invalid UTF-8 is replaced rather than failing the
    // whole file.
    std::string text = values_.dump(-1, ' ', false, json::error_handler_t::replace);
    if (!writeFileAtomic(file_, text, error)) return false;
    ++writes_;
    return true;
}

}  // namespace sl
