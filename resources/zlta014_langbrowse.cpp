// Resource module zlta014: the language-file browse (zlta014_langbrowse.h).
#include "resources/zlta014_langbrowse.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
using namespace zlta014;

struct Radio {
  int value;
  const char* text;
  const char* icon;
};

const rt::WindowResource langBrowse(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Browse Language File");
  w.set(prop::FontName, "Arial");
  w.set(prop::FontSize, "8");
  w.set(prop::MinWidth, "315");
  w.set(prop::MinHeight, "192");
  w.add(FEQ::ITEMTOSHOW, ctl::Option, "&Display");
  static const Radio radios[] = {{0, "All items", "ASTERISK.ICO"},
                                 {1, "Strings", "STR.ICO"},
                                 {2, "Menu text", "MENU.ICO"},
                                 {3, "Menu items", "MENUITEM.ICO"},
                                 {4, "Messages", "MESSAGE.ICO"},
                                 {5, "Prompts", "TEXT.ICO"},
                                 {6, "Tool tips", "TIP.ICO"},
                                 {7, "Window titles", "WINTITLE.ICO"},
                                 {8, "List box headers", "LBOXFMT.ICO"},
                                 {9, "Help context strings", "HELPITEM.ICO"},
                                 {11, "", "Pic.ico"}};
  int feq = FEQ::ITEMTOSHOW_FIRST;
  for (const Radio& r : radios) {
    w.add(feq, ctl::Radio, r.text, FEQ::ITEMTOSHOW);
    w.setProp(feq, prop::Value, r.value);
    w.setProp(feq, prop::Icon, r.icon);
    ++feq;
  }
  w.add(FEQ::FILTERBTN, ctl::Button, "&Filter Off");
  w.setProp(FEQ::FILTERBTN, prop::Icon, "~FilterOff.ico");
  w.add(FEQ::RECORDSINQUEUE_PROMPT, ctl::Prompt, "Records:");
  w.add(FEQ::RECORDSINQUEUE, ctl::SString, "@n12");
  w.add(FEQ::EDITINPLACESTRING, ctl::Entry, "@s255");
  w.setProp(FEQ::EDITINPLACESTRING, prop::Hide, 1);
  w.add(FEQ::SORTORDER, ctl::Sheet);
  w.add(FEQ::TAB_LOOKUP, ctl::Tab, "List by Lookup &Value", FEQ::SORTORDER);
  w.add(FEQ::TAB_REPLACEMENT, ctl::Tab, "List by &Replacement Value", FEQ::SORTORDER);
  w.add(FEQ::LIST, ctl::List);
  w.setProp(FEQ::LIST, prop::Format,
            "146L(2)|MI~Lookup Value~L(1)@s255@10L(2)|M~L~L(1)@s1@136L(2)|M~Replacement Value~L(1)@s255@"
            "10L(2)|M~R~L(1)@s1@");
  auto button = [&w](int f, const char* text, const char* tip) {
    w.add(f, ctl::Button, text);
    if (tip) w.setProp(f, prop::Tip, tip);
  };
  button(FEQ::DICTIONARYBUTTON, "Dictionary &Lookup", "Lookup item from current dictionary");
  button(FEQ::AUTODICTBUTTON, "A&uto Dictionary", "Consolodates file against current dictionary");
  button(FEQ::AUTOEDITBUTTON, "Au&to Edit", "Allows automatic edit sequentially through file");
  button(FEQ::APPLYBUTTON, "&Apply", "Apply changes to file");
  button(FEQ::CHANGEBUTTON, "&Change", "Change current item");
  button(FEQ::DELETEBUTTON, "&Delete", "Delete current item");
  button(FEQ::CANCELBUTTON, "E&xit", "Exit edit window");
  button(FEQ::HELPBUTTON, "&Help", nullptr);
  w.setProp(FEQ::HELPBUTTON, prop::Hlp, "~Editing_Language_Files");
});

}  // namespace
