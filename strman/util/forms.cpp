// The helper library's project form and picture settings dialog (forms.h).
#include "strman/util/forms.h"

#include "data/files.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/windowmanager.h"
#include "platform/core/text.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"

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

rt::AnyRef fieldRef(TextField& f) {
  return rt::AnyRef([&f] { return f.clip(); }, [&f](const std::string& v) { f = v; });
}
template <class F>
rt::AnyRef numberRef(F& f) {
  return rt::AnyRef([&f] { return std::to_string(static_cast<long long>(f)); },
                    [&f](const std::string& v) { f = std::strtoll(v.c_str(), nullptr, 10); });
}

}  // namespace

void UT_PROF() {
  const std::string image(PROJECTS.buffer().begin(), PROJECTS.buffer().end());
  namespace F = ProjectForm;
  rt::Window w(rt::win::Window, cl::globalRequest() == cl::InsertRecord ? "Adding a Projects Record"
                                                                        : "Changing a Projects Record");
  w.add(F::Project, rt::ctl::Entry);
  w.bind(F::Project, fieldRef(PRO.PROJECT));
  w.add(F::LangFile, rt::ctl::Entry);
  w.bind(F::LangFile, fieldRef(PRO.RESOURCEFILENAME));
  w.add(F::Tagged, rt::ctl::Check, "Import tagged files only");
  w.bind(F::Tagged, numberRef(PRO.TAGGEDFILES));
  w.add(F::ClearFile, rt::ctl::Check, "Clear language file first");
  w.bind(F::ClearFile, numberRef(PRO.CLEARFILE));
  w.add(F::OK, rt::ctl::Button, "OK");
  w.add(F::Cancel, rt::ctl::Button, "Cancel");
  SimpleDialog d(w, F::OK, F::Cancel);
  d.Run();
  if (cl::globalResponse() != cl::RequestCompleted) {
    std::copy(image.begin(), image.end(), PROJECTS.buffer().begin());
    return;
  }
  // A stored project is written back; the edited buffer stays for the caller.
  if (ACCESS_PROJECTS && ACCESS_PROJECTS->Opened() && static_cast<long>(PRO.PROID) != 0) {
    const std::string edited = ACCESS_PROJECTS->SaveBuffer();
    if (ACCESS_PROJECTS->TryFetch(PRO.KPROID) == cl::Level::Benign) {
      ACCESS_PROJECTS->RestoreBuffer(edited);
      ACCESS_PROJECTS->Update();
    } else {
      ACCESS_PROJECTS->RestoreBuffer(edited);
    }
  }
}

long UT_OPENPICFILE(std::string& name, std::uint32_t& lcid, std::uint32_t& currencyLcid, std::string& currencySymbol,
                    std::uint32_t& flags, long) {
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
