// Resource module zlta014: the language-file browse (zlta014_langbrowse.h).
#include "resources/zlta014_langbrowse.h"

#include "platform/ui/resources.h"

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
using namespace zlta014;

// One radio of the Display option: the Value it stands for, its text and its icon.
struct Radio {
  int value;
  const char* text;
  const char* icon;
};

void at(rt::Window& w, int feq, int x, int y, int width, int height) {
  w.setProp(feq, prop::Xpos, x);
  w.setProp(feq, prop::Ypos, y);
  w.setProp(feq, prop::Width, width);
  w.setProp(feq, prop::Height, height);
}

const rt::WindowResource langBrowse(kModule, kWindow, rt::win::Window, [](rt::Window& w) {
  w.setTitle("Browse Language File");
  w.set(prop::FontName, "Arial");
  w.set(prop::FontSize, "8");
  w.set(prop::MinWidth, "315");
  w.set(prop::MinHeight, "192");
  w.set(prop::Width, "400");
  w.set(prop::Height, "248");
  // Places in dialog units: the display option's buttons in three rows, the
  // tabs above the list, the command buttons along the bottom.
  w.add(FEQ::ITEMTOSHOW, ctl::Option, "&Display");
  at(w, FEQ::ITEMTOSHOW, 4, 2, 392, 50);
  // Values run 0..9 and then jump to 11, so no radio has value 10. The last entry has empty text,
  // which is why it alone gets a tip in the loop.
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
  // feq starts at ITEMTOSHOW_FIRST and rises by one per radio, so the eleven radios take 2..12 and
  // FILTERBTN at 13 follows the last.
  int feq = FEQ::ITEMTOSHOW_FIRST;
  for (const Radio& r : radios) {
    w.add(feq, ctl::Radio, r.text, FEQ::ITEMTOSHOW);
    w.setProp(feq, prop::Value, r.value);
    w.setProp(feq, prop::Icon, r.icon);
    if (r.value == 11) w.setProp(feq, prop::Tip, "Pictures");  // the one button without a text
    const int n = feq - FEQ::ITEMTOSHOW_FIRST;
    // n is the radio's position, not its value: four per row, 96 apart, with rows 12 apart. For
    // example, the value-11 radio has n 10, giving x 6+2*96 = 198 and y 14+2*12 = 38. Its bottom
    // at 49 stays inside the option, which ends at 52.
    at(w, feq, 6 + (n % 4) * 96, 14 + (n / 4) * 12, 94, 11);  // below the option's caption
    ++feq;
  }
  w.add(FEQ::FILTERBTN, ctl::Button, "&Filter Off");
  w.setProp(FEQ::FILTERBTN, prop::Icon, "~FilterOff.ico");
  at(w, FEQ::FILTERBTN, 4, 55, 60, 14);
  w.add(FEQ::RECORDSINQUEUE_PROMPT, ctl::Prompt, "Records:");
  at(w, FEQ::RECORDSINQUEUE_PROMPT, 300, 58, 30, 10);
  w.add(FEQ::RECORDSINQUEUE, ctl::SString, "@n12");
  at(w, FEQ::RECORDSINQUEUE, 332, 58, 60, 10);
  // The in-place entry starts hidden at y 216, just under the list (89+126 = 215) and above the
  // button row at 231.
  w.add(FEQ::EDITINPLACESTRING, ctl::Entry, "@s255");
  w.setProp(FEQ::EDITINPLACESTRING, prop::Hide, 1);
  at(w, FEQ::EDITINPLACESTRING, 4, 216, 392, 12);
  // The sheet's tabs fill the strip 72..88, between the filter row and the list, which starts at
  // 89.
  w.add(FEQ::SORTORDER, ctl::Sheet);
  at(w, FEQ::SORTORDER, 4, 72, 392, 16);
  w.add(FEQ::TAB_LOOKUP, ctl::Tab, "List by Lookup &Value", FEQ::SORTORDER);
  w.add(FEQ::TAB_REPLACEMENT, ctl::Tab, "List by &Replacement Value", FEQ::SORTORDER);
  w.add(FEQ::LIST, ctl::List);
  at(w, FEQ::LIST, 4, 89, 392, 126);
  w.setProp(FEQ::LIST, prop::Format,
            "146L(2)|MI~Lookup Value~L(1)@s255@10L(2)|M~L~L(1)@s1@136L(2)|M~Replacement Value~L(1)@s255@"
            "10L(2)|M~R~L(1)@s1@");
  // x is the running left edge shared with button. Each call places its button at x on row 231 and
  // then adds width+2. For example, Dictionary Lookup at 4, 62 wide, puts Auto Dictionary at 68.
  // The eight buttons end at 390, inside the 400-wide first size.
  int x = 4;
  auto button = [&w, &x](int f, const char* text, const char* tip, int width) {
    w.add(f, ctl::Button, text);
    if (tip) w.setProp(f, prop::Tip, tip);
    at(w, f, x, 231, width, 14);
    x += width + 2;
  };
  button(FEQ::DICTIONARYBUTTON, "Dictionary &Lookup", "Lookup item from current dictionary", 62);
  button(FEQ::AUTODICTBUTTON, "A&uto Dictionary", "Consolodates file against current dictionary", 58);
  button(FEQ::AUTOEDITBUTTON, "Au&to Edit", "Allows automatic edit sequentially through file", 44);
  button(FEQ::APPLYBUTTON, "&Apply", "Apply changes to file", 40);
  button(FEQ::CHANGEBUTTON, "&Change", "Change current item", 44);
  button(FEQ::DELETEBUTTON, "&Delete", "Delete current item", 44);
  button(FEQ::CANCELBUTTON, "E&xit", "Exit edit window", 40);
  // HELPBUTTON passes a null tip, so it gets none; its Hlp topic is set by the next line instead.
  button(FEQ::HELPBUTTON, "&Help", nullptr, 40);
  w.setProp(FEQ::HELPBUTTON, prop::Hlp, "~Editing_Language_Files");
});

}  // namespace
