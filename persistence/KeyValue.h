#pragma once
// The records of the key-value store and the text of one data-file line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct KeyValue {
    std::string key;
    std::string value;
};

// A loaded record and where its line is; held in memory only.
struct KeyValueWithDetails : KeyValue {
    KeyValueWithDetails(int lineNo, std::string filePath, std::string key, std::string value)
        : KeyValue{std::move(key), std::move(value)},
          lineNo(lineNo),
          filePath(std::move(filePath)) {}
    KeyValueWithDetails(int lineNo, std::string filePath, const KeyValue& keyValue)
        : KeyValueWithDetails(lineNo, std::move(filePath), keyValue.key, keyValue.value) {}

    int lineNo;
    std::string filePath;
};

// The file index kept in the preference store. The member name is part of the stored format.
struct FilePaths {
    std::vector<std::string> filePtahs;
};

// The inside of `s` as a JSON string (no surrounding quotes): quotes, backslashes and control
// characters escaped, every other byte (also non-ASCII ones) copied as it is.
void AppendJsonEscaped(std::string& out, std::string_view s);

// {"key":"...","value":"..."}: compact, standard escaping; bytes that need no escape (also
// non-ASCII ones) are copied as they are.
std::string KeyValueLine(std::string_view key, std::string_view value);

// The record of a line, or nothing when the line is not a JSON object with string members
// "key" and "value" (an empty line, a torn one, other JSON). Lines of the written form are
// read directly; any other valid JSON goes through the general reader.
std::optional<KeyValue> ParseKeyValueLine(std::string_view line);
// Only the written form; nothing for anything else, even when it is valid JSON.
std::optional<KeyValue> ParseWrittenKeyValueLine(std::string_view line);

std::string FilePathsJson(const FilePaths& paths);
// Nothing when the text is not an object whose "filePtahs" is an array of strings.
std::optional<FilePaths> ParseFilePaths(std::string_view text);
