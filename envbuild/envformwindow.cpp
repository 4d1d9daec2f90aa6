// The record form EnvF (see envformwindow.h).
#include "envbuild/envformwindow.h"

#include <memory>

#include "envbuild/dictionary.h"
#include "envbuild/envprocess.h"
#include "envbuild/errortexts.h"
#include "envbuild/program.h"
#include "envbuild/settings.h"
#include "envbuild/tabcolours.h"
#include "platform/classlib/fielduse.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/os/locale.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlev007_envform.h"

namespace zlev {

namespace {

using namespace zlevres::ENVF;

using rt::clip;

// ASCII-only lower case for language codes; other bytes pass unchanged.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The window edits rec_, a copy of the caller's record. record_ gets rec_ back only in CloseFiles
// after a save, so cancelling leaves the caller's record untouched. List picks and button presses
// reach accepted() or TakeNewSelection, and save() sets saved_.
class EnvFormWindow : public ZlevWindow<cl::WindowManager> {
 public:
  EnvFormWindow(EnvStore& store, EnvRecord& record, const EnvFormContext& ctx)
      : ZlevWindow("EnvF"), store_(store), record_(record), ctx_(ctx), rec_(record) {}

  bool saved() const { return saved_; }

 protected:
  int Setup() override {
    // A delete never opens the window. It asks, with No as the default, then removes the record
    // and its extra error texts. It reports completion only when the answer is Yes and the removal
    // succeeded.
    if (Request == cl::DeleteRecord) {
      if (rt::message("Are you sure you want to delete the highlighted record?", std::string("Confirm Delete"),
                      std::string(rt::icon::Question), rt::button::Yes + rt::button::No,
                      rt::button::No) == rt::button::Yes &&
          store_.remove(record_.ENVID)) {
        saved_ = true;
        Response = cl::RequestCompleted;
      }
      return cl::Level::Notify;  // no window
    }
    // The locale and case helpers below dereference both engines, so the form does not start
    // without them.
    if (!ctx_.pictures || !ctx_.chars) return cl::Level::Fatal;
    AddItem(CANCEL, cl::RequestCancelled);
    window_ = rt::createWindow(zlevres::kFormModule, zlevres::kFormWindow);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    bindAll();
    std::vector<std::vector<std::string>> rows;
    for (const LocaleRow& r : ctx_.locales) rows.push_back({r.name, r.code, r.lcidHex});
    Win->setSource(COUNTRY, std::make_shared<rt::VectorListSource>(rows));
    // The view message is shown only for a view request; otherwise the field is blank.
    ActionMessage = Request == cl::ViewRecord ? ViewMessage : std::string();
    Win->bind(ACTIONMESSAGE, rt::AnyRef(ActionMessage));
    Win->open();
    // The tabs are set up after open, once the window's controls exist.
    tabs_.Init(*Win, SHEET1, {TAB1, MONTHNAMES, BUTTONTEXT, ERRORTEXT, TAB5, TAB6});
    if (Request == cl::InsertRecord) {
      primeFromDefaultLocale();
      // The number is given now, so that extra error texts entered before
      // the record is saved belong to it.
      rec_.ENVID = store_.nextEnvId();
      buttonCk_ = true;
    } else {
      // An existing record starts with captions enabled when its Help caption is filled.
      buttonCk_ = !clip(rec_.BUTTONGROUP[HELPBUTTON]).empty();
      selectLocaleRow();
    }
    // The sequence can only be typed under "Other", matching what Collation returns for each
    // option.
    if (clip(rec_.COLLATINGDROP) != "Other") Win->disable(COLLATINGSEQUENCE_PROMPT, COLLATINGSEQUENCE);
    cl::showDropList(*Win, COLLATINGDROP, rec_.COLLATINGDROP);
    enableCaptions();
    Win->display();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    // Extra error texts entered for a record that was never saved would be
    // left without it, and found again by the next record given its number.
    if (Request == cl::InsertRecord && !saved_ && rec_.ENVID > 0) {
      bool stored = false;
      // The file is checked rather than saved_, so the texts stay whenever a stored record carries
      // this number.
      for (const EnvRecord& r : store_.all()) stored = stored || r.ENVID == rec_.ENVID;
      if (!stored) store_.removeErrors(rec_.ENVID);
    }
    if (saved_) record_ = rec_;
  }
  int TakeEvent() override {
    const int rv = ZlevWindow::TakeEvent();
    // After every event, the caption controls follow buttonCk_, which is bound to the check box
    // and may just have changed.
    if (Win && Win->isOpen() && !Dead) enableCaptions();
    return rv;
  }
  int TakeNewSelection() override {
    if (rt::field() == COUNTRY) pickLocale();
    if (rt::field() == COLLATINGDROP) {
      cl::takeDropList(*Win, COLLATINGDROP, rec_.COLLATINGDROP);
      collation();
    }
    if (rt::field() == SHEET1) tabs_.TakeNewSelection();
    return ZlevWindow::TakeNewSelection();
  }
  int TakeAccepted() override {
    accepted(rt::field());
    return ZlevWindow::TakeAccepted();
  }

