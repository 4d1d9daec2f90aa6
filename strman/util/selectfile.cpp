// UT:SELECTFILE and UT:GETDICTCODES (selectfile.h).
#include "strman/util/selectfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/classlib/procedure.h"
#include "platform/core/paths.h"
#include "platform/core/plainfile.h"
#include "platform/core/settings.h"
#include "platform/files/file.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlsmu_windows.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/util/context.h"
#include "strman/util/util.h"

namespace zl {

namespace {

using namespace zlsmures;

// One entry per file kind that UT_SELECTFILE asks for: the window and dialog title, the
// file-dialog masks (pairs of label and patterns split by '|'), and the phrase that completes the
// "is not …" refusal in ok().
struct Kind {
  const char* title;
  const char* masks;
  const char* what;
};

const Kind& kindOf(int kind) {
  static const Kind kinds[] = {
      {"Select a Type File", "Type File|*.tlf;*.ltf;*.typ|All|*.*", "a language translation (TYP) file"},
      {"Select a String File", "String File|*.str|All|*.*", "a string (STR) file"},
      {"Select a Group File", "Group File|*.trn|All|*.*", "a group (TRN) file"},
      {"Select a Dictionary File", "Dictionary File|*.ldf;*.tps|All|*.*", "a dictionary"},
  };
  // Kinds 1 to 4 index the table directly; any other number falls back to the first entry. For
  // example, kind 3 gives the group-file entry, while 0 or 7 give the type-file entry.
  return kinds[(kind >= 1 && kind <= 4) ? kind - 1 : 0];
}

// Whether the existing file `name` is a file of `kind`.
bool ofKind(int kind, const std::string& name) {
  if (kind == 3) {
    // Any text; a data file (which holds NUL bytes, as no text does) is none.
    // (Only a plain file: a FIFO is no text to wait on, plainfile.h.)
    std::string why;
    // The reason for a failed open is left in `why` and dropped, so a name that cannot be opened
    // simply counts as not a group file.
    const int fd = rt::openPlainFile(rt::toOsPath(rt::FileName(name)).str(), O_RDONLY, why);
    if (fd < 0) return false;
    char head[4096];
    const ssize_t n = ::pread(fd, head, sizeof head, 0);
    ::close(fd);
    // Only the first 4096 bytes are searched for a NUL. An empty file (n == 0) therefore counts as
    // text, and a read error does not.
    return n >= 0 && std::string_view(head, static_cast<std::size_t>(n)).find('\0') == std::string_view::npos;
  }
  // For kinds 1, 2 and 4 the test is whether the file opens under that kind's declaration; nothing
  // is read from it.
  rt::File f(kind == 1 ? langFileDecl() : kind == 2 ? stringsDecl() : stringManagerDictDecl());
  f.setName(rt::FileName(name));
  // Only dictionaries carry the dictionary password, so a dictionary written under another
  // password fails here and is refused as "not a dictionary".
  if (kind == 4) f.setOwner([] { return rt::dictionaryPassword(); });
  if (!f.open(rt::ReadOnly | rt::DenyNone)) return false;
  f.close();
  return true;
}

class SelectFileWindow : public cl::ProcedureWindow<cl::WindowManager> {
 public:
  SelectFileWindow(int kind, std::string name, bool create)
      : ProcedureWindow(UtilContext(), "UT:SELECTFILE"), kind_(kind), name_(std::move(name)), create_(create) {}

  bool chosen() const { return chosen_; }
  const std::string& name() const { return name_; }

 protected:
  int Setup() override {
    using namespace SELECTFILE;
    window_ = rt::createWindow(kModule, kSelectFile);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    // The binding makes Win->update() copy the typed name into name_, which browse() and ok() rely
    // on before they read it.
    Win->bind(FILENAME, name_);
    // Cancel ends the window without touching chosen_, so UT_SELECTFILE returns 0 and leaves the
    // caller's name alone.
    AddItem(CANCEL, cl::RequestCancelled);
    Win->setTitle(kindOf(kind_).title);
    Win->setProp(NOTE, rt::prop::Text, create_ ? "A new file may be named." : "Name an existing file.");
    Win->open();
    return cl::Level::Benign;
  }

  int TakeAccepted() override {
    using namespace SELECTFILE;
    const int field = rt::field();
    if (field == BROWSEBTN) browse();
    if (field == OK) ok();
    return ProcedureWindow::TakeAccepted();
  }

 private:
  void browse() {
    Win->update();
    std::string file = rt::clip(name_);
    const long flags = (create_ ? rt::filedlg::Save : 0) | rt::filedlg::LongName | rt::filedlg::KeepDir;
    if (rt::fileDialog(kindOf(kind_).title, file, kindOf(kind_).masks, flags)) {
      // The result is cut to 255 characters, the width of the caller's FixedString<255>.
      name_ = file.substr(0, 255);
      Win->display(SELECTFILE::FILENAME);
    }
  }

