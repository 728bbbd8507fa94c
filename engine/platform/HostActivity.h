#pragma once
// The phone's host activity: named calls with arguments and a result, answered at once on the
// main thread. Its answers back to the game are named messages to scene objects (Messages).
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sl {

using HostValue = std::variant<std::monostate, bool, int, std::string>;

class HostActivity {
  public:
    virtual ~HostActivity() = default;
    virtual HostValue call(std::string_view method, const std::vector<HostValue>& args) = 0;
    // Once a frame, before messages are delivered: timed answers are sent from here.
    virtual void update() {}
    // A link of the phone's own (a store page) that the desktop does not open: true when the
    // host took it (a stand-in shows what a phone would open).
    virtual bool offerLink(const std::string& /*url*/) { return false; }

    // Typed reads of a result; a result of another type reads as the fallback.
    static bool asBool(const HostValue& v, bool fallback = false);
    static int asInt(const HostValue& v, int fallback = 0);
    static std::string asString(const HostValue& v, std::string fallback = {});
};

// Records the calls and answers with the results it was given; the tests' host. The record
// is a count of each method's calls and the most recent calls (at most kRecentCalls, oldest
// first), so a long session keeps no more than that.
class RecordingHost : public HostActivity {
  public:
    struct Call {
        std::string method;
        std::vector<HostValue> args;
        long frame;
    };
    static constexpr std::size_t kRecentCalls = 256;
    HostValue call(std::string_view method, const std::vector<HostValue>& args) override;
    // Takes a phone's link, as a phone would: the desktop logs it instead of refusing it.
    bool offerLink(const std::string&) override { return true; }

    std::map<std::string, HostValue, std::less<>> results;
    std::deque<Call> calls;
    int count(std::string_view method) const;

  private:
    std::map<std::string, int, std::less<>> counts_;
};

}  // namespace sl
