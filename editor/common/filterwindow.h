// The filter window: a small modal window that asks the user for a browse's
// filter text. The entry always starts empty; OK hands the text back cut or
// padded to the caller's width, Cancel leaves the caller's text alone.
//
// The string manager's browses use a filter window of their own
// (strman/util/filterwindow.h, resource module zlsmu): it starts with the
// caller's text, a cancel blanks it, and it has no window place or entry
// colour. The two are different windows that happen to share a name.
#pragma once

#include <cstddef>
#include <string>

#include "library/adapters.h"
#include "platform/classlib/iniclass.h"
#include "platform/classlib/procedure.h"
#include "resources/zlta028_filter.h"

namespace zledit {

// The program-wide managers the shared windows use, and the context their
// window procedures borrow; the program sets them at start-up (any may be
// null: the class library's defaults are used then).
cl::ProgramManagers& Managers();

namespace FilterFEQ = zlta028::FEQ;

// UT:FilterWindow. `filter` is the caller's fixed-width text of `width`
// characters. Leaves the thread's global response at completed after OK,
// cancelled otherwise.
void UT_FilterWindow(std::string& filter, std::size_t width = 20);

}  // namespace zledit