  void ok() {
    Win->update();
    const std::string name = rt::clip(name_);
    auto refuse = [&](const std::string& text) {
      rt::message(text, kindOf(kind_).title, rt::icon::Exclamation);
      Win->select(SELECTFILE::FILENAME);
    };
    // The checks run in a fixed order, and the first one that fails refuses with a box and puts
    // focus back on the name. For example, with `create` set and an existing file of the right
    // kind, answering No to the question (No is the default button) leaves the window open with
    // nothing chosen.
    if (name.empty()) return refuse("Please enter a file name.");
    std::error_code ec;
    const std::filesystem::path path = rt::toOsPath(rt::FileName(name)).fs();
    const bool exists = std::filesystem::exists(path, ec);
    if (exists && !std::filesystem::is_regular_file(path, ec)) return refuse(name + " is not a file.");
    if (!exists && !create_) return refuse("The file " + name + " does not exist.");
    if (exists && !ofKind(kind_, name)) return refuse(name + " is not " + kindOf(kind_).what + ".");
    if (exists && create_ &&
        rt::message("The file " + name + " exists.  Replace it?", kindOf(kind_).title, rt::icon::Question,
                    rt::button::Yes + rt::button::No, rt::button::No) != rt::button::Yes)
      return Win->select(SELECTFILE::FILENAME);
    // The clipped name is stored, so trailing blanks typed into the field never reach the caller.
    name_ = name;
    chosen_ = true;
    // chosen_ is the only thing UT_SELECTFILE tests; the response just completes the procedure.
    SetResponse(cl::RequestCompleted);
  }

  int kind_;
  std::string name_;
  bool create_;
  bool chosen_ = false;
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

// `name` is assigned only after the block closes, so the write comes after the window is gone and
// after whatever `keep` does on leaving. UT_GETDICTCODES passes the global G_DCT here.
long UT_SELECTFILE(int kind, rt::FixedString<255>& name, int create, std::uint8_t& isOpen) {
  std::string chosen;
  {
    KeepGlobals keep;
    SelectFileWindow w(kind, name.clip(), create != 0);
    w.Run();
    if (!w.chosen()) return 0;
    chosen = w.name();
  }
  name = chosen;
  isOpen = 0;
  return 1;
}

std::string DictionaryPasswordRefusal(const std::string& name) {
  rt::File dict(stringManagerDictDecl());
  dict.setName(rt::FileName(name));
  dict.setOwner([] { return rt::dictionaryPassword(); });
  if (dict.open(rt::ReadOnly | rt::DenyNone)) {
    dict.close();
    return {};
  }
  // Only a password (owner) fault yields the text; a missing file or any other fault returns empty
  // and is left to its file manager.
  if (rt::lastFileFault() != rt::FileFault::Owner) return {};
  return "The dictionary " + name +
         " does not open with the dictionary password in force: it was written under another password (or it is "
         "not a dictionary). The dictionary password is ZL_DICT_PASSWORD, else Password in [Dictionary] of zl.INI.";
}

void UT_GETDICTCODES() {
  if (G_DCT.blank()) {
    std::uint8_t isOpen = 0;
    if (!UT_SELECTFILE(4, G_DCT, 0, isOpen)) return;
  }
  // The dictionary's languages, read without its relation manager: a missing
  // file is not created here.
  std::set<std::string> languages;
  {
    rt::File dict(stringManagerDictDecl());
    dict.setName(rt::FileName(G_DCT.clip()));
    dict.setOwner([] { return rt::dictionaryPassword(); });
    // A dictionary that will not open adds no codes and reports nothing here.
    if (!dict.open(rt::ReadOnly | rt::DenyNone)) return;
    dict.set();
    while (dict.next()) languages.insert(rt::lower(rt::clip(dict.text("LANGUAGE"))));
    dict.close();
  }
  // A record with a blank LANGUAGE gives no code.
  languages.erase("");
  if (languages.empty() || RELATE_CODES->Open() != cl::Level::Benign) return;
  // The CODES record buffer is saved and restored around the loop, so a caller's current code
  // record survives the inserts.
  const std::string saved = ACCESS_CODES->SaveBuffer();
  for (const std::string& code : languages) {
    CODES.clear();
    COD.COD = code;
    // Codes already in the list are skipped. For a new one, the buffer is cleared and the code set
    // again before Insert, so the new record holds only the code, whatever the lookup left behind.
    if (CODES.get(COD.KCODE)) continue;
    CODES.clear();
    COD.COD = code;
    ACCESS_CODES->Insert();  // a failure is reported by the file manager
  }
  ACCESS_CODES->RestoreBuffer(saved);
  RELATE_CODES->Close();
}

}  // namespace zl
