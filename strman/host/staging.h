// Files a batch job writes, kept safe until the job has finished: the job
// works on a scratch file beside each target (a copy of it, or a new file),
// and only a finished job puts the scratch files in place, each renamed over
// its target after it is on disk. Ctrl-C (or SIGTERM) while the job runs
// removes the scratch files and ends the program with 130 (143): the
// targets are left exactly as they were, never half written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zlsm {

class Staging {
 public:
  Staging();   // installs the interrupt handler
  ~Staging();  // removes what was not committed; restores the handlers
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;

  // The scratch file that stands for `target` (a copy of it when `copy` and
  // it exists; else no file yet). Empty, with `error` set, on failure.
  std::filesystem::path stage(const std::filesystem::path& target, bool copy, std::string& error);
  // Puts every scratch file in place (those that exist), with interrupts
  // held back meanwhile. False, with `error` set, when one could not be.
  bool commit(std::string& error);

 private:
  struct Entry {
    std::filesystem::path target, scratch;
  };
  std::vector<Entry> entries_;
};

}  // namespace zlsm
