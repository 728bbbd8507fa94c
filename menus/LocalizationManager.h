#pragma once
// The two-language text table "My/lang" and the current language. One instance per engine,
// made on first use; every label asks it afresh, so a language change shows on the next frame.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class LocalizationManager {
  public:
    static LocalizationManager& GetInstance();

    void setLang(const std::string& lan);
    // The text of `key` in the current language: Chinese for exactly "zh", else English.
    std::optional<std::string> GetValue(const std::string& key) const;
    // What a label shows: the text of `key`, or the key itself when the table lacks it (one
    // error line per missing key).
    std::string text(const std::string& key);
    // The text a label shows for `text` in the current language: the entry whose key, Chinese
    // or English is `text`, with its lines broken at "//"; null when no entry has it.
    const std::string* shown(std::string_view text) const;
    // `text` with "//" read as a line break, as the table's texts are written.
    static std::string brokenLines(std::string text);

    static constexpr const char* chinese = "zh";
    static constexpr const char* english = "en";
    std::string language = chinese;
    std::map<std::string, std::string> dic1;  // key -> Chinese
    std::map<std::string, std::string> dic2;  // key -> English

    // Reads a table: lines of key=Chinese=English (more fields are ignored). Lines with fewer
    // fields and repeated keys are error lines naming the line; the first entry of a key stays.
    void readTable(const std::string& table, const std::string& where);

  private:
    std::set<std::string> reportedMissing_;
    bool tableMissing_ = false;
    std::map<std::string, std::string, std::less<>> keyOfText_;       // key, either language -> key
    std::map<std::string, std::string> shownChinese_, shownEnglish_;  // key -> broken lines
};