 private:
  void enableCaptions() {
    if (buttonCk_)
      Win->enable(BUTTONGROUP, BUTTONGROUP + 27);
    else
      Win->disable(BUTTONGROUP, BUTTONGROUP + 27);
  }

  // The controls are bound to rec_'s fields and to buttonCk_. The methods below call update before
  // reading rec_ and display after changing it, so the window and rec_ stay in step.
  void bindAll() {
    Win->bind(LANGUAGECODE, rt::AnyRef(rec_.LANGUAGECODE));
    Win->bind(ENVIRONMENTFILE, rt::AnyRef(rec_.ENVIRONMENTFILE));
    Win->bind(COLLATINGDROP, rt::AnyRef(rec_.COLLATINGDROP));
    Win->bind(COLLATINGSEQUENCE, rt::AnyRef(rec_.COLLATINGSEQUENCE));
    Win->bind(AM, rt::AnyRef(rec_.AM));
    Win->bind(PM, rt::AnyRef(rec_.PM));
    Win->bind(DIGRAPHS, rt::AnyRef(rec_.DIGRAPHS));
    Win->bind(UPPERCASE, rt::AnyRef(rec_.UPPERCASE));
    Win->bind(LOWERCASE, rt::AnyRef(rec_.LOWERCASE));
    for (int i = 0; i < 12; ++i) {
      Win->bind(FULLMONTHNAME + i, rt::AnyRef(rec_.FULLMONTHNAME[i]));
      Win->bind(SHORTMONTHNAME + i, rt::AnyRef(rec_.SHORTMONTHNAME[i]));
    }
    Win->bind(BUTTONCK, rt::AnyRef(buttonCk_));
    for (int b = 0; b < ButtonCount; ++b) Win->bind(BUTTONGROUP + b, rt::AnyRef(rec_.BUTTONGROUP[b]));
    for (int e = 0; e < ErrorFieldCount; ++e) Win->bind(ERRORGROUP + e, rt::AnyRef(rec_.ERRORGROUP[e]));
  }

  // The row of the record's LCID, when the list has one.
  bool selectLocaleRow() {
    // LCID is stored in decimal, while the rows hold hex; they are compared as numbers, so "1033"
    // matches row "00000409". The list position is one-based, hence i + 1. When no row matches,
    // rec_ and the list stay unchanged.
    const std::uint32_t lcid = static_cast<std::uint32_t>(std::strtoul(rec_.LCID.c_str(), nullptr, 10));
    for (std::size_t i = 0; i < ctx_.locales.size(); ++i) {
      if (zl::HexToLong(ctx_.locales[i].lcidHex) != lcid) continue;
      rec_.COUNTRY = ctx_.locales[i].name;
      rec_.LANGUAGECODE = lower(clip(ctx_.locales[i].code));
      Win->setProp(COUNTRY, rt::prop::Selected, static_cast<int>(i + 1));
      return true;
    }
    return false;
  }

