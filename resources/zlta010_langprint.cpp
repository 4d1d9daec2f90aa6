// Resource module zlta010: the translation editor's language-file print.
// The program binds the USE variables (print date, file name, entry count and
// the three detail columns) before it opens the report.
#include "resources/zlta010_langprint.h"

#include "platform/ui/resources.h"
#include "resources/zlta_listprint.h"

namespace {

const rt::WindowResource report(zlta010::kModule, zlta010::kReport, rt::win::Report, [](rt::Window& w) {
  zltaprint::DefineListPrint(w, "Language File Print", "Entry Type", "@s8");
});

}  // namespace
