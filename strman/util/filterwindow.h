// The free-text filter window of the helper library (UT:FILTERWINDOW): the
// user types the text the browses filter their rows by.
#pragma once

#include <string>

namespace zl {

// Shows "Filter" with the text (up to 20 characters). OK leaves the typed
// text in `text`; Cancel or closing leaves it blank (no filter).
void UT_FILTERWINDOW(std::string& text);

namespace FilterWindow {
constexpr int Prompt = 1, Text = 2, OK = 3, Cancel = 4;
}

}  // namespace zl
