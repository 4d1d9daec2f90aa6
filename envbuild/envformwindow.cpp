// The record form EnvF (see envformwindow.h).
#include "envbuild/envformwindow.h"

#include <memory>

#include "platform/core/errors.h"
#include "platform/os/locale.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "envbuild/dictionary.h"
#include "envbuild/envprocess.h"
#include "envbuild/errortexts.h"
#include "envbuild/program.h"
#include "envbuild/settings.h"
#include "resources/zlev007_envform.h"

namespace zlev {

namespace {

using namespace zlevres::ENVF;

using rt::clip;

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

class Form {
 public:
  Form(FormRequest request, EnvStore& store, EnvRecord& record, const EnvFormContext& ctx)
      : request_(request), store_(store), record_(record), ctx_(ctx), rec_(record) {}

  bool run() {
    if (request_ == FormRequest::Delete) {
      if (rt::message("Are you sure you want to delete the highlighted record?", std::string("Confirm Delete"),
                      std::string(rt::icon::Question), rt::button::Yes + rt::button::No,
                      rt::button::No) != rt::button::Yes)
        return false;
      return store_.remove(record_.ENVID);
    }
    w_ = rt::createWindow(zlevres::kFormModule, zlevres::kFormWindow);
    if (!w_ || !ctx_.pictures || !ctx_.chars) return false;
    bindAll();
    std::vector<std::vector<std::string>> rows;
    for (const LocaleRow& r : ctx_.locales) rows.push_back({r.name, r.code, r.lcidHex});
    w_->setSource(COUNTRY, std::make_shared<rt::VectorListSource>(rows));
    w_->open();
    if (P().translating) P().translator.TranslateWindow(*w_);
    ProgramIni().Fetch("EnvF", *w_);
    if (request_ == FormRequest::Insert) {
      primeFromDefaultLocale();
      // The number is given now, so that extra error texts entered before
      // the record is saved belong to it.
      rec_.ENVID = store_.nextEnvId();
      buttonCk_ = true;
    } else {
      buttonCk_ = !clip(rec_.BUTTONGROUP[HELPBUTTON]).empty();
      selectLocaleRow();
    }
    if (clip(rec_.COLLATINGDROP) != "Other") w_->disable(COLLATINGSEQUENCE_PROMPT, COLLATINGSEQUENCE);
    w_->display();
    bool saved = false;
    while (w_->accept()) {
      if (rt::event() == rt::ev::Accepted || (rt::event() == rt::ev::NewSelection && rt::field() == COUNTRY))
        saved = accepted(rt::field()) || saved;
      if (buttonCk_)
        w_->enable(BUTTONGROUP, BUTTONGROUP + 27);
      else
        w_->disable(BUTTONGROUP, BUTTONGROUP + 27);
    }
    ProgramIni().Update("EnvF", *w_);
    w_->close();
    // Extra error texts entered for a record that was never saved would be
    // left without it, and found again by the next record given its number.
    if (request_ == FormRequest::Insert && !saved && rec_.ENVID > 0) {
      bool stored = false;
      for (const EnvRecord& r : store_.all()) stored = stored || r.ENVID == rec_.ENVID;
      if (!stored) store_.removeErrors(rec_.ENVID);
    }
    if (saved) record_ = rec_;
    return saved;
  }

 private:
  void bindAll() {
    w_->bind(LANGUAGECODE, rt::AnyRef(rec_.LANGUAGECODE));
    w_->bind(ENVIRONMENTFILE, rt::AnyRef(rec_.ENVIRONMENTFILE));
    w_->bind(COLLATINGDROP, rt::AnyRef(rec_.COLLATINGDROP));
    w_->bind(COLLATINGSEQUENCE, rt::AnyRef(rec_.COLLATINGSEQUENCE));
    w_->bind(AM, rt::AnyRef(rec_.AM));
    w_->bind(PM, rt::AnyRef(rec_.PM));
    w_->bind(DIGRAPHS, rt::AnyRef(rec_.DIGRAPHS));
    w_->bind(UPPERCASE, rt::AnyRef(rec_.UPPERCASE));
    w_->bind(LOWERCASE, rt::AnyRef(rec_.LOWERCASE));
    for (int i = 0; i < 12; ++i) {
      w_->bind(FULLMONTHNAME + i, rt::AnyRef(rec_.FULLMONTHNAME[i]));
      w_->bind(SHORTMONTHNAME + i, rt::AnyRef(rec_.SHORTMONTHNAME[i]));
    }
    w_->bind(BUTTONCK, rt::AnyRef(buttonCk_));
    for (int b = 0; b < ButtonCount; ++b) w_->bind(BUTTONGROUP + b, rt::AnyRef(rec_.BUTTONGROUP[b]));
    for (int e = 0; e < ErrorFieldCount; ++e) w_->bind(ERRORGROUP + e, rt::AnyRef(rec_.ERRORGROUP[e]));
  }

