// The file lookup over the runtime's file dialog.
#include "platform/classlib/selectfile.h"

#include "platform/core/text.h"
#include "platform/ui/dialogs.h"

namespace cl {

// Init also empties the masks, so AddMask calls have to follow it.
void SelectFileClass::Init() {
  masks_.clear();
  WindowTitle.clear();
  DefaultDirectory.clear();
  DefaultFile.clear();
  Save = false;
  LongNames = true;
}

void SelectFileClass::AddMask(const std::string& description, const std::string& pattern) {
  masks_.emplace_back(description, pattern);
}

std::string SelectFileClass::Masks() const {
  std::string out;
  for (const auto& [d, p] : masks_) {
    if (!out.empty()) out += '|';
    out += d + '|' + p;
  }
  return out;
}

std::string SelectFileClass::Ask(bool keepDirectory) {
  std::string file = rt::clip(DefaultFile);
  std::string dir = rt::clip(DefaultDirectory);
  // A bare file name is joined to the folder with a backslash unless the folder already ends in a
  // separator: "docs" with "*.ltf" gives "docs\*.ltf". With no file, the folder alone is proposed.
  if (!dir.empty() && !file.empty() && file.find('\\') == std::string::npos && file.find('/') == std::string::npos) {
    char last = dir.back();
    file = dir + (last == '\\' || last == '/' ? "" : "\\") + file;
  } else if (file.empty()) {
    file = dir;
  }
  long flags = 0;
  if (Save) flags |= rt::filedlg::Save;
  if (keepDirectory) flags |= rt::filedlg::KeepDir;
  if (LongNames) flags |= rt::filedlg::LongName;
  std::string masks = Masks();
  // An empty title or empty mask list is passed as an omitted argument, so the dialog uses its own
  // defaults.
  rt::Opt title = WindowTitle.empty() ? rt::Opt() : rt::Opt(WindowTitle);
  rt::Opt ext = masks.empty() ? rt::Opt() : rt::Opt(masks);
  // The dialog writes the chosen path back into file; a false result (cancelled) yields "".
  if (!rt::fileDialog(title, rt::AnyRef(file), ext, flags)) return std::string();
  return file;
}

}  // namespace cl
