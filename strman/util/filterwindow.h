// The free-text filter window of the helper library (UT:FILTERWINDOW): the
// user types the text the browses filter their rows by (window FILTER$WINDOW
// of resource module zlsmu).
#pragma once

#include <string>

namespace zl {

// Shows "Filter" with the text (up to 20 characters). OK leaves the typed
// text in `text`; Cancel or closing leaves it blank (no filter).
void UT_FILTERWINDOW(std::string& text);

}  // namespace zl
