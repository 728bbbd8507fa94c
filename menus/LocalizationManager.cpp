/*
 * Loads the text table into maps by key and keeps a reverse map from each known text to its key.
 * Code can ask for a text by key, while the hook on label drawing passes whatever a label holds
 * through the reverse map and so redraws it in the current language. The language is kept in the
 * preferences, and a saved one wins over the channel's default.
 */
#include "menus/LocalizationManager.h"

#include <memory>

#include "bridges/Host.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/WorldLocal.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"

namespace {
constexpr const char* kTable = "My/lang";

struct Held {
    std::unique_ptr<LocalizationManager> instance;
};
std::unique_ptr<LocalizationManager>& slot() {
    return sl::worldLocal<Held>().instance;
}

// Each world starts with a fresh table and language, read from its own preferences.
// Every label is drawn in the player's language, whatever its text was set from.
[[maybe_unused]] const bool kResetPerEngine = [] {
    sl::Engine::addStartupHook([] {
        slot().reset();
        // The hook asks for the instance on each call instead of holding a reference, which a
        // reset would leave dangling.
        sl::Text::setShownText(
            [](std::string_view text) { return LocalizationManager::GetInstance().shown(text); });
    });
    return true;
}();

std::vector<std::string> split(const std::string& s, char at) {
    // Starting with one empty part gives one more part than there are separators: "a=" splits into
    // "a" and "", and an empty string into a single empty part.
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

std::string LocalizationManager::brokenLines(std::string text) {
    // Each pass replaces the leftmost pair, so "a///b" becomes "a", a line break and "/b". The
    // loop ends because a replacement adds no slash.
    for (std::size_t at; (at = text.find("//")) != std::string::npos;) text.replace(at, 2, "\n");
    return text;
}

LocalizationManager& LocalizationManager::GetInstance() {
    if (slot()) return *slot();
    // The slot is filled before the table is read, so a nested call while loading gets this same
    // object.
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
        prefs.setString("lang", host::getChannel() == "overseas" ? english : chinese);
    m.setLang(prefs.getString("lang"));
    return m;
}

void LocalizationManager::readTable(const std::string& table, const std::string& where) {
    auto lines = split(table, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        // Tables saved with Windows line endings would otherwise keep a carriage return at the end
        // of the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::string at = where + ":" + std::to_string(i + 1);
        auto fields = split(line, '=');
        // An equals sign inside a text counts as a separator: "k=a=b=c" gives the English "b" and
        // drops "c".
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
        // A label shows either language's text, broken at "//" as LocalizationText breaks
        // it, or the key itself before anything set its text.
        shownChinese_[fields[0]] = brokenLines(fields[1]);
        shownEnglish_[fields[0]] = brokenLines(fields[2]);
        for (const std::string& text :
             {fields[0], fields[1], fields[2], shownChinese_[fields[0]], shownEnglish_[fields[0]]})
            keyOfText_.emplace(text, fields[0]);
    }
}

const std::string* LocalizationManager::shown(std::string_view text) const {
    auto key = keyOfText_.find(text);
    if (key == keyOfText_.end()) return nullptr;
    const auto& shown = language == chinese ? shownChinese_ : shownEnglish_;
    // The lookup cannot miss, as each key in the reverse map was put into both shown maps when its
    // line was read.
    return &shown.at(key->second);
}

void LocalizationManager::setLang(const std::string& lan) {
    language = lan;
    sl::Engine::current().preferences().setString("lang", lan);
}

std::optional<std::string> LocalizationManager::GetValue(const std::string& key) const {
    // Gives the text as written in the table, with "//" still in it; any language other than "zh"
    // reads the English side.
    const auto& dic = language == chinese ? dic1 : dic2;
    auto it = dic.find(key);
    if (it == dic.end()) return std::nullopt;
    return it->second;
}

std::string LocalizationManager::text(const std::string& key) {
    if (auto value = GetValue(key)) return *value;
    // The insert succeeds only the first time a key is missing, which keeps a label that asks
    // every frame from flooding the log.
    if (!tableMissing_ && reportedMissing_.insert(key).second)
        sl::Log::error(std::string("the text table \"") + kTable + "\" has no key \"" + key + "\"");
    return key;
}
