// Resource module zlta008: the About box (zlta008_about.h). The program sets
// the title line and the version text.
#include "resources/zlta008_about.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
using namespace zlta008;

const rt::WindowResource about(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("About");
  w.set(prop::FontName, "Arial");
  w.set(prop::FontSize, "10");
  w.set(prop::Wallpaper, "Hatch.jpg");
  w.add(FEQ::IMAGE1, ctl::Image, "Globe.gif");
  w.add(FEQ::TITLE, ctl::Prompt, "");
  w.add(FEQ::VERSIONSTRING, ctl::String, "");
  w.add(FEQ::CONTINUEBUTTON, ctl::Region);
});

}  // namespace
