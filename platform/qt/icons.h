// Icons for the runtime's icon names ("~SAVE.ICO", "Filter.ico"): from the
// desktop's icon theme (the Tango theme when the desktop names none that has
// the icon), else one of the style's standard icons, else a small one of our
// own for the names no theme knows (the kinds of a language file's entries,
// the filter).
#pragma once

#include <QIcon>
#include <QString>

#include <string>

namespace rt::qt {

// Null when the name has no icon here. A message box's icons
// ("ICON:Exclamation") are found the same way.
QIcon iconFor(const std::string& runtimeName);
// Sets up where icons are looked up (the theme and its fallback): done as the
// screen starts, before any window or box looks an icon up, and by iconFor.
void useIconTheme();
// The program's icon, which its windows show: its frame's icon, else one
// drawn for the program from its name.
QIcon programIcon(const std::string& frameIcon, const QString& program);

}  // namespace rt::qt
