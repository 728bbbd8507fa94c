/*
 * Checks the key-value store against real data files in a test folder, both while it runs and
 * after it is opened again. Most cases are rows of one table: a row lays out the files and their
 * index, opens the store, acts on it, then compares the reads, the exact bytes on disk and the
 * index, and reopens the store to compare the reads once more. The remaining tests send numbers,
 * floats and arbitrary bytes through the store and back. What was written must be read by a later
 * Open(), so memory and disk cannot drift apart unnoticed.
 */
#include "persistence/KeyValueStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "tests/engine/store/TestFolders.h"
#include "tests/persistence/FaultyFiles.h"
#include "tests/persistence/StoreFixture.h"

namespace {
using sl::test::readAll;
using sl::test::writeAll;
using Records = std::vector<std::pair<std::string, std::string>>;

// Text of a data file with count records, keyed prefix0 up to prefix(count-1), each holding "v".
// With 10000 records it makes the full file of the rollover row.
std::string ManyLines(int count, const std::string& prefix) {
    Records records;
    for (int i = 0; i < count; ++i) records.push_back({prefix + std::to_string(i), "v"});
    return Lines(records);
}

// One row: data files and index as found at start, what the game does, and what must hold
// afterwards, both in memory and after a restart.
struct Edge {
    // Also becomes the test's name in the suite, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::map<std::string, std::string> files;                  // data file name -> content at start
    std::optional<std::vector<std::string>> listed;            // the index at start; none: no entry
    // An empty optional means the key must be absent, which is not the same as holding an empty
    // string.
    std::map<std::string, std::optional<std::string>> before;  // reads right after loading
    // May be null for rows that only check loading.
    std::function<void(KeyValueStore&)> act;
    std::map<std::string, std::optional<std::string>> after;  // reads after, also on restart
    // Only the files named here are compared; other files in the folder are not looked at.
    std::map<std::string, std::string> filesAfter;            // data file name -> exact content
    // No value means that the index is not checked, not that it must be empty.
    std::optional<std::vector<std::string>> listedAfter;
};

// Found by googletest through its argument type. Failures then show the row's name instead of a
// dump of the structure's bytes.
void PrintTo(const Edge& edge, std::ostream* out) {
    *out << edge.name;
}

// Joins the store's folder and helpers with the table, so each row runs as a test of its own.
class EdgeCases : public StoreFixture, public ::testing::WithParamInterface<Edge> {};

TEST_P(EdgeCases, Hold) {
    const Edge& edge = GetParam();
    // Files and index are in place before Open(), because loading is part of what is tested.
    for (auto& [name, content] : edge.files) writeAll(folder / name, content);
    if (edge.listed) ListFiles(*edge.listed);

    // Capturing starts before the store opens, so errors logged while loading count as well as
    // those from the actions.
    sl::LogCapture log;
    KeyValueStore& s = Open();
    auto check = [&](const std::map<std::string, std::optional<std::string>>& reads,
                     const char* when) {
        for (auto& [key, value] : reads) {
            EXPECT_EQ(s.HasKey(key), value.has_value()) << when << ": " << key;
            // The fallback "<absent>" separates a missing key from a stored empty string; both
            // would read as "" with an empty fallback.
            EXPECT_EQ(s.GetString(key, "<absent>"), value.value_or("<absent>"))
                << when << ": " << key;
        }
    };
    check(edge.before, "after loading");
    if (edge.act) edge.act(s);
    check(edge.after, "after acting");
    for (auto& [name, content] : edge.filesAfter)
        EXPECT_EQ(readAll(folder / name), content) << name;
    if (edge.listedAfter) {
        EXPECT_EQ(ListedFiles(), *edge.listedAfter);
    }
    // No row may log an error, not even those with a missing listed file or a broken line: the
    // store deals with these and carries on.
    EXPECT_EQ(log.errors(), std::vector<std::string>{});

    // Stands for a restart. From here on only restarted is read, so the values must have come from
    // disk and not from what the first store remembered.
    KeyValueStore& restarted = Open();
    for (auto& [key, value] : edge.after)
        EXPECT_EQ(restarted.GetString(key, "<absent>"), value.value_or("<absent>"))
            << "after restart: " << key;
}

// JSON text that itself contains escaped quotes. Stored inside a record it is escaped once more:
// each \" becomes \\\" in the file, and reading must undo exactly one layer.
const std::string kQuoted = R"({"name":"ak47","childs":[{"name":"stock \"A\""}]})";

