// The free-text filter window of the helper library (UT:FILTERWINDOW): the
// user types the text the browses filter their rows by (window FILTER$WINDOW
// of resource module zlsmu).
//
// Not the editor's and environment builder's filter window
// (editor/common/filterwindow.h), which starts empty, keeps the caller's text
// on a cancel and remembers its place: the two behave differently on purpose.
#pragma once

#include <string>

namespace zl {

// Shows "Filter" with the text (up to 20 characters). OK leaves the typed
// text in `text`; Cancel or closing leaves it blank (no filter).
void UT_FILTERWINDOW(std::string& text);

}  // namespace zl
