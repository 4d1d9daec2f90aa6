// The map of every window's keys, made from the window definitions (see
// keymap.h for the rule it writes down).
#include "tools/keymap/keymap.h"

#include <cctype>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace zlkeys {

namespace {

// The letter of a caption: the one after its first lone '&' (upper case), 0
// when it has none.
char letterOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

bool flag(const rt::Window& w, int feq, int p) {
  const std::string v = w.prop(feq, p);
  return !v.empty() && v != "0";
}

const char* kindName(int type) {
  switch (type) {
    case rt::ctl::Button: return "button";
    case rt::ctl::Check: return "check";
    case rt::ctl::Radio: return "radio";
    case rt::ctl::Prompt: return "prompt";
    case rt::ctl::Tab: return "tab";
    case rt::ctl::Option: return "option";
    case rt::ctl::Group: return "group";
    case rt::ctl::Menu: return "menu";
    case rt::ctl::Item: return "item";
    default: return "control";
  }
}

// A caption in a table cell: '|' escaped, quoted.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (c == '\n') out += " / ";  // a tip's lines
      continue;
    }
    if (c == '|') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string named(const rt::Window& w, int feq) {
  const rt::Control* c = w.control(feq);
  std::string out = std::string(kindName(c->type())) + " " + std::to_string(feq);
  const std::string text = w.prop(feq, rt::prop::Text);
  if (!text.empty()) return out + " " + quoted(text);
  // A control without a caption: what a person sees of it.
  std::string seen;
  for (auto [p, what] : {std::pair{rt::prop::Tip, "tip"}, {rt::prop::Msg, "message"}, {rt::prop::Icon, "icon"}}) {
    const std::string v = w.prop(feq, p);
    if (!v.empty()) seen += std::string(seen.empty() ? "" : ", ") + what + " " + quoted(v);
  }
  return seen.empty() ? out : out + " (" + seen + ")";
}

std::string keyName(int code) {
  std::string s;
  if (code & rt::key::Ctrl) s += "Ctrl+";
  if (code & rt::key::Alt) s += "Alt+";
  if (code & rt::key::Shift) s += "Shift+";
  const int k = code & 0xFF;
  if (k >= rt::key::F1 && k < rt::key::F1 + 12) return s + "F" + std::to_string(k - rt::key::F1 + 1);
  if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return s + static_cast<char>(k);
  switch (k) {
    case rt::key::Enter: return s + "Enter";
    case rt::key::Esc: return s + "Esc";
    case rt::key::Insert: return s + "Insert";
    case rt::key::Delete: return s + "Delete";
    default: return s + "key " + std::to_string(k);
  }
}

// The control a prompt names: the next control of its parent in field
// order, when that takes input.
bool namesInput(const rt::Window& w, const std::vector<int>& order, std::size_t at) {
  const int parent = w.control(order[at])->parent();
  for (std::size_t i = at + 1; i < order.size(); ++i) {
    const rt::Control* c = w.control(order[i]);
    if (c->parent() != parent) continue;
    switch (c->type()) {
      case rt::ctl::Entry:
      case rt::ctl::Text:
      case rt::ctl::Spin:
      case rt::ctl::Combo:
      case rt::ctl::DropCombo:
      case rt::ctl::DropList:
      case rt::ctl::List: return true;  // a value shown (a string) takes no keyboard
      default: return false;
    }
  }
  return false;
}

// Whether a control is greyed or hidden as defined, its parents included.
bool away(const rt::Window& w, int feq) {
  for (int f = feq; f; f = w.control(f)->parent())
    if (flag(w, f, rt::prop::Disable) || flag(w, f, rt::prop::Hide)) return true;
  return false;
}

bool inMenu(const rt::Window& w, int feq) {
  for (int f = feq; f; f = w.control(f)->parent()) {
    const int t = w.control(f)->type();
    if (t == rt::ctl::MenuBar || t == rt::ctl::Menu || t == rt::ctl::Item) return true;
  }
  return false;
}

std::string what(int type) {
  switch (type) {
    case rt::ctl::Button: return "presses it";
    case rt::ctl::Check: return "turns it on or off";
    case rt::ctl::Radio: return "chooses it";
    case rt::ctl::Tab: return "shows the tab";
    case rt::ctl::Prompt: return "takes the keyboard to the field it names";
    case rt::ctl::Option: return "takes the keyboard to its chosen button";
    case rt::ctl::Group: return "takes the keyboard to its first control";
    default: return "";
  }
}

