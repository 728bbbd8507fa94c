#pragma once
// What the benchmark programs share: a console reporter that keeps every run's time and
// counters, and the goal lines printed from them at the end of the run, each saying whether
// its goal is met, so one run answers yes or no.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class Results : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.iterations <= 0 || run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            // Seconds in total (the manual time for benchmarks that set it) to ns each.
            times_[name] = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            for (const auto& [counter, value] : run.counters)
                counters_[name + "." + counter] = value.value;
        }
    }

    // Real time per iteration, ns, of the benchmark of that name; nothing when it did not run.
    std::optional<double> ns(const std::string& name) const { return find(times_, name); }
    // A counter as "benchmark.counter".
    std::optional<double> counter(const std::string& name) const { return find(counters_, name); }
    const std::map<std::string, double>& times() const { return times_; }

  private:
    static std::optional<double> find(const std::map<std::string, double>& m,
                                      const std::string& name) {
        auto it = m.find(name);
        return it == m.end() ? std::nullopt : std::optional<double>(it->second);
    }
    std::map<std::string, double> times_, counters_;
};

inline const char* verdict(bool met) {
    return met ? "met" : "NOT MET";
}

// "what: 1.23 ms (goal: under 4 ms) met"; values and goal in `unit`.
inline void printUnder(const std::string& what, double value, double goal, const char* unit) {
    std::printf("%s: %.2f %s (goal: under %g %s) %s\n", what.c_str(), value, unit, goal, unit,
                verdict(value < goal));
}

// "what: 2 (goal: at most 2) met", for counts.
inline void printAtMost(const std::string& what, double value, double goal) {
    std::printf("%s: %g (goal: at most %g) %s\n", what.c_str(), value, goal,
                verdict(value <= goal));
}

// "subject 12.0 ns / floor 9.0 ns = 1.33x (goal: at most 1.5x) met"; nothing when either side
// did not run. Values are what Results gives (ns, or counters).
inline void printRatio(const std::string& subject, std::optional<double> subjectValue,
                       const std::string& floor, std::optional<double> floorValue,
                       double maxRatio) {
    if (!subjectValue || !floorValue || *floorValue <= 0) return;
    double ratio = *subjectValue / *floorValue;
    std::printf("%s %.1f ns / %s %.1f ns = %.2fx (goal: at most %gx) %s\n", subject.c_str(),
                *subjectValue, floor.c_str(), *floorValue, ratio, maxRatio,
                verdict(ratio <= maxRatio));
}

}  // namespace bench
