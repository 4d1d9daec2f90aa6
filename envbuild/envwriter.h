// The environment file writer: turns one environment record and its extra
// error texts into the KEY=value lines that an application's runtime reads at
// start-up (LOCALE(file)), and writes them as a CR LF text file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "envbuild/envrecord.h"

namespace zlev {

// The longest line the text file's record holds.
inline constexpr std::size_t kEnvLineWidth = 275;

// The runtime message number that each fixed error text replaces, in the
// order the lines are written.
struct FixedMessage {
  ErrorField field;
  int number;
};
const std::vector<FixedMessage>& FixedMessages();

// The lines of the environment file for `env`, in file order, trailing blanks
// dropped and blank lines left out. Only the extra texts of `env.ENVID` are
// used, in ascending number, whatever order `errors` has.
std::vector<std::string> EnvFileLines(const EnvRecord& env, const std::vector<ErrorText>& errors);

// Writes `lines` to `path` (CR LF after each). The file is written beside the
// target and renamed over it, so a failure leaves an earlier file as it was.
// On failure returns false and puts the reason in `error`.
bool WriteEnvFile(std::string_view path, const std::vector<std::string>& lines, std::string* error = nullptr);

enum class EnvWriteResult { Written, NoRecord, Failed };

// The writer as its callers start it: `stored` is the stored record with the
// buffer's language code, or null when there is none (nothing is written
// then). The file goes to `path`.
EnvWriteResult EnvP(const EnvRecord* stored, const std::vector<ErrorText>& errors, std::string_view path,
                    std::string* error = nullptr);

}  // namespace zlev
