// The string manager's setup form and About window.
//
// CtlF edits the one settings record in CTL: the folder of the string
// manager's data files, typed or picked with a folder dialog. It also
// carries the library-source folder (section "Paths", key "LibSrc" of the
// settings file ZLSM.ini, strman/util/settings.h) through a save unchanged.
// AboutQRN shows the product's title and version and the helper libraries'
// version texts.
#pragma once

#include <string>

namespace zl {

// Request in the thread's global request: insert (no settings record yet),
// change, view; delete is refused. The response in the global response.
void CtlF();
void AboutQRN();

}  // namespace zl
