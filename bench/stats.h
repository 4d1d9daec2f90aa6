// What the benchmarks share: each comparison runs several times in the same
// process, so one run disturbed by other work on the machine cannot decide,
// and the figures come out as the median with the range of all runs.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace zlbench {

// Runs of each comparison: ZL_BENCH_RUNS, else 5.
inline int runs() {
  const char* v = std::getenv("ZL_BENCH_RUNS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 5;
}

// The values one figure took over the runs.
class Series {
 public:
  void add(double v) { values_.push_back(v); }
  bool empty() const { return values_.empty(); }
  double median() const {
    if (values_.empty()) return 0;
    std::vector<double> v = values_;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  double least() const { return values_.empty() ? 0 : *std::min_element(values_.begin(), values_.end()); }
  double most() const { return values_.empty() ? 0 : *std::max_element(values_.begin(), values_.end()); }
  // "12.3 (10.1-15.2)" with the given printf format for each number.
  std::string text(const char* format = "%.1f") const {
    char m[64], a[64], b[64];
    std::snprintf(m, sizeof m, format, median());
    std::snprintf(a, sizeof a, format, least());
    std::snprintf(b, sizeof b, format, most());
    return std::string(m) + " (" + a + "-" + b + ")";
  }

 private:
  std::vector<double> values_;
};

// The process's resident memory now and at its peak, in bytes, from
// /proc/self/status (0 when it cannot be read).
inline long long statusBytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string want = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.compare(0, want.size(), want) == 0) return std::atoll(line.c_str() + want.size()) * 1024;
  return 0;
}
inline long long residentBytes() { return statusBytes("VmRSS"); }
inline long long peakResidentBytes() { return statusBytes("VmHWM"); }
// Starts the peak anew from the memory resident now; false where the
// system does not allow it (the peak then counts from the process's start).
inline bool resetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace zlbench
