// NLS files and the locale lists (see nlsfile.h).
#include "envbuild/nlsfile.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "envbuild/program.h"
#include "platform/core/errors.h"
#include "platform/core/faults.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/os/locale.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlev012_nlsfile.h"

namespace zlev {

void FillLocaleQueue(std::vector<LocaleRow>& target, std::uint8_t flags) {
  std::vector<LocaleRow> work;
  const unsigned which = (flags & localeflag::Supported) ? rt::LCID_SUPPORTED : rt::LCID_INSTALLED;
  const rt::LCTYPE nameType = (flags & localeflag::Native) ? rt::LOCALE_SNATIVECTRYNAME : rt::LOCALE_SENGCOUNTRY;
  rt::EnumSystemLocalesA(
      [&](const char* text) {
        const std::string id = text ? text : "";
        if (id.empty()) return true;
        const std::uint32_t lcid = zl::HexToLong(id);
        // The names are shown in the program's code page.
        work.push_back({rt::clip(rt::localeTextIn(GetLocaleText(lcid, nameType, 25), lcid, 0)),
                        rt::clip(GetLocaleText(lcid, rt::LOCALE_SABBREVLANGNAME, 3)), id});
        return true;
      },
      which);
  std::stable_sort(work.begin(), work.end(), [](const LocaleRow& a, const LocaleRow& b) { return a.name < b.name; });
  target.clear();
  for (LocaleRow& r : work)
    if (!r.lcidHex.empty()) target.push_back(std::move(r));
  DisplayField(0, true);
}

bool WriteNlsFile(std::uint32_t localeLcid, std::uint32_t currencyLcid, const rt::FileName& path, std::string* error) {
  // A picture engine of its own holds the chosen locale while the file is
  // written, so the program's pictures never change.
  for (std::uint32_t lcid : {localeLcid, currencyLcid})
    if (!rt::IsValidLocale(lcid, rt::LCID_INSTALLED)) {
      if (error) *error = "the locale " + zl::LongToHex(lcid, 4, true) + " is not installed";
      return false;
    }
  zl::ZLPICCT writer;
  zl::NLSGT group{};
  // The currency keys come from the currency's own locale, its symbol in the
  // file's code page (the locale's): the engine reads them so for CURRLCID.
  group.CURRLCID = currencyLcid;
  writer.GETNLSGROUP(group, localeLcid);
  writer.SETNLSGROUP(group);
  // The runtime's error names the kind of failure; the system's own cause
  // (a full disk) is said beside it.
  const long failuresBefore = rt::faults::failuresNoted();
  const bool written = writer.CREATENLS(path);
  if (!written && error) {
    *error = rt::errorText().empty() ? "the file could not be written" : rt::errorText();
    // What stands at the name, or whose link it is, when the file was refused.
    if (!rt::errorCause().empty())
      *error += " (" + rt::errorCause() + ")";
    else if (rt::faults::failuresNoted() > failuresBefore)
      *error += " (" + std::string(std::strerror(rt::faults::latestFailure())) + ")";
  }
  if (!written) return false;
  // Read back as the runtime reads it: a file that does not give the locale
  // written is no NLS file made, whatever the write said.
  zl::ZLPICCT reader;
  zl::NLSGT back{};
  reader.GETNLSGROUP(back, path);
  // The two texts an NLS file does not carry back are not compared.
  zl::NLSGT expected = group;
  expected.SENGLANGUAGE = back.SENGLANGUAGE;
  expected.SOURCECURRENCY = back.SOURCECURRENCY;
  if (!(back == expected)) {
    if (error) *error = "the file does not read back as it was written";
    return false;
  }
  return true;
}

namespace {

class CreateNlsWindow : public ZlevWindow<cl::WindowManager> {
 public:
  CreateNlsWindow() : ZlevWindow("CreateNLSFile") {}

 protected:
  int Setup() override {
    using namespace zlevres::CREATENLSFILE;
    FillLocaleQueue(locales_, localeflag::Installed);
    FillLocaleQueue(currencies_, localeflag::Installed);
    AddItem(CLOSEBUTTON, cl::RequestCancelled);
    window_ = rt::createWindow(zlevres::kNlsModule, zlevres::kNlsWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    Win->setSource(LOCALELIST, source(locales_));
    Win->setSource(CURRLIST, source(currencies_));
    Win->open();
    if (!locales_.empty()) Win->setProp(LOCALELIST, rt::prop::Selected, 1);
    if (!currencies_.empty()) Win->setProp(CURRLIST, rt::prop::Selected, 1);
    return cl::Level::Benign;
  }
  int TakeNewSelection() override {
    using namespace zlevres::CREATENLSFILE;
    if (rt::field() == LOCALELIST) followLocale();
    return ZlevWindow::TakeNewSelection();
  }
  int TakeAccepted() override {
    using namespace zlevres::CREATENLSFILE;
    if (rt::field() == LOCALELIST) followLocale();
    if (rt::field() == CREATEFILE) createFile();
    return ZlevWindow::TakeAccepted();
  }

 private:
  static std::shared_ptr<rt::ListSource> source(const std::vector<LocaleRow>& rows) {
    std::vector<std::vector<std::string>> data;
    for (const LocaleRow& r : rows) data.push_back({r.name, r.code, r.lcidHex});
    return std::make_shared<rt::VectorListSource>(std::move(data));
  }
  const LocaleRow* chosen(int list, const std::vector<LocaleRow>& rows) const {
    const int c = Win->choice(list);
    return c >= 1 && c <= static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(c - 1)] : nullptr;
  }
  // The currency list follows the chosen locale.
  void followLocale() {
    using namespace zlevres::CREATENLSFILE;
    const LocaleRow* row = chosen(LOCALELIST, locales_);
    if (!row) return;
    for (std::size_t i = 0; i < currencies_.size(); ++i)
      if (currencies_[i].lcidHex == row->lcidHex) {
        Win->setProp(CURRLIST, rt::prop::Selected, static_cast<int>(i + 1));
        break;
      }
  }
  void createFile() {
    using namespace zlevres::CREATENLSFILE;
    const LocaleRow* locale = chosen(LOCALELIST, locales_);
    const LocaleRow* currency = chosen(CURRLIST, currencies_);
    if (!locale || !currency) return;
    const std::uint32_t lcid = zl::HexToLong(locale->lcidHex);
    zl::NLSGT group{};
    program().pictures.GETNLSGROUP(group, lcid);
    std::string name = rt::clip(std::string(group.SLANGUAGE.view())) + ".nls";
    if (name.size() > 120) name.resize(120);
    if (!rt::fileDialog(std::string("NLS File"), rt::AnyRef(name), std::string("Nls File|*.nls"),
                        rt::filedlg::Save | rt::filedlg::LongName))
      return;
    rt::setCursor("CURSOR:Wait");
    std::string error;
    const bool ok = WriteNlsFile(lcid, zl::HexToLong(currency->lcidHex), rt::FileName(rt::clip(name)), &error);
    rt::setCursor();
    if (!ok)
      ComposedMessage(Translate("The NLS file could not be written:") + "|" + rt::clip(name) + "|" + error, "NLS File",
                      rt::icon::Exclamation);
    else
      ShowWritten("NLS file written:", name);
  }

  std::vector<LocaleRow> locales_, currencies_;
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

void CreateNLSFile() {
  CreateNlsWindow w;
  w.Run();
}

}  // namespace zlev