INSTANTIATE_TEST_SUITE_P(
    Store, EdgeCases,
    ::testing::Values(
        Edge{"FirstRun",
             {},
             std::nullopt,
             {{"a", std::nullopt}},
             [](KeyValueStore& s) {
                 // An absent key gives the caller's fallback and writes nothing that counts: the
                 // file afterwards holds only the 5 set on the next line, kept as text.
                 EXPECT_EQ(s.GetInt("a", 7), 7);
                 EXPECT_TRUE(s.SetInt("a", 5));
             },
             {{"a", "5"}},
             {{"data_0_file.json", "{\"key\":\"a\",\"value\":\"5\"}\n"}},
             std::vector<std::string>{"data_0_file.json"}},
        Edge{"SettingAgainRewritesTheSameLine",
             {{"data_0_file.json", Lines({{"a", "1"}, {"b", "2"}, {"c", "3"}})}},
             std::vector<std::string>{"data_0_file.json"},
             {{"b", "2"}},
             [](KeyValueStore& s) { s.SetInt("b", -9); },
             {{"a", "1"}, {"b", "-9"}, {"c", "3"}},
             {{"data_0_file.json", Lines({{"a", "1"}, {"b", "-9"}, {"c", "3"}})}},
             std::vector<std::string>{"data_0_file.json"}},
        Edge{"FullFileRollsOverToTheNext",
             {{"data_0_file.json", ManyLines(10000, "k")}},
             std::vector<std::string>{"data_0_file.json"},
             {{"k9999", "v"}},
             [](KeyValueStore& s) {
                 // The first file already holds 10000 records, so this new key starts
                 // data_1_file.json, which also joins the index.
                 s.SetString("new", "x");
                 s.SetString("k0", "changed");  // a full file still takes updates
             },
             {{"new", "x"}, {"k0", "changed"}},
             {{"data_1_file.json", Lines({{"new", "x"}})}},
             std::vector<std::string>{"data_0_file.json", "data_1_file.json"}},
        Edge{
            "QuotesAreEscapedAndReadBack",
            {},
            std::nullopt,
            {},
            [](KeyValueStore& s) { s.SetString("ak47", kQuoted); },
            {{"ak47", kQuoted}},
            {{"data_0_file.json",
              R"({"key":"ak47","value":"{\"name\":\"ak47\",\"childs\":[{\"name\":\"stock \\\"A\\\"\"}]}"})"
              "\n"}},
            std::nullopt},
        Edge{"FirstOfDuplicateKeysWinsAndOnlyItIsRewritten",
             {{"data_0_file.json", Lines({{"k", "first"}, {"x", "1"}, {"k", "second"}})},
              {"data_1_file.json", Lines({{"x", "other file"}})}},
             std::vector<std::string>{"data_1_file.json", "data_0_file.json"},
             {{"k", "first"}, {"x", "1"}},
             [](KeyValueStore& s) { s.SetString("k", "new"); },
             {{"k", "new"}},
             {{"data_0_file.json", Lines({{"k", "new"}, {"x", "1"}, {"k", "second"}})},
              {"data_1_file.json", Lines({{"x", "other file"}})}},
             std::nullopt},
        Edge{
            "DeleteMovesLaterRecordsUp",
            {{"data_0_file.json",
              Lines(
                  {{"k0", "0"}, {"k1", "1"}, {"k2", "2"}, {"k3", "3"}, {"k4", "4"}, {"k5", "5"}})}},
            std::vector<std::string>{"data_0_file.json"},
            {},
            [](KeyValueStore& s) {
                s.DeleteKey("k3");
                EXPECT_EQ(s.Find("k4")->lineNo, 3);
                EXPECT_EQ(s.Find("k5")->lineNo, 4);
                // The two writes show why the numbers must move: with the old ones, setting k4
                // would write over k5's line and leave its own record unchanged.
                s.SetString("k4", "X");
                s.SetString("k5", "Y");
            },
            {{"k3", std::nullopt}, {"k4", "X"}, {"k5", "Y"}},
            {{"data_0_file.json",
              Lines({{"k0", "0"}, {"k1", "1"}, {"k2", "2"}, {"k4", "X"}, {"k5", "Y"}})}},
            std::nullopt},
        Edge{"DeleteAboveADuplicateLeavesTheFirstRecordInPlace",
             {{"data_0_file.json", Lines({{"k", "first"}, {"x", "1"}, {"k", "dup"}})}},
             std::vector<std::string>{"data_0_file.json"},
             {},
             [](KeyValueStore& s) {
                 s.DeleteKey("x");
                 s.SetString("k", "new");
             },
             {{"k", "new"}, {"x", std::nullopt}},
             {{"data_0_file.json", Lines({{"k", "new"}, {"k", "dup"}})}},
             std::nullopt},
        Edge{"DeleteRemovesHiddenDuplicatesSoTheKeyStaysDeleted",
             {{"data_0_file.json", Lines({{"k", "first"}, {"x", "1"}, {"k", "dup"}, {"y", "2"}})},
              {"data_1_file.json", Lines({{"k", "other file"}, {"z", "3"}})}},
             std::vector<std::string>{"data_0_file.json", "data_1_file.json"},
             {{"k", "first"}},
             [](KeyValueStore& s) {
                 EXPECT_TRUE(s.DeleteKey("k"));
                 // Two lines above y are gone, so it moves from 3 to 1; z loses the one above it
                 // and moves from 1 to 0. The writes below then have to land on these new lines.
                 EXPECT_EQ(s.Find("y")->lineNo, 1);
                 EXPECT_EQ(s.Find("z")->lineNo, 0);
                 s.SetString("y", "Y");
                 s.SetString("z", "Z");
             },
             {{"k", std::nullopt}, {"x", "1"}, {"y", "Y"}, {"z", "Z"}},
             {{"data_0_file.json", Lines({{"x", "1"}, {"y", "Y"}})},
              {"data_1_file.json", Lines({{"z", "Z"}})}},
             std::nullopt},
        Edge{"DeleteAllEmptiesTheFolderAndStartsAtFileZero",
             {{"data_0_file.json", ManyLines(3, "a")},
              {"data_1_file.json", ManyLines(3, "b")},
              {"notes.txt", "not ours, but in the folder"}},
             std::vector<std::string>{"data_0_file.json", "data_1_file.json"},
             {{"a0", "v"}, {"b2", "v"}},
             [](KeyValueStore& s) {
                 EXPECT_TRUE(s.DeleteAll());
                 // Memory is cleared together with the files, without needing a restart.
                 EXPECT_FALSE(s.HasKey("a0"));
                 // Numbering starts over: the record goes to data_0_file.json, although the last
                 // file before the deletion was data_1.
                 s.SetInt("z", 1);
             },
             {{"a0", std::nullopt}, {"b2", std::nullopt}, {"z", "1"}},
             {{"data_0_file.json", Lines({{"z", "1"}})}},
             std::vector<std::string>{"data_0_file.json"}},
        Edge{"ListedFileThatIsMissingIsSkipped",
             {{"data_1_file.json", Lines({{"b", "2"}})}},
             std::vector<std::string>{"data_0_file.json", "data_1_file.json"},
             {{"b", "2"}},
             nullptr,
             {{"b", "2"}},
             {},
             std::nullopt},
        // What the next load would not read goes aside, every line kept, and the store goes on
        // from what it loaded, so a later record is not written where no load reaches it.
        Edge{"EmptyLineEndsLoadingAndTheRestIsKeptAside",
             {{"data_0_file.json", Lines({{"a", "0"}, {"b", "1"}}) + "\n" + Lines({{"c", "3"}})},
              {"data_1_file.json", Lines({{"d", "4"}})}},
             std::vector<std::string>{"data_0_file.json", "data_1_file.json"},
             {{"a", "0"}, {"b", "1"}, {"c", std::nullopt}, {"d", std::nullopt}},
             [](KeyValueStore& s) {
                 // The rewritten file holds only what was loaded, without the empty line, while
                 // the copy set aside keeps the old value "0" of a. The second file comes after
                 // the break, so it is set aside whole and leaves the index.
                 s.SetString("a", "A");
                 // Lands on the line after b, where the next load can reach it. Placed after the
                 // empty line, it would be lost at a restart.
                 s.SetString("e", "5");
             },
             {{"a", "A"}, {"b", "1"}, {"c", std::nullopt}, {"e", "5"}},
             {{"data_0_file.json", Lines({{"a", "A"}, {"b", "1"}, {"e", "5"}})},
              {"data_0_file.json.corrupt",
               Lines({{"a", "0"}, {"b", "1"}}) + "\n" + Lines({{"c", "3"}})},
              {"data_1_file.json.corrupt", Lines({{"d", "4"}})}},
             std::vector<std::string>{"data_0_file.json"}},
        Edge{"AnyValidJsonLineIsRead",
             {{"data_0_file.json",
               " { \"value\" : \"2\", \"key\" : \"b\" }\r\n"
               "{\"key\":\"\\u00e9\\ud83d\\ude00\\/\",\"value\":\"\\u0041\\t\",\"extra\":1}\n"}},
             std::vector<std::string>{"data_0_file.json"},
             {{"b", "2"}, {"é😀/", "A\t"}},
             nullptr,
             {{"b", "2"}},
             {},
             std::nullopt},
        Edge{"UnlistedFileIsLeftAloneAndANewNameTaken",
             {{"data_0_file.json", Lines({{"lost", "1"}})}},
             std::nullopt,
             {{"lost", std::nullopt}},
             [](KeyValueStore& s) { s.SetInt("a", 1); },
             {{"a", "1"}},
             {{"data_0_file.json", Lines({{"lost", "1"}})},
              {"data_1_file.json", Lines({{"a", "1"}})}},
             std::vector<std::string>{"data_1_file.json"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Values are kept as text and turned into numbers when read. The whole text has to be a number of
// the asked type: an integer read refuses "1.5", "1e3" and 2147483648, which is one above the
// largest int, and spaces on either side are refused too.
TEST_F(StoreFixture, NumbersReadFromStoredText) {
    KeyValueStore& s = Open();
    struct Case {
        std::string text;
        int asInt;
        float asFloat;
    };
    for (const Case& c : std::vector<Case>{{"abc", 0, 0},
                                           {"-3", -3, -3},
                                           {"2147483647", 2147483647, 2147483647.f},
                                           {"2147483648", 0, 2147483648.f},
                                           {"1.5", 0, 1.5f},
                                           {" 5", 0, 0},
                                           {"5 ", 0, 0},
                                           {"", 0, 0},
                                           {"1e3", 0, 1000}}) {
        s.SetString("n", c.text);
        // The fallback 9 appears in no row, so a result of 0 shows that text which cannot be read
        // as a number gives 0. The fallback is kept for absent keys, as the check after the loop
        // confirms.
        EXPECT_EQ(s.GetInt("n", 9), c.asInt) << c.text;
        EXPECT_EQ(s.GetFloat("n", 9), c.asFloat) << c.text;
    }
    EXPECT_EQ(s.GetFloat("absent", 2.5f), 2.5f);
}

TEST_F(StoreFixture, FloatsSurviveExactly) {
    // Values that lose something easily in text: a fraction with no exact binary form, negative
    // zero, the largest and the smallest normal float, a denormal and both infinities.
    const std::vector<float> values = {0.1f,    -0.0f,  1.0f / 3, FLT_MAX,
                                       FLT_MIN, 1e-45f, INFINITY, -INFINITY};
    {
        // This store lives in its own block; the values are read back through a second Open(), so
        // they must have survived on disk.
        KeyValueStore& s = Open();
        for (size_t i = 0; i < values.size(); ++i) s.SetFloat(Numbered("f", i), values[i]);
        // The text is the short form that reads back to the same float, not a long one such as
        // 0.100000001.
        EXPECT_EQ(s.GetString("f0"), "0.1");
    }
    KeyValueStore& s = Open();
    for (size_t i = 0; i < values.size(); ++i) {
        // 42 is none of the values, so a key that was lost cannot pass for one that came back.
        float back = s.GetFloat(Numbered("f", i), 42);
        EXPECT_EQ(back, values[i]) << i;
        // Negative zero compares equal to zero, so a lost sign would slip past the comparison
        // above.
        EXPECT_EQ(std::signbit(back), std::signbit(values[i])) << i;
    }
    s.SetFloat("nan", NAN);
    // NaN is not equal even to itself, so it gets its own check; the fallback 0 would fail it if
    // the key were missing.
    EXPECT_TRUE(std::isnan(Open().GetFloat("nan", 0)));
}

// Every string must come back as it went in, whatever bytes it holds: control characters,
// quotes, backslashes, non-ASCII text, and bytes that are not UTF-8 at all.
TEST_F(StoreFixture, AnyBytesRoundTrip) {
    // Two entries need care. The one with a zero byte gives its length, since the text would
    // otherwise end at that byte, and the last is a literal backslash followed by u0041, which
    // must not come back as "A".
    std::vector<std::string> strings = {"",
                                        "\"",
                                        "\\",
                                        "\\\"",
                                        "a\nb\r\n",
                                        "tab\t",
                                        std::string("nul\0in", 6),
                                        "\x01\x1f\x7f",
                                        "中文 text",
                                        "\xff\xfe not utf-8 \xc3",
                                        "/slash/",
                                        "\\u0041"};
    std::string all;
    // Adds one string holding each of the 256 byte values once, so no single byte is left untried.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    strings.push_back(all);
    {
        KeyValueStore& s = Open();
        for (size_t i = 0; i < strings.size(); ++i) {
            // The string serves as key as well as value, so keys go through the same escaping, the
            // empty key included. The numbered copy on the next line tests the value under a plain
            // key.
            s.SetString(strings[i], strings[i]);
            s.SetString(Numbered("v", i), strings[i]);
        }
    }
    // No raw line break inside a record: one line per record.
    std::string file = readAll(folder / "data_0_file.json");
    // There are 13 strings stored twice each, so the file must hold exactly 26 line breaks. A raw
    // one from "a\nb\r\n" would raise the count and split a record on loading.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2 * strings.size());
    KeyValueStore& s = Open();
    for (size_t i = 0; i < strings.size(); ++i) {
        // The fallback matters for the first string, which is empty: without it a lost key would
        // look the same as a stored empty value.
        EXPECT_EQ(s.GetString(strings[i], "<absent>"), strings[i]) << i;
        EXPECT_EQ(s.GetString(Numbered("v", i)), strings[i]) << i;
    }
}

}  // namespace
