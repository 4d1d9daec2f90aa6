// Resource module zlev012: the window that writes NLS files.
#include "resources/zlev012_nlsfile.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlevres;

// One column layout shared by both lists, so the locale and currency lists show Locale, Code and
// Locale ID alike: 25, 3 and 8 characters in columns 110, 24 and 40 wide.
constexpr const char* kLocaleFormat = "110L(2)|M~Locale~@s25@24L(2)|M~Code~@s3@40L(2)|M~Locale ID~@s8@";

// Each list is added just after its prompt, and both buttons carry an icon along with their text.
const rt::WindowResource createNls(kNlsModule, kNlsWindow, rt::win::Window, [](rt::Window& w) {
  using namespace CREATENLSFILE;
  w.setTitle("Create NLS File");
  w.setProp(0, rt::prop::Width, 260);  // dialog units: the lists' columns fit
  w.setProp(0, rt::prop::Height, 230);
  w.setProp(0, rt::prop::Hlp, "~CREATING_NLS_FILES");
  w.add(PROMPT1, rt::ctl::Prompt, "&Locale:");
  w.add(LOCALELIST, rt::ctl::List);
  w.setProp(LOCALELIST, rt::prop::Format, kLocaleFormat);
  w.add(PROMPT2, rt::ctl::Prompt, "&Currency:");
  w.add(CURRLIST, rt::ctl::List);
  w.setProp(CURRLIST, rt::prop::Format, kLocaleFormat);
  w.add(CREATEFILE, rt::ctl::Button, "Create File");
  w.setProp(CREATEFILE, rt::prop::Icon, "~SAVE.ICO");
  w.add(CLOSEBUTTON, rt::ctl::Button, "Close");
  w.setProp(CLOSEBUTTON, rt::prop::Icon, "~EXIT.ICO");
});

}  // namespace