  // A new record starts from the system's default locale. Its language code
  // is the locale's abbreviated language name in lower case, so that English
  // (United States) and English (United Kingdom) get codes of their own.
  void primeFromDefaultLocale() {
    // A defaultLcid of 0 means the system's default locale.
    const std::uint32_t lcid = ctx_.defaultLcid ? ctx_.defaultLcid : rt::GetSystemDefaultLCID();
    rec_.LCID = std::to_string(lcid);
    LocaleData(rec_, *ctx_.pictures);
    // selectLocaleRow sets COUNTRY and a language code from the matching row. The code is then
    // replaced below by the abbreviated language name.
    selectLocaleRow();
    zl::NLSGT group{};
    ctx_.pictures->GETNLSGROUP(group, lcid);
    rec_.LANGUAGECODE = lower(clip(std::string(group.SABBREVLANGNAME.view())));
    rec_.LANGUAGE = LanguageName(lcid, *ctx_.pictures);
    std::string tooLong;
    // Built only after the language code is final, since the name is made from it.
    rec_.ENVIRONMENTFILE = EnvironmentFileName(ctx_.dataPath, rec_.LANGUAGECODE, &tooLong);
    tooLongFileName(tooLong);
  }

  // The record keeps 64 characters of the file name: a longer one is left
  // blank rather than cut (a cut name would write the file elsewhere), and the
  // user is told, since Create Environment File does nothing without a name.
  void tooLongFileName(const std::string& name) {
    // An empty name means the file name fit, and no message is shown.
    if (name.empty()) return;
    ComposedMessage(Translate("The environment file name") + "|" + name + "|" +
                        Translate("is longer than 64 characters.  Choose a shorter one with the button beside "
                                  "Environment File."),
                    "Environment File", rt::icon::Exclamation);
  }

  void pickLocale() {
    const int c = Win->choice(COUNTRY);
    // A choice outside the list puts focus back on it and changes nothing.
    if (c < 1 || c > static_cast<int>(ctx_.locales.size())) {
      Win->select(COUNTRY);
      return;
    }
    std::string tooLong;
    LocalePick(rec_, ctx_.locales[static_cast<std::size_t>(c - 1)], *ctx_.pictures, ctx_.dataPath, &tooLong);
    // Displayed before the message, so the new values are visible behind it.
    Win->display();
    tooLongFileName(tooLong);
  }

  void createFile(bool ask) {
    // Updated first so that a file name typed but not yet taken counts.
    Win->update();
    const std::string path = clip(rec_.ENVIRONMENTFILE);
    // With a blank name nothing happens and no message is shown.
    if (path.empty()) return;
    if (ask && ComposedMessage(Translate("Create Environment File:") + " " + path, "Create File", std::string(),
                               rt::button::OK + rt::button::Cancel) != rt::button::OK)
      return;
    // The writer takes the stored record: a new one not saved yet has none,
    // and the user is told rather than left thinking a file was written.
    const EnvRunResult result = RunEnvP(store_, rec_.LANGUAGECODE, path);
    // Only Written and NoRecord get a message from this method.
    if (result == EnvRunResult::Written) ShowWritten("Environment file written:", path);
    if (result == EnvRunResult::NoRecord)
      rt::message(Translate("The record is not saved yet, so no environment file was written.  Save it with OK, "
                            "then create its environment file from the browse."),
                  std::string("Create File"), std::string(rt::icon::Exclamation));
  }

  // ctx_.translate is preferred. Otherwise a dictionary lookup for the record's language code is
  // made and owned by the caller's `lookup`. The returned function points into it, so `lookup`
  // must outlive every call; in accepted both live in the same case block.
  std::function<std::string(std::string_view)> lookupFor(std::unique_ptr<DictionaryLookup>& lookup) {
    if (ctx_.translate) return ctx_.translate;
    lookup = std::make_unique<DictionaryLookup>(rt::clip(rec_.LANGUAGECODE));
    DictionaryLookup* l = lookup.get();
    return [l](std::string_view text) { return (*l)(text); };
  }

