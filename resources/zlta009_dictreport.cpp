// Resource module zlta009: the translation editor's dictionary print. The
// program binds the USE variables before it opens the report.
#include "resources/zlta009_dictreport.h"

#include "platform/ui/resources.h"
#include "resources/zlta_listprint.h"

namespace {

const rt::WindowResource report(zlta009::kModule, zlta009::kReport, rt::win::Report, [](rt::Window& w) {
  zltaprint::DefineListPrint(w, "Language Dictionary Print", "Date Added", "@d6");
});

}  // namespace
