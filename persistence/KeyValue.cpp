/*
 * Turns key-value records and the file index into JSON text and back. Writing uses a small escaper
 * of its own; reading a line first tries a direct reader for the exact written form and falls back
 * to nlohmann::json for any other layout. Escaper and direct reader share PlainRun, which finds
 * how many bytes can be copied in one piece, so the two agree on which bytes need special
 * handling. A parse failure is returned as an empty optional.
 */
#include "persistence/KeyValue.h"

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

namespace {

// The length of the run at the start of `s` that a JSON string carries as it is: no quote, no
// backslash, no control character. Eight bytes at a time: names and values are mostly such
// bytes.
size_t PlainRun(std::string_view s) {
    constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t x;
        std::memcpy(&x, s.data() + i, 8);
        // XOR turns a matching byte into zero, and subtracting one from a zero byte borrows into
        // its high bit. The control test works alike: 0x1f minus 0x20 gives 0xff. The & ~x drops
        // bytes of 0x80 and up, so UTF-8 text does not stop the run.
        const std::uint64_t quote = x ^ (ones * '"'), backslash = x ^ (ones * '\\');
        // A byte that is zero (below 0x20 for the last term) sets its high bit; exact for
        // whether any byte does, which is all that is asked.
        if ((((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) |
             ((x - ones * 0x20) & ~x)) &
            highs)
            break;
    }
    // Finds the exact stopping byte inside the block that ended the loop above, and covers a tail
    // shorter than eight bytes.
    for (; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\' || c < 0x20) break;
    }
    return i;
}

}  // namespace

// Each pass copies one plain run and escapes the single byte after it, until a run reaches the
// end; empty input appends nothing.
void AppendJsonEscaped(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    for (;;) {
        size_t plain = PlainRun(s);
        out.append(s.data(), plain);
        if (plain == s.size()) return;
        auto c = static_cast<unsigned char>(s[plain]);
        s.remove_prefix(plain + 1);
        char escape[6] = {'\\', 0, 0, 0, 0, 0};
        size_t length = 2;
        switch (c) {
            case '"':
                escape[1] = '"';
                break;
            case '\\':
                escape[1] = '\\';
                break;
            case '\b':
                escape[1] = 'b';
                break;
            case '\f':
                escape[1] = 'f';
                break;
            case '\n':
                escape[1] = 'n';
                break;
            case '\r':
                escape[1] = 'r';
                break;
            case '\t':
                escape[1] = 't';
                break;
            default:
                escape[1] = 'u';
                escape[2] = escape[3] = '0';
                escape[4] = hex[c >> 4];
                escape[5] = hex[c & 15];
                length = 6;
        }
        out.append(escape, length);
    }
}

namespace {

// The view moves on only after a match, so a failed test consumes nothing.
bool Expect(std::string_view& in, std::string_view literal) {
    if (!in.starts_with(literal)) return false;
    in.remove_prefix(literal.size());
    return true;
}

bool ReadHex4(std::string_view& in, unsigned& code) {
    if (in.size() < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
        char c = in[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Earlier digits shift up by one place: 00e9 gives 0, 0, 14 and then 14 * 16 + 9 = 233.
        code = code * 16 + digit;
    }
    in.remove_prefix(4);
    return true;
}

void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 becomes 0xc3 0xa9: its upper bits, 3, go into the lead byte and its low six bits,
        // 0x29, into the second.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A JSON string at the start of `in` (the opening quote included), as the general reader would
// decode it; surrogate halves must pair up.
bool ReadJsonString(std::string_view& in, std::string& out) {
    if (!Expect(in, "\"")) return false;
    for (;;) {
        size_t run = PlainRun(in);
        out.append(in.data(), run);
        in.remove_prefix(run);
        // The run stopped at the end, a quote, a backslash or a control byte. The end means the
        // closing quote is absent, and JSON does not allow a raw control byte in a string.
        if (in.empty() || static_cast<unsigned char>(in[0]) < 0x20) return false;
        char c = in[0];
        in.remove_prefix(1);
        if (c == '"') return true;
        if (in.empty()) return false;
        char e = in[0];
        in.remove_prefix(1);
        switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned code;
                if (!ReadHex4(in, code)) return false;
                // A low half is valid only right after a high one, so on its own it fails the
                // string.
                if (code >= 0xDC00 && code <= 0xDFFF) return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    unsigned low;
                    if (!Expect(in, "\\u") || !ReadHex4(in, low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    // Each half carries ten bits: d83d de00 gives 0x10000 + 0xf400 + 0x200 =
                    // 0x1f600.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, code);
                break;
            }
            default:
                return false;
        }
    }
}

}  // namespace

std::string KeyValueLine(std::string_view key, std::string_view value) {
    using namespace std::literals;  // literals as string_view: no strlen per append
    std::string line;
    // The fixed text takes 21 characters, so the reserved space suffices unless some byte needs an
    // escape.
    line.reserve(key.size() + value.size() + 22);
    line += "{\"key\":\""sv;
    AppendJsonEscaped(line, key);
    line += "\",\"value\":\""sv;
    AppendJsonEscaped(line, value);
    line += "\"}"sv;
    return line;
}

std::optional<KeyValue> ParseWrittenKeyValueLine(std::string_view line) {
    KeyValue record;
    // The rest must be exactly the closing brace, so even a trailing space is left to the general
    // reader.
    if (Expect(line, "{\"key\":") && ReadJsonString(line, record.key) &&
        Expect(line, ",\"value\":") && ReadJsonString(line, record.value) && line == "}")
        return record;
    return std::nullopt;
}

std::optional<KeyValue> ParseKeyValueLine(std::string_view line) {
    // The order matters beyond speed: the direct reader copies bytes without checking them as
    // UTF-8, while the general one rejects invalid UTF-8.
    if (auto record = ParseWrittenKeyValueLine(line)) return record;
    // With exceptions off, bad text gives a discarded value, which is not an object.
    nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    auto key = parsed.find("key");
    auto value = parsed.find("value");
    if (key == parsed.end() || value == parsed.end() || !key->is_string() || !value->is_string())
        return std::nullopt;
    return KeyValue{key->get<std::string>(), value->get<std::string>()};
}

std::string FilePathsJson(const FilePaths& paths) {
    std::string text = "{\"filePtahs\":[";
    for (size_t i = 0; i < paths.filePtahs.size(); ++i) {
        if (i) text += ',';
        text += '"';
        AppendJsonEscaped(text, paths.filePtahs[i]);
        text += '"';
    }
    text += "]}";
    return text;
}

std::optional<FilePaths> ParseFilePaths(std::string_view text) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    auto list = parsed.find("filePtahs");
    if (list == parsed.end() || !list->is_array()) return std::nullopt;
    FilePaths paths;
    for (const auto& entry : *list) {
        // One entry that is not a string rejects the whole list.
        if (!entry.is_string()) return std::nullopt;
        paths.filePtahs.push_back(entry.get<std::string>());
    }
    return paths;
}