  void save() {
    Win->update();
    // A view only closes; nothing is stored.
    if (Request == cl::ViewRecord) {
      Win->post(rt::ev::CloseWindow);
      return;
    }
    // The environment file lists the captions and AM/PM separated by commas,
    // without quotes: a comma inside one would shift every later value.
    bool comma = rec_.AM.find(',') != std::string::npos || rec_.PM.find(',') != std::string::npos;
    for (const std::string& c : rec_.BUTTONGROUP) comma = comma || c.find(',') != std::string::npos;
    if (comma) {
      rt::message("Button captions, AM and PM cannot contain a comma.", std::string("Environment Record"),
                  std::string(rt::icon::Exclamation));
      return;
    }
    // Works on a copy so that rec_ receives the number insert assigns only after saving succeeded.
    EnvRecord r = rec_;
    bool ok = Request == cl::InsertRecord ? store_.insert(r) : store_.update(r);
    if (!ok && Request != cl::InsertRecord && rt::errorCode() == rt::RecordNotFoundErr) {
      // Deleted in another window meanwhile: what the form shows is not lost,
      // it can be stored again as a new record.
      if (rt::message("This record was deleted in another window.  Save it again as a new record?",
                      std::string("Environment Record"), std::string(rt::icon::Question),
                      rt::button::Yes + rt::button::No, rt::button::Yes) != rt::button::Yes)
        return;
      // Stored through insert, which keeps the record's number when it is still free and otherwise
      // gives a new one.
      ok = store_.insert(r);
    }
    if (!ok) {
      // A duplicate key can only come from the language-code key, so that case names the code. Any
      // other error shows the file system's text.
      const int code = rt::errorCode();
      const std::string text =
          code == rt::DupKeyErr
              ? Translate("Another record already has the language code") + " " + clip(rec_.LANGUAGECODE) + "."
              : Translate("The record could not be saved:") + " " + rt::errorText();
      ComposedMessage(text, "Environment Record", rt::icon::Exclamation);
      return;
    }
    // rec_ takes the stored copy, including any ENVID that insert changed.
    rec_ = r;
    saved_ = true;
    SetResponse(cl::RequestCompleted);
  }

  // A new collating option (picked in the drop list, or typed).
  void collation() {
    // Without a system-language source, "None" is passed in its place.
    const bool enable = Collation(
        rec_, clip(rec_.COLLATINGDROP), ctx_.systemLanguage ? ctx_.systemLanguage() : std::string("None"),
        [&] { return ctx_.currentSequence ? ctx_.currentSequence() : std::string(); },
        [](const std::string& text, const std::string& caption) {
          return ComposedMessage(text, ComposedCaption{caption}, rt::icon::Asterisk,
                                 rt::button::OK + rt::button::Cancel, rt::button::Cancel) == rt::button::OK;
        },
        [](const std::string& text) { return zlev::Translate(text); });
    cl::showDropList(*Win, COLLATINGDROP, rec_.COLLATINGDROP);  // Cancel on a mismatch makes it Other
    if (enable)
      Win->enable(COLLATINGSEQUENCE_PROMPT, COLLATINGSEQUENCE);
    else
      Win->disable(COLLATINGSEQUENCE_PROMPT, COLLATINGSEQUENCE);
    Win->display();
  }

