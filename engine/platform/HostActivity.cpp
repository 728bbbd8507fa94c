/*
 * Reads typed values out of host results, and implements the recording host: each call is counted
 * and logged with its frame, then answered from the results map.
 */
#include "engine/platform/HostActivity.h"

#include "engine/core/Time.h"

namespace sl {

bool HostActivity::asBool(const HostValue& v, bool fallback) {
    auto* b = std::get_if<bool>(&v);
    return b ? *b : fallback;
}

int HostActivity::asInt(const HostValue& v, int fallback) {
    auto* i = std::get_if<int>(&v);
    return i ? *i : fallback;
}

std::string HostActivity::asString(const HostValue& v, std::string fallback) {
    auto* s = std::get_if<std::string>(&v);
    return s ? *s : fallback;
}

HostValue RecordingHost::call(std::string_view method, const std::vector<HostValue>& args) {
    ++counts_[std::string(method)];
    // Dropping the oldest first holds the log at 256; call 257 evicts call 1, which counts_ still
    // includes.
    if (calls.size() == kRecentCalls) calls.pop_front();
    calls.push_back({std::string(method), args, Time::frame()});
    auto it = results.find(method);
    // A method with no configured result answers with the empty monostate.
    return it == results.end() ? HostValue{} : it->second;
}

int RecordingHost::count(std::string_view method) const {
    auto it = counts_.find(method);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace sl