  // The row of the record's LCID, when the list has one.
  bool selectLocaleRow() {
    const std::uint32_t lcid = static_cast<std::uint32_t>(std::strtoul(rec_.LCID.c_str(), nullptr, 10));
    for (std::size_t i = 0; i < ctx_.locales.size(); ++i) {
      if (zl::HexToLong(ctx_.locales[i].lcidHex) != lcid) continue;
      rec_.COUNTRY = ctx_.locales[i].name;
      rec_.LANGUAGECODE = lower(clip(ctx_.locales[i].code));
      w_->setProp(COUNTRY, rt::prop::Selected, static_cast<int>(i + 1));
      return true;
    }
    return false;
  }

  // A new record starts from the system's default locale. Its language code
  // is the locale's abbreviated language name in lower case, so that English
  // (United States) and English (United Kingdom) get codes of their own.
  void primeFromDefaultLocale() {
    const std::uint32_t lcid = ctx_.defaultLcid ? ctx_.defaultLcid : rt::GetSystemDefaultLCID();
    rec_.LCID = std::to_string(lcid);
    LocaleData(rec_, *ctx_.pictures);
    selectLocaleRow();
    zl::NLSGT group{};
    ctx_.pictures->GETNLSGROUP(group, lcid);
    rec_.LANGUAGECODE = lower(clip(std::string(group.SABBREVLANGNAME.view())));
    rec_.LANGUAGE = clip(std::string(group.SNATIVELANGNAME.view()).substr(0, width::Language));
    rec_.ENVIRONMENTFILE = EnvironmentFileName(ctx_.dataPath, rec_.LANGUAGECODE);
  }

  void createFile(bool ask) {
    w_->update();
    const std::string path = clip(rec_.ENVIRONMENTFILE);
    if (path.empty()) return;
    if (ask && rt::message("Create Environment File: " + path, std::string("Create File"), std::string(),
                           rt::button::OK + rt::button::Cancel) != rt::button::OK)
      return;
    RunEnvP(store_, rec_.LANGUAGECODE, path);
  }

  std::function<std::string(std::string_view)> lookupFor(std::unique_ptr<DictionaryLookup>& lookup) {
    if (ctx_.translate) return ctx_.translate;
    lookup = std::make_unique<DictionaryLookup>(rt::clip(rec_.LANGUAGECODE));
    DictionaryLookup* l = lookup.get();
    return [l](std::string_view text) { return (*l)(text); };
  }

  bool save() {
    w_->update();
    // The environment file lists the captions and AM/PM separated by commas,
    // without quotes: a comma inside one would shift every later value.
    bool comma = rec_.AM.find(',') != std::string::npos || rec_.PM.find(',') != std::string::npos;
    for (const std::string& c : rec_.BUTTONGROUP) comma = comma || c.find(',') != std::string::npos;
    if (comma) {
      rt::message("Button captions, AM and PM cannot contain a comma.", std::string("Environment Record"),
                  std::string(rt::icon::Exclamation));
      return false;
    }
    EnvRecord r = rec_;
    const bool ok = request_ == FormRequest::Insert ? store_.insert(r) : store_.update(r);
    if (!ok) {
      const int code = rt::errorCode();
      const std::string text =
          code == rt::DupKeyErr ? "Another record already has the language code " + clip(rec_.LANGUAGECODE) + "."
          : code == 35 ? "This record was deleted in another window.  Use Cancel, then insert it again."
                       : "The record could not be saved: " + rt::errorText();
      rt::message(text, std::string("Environment Record"), std::string(rt::icon::Exclamation));
      return false;
    }
    rec_ = r;
    w_->post(rt::ev::CloseWindow);
    return true;
  }