  void accepted(int feq) {
    switch (feq) {
      case COUNTRY: pickLocale(); break;
      case COLLATINGDROP:
        Win->update(COLLATINGDROP);
        collation();
        break;
      case LOOKUPFILE: {
        Win->update();
        std::string file = rec_.ENVIRONMENTFILE;
        if (rt::fileDialog(Translate("Choose a File"), rt::AnyRef(file),
                           Translate("All Files") + "|*.*|" + Translate("Environment File (*.env)") + "|*.env")) {
          // A longer chosen name is refused and the old one kept, since the record holds only 64
          // characters.
          if (clip(file).size() > width::EnvironmentFile)
            rt::message("The file name is longer than 64 characters.", std::string("Choose a File"),
                        std::string(rt::icon::Exclamation));
          else
            rec_.ENVIRONMENTFILE = file;
        }
        Win->display(ENVIRONMENTFILE);
        break;
      }
      case FILLCASE:
        if (rt::message("Press YES to use API upper and lower case functions.", std::string("CLACASE"),
                        std::string(rt::icon::Question), rt::button::Yes + rt::button::Cancel) == rt::button::Yes) {
          // The code page's own letter test: a lower-case letter counts also
          // when it has no capital of its own (sharp s, micro sign, the florin).
          const rt::CaseTables& tables = zl::codePageCaseTables();
          const std::string overflow = FillCase(
              rec_, [&](unsigned char c) { return tables.isAlpha[c] && tables.isLower[c]; }, *ctx_.chars,
              [](const std::string& text) { return zlev::Translate(text); });
          if (!overflow.empty()) ComposedMessage(overflow, "Subscript Error");
          Win->display();
        }
        break;
      case MONTHUPPER:
      case MONTHPROPER:
      case MONUPPER:
      case MONPROPER:
        Win->update();
        // The MON* buttons act on abbreviations and the *PROPER buttons use PROPER: MONTHPROPER
        // gives full names in proper case, MONUPPER gives abbreviations in upper case.
        MonthCase(rec_, feq == MONUPPER || feq == MONPROPER, feq == MONTHPROPER || feq == MONPROPER, *ctx_.chars);
        Win->display();
        break;
      case BUTTON11: {
        Win->update();
        std::unique_ptr<DictionaryLookup> lookup;
        DefaultButtonTexts(rec_, lookupFor(lookup));
        Win->display();
        break;
      }
      case TRANSLATEERRORSBUTTON: {
        Win->update();
        std::unique_ptr<DictionaryLookup> lookup;
        TranslateErrorTexts(rec_, lookupFor(lookup));
        Win->display();
        break;
      }
      case ERRORDEFAULTSBUTTON:
        Win->update();
        DefaultErrorTexts(rec_);
        Win->display();
        break;
      case BUTTON13:
        Win->update();
        // A record without a number gets one before its error texts are browsed, so texts entered
        // there have an ENVID to belong to. CloseFiles removes them if the record is never stored.
        if (rec_.ENVID <= 0) rec_.ENVID = store_.nextEnvId();
        BrowseErrors(rec_.ENVID, rt::clip(rec_.LANGUAGECODE));
        Win->display();
        break;
      // ENVFORMBUTTON asks first; CREATEENVFILE writes straight away.
      case ENVFORMBUTTON: createFile(true); break;
      case CREATEENVFILE: createFile(false); break;
      case OK: save(); break;
      default: break;
    }
  }

  EnvStore& store_;
  // The caller's record, written only in CloseFiles after a save.
  EnvRecord& record_;
  const EnvFormContext& ctx_;
  EnvRecord rec_;  // what the form shows and saves
  // Bound to the caption check box; enableCaptions follows it.
  bool buttonCk_ = false;
  // Set after a successful save or delete. EnvF returns it, and CloseFiles reads it.
  bool saved_ = false;
  TabColours tabs_;
  // Owns the window Win points to, so it must live as long as Win is used.
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

// Insert and Delete map to their own requests; any other value becomes a change. The request is
// placed in cl::globalRequest before the window is built and run. Returns true only after a save
// or a delete.
bool EnvF(FormRequest request, EnvStore& store, EnvRecord& record, const EnvFormContext& context) {
  cl::globalRequest() = request == FormRequest::Insert   ? cl::InsertRecord
                        : request == FormRequest::Delete ? cl::DeleteRecord
                                                         : cl::ChangeRecord;
  EnvFormWindow form(store, record, context);
  form.Run();
  return form.saved();
}

// The context is moved into the returned function. Each form's ctx_ reference points at that copy,
// which lives as long as the procedure does.
EnvFormProc EnvFormProcedure(EnvFormContext context) {
  return [ctx = std::move(context)](FormRequest request, EnvStore& store, EnvRecord& record) {
    return EnvF(request, store, record, ctx);
  };
}

}  // namespace zlev
