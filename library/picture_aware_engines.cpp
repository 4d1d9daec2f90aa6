// The picture test shared by the picture-aware engines.
#include "library/picture_aware_engines.h"

namespace zl {

bool looksLikePicture(std::string_view text) {
  if (text.size() < 2 || text[0] != '@') return false;
  const char c = text[1];
  return c == 'D' || c == 'd' || c == 'T' || c == 't' || c == 'N' || c == 'n';
}

}  // namespace zl
