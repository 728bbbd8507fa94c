#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <string>

namespace sl {
namespace {
// The console gets an error line that repeats the one before it once, then a count of the
// repeats when another line comes or the program ends: a fault hit in a loop stays readable.
// Sinks get every line.
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 0;
    int errors = 0;
    bool quiet = false;
    std::string lastConsoleError;
    int repeats = 0;

    void printRepeats() {
        if (repeats == 0) return;
        std::fprintf(stderr, "error: (the error above came %d more time%s)\n", repeats,
                     repeats == 1 ? "" : "s");
        std::fflush(stderr);
        repeats = 0;
    }
    ~LogState() { printRepeats(); }
};
LogState& state() {
    static LogState s;
    return s;
}

void emit(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (level == LogLevel::Error) ++s.errors;
    LogLine line{level, std::string(text)};
    bool repeated = level == LogLevel::Error && text == s.lastConsoleError;
    if (!s.quiet && repeated) {
        ++s.repeats;
    } else if (!s.quiet) {
        s.printRepeats();
        s.lastConsoleError = level == LogLevel::Error ? std::string(text) : std::string();
        std::FILE* out = level == LogLevel::Error ? stderr : stdout;
        std::fprintf(out, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
        std::fflush(out);
    }
    // Copy: a sink may remove itself while it runs.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(line);
}
}  // namespace

std::string excerpt(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    // Cut where a UTF-8 sequence starts, so the quote stays valid text.
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size() - cut) +
           " more bytes)";
}

void Log::info(std::string_view text) {
    emit(LogLevel::Info, text);
}
void Log::error(std::string_view text) {
    emit(LogLevel::Error, text);
}
int Log::errorCount() {
    return state().errors;
}
void Log::setQuiet(bool quiet) {
    state().quiet = quiet;
}

Log::SinkHandle Log::addSink(Sink sink) {
    LogState& s = state();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return SinkHandle(id);
}

Log::SinkHandle::~SinkHandle() {
    // A moved-from handle holds -1, so only its final owner removes the sink.
    if (id_ >= 0) state().sinks.erase(id_);
}

// handle_ is declared after lines_ and so destroyed first: the sink is gone before the vector it
// writes to.
LogCapture::LogCapture()
    : handle_(Log::addSink([this](const LogLine& l) { lines_.push_back(l); })) {}

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

bool LogCapture::contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace sl
