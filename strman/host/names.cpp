// Runtime names of the files zlsm is given (names.h).
#include "strman/host/names.h"

#include "platform/core/codepage.h"

namespace zlsm {

// The path is converted to the ANSI code page and back again. Any character the code page lacks
// comes back different, so a round trip that changes the name means the file has no runtime name.
std::string runtimeName(const std::filesystem::path& path, std::string* why, std::size_t width) {
  const std::string os = path.string();
  const std::string name = rt::fromUtf8(os);
  std::string problem;
  if (rt::toUtf8(name) != os)
    problem = "the name has characters the ANSI code page cannot hold; rename the file";
  else if (name.size() > width)
    problem = "path longer than " + std::to_string(width) + " characters";
  // When `why` is given it is always written, and is left empty when the name is accepted.
  if (why) *why = problem;
  return problem.empty() ? name : std::string();
}

}  // namespace zlsm
