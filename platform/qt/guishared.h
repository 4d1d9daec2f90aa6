// Small readings of a window's copy that the parts of a window on the
// screen (guiwindow.h) and the control kinds share.
#pragma once

#include <QString>
#include <QWidget>

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/qt/gui.h"
#include "platform/qt/icons.h"
#include "platform/qt/snapshot.h"
#include "platform/qt/widgets.h"

namespace rt::qt {

inline bool isEditable(int type) {
  return type == ctl::Entry || type == ctl::Text || type == ctl::Spin || type == ctl::Combo || type == ctl::DropCombo;
}

// A control a prompt can name: it takes the keyboard, or shows a value.
inline bool isFormInput(int type) {
  return isEditable(type) || type == ctl::DropList || type == ctl::List || type == ctl::SString;
}

// A control a prompt's letter takes the keyboard to: a value shown (a
// string) is named by its prompt but takes no keyboard, so that prompt
// shows and takes no letter.
inline bool namedByLetter(int type) { return isFormInput(type) && type != ctl::SString; }

inline QString plain(const QString& s) { return withoutHotKeys(s); }

// What a control that takes typing shows of the model's text: the value
// without the field's trailing blanks, so that a click after the text puts
// the caret at its end and what is typed there is kept. The field gets its
// blanks back when the typed text goes into its variable.
inline std::string withoutFieldBlanks(const std::string& screen) {
  const auto end = screen.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : screen.substr(0, end + 1);
}
// True when an editable control showing `shows` shows the model's text: the
// text without its trailing blanks, or the text exactly as it is (trailing
// blanks a person typed, handed over key by key and echoed back).
inline bool showsFieldText(const std::string& shows, const std::string& screen) {
  return shows == screen || shows == withoutFieldBlanks(screen);
}

// The width a window needs to show `title` whole in its caption, as a
// desktop draws it: the title in a bold font a little larger than the
// window's, beside the window's icon and its three buttons.
int titleWidth(const QWidget* w, const QString& title);

inline bool isFlagSet(const std::string& v) { return !v.empty() && v != "0"; }

inline int number(const std::string& v, int otherwise = 0) { return v.empty() ? otherwise : std::atoi(v.c_str()); }

inline QString fontFamily(const std::string& name) {
  // The old Windows screen fonts are not here; their metric twin is.
  if (name == "MS Sans Serif" || name == "Microsoft Sans Serif" || name == "MS Shell Dlg") return "Liberation Sans";
  return qs(name);
}

// A place kept by a program that never saved one: every number 0.
inline bool neverPlaced(const WindowShot& s) {
  for (int p : {prop::Xpos, prop::Ypos, prop::Width, prop::Height})
    if (number(s.prop(p)) != 0) return false;
  return true;
}

// Characters a picture shows at most ("@s40" 40, "@d6" 10, "@n9.2" 12).
inline int pictureChars(const std::string& pic) {
  if (pic.size() < 2) return 20;
  char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(pic[1])));
  std::string digits;
  for (std::size_t i = 2; i < pic.size() && (std::isdigit(static_cast<unsigned char>(pic[i])) || pic[i] == '.'); ++i)
    digits += pic[i];
  int n = std::atoi(digits.c_str());
  switch (kind) {
    case 's': return n > 0 ? n : 20;
    case 'n':
    case 'p': return n > 0 ? n + 2 : 10;
    case 'd':
    case 't': return 11;
    default: return 20;
  }
}

// What a control shows as its caption. One without text of its own (an
// icon's) shows its tip, else its message, else its icon's name, unless an
// icon says the same; "" when the icon alone does.
inline QString caption(const ControlShot& c) {
  QString text = hotKeyText(qs(c.prop(prop::Text)));
  if (!withoutHotKeys(text).trimmed().isEmpty()) return text;
  std::string icon = c.prop(prop::Icon);
  if (!icon.empty() && !iconFor(icon).isNull()) return text;
  if (std::string tip = c.prop(prop::Tip); !tip.empty()) return qs(tip).replace('&', "&&");
  if (std::string msg = c.prop(prop::Msg); !msg.empty()) return qs(msg).replace('&', "&&");
  if (icon.empty()) return text;
  std::string stem = icon.substr(icon.front() == '~' ? 1 : 0);
  if (auto dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
  return qs(stem).replace('&', "&&");
}

}  // namespace rt::qt
