// What a user reads of a value shown through a picture. The screen's
// controls and list cells, the headless display and printed reports (text,
// PDF and printer alike) all take their text from here, so that one value
// through one picture reads the same wherever it appears.
#pragma once

#include <string>

namespace rt {

// The value formatted through the picture ("@d6", with its '@'), without the
// blanks that only pad it: trailing ones always, leading ones unless the
// picture is a string picture (a string's leading blanks are part of it). An
// empty picture shows the value as it is.
std::string shownText(const std::string& value, const std::string& picture);

}  // namespace rt
