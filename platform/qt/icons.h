// Icons for the runtime's icon names ("~SAVE.ICO", "Filter.ico"): from the
// desktop's icon theme (the Tango theme when the desktop names none that has
// the icon), else one of the style's standard icons, else a small one of our
// own for the names no theme knows (the kinds of a language file's entries,
// the filter).
#pragma once

#include <QIcon>

#include <string>

namespace rt::qt {

// Null when the name has no icon here.
QIcon iconFor(const std::string& runtimeName);

}  // namespace rt::qt