void window(std::ostringstream& out, const std::string& module, const std::string& name) {
  std::unique_ptr<rt::Window> w = rt::createWindow(module, name);
  if (!w || w->type() == rt::win::Report) return;
  const std::vector<int> order = w->fieldOrder();
  out << "## " << module << "/" << name;
  if (!w->title().empty()) out << ": " << quoted(w->title());
  out << "\n\n";
  // The controls' letters.
  std::map<char, std::vector<int>> letters, greyed;
  std::vector<int> unlettered, menus, keyed;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int feq = order[i];
    const rt::Control* c = w->control(feq);
    const int t = c->type();
    if (inMenu(*w, feq)) {
      if (t == rt::ctl::Menu && w->control(c->parent()) && w->control(c->parent())->type() == rt::ctl::MenuBar)
        menus.push_back(feq);
      continue;
    }
    if (t == rt::ctl::Button && w->propNumber(feq, rt::prop::Key)) keyed.push_back(feq);
    const char l = letterOf(w->prop(feq, rt::prop::Text));
    const bool lettered = t == rt::ctl::Button || t == rt::ctl::Check || t == rt::ctl::Radio || t == rt::ctl::Tab ||
                          t == rt::ctl::Option || t == rt::ctl::Group ||
                          (t == rt::ctl::Prompt && namesInput(*w, order, i));
    if (t == rt::ctl::Button && !l) unlettered.push_back(feq);
    if (!lettered || !l) continue;
    (away(*w, feq) ? greyed : letters)[l].push_back(feq);
  }
  std::map<char, int> menuLetters;
  for (int m : menus)
    if (const char l = letterOf(w->prop(m, rt::prop::Text)); l && !away(*w, m)) menuLetters.emplace(l, m);
  std::ostringstream rows;
  std::map<char, bool> done;
  for (const auto& [l, feqs] : letters) {
    std::string shown;
    for (int f : feqs) shown += (shown.empty() ? "" : "; ") + named(*w, f);
    std::string does = feqs.size() == 1 ? what(w->control(feqs.front())->type())
                                        : "moves the keyboard among them in turn; presses none";
    if (auto m = menuLetters.find(l); m != menuLetters.end())
      does += " (not the menu " + quoted(w->prop(m->second, rt::prop::Text)) + ")";
    rows << "| Alt+" << l << " | " << shown << " | " << does << " |\n";
    done[l] = true;
  }
  for (const auto& [l, m] : menuLetters)
    if (!done.count(l)) rows << "| Alt+" << l << " | " << named(*w, m) << " | opens the menu |\n";
  for (int f : keyed)
    rows << "| " << keyName(static_cast<int>(w->propNumber(f, rt::prop::Key))) << " | " << named(*w, f)
         << " | presses it |\n";
  if (!menus.empty()) rows << "| F10 | the menu bar | opens its first menu |\n";
  // The items of each menu: the letter alone while the menu is open.
  std::map<int, std::map<char, std::vector<int>>> items;
  for (int feq : order) {
    const rt::Control* c = w->control(feq);
    if ((c->type() != rt::ctl::Item && c->type() != rt::ctl::Menu) || !w->control(c->parent()) ||
        w->control(c->parent())->type() != rt::ctl::Menu)
      continue;
    if (const char l = letterOf(w->prop(feq, rt::prop::Text)); l && !away(*w, feq))
      items[c->parent()][l].push_back(feq);
  }
  for (const auto& [menu, byLetter] : items)
    for (const auto& [l, feqs] : byLetter) {
      std::string shown;
      for (int f : feqs) shown += (shown.empty() ? "" : "; ") + named(*w, f);
      rows << "| " << quoted(w->prop(menu, rt::prop::Text)) << " then " << l << " | " << shown << " | "
           << (feqs.size() == 1 ? "chooses it" : "highlights them in turn; chooses none") << " |\n";
    }
  if (rows.str().empty())
    out << "No keys of its own.\n";
  else
    out << "| key | shown by | does |\n|---|---|---|\n" << rows.str();
  out << "\n";
  if (!greyed.empty()) {
    out << "Greyed or hidden as the window opens (no letter while so):";
    std::string list;
    for (const auto& [l, feqs] : greyed)
      for (int f : feqs) list += std::string(list.empty() ? " " : ", ") + "Alt+" + l + " " + named(*w, f);
    out << list << ".\n\n";
  }
  if (!unlettered.empty()) {
    out << "Buttons without a letter (a click, Tab, or Enter where it is the default):";
    std::string list;
    for (int f : unlettered) list += std::string(list.empty() ? " " : ", ") + named(*w, f);
    out << list << ".\n\n";
  }
}

}  // namespace

std::string keyMap() {
  std::ostringstream out;
  out << "# The keys of every window\n\n"
         "Made by `keymap` (tools/keymap) from the window definitions (resources/); do not edit: run\n"
         "`build/tools/keymap/keymap > docs/keys.md` after changing a window. The test `keymap_current` fails\n"
         "when this file is not what the tool makes, and the window sweep (tests/windows) presses every\n"
         "letter each window shows and fails when it does something other than what this map says.\n\n"
         "One rule decides a letter, on every window:\n\n"
         "- The letter of a caption is the one after its first lone `&` (`&&` shows one `&`); a caption with a\n"
         "  second marker (\"&Error &Defaults\") shows and answers the first letter only.\n"
         "- Alt and a letter that one control shows presses it (a button), turns it on or off (a check box),\n"
         "  chooses it (a radio), shows its tab, or takes the keyboard to what it names: a prompt to the\n"
         "  field after it, an option to its chosen button, a group to its first control.\n"
         "- A letter that several controls show moves the keyboard among them in turn (field order) and\n"
         "  presses none; Space or Enter then presses the one that has the keyboard.\n"
         "- A greyed or hidden control takes no letter; nor does a greyed menu item.\n"
         "- A control's letter wins over the same letter of the menu bar (the window's own or, for a window\n"
         "  inside a frame, the frame's).\n"
         "- Inside an open menu the letter alone chooses its item; several items with one letter take the\n"
         "  highlight in turn and none is chosen.\n"
         "- In an option, the arrow keys choose the next (Down, Right) or the previous (Up, Left) button;\n"
         "  Tab leaves the option for the next control (Shift+Tab for the one before it), and Tab into an\n"
         "  option lands on its chosen button.\n"
         "- In a dialog (a file, colour, font or printer dialog) Alt and a letter none of its controls\n"
         "  shows types nothing.\n"
         "- Esc in a list's cell edited in place abandons the edit; a second Esc closes the window.\n\n"
         "A program may change a caption, grey or hide a control while its window is open; the map shows\n"
         "the windows as they are defined.\n\n";
  for (const auto& [module, name] : rt::definedWindows()) window(out, module, name);
  return out.str();
}

}  // namespace zlkeys
