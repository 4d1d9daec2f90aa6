// What a user reads of a value shown through a picture (see shown.h).
#include "platform/ui/shown.h"

#include <algorithm>

#include "platform/core/picture.h"
#include "platform/core/text.h"

namespace rt {

std::string shownText(const std::string& value, const std::string& picture) {
  if (picture.empty()) return value;
  std::string s = clip(format(value, picture));
  const bool stringPicture = picture.size() > 1 && (picture[1] == 's' || picture[1] == 'S');
  if (!stringPicture) s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
  return s;
}

}  // namespace rt
