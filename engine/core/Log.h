#pragma once
// Information and error lines. Every line goes to the sinks installed at the time; with none
// installed, information goes to stdout and errors to stderr.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    static void info(std::string_view text);
    static void error(std::string_view text);
    static int errorCount();

    // Adds a sink for as long as the returned handle lives.
    class SinkHandle {
      public:
        explicit SinkHandle(int id) : id_(id) {}
        SinkHandle(SinkHandle&& o) noexcept : id_(o.id_) { o.id_ = -1; }
        SinkHandle(const SinkHandle&) = delete;
        ~SinkHandle();

      private:
        int id_;
    };
    [[nodiscard]] static SinkHandle addSink(Sink sink);
    static void setQuiet(bool quiet);  // no console output while sinks capture
};

// `text` as a log line may quote it: whole when short, else its first `max` bytes and the
// length of the rest, so one huge line read from a file cannot flood the log.
std::string excerpt(std::string_view text, std::size_t max = 120);

// Collects every line while it lives; the tests' way to read the log.
class LogCapture {
  public:
    LogCapture();
    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> errors() const;
    bool contains(std::string_view fragment) const;

  private:
    std::vector<LogLine> lines_;
    Log::SinkHandle handle_;
};

}  // namespace sl
