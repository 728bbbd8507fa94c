#include "menus/LocalizationManager.h"

#include <memory>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "menus/HostBridge.h"

namespace {
constexpr const char* kTable = "My/lang";

std::unique_ptr<LocalizationManager>& slot() {
    static std::unique_ptr<LocalizationManager> instance;
    return instance;
}

// Each engine starts with a fresh table and language, read from its own preferences.
[[maybe_unused]] const bool kResetPerEngine = [] {
    sl::Engine::addStartupHook([] { slot().reset(); });
    return true;
}();

std::vector<std::string> split(const std::string& s, char at) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == at)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}
}  // namespace

LocalizationManager& LocalizationManager::GetInstance() {
    if (slot()) return *slot();
    slot() = std::make_unique<LocalizationManager>();
    LocalizationManager& m = *slot();
    int errorsBefore = sl::Log::errorCount();
    if (auto table = sl::Resources::text(kTable)) {
        m.readTable(*table, std::string("resources/") + kTable + ".txt");
    } else {
        // A table file that is there but unreadable has been named already; either way, every
        // label falling back to its key says nothing more.
        m.tableMissing_ = true;
        if (sl::Log::errorCount() == errorsBefore)
            sl::Log::error(std::string("the text table \"") + kTable + "\" is missing");
    }
    sl::Preferences& prefs = sl::Engine::current().preferences();
    if (!prefs.hasKey("lang"))
        prefs.setString("lang", bridge::getChannel() == "overseas" ? english : chinese);
    m.setLang(prefs.getString("lang"));
    return m;
}

void LocalizationManager::readTable(const std::string& table, const std::string& where) {
    auto lines = split(table, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::string at = where + ":" + std::to_string(i + 1);
        auto fields = split(line, '=');
        if (fields.size() < 3) {
            sl::Log::error(at + ": a text line needs key=Chinese=English, got \"" +
                           sl::excerpt(line) + "\"");
            continue;
        }
        if (dic1.contains(fields[0])) {
            sl::Log::error(at + ": the key \"" + sl::excerpt(fields[0]) +
                           "\" is repeated; the first one stays");
            continue;
        }
        dic1[fields[0]] = fields[1];
        dic2[fields[0]] = fields[2];
    }
}

void LocalizationManager::setLang(const std::string& lan) {
    language = lan;
    sl::Engine::current().preferences().setString("lang", lan);
}

std::optional<std::string> LocalizationManager::GetValue(const std::string& key) const {
    const auto& dic = language == chinese ? dic1 : dic2;
    auto it = dic.find(key);
    if (it == dic.end()) return std::nullopt;
    return it->second;
}

std::string LocalizationManager::text(const std::string& key) {
    if (auto value = GetValue(key)) return *value;
    if (!tableMissing_ && reportedMissing_.insert(key).second)
        sl::Log::error(std::string("the text table \"") + kTable + "\" has no key \"" + key + "\"");
    return key;
}
