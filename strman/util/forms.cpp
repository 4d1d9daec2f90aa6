// The helper library's project form and picture settings dialog (forms.h).
#include "strman/util/forms.h"

#include "strman/data/files.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/windowmanager.h"
#include "platform/core/text.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "strman/util/fielduse.h"

namespace zl {

namespace {

// A dialog whose OK and Cancel buttons close it with their response.
class SimpleDialog : public cl::WindowManager {
 public:
  SimpleDialog(rt::Window& w, int ok, int cancel) : window_(w), ok_(ok), cancel_(cancel) {}
  int Init() override {
    Request = cl::globalRequest();
    if (int rv = WindowManager::Init()) return rv;
    cl::globalRequest() = cl::globalResponse() = 0;
    AddItem(ok_, cl::RequestCompleted);
    AddItem(cancel_, cl::RequestCancelled);
    Win = &window_;
    window_.open();
    return cl::Level::Benign;
  }
  int Kill() override {
    if (int rv = WindowManager::Kill()) return rv;
    cl::globalResponse() = Response;
    return cl::Level::Benign;
  }

 private:
  rt::Window& window_;
  int ok_, cancel_;
};

// What becomes of the confirmed form's record.
enum class Stored { Done, Retry, Refused };

// Writes the record the user confirmed, as `request` asks, when PROJECTS is
// open on this thread. A file error has been reported by the file manager:
// Retry shows the form again with the user's values (a duplicate name on
// insert or change), Refused gives up (a delete the file does not allow).
// A change to a project that is not stored stays in the buffer only, for a
// caller that works on its own record.
Stored store(int request, bool opened) {
  if (!opened) return request == cl::ChangeRecord ? Stored::Done : Stored::Refused;
  cl::FileManager& fm = *ACCESS_PROJECTS;
  if (request == cl::InsertRecord) return fm.Insert() == cl::Level::Benign ? Stored::Done : Stored::Retry;
  const std::string edited = fm.SaveBuffer();
  const bool found = static_cast<long>(PRO.PROID) != 0 && fm.TryFetch(PRO.KPROID) == cl::Level::Benign;
  if (request == cl::DeleteRecord) {
    if (!found) return Stored::Refused;
    return RELATE_PROJECTS->Delete(false) == cl::Level::Benign ? Stored::Done : Stored::Refused;
  }
  fm.RestoreBuffer(edited);
  if (!found) return Stored::Done;
  return fm.Update() == cl::Level::Benign ? Stored::Done : Stored::Retry;
}

// One showing of the form; true when the user confirmed it. The controls
// are bound to this thread's PROJECTS buffer, whichever thread acts on them.
bool showForm(int request) {
  namespace F = ProjectForm;
  const char* title = request == cl::InsertRecord   ? "Adding a Projects Record"
                      : request == cl::DeleteRecord ? "Deleting a Projects Record"
                                                    : "Changing a Projects Record";
  rt::Window w(rt::win::Window, title);
  w.add(F::Project, rt::ctl::Entry);
  w.bind(F::Project, textUse(PROJECTS, "PRO:PROJECT", true));
  w.add(F::LangFile, rt::ctl::Entry);
  w.bind(F::LangFile, textUse(PROJECTS, "PRO:RESOURCEFILENAME", true));
  w.add(F::Tagged, rt::ctl::Check, "Import tagged files only");
  w.bind(F::Tagged, numberUse(PROJECTS, "PRO:TAGGEDFILES"));
  w.add(F::ClearFile, rt::ctl::Check, "Clear language file first");
  w.bind(F::ClearFile, numberUse(PROJECTS, "PRO:CLEARFILE"));
  w.add(F::OK, rt::ctl::Button, "OK");
  w.add(F::Cancel, rt::ctl::Button, "Cancel");
  cl::globalRequest() = request;
  SimpleDialog d(w, F::OK, F::Cancel);
  d.Run();
  return cl::globalResponse() == cl::RequestCompleted;
}

bool unattended = false;
PictureChoice unattendedPictures;

}  // namespace

void SetUnattendedForms(bool on, const PictureChoice& pictures) {
  unattended = on;
  unattendedPictures = pictures;
}

void UT_PROF() {
  if (unattended) {
    cl::globalResponse() = cl::RequestCompleted;
    return;
  }
  const int request = cl::globalRequest();
  const std::string image(PROJECTS.buffer().begin(), PROJECTS.buffer().end());
  // The form writes through PROJECTS on this thread; the caller's own
  // opening, if any, is left as it was.
  const bool opened = RELATE_PROJECTS && ACCESS_PROJECTS && RELATE_PROJECTS->Open() == cl::Level::Benign;
  Stored result = Stored::Refused;
  while (showForm(request)) {
    result = store(request, opened);
    if (result != Stored::Retry) break;
  }
  if (opened) RELATE_PROJECTS->Close();
  if (result == Stored::Done) {
    cl::globalResponse() = cl::RequestCompleted;
    return;
  }
  std::copy(image.begin(), image.end(), PROJECTS.buffer().begin());
  cl::globalResponse() = cl::RequestCancelled;
}

long UT_OPENPICFILE(std::string& name, std::uint32_t& lcid, std::uint32_t& currencyLcid, std::string& currencySymbol,
                    std::uint32_t& flags, long) {
  if (unattended) {
    name = unattendedPictures.name;
    lcid = unattendedPictures.lcid;
    currencyLcid = unattendedPictures.currencyLcid;
    currencySymbol = unattendedPictures.currencySymbol.substr(0, 6);
    flags = unattendedPictures.flags;
    return 1;
  }
  namespace P = PictureSettings;
  std::string n = name, symbol = currencySymbol;
  std::uint32_t l = lcid, c = currencyLcid, f = flags;
  rt::Window w(rt::win::Window, "Picture Settings");
  w.add(P::Name, rt::ctl::Entry);
  w.bind(P::Name, n);
  w.add(P::Locale, rt::ctl::Entry);
  w.bind(P::Locale, l);
  w.add(P::CurrencyLocale, rt::ctl::Entry);
  w.bind(P::CurrencyLocale, c);
  w.add(P::CurrencySymbol, rt::ctl::Entry);
  w.bind(P::CurrencySymbol, symbol);
  w.add(P::Flags, rt::ctl::Entry);
  w.bind(P::Flags, f);
  w.add(P::OK, rt::ctl::Button, "OK");
  w.add(P::Cancel, rt::ctl::Button, "Cancel");
  const int request = cl::globalRequest(), response = cl::globalResponse();
  SimpleDialog d(w, P::OK, P::Cancel);
  d.Run();
  const bool ok = cl::globalResponse() == cl::RequestCompleted;
  cl::globalRequest() = request;
  cl::globalResponse() = response;
  if (!ok) return 0;
  name = n;
  lcid = l;
  currencyLcid = c;
  currencySymbol = symbol.substr(0, 6);
  flags = f;
  return 1;
}

}  // namespace zl
