#include "engine/store/Preferences.h"

#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"

namespace sl {
namespace {
using nlohmann::json;

const json* find(const json& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}
}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec) && !ec) return;
    std::string error;
    std::optional<std::string> text = readFile(file_, &error);
    if (!text) {
        unreadable_ = true;
        Log::error("preferences: " + error + "; starting empty and leaving the file alone");
        return;
    }
    json parsed = json::parse(*text, nullptr, false);
    if (parsed.is_object()) {
        values_ = std::move(parsed);
        return;
    }
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        unreadable_ = true;
        Log::error("preferences: " + file_.string() +
                   " is not a JSON object and could not be moved aside (" + ec.message() +
                   "); starting empty and leaving the file alone");
        return;
    }
    Log::error("preferences: " + file_.string() + " is not a JSON object; kept it as " +
               aside.string() + " and started empty");
}

int Preferences::getInt(std::string_view key, int def) const {
    const json* v = find(values_, key);
    if (!v || !v->is_number_integer()) return def;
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
    return v && v->is_number_float() ? v->get<float>() : def;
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
    return set(key, value);
}
bool Preferences::setString(std::string_view key, std::string_view value) {
    return set(key, value);
}

bool Preferences::set(std::string_view key, json value) {
    values_[std::string(key)] = std::move(value);
    return writeThrough();
}

bool Preferences::setInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    for (auto& [key, value] : values) values_[std::string(key)] = value;
    return writeThrough();
}

bool Preferences::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return true;
    values_.erase(it);
    return writeThrough();
}

bool Preferences::deleteAll() {
    values_ = json::object();
    return writeThrough();
}

bool Preferences::save(std::string* error) {
    if (unreadable_) {
        if (error)
            *error = "preferences: not writing over " + file_.string() +
                     ", which could not be read at start";
        return false;
    }
    // Keys and strings may hold any bytes; invalid UTF-8 is replaced rather than failing the
    // whole file.
    std::string text = values_.dump(-1, ' ', false, json::error_handler_t::replace);
    ++writes_;
    return writeFileAtomic(file_, text, error);
}

bool Preferences::writeThrough() {
    std::string error;
    if (save(&error)) return true;
    Log::error(error);
    return false;
}

}  // namespace sl
