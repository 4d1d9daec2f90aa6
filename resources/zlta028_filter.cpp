// Resource module zlta028: the filter window that asks for a browse's filter text.
#include "resources/zlta028_filter.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;

using namespace zlta028;

const rt::WindowResource filterWindow(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Filter");
  w.set(prop::FontName, "Arial");
  w.set(prop::FontSize, "8");
  w.add(FEQ::FILTER_PROMPT, ctl::Prompt, "&Filter String: ");
  w.add(FEQ::FILTER, ctl::Entry, "@s255");
  w.add(FEQ::OKBUTTON, ctl::Button, "OK");
  w.add(FEQ::CANCELBUTTON, ctl::Button, "Cancel");
});

}  // namespace