  // Returns true when the record was saved.
  bool accepted(int feq) {
    switch (feq) {
      case COUNTRY: {
        const int c = w_->choice(COUNTRY);
        if (c < 1 || c > static_cast<int>(ctx_.locales.size())) {
          w_->select(COUNTRY);
          break;
        }
        LocalePick(rec_, ctx_.locales[static_cast<std::size_t>(c - 1)], *ctx_.pictures, ctx_.dataPath);
        w_->display();
        break;
      }
      case COLLATINGDROP: {
        w_->update(COLLATINGDROP);
        const bool enable = Collation(
            rec_, clip(rec_.COLLATINGDROP), ctx_.systemLanguage ? ctx_.systemLanguage() : std::string("None"),
            [&] { return ctx_.currentSequence ? ctx_.currentSequence() : std::string(); },
            [](const std::string& text, const std::string& caption) {
              return rt::message(text, caption, std::string(rt::icon::Asterisk), rt::button::OK + rt::button::Cancel,
                                 rt::button::Cancel) == rt::button::OK;
            });
        w_->change(COLLATINGDROP, clip(rec_.COLLATINGDROP));  // Cancel on a mismatch makes it Other
        if (enable)
          w_->enable(COLLATINGSEQUENCE_PROMPT, COLLATINGSEQUENCE);
        else
          w_->disable(COLLATINGSEQUENCE_PROMPT, COLLATINGSEQUENCE);
        w_->display();
        break;
      }
      case LOOKUPFILE: {
        w_->update();
        std::string file = rec_.ENVIRONMENTFILE;
        if (rt::fileDialog(std::string("Choose a File"), rt::AnyRef(file),
                           std::string("All Files|*.*|Environment File (*.env)|*.env"))) {
          if (clip(file).size() > width::EnvironmentFile)
            rt::message("The file name is longer than 64 characters.", std::string("Choose a File"),
                        std::string(rt::icon::Exclamation));
          else
            rec_.ENVIRONMENTFILE = file;
        }
        w_->display(ENVIRONMENTFILE);
        break;
      }
      case FILLCASE:
        if (rt::message("Press YES to use API upper and lower case functions.", std::string("CLACASE"),
                        std::string(rt::icon::Question), rt::button::Yes + rt::button::Cancel) == rt::button::Yes) {
          zl::ZLCHRCT& chars = *ctx_.chars;
          const std::string overflow = FillCase(
              rec_,
              [&](unsigned char c) {
                const std::string one(1, static_cast<char>(c));
                return chars.LOWER(one) == one && chars.UPPER(one) != one;
              },
              chars);
          if (!overflow.empty()) rt::message(overflow, std::string("Subscript Error"));
          w_->display();
        }
        break;
      case MONTHUPPER:
      case MONTHPROPER:
      case MONUPPER:
      case MONPROPER:
        w_->update();
        MonthCase(rec_, feq == MONUPPER || feq == MONPROPER, feq == MONTHPROPER || feq == MONPROPER, *ctx_.chars);
        w_->display();
        break;
      case BUTTON11: {
        w_->update();
        std::unique_ptr<DictionaryLookup> lookup;
        DefaultButtonTexts(rec_, lookupFor(lookup));
        w_->display();
        break;
      }
      case TRANSLATEERRORSBUTTON: {
        w_->update();
        std::unique_ptr<DictionaryLookup> lookup;
        TranslateErrorTexts(rec_, lookupFor(lookup));
        w_->display();
        break;
      }
      case ERRORDEFAULTSBUTTON:
        w_->update();
        DefaultErrorTexts(rec_);
        w_->display();
        break;
      case BUTTON13:
        w_->update();
        if (rec_.ENVID <= 0) rec_.ENVID = store_.nextEnvId();
        BrowseErrors(rec_.ENVID, rt::clip(rec_.LANGUAGECODE));
        w_->display();
        break;
      case ENVFORMBUTTON:
        createFile(true);
        break;
      case CREATEENVFILE:
        createFile(false);
        break;
      case OK:
        return save();
      case CANCEL:
        w_->post(rt::ev::CloseWindow);
        break;
      default:
        break;
    }
    return false;
  }

  FormRequest request_;
  EnvStore& store_;
  EnvRecord& record_;
  const EnvFormContext& ctx_;
  EnvRecord rec_;  // what the form shows and saves
  bool buttonCk_ = false;
  std::unique_ptr<rt::Window> w_;
};

}  // namespace

bool EnvF(FormRequest request, EnvStore& store, EnvRecord& record, const EnvFormContext& context) {
  Form form(request, store, record, context);
  return form.run();
}

EnvFormProc EnvFormProcedure(EnvFormContext context) {
  return [ctx = std::move(context)](FormRequest request, EnvStore& store, EnvRecord& record) {
    EnvF(request, store, record, ctx);
  };
}

}  // namespace zlev
