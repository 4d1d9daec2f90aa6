// SelectFileClass: the file lookup behind a "..." button: a title, masks,
// a start folder and file, open or save; Ask shows the runtime's file
// dialog and returns the chosen file ("" when cancelled).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cl {

class SelectFileClass {
 public:
  virtual ~SelectFileClass() = default;
  virtual void Init();
  virtual void Kill() {}
  // A mask: "LTF Files", "*.ltf". The first added is offered first.
  void AddMask(const std::string& description, const std::string& pattern);
  void ClearMasks() { masks_.clear(); }
  // The masks as FILEDIALOG takes them: "LTF Files|*.ltf|All|*.*".
  std::string Masks() const;
  // Shows the dialog. `keepDirectory`: the current folder is kept (KEEPDIR).
  virtual std::string Ask(bool keepDirectory = true);

  std::string WindowTitle;
  std::string DefaultDirectory;  // start folder (".\" = the current one)
  std::string DefaultFile;       // the proposed file or pattern ("*.ltf")
  bool Save = false;             // a save dialog (else open)
  bool LongNames = true;

 private:
  std::vector<std::pair<std::string, std::string>> masks_;
};

}  // namespace cl
