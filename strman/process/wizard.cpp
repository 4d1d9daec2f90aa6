// The conversion wizard PRO:Convert (wizard.h).
#include "strman/process/wizard.h"

#include <filesystem>
#include <memory>
#include <string>

#include "library/character_helpers.h"
#include "library/entry_lookup.h"
#include "platform/classlib/toolbar.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlsmp_windows.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/convert.h"
#include "strman/process/converters.h"
#include "strman/process/pictures.h"
#include "strman/process/procdll.h"
#include "strman/util/selectfile.h"
#include "strman/util/util.h"

namespace zl {

namespace {

using namespace zlsmpres;
namespace F = CONVERT;

// The background of the fields the user types (blue-green-red: a light red).
constexpr long long kFieldColour = 0x8080FF;

const char* choiceText(int choice) {
  static const char* const texts[] = {"Export a Type (TYP) file to a String (STR) file..",
                                      "Export a Type (TYP) to a Group (TRN) File",
                                      "Export a String (STR) to a Type (TYP) File",
                                      "Export a String (STR) file to a Group (TRN) file.",
                                      "Export a Group (TRN) file to a Type (TYP) file.",
                                      "Export a Group (TRN) file to a String (STR) file.",
                                      "Translate a TRN file.",
                                      "Merge Type (TYP) Files.",
                                      "Merge String (STR) Files."};
  return choice >= 1 && choice <= 9 ? texts[choice - 1] : "";
}

// The conversion of each of the wizard's radios, by its value (1..9). Two
// radios carry each other's value: "9 Merge TYPs" is 8 and "8 Merge STRs" is 9.
Conversion conversionOfChoice(int choice) {
  static constexpr Conversion kByValue[] = {Conversion::TypToStr, Conversion::TypToTrn, Conversion::StrToTyp,
                                            Conversion::StrToTrn, Conversion::TrnToTyp, Conversion::TrnToStr,
                                            Conversion::TrnToTrn, Conversion::MergeTyp, Conversion::MergeStr};
  return choice >= 1 && choice <= 9 ? kByValue[choice - 1] : Conversion::TypToStr;
}

// The NAME global and open flag of a kind of file, and its declaration.
rt::FixedString<255>& nameGlobal(FileKind k) {
  return k == FileKind::Typ ? G_LANGFILE : k == FileKind::Str ? G_STRINGS : G_SOU;
}

// A file's name shown in capitals: through the code page's own case table,
// which keeps accents (übersetzt is ÜBERSETZT), whatever table the
// environment gave the runtime's UPPER.
std::string upperName(const std::string& path, std::size_t width) {
  std::string n = ZLCHRCT().UPPER(EXTRACTNAME(path));
  if (n.size() > width) n.resize(width);
  return n;
}

class CodeLookup : public VQLOOKUPCT {
 public:
  int CALLLOOKUP() override { return WM ? WM->Run(1, cl::SelectRecord) : 0; }
};

class ConvertWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  ConvertWindow() : ProcedureWindow(zlsmpModule(), "PRO:Convert"), codesView_(CODES) {}

 protected:
  int Setup() override {
    AddItem(toolbar_);
    if (RELATE_CODES->Open() == cl::Level::Benign) opened_ = true;
    window_ = rt::createWindow(kModule, kConvert);
    if (!window_) return cl::Level::Fatal;
    Win = window_.get();
    Win->bind(F::L_CHOICE, choice_);
    Win->bind(F::L_TRNTYPE, trnType_);
    Win->bind(F::L_GROUPNAME, groupName_);
    Win->bind(F::L_LANGUAGE, language_);
    Win->bind(F::L_DCT, dct_);
    Win->bind(F::LDS, filePath_);
    Win->bind(F::LDT, targetPath_);
    Win->bind(F::L_DISPLAYSOURCE, displaySource_);
    Win->bind(F::L_DISPLAYTARGET, displayTarget_);
    Win->open();
    for (int feq : {F::L_GROUPNAME, F::L_LANGUAGE, F::L_DCT}) Win->setProp(feq, rt::prop::Color, kFieldColour);
    VQLOOKUPCT::Args a;
    a.wm = this;
    a.screenField = rt::AnyRef(language_);
    a.lookupField = "COD:COD";
    a.view = &codesView_;
    a.lookupMgr = ACCESS_CODES;
    a.lookupKey = &COD.KCODE;
    a.flags = static_cast<std::uint32_t>(LU_InitField) + luflag::ClearOnInsert;
    a.buttonFeq = F::LOOKUP;
    a.feq = F::L_LANGUAGE;
    lookup_.INIT(a);
    AddItem(lookup_);
    show(F::INTROTAB);
    return cl::Level::Benign;
  }

  void CloseFiles() override {
    if (opened_) RELATE_CODES->Close();
    opened_ = false;
  }

  void RunProcedure(int number) override {
    if (number == 1) PRO_SelectCodes();
  }

  int TakeNewSelection() override {
    if (rt::field() == F::WIZARD) tabShown();
    return ProcedureWindow::TakeNewSelection();
  }

  int TakeAccepted() override {
    switch (rt::field()) {
      case F::NEXTBTN: next(); break;
      case F::BACKBTN: back(); break;
      case F::SOURCEBTN: chooseSource(); break;
      case F::TARGETBTN: chooseTarget(); break;
      case F::DCTBTN: chooseDictionary(); break;
      case F::FINISHBTN: finish(); break;
      case F::CANCELBTN: SetResponse(cl::RequestCancelled); break;
      default: break;
    }
    return ProcedureWindow::TakeAccepted();
  }

 private:
  const ConversionInfo& conversion() const { return FindConversion(conversionOfChoice(choice_)); }
  bool is(Conversion id) const { return conversion().id == id; }
  // A group file is written from a TYP or STR file: it gets a name, not a kind.
  bool toGroup() const { return is(Conversion::TypToTrn) || is(Conversion::StrToTrn); }
  int currentTab() const { return static_cast<int>(Win->propNumber(F::WIZARD, rt::prop::ChoiceFEQ)); }
  // Shows a tab; the sheet's new-selection event sets its texts and buttons.
  void show(int tab) {
    Win->setProp(F::WIZARD, rt::prop::ChoiceFEQ, tab);
    Win->post(rt::ev::NewSelection, F::WIZARD);
  }
  bool withTrnTab() const { return conversion().source == FileKind::Trn || conversion().target == FileKind::Trn; }

  void next() {
    Win->update();
    switch (currentTab()) {
      case F::INTROTAB: show(F::OPENTAB); break;
      case F::OPENTAB:
        if (rt::isBlank(filePath_)) {
          rt::message(Translate("Please select a Source File"), Translate("Select File"), rt::icon::Exclamation);
          Win->select(F::SOURCEBTN);
        } else {
          show(F::SAVETAB);
        }
        break;
      case F::SAVETAB:
        if (rt::isBlank(targetPath_)) {
          rt::message(Translate("Please select a Target File"), Translate("Select File"), rt::icon::Exclamation);
          Win->select(F::TARGETBTN);
        } else {
          show(withTrnTab() ? F::TRNTAB : F::FINISHTAB);
        }
        break;
      case F::TRNTAB: show(is(Conversion::TrnToTrn) ? F::DCTTAB : F::FINISHTAB); break;
      case F::DCTTAB:
        if (rt::isBlank(language_))
          Win->select(F::L_LANGUAGE);
        else if (rt::isBlank(dct_))
          Win->select(F::DCTBTN);
        else
          show(F::FINISHTAB);
        break;
      default: break;
    }
  }

  void back() {
    switch (currentTab()) {
      case F::OPENTAB: show(F::INTROTAB); break;
      case F::SAVETAB: show(F::OPENTAB); break;
      case F::TRNTAB: show(F::SAVETAB); break;
      case F::DCTTAB: show(F::TRNTAB); break;
      case F::FINISHTAB: show(is(Conversion::TrnToTrn) ? F::DCTTAB : withTrnTab() ? F::TRNTAB : F::SAVETAB); break;
      default: break;
    }
  }

  // The texts and buttons of the tab now shown.
  void tabShown() {
    const int tab = currentTab();
    const bool intro = tab == F::INTROTAB, last = tab == F::FINISHTAB;
    setEnabled(F::BACKBTN, !intro);
    setEnabled(F::NEXTBTN, !last);
    setEnabled(F::FINISHBTN, last);
    auto text = [&](int feq, const std::string& t) { Win->setProp(feq, rt::prop::Text, Translate(t)); };
    switch (tab) {
      case F::OPENTAB:
        text(F::OPEN1PROMPT, "Press the Select Button to select the Source File.");
        text(F::OPEN2PROMPT, "Select the Source File");
        text(F::OPENGRP, choiceText(choice_));
        break;
      case F::SAVETAB:
        text(F::SAVE1PROMPT, "Press the Select Button to enter the Target File");
        text(F::SAVE2PROMPT, "Select the Target file.");
        text(F::SAVEGRP, is(Conversion::TrnToTrn) ? "Translate a (TRN)." : choiceText(choice_));
        break;
      case F::TRNTAB:
        text(F::TRN1PROMPT, toGroup()
                                ? "Select the type of group in the TRN file.  Note that the group will be created "
                                  "with replacement strings."
                                : "Select the type of group in the TRN file.  Note stings will be treated as source "
                                  "strings unless paired.");
        text(F::TRN2PROMPT, "TRN File Type");
        if (is(Conversion::TypToTrn))
          text(F::TRNGRP, "Export a Type (TYP) file translations to a Group (TRN) File");
        else if (is(Conversion::StrToTrn))
          text(F::TRNGRP, "Export a String (STR) translations to to a Group (TRN) file.");
        else
          text(F::TRNGRP, choiceText(choice_));
        // A group file written holds pairs: it has a name, not a kind.
        if (toGroup()) {
          Win->unhide(F::L_GROUPNAME_PROMPT);
          Win->unhide(F::L_GROUPNAME);
          Win->hide(F::L_TRNTYPE);
        } else {
          Win->hide(F::L_GROUPNAME_PROMPT);
          Win->hide(F::L_GROUPNAME);
          Win->unhide(F::L_TRNTYPE);
        }
        break;
      case F::DCTTAB:
        text(F::DCT2PROMPT, "Enter the language code and dictionary file to use.");
        text(F::DCTGRP, "TRN to TRN Translation.");
        if (is(Conversion::TrnToTrn)) text(F::DCT1PROMPT, "Translate a TRN file.");
        break;
      case F::FINISHTAB:
        // The names as they stand now, typed or chosen.
        displaySource_ = upperName(rt::clip(filePath_), 20);
        displayTarget_ = upperName(rt::clip(targetPath_), 20);
        text(F::FINISH2PROMPT, "Press the Finish Button to export strings to the Target File.");
        text(F::FINISHGRP, "");
        // Every conversion names itself here, so the last look never shows
        // the text of a conversion chosen before.
        text(F::FINISH1PROMPT, choiceText(choice_));
        break;
      default: break;
    }
    Win->display();
  }

  void setEnabled(int feq, bool on) {
    if (on)
      Win->enable(feq);
    else
      Win->disable(feq);
  }

  // Chooses a file of `kind` into its NAME global; true when one was chosen.
  bool select(FileKind kind, int create) {
    std::uint8_t stringsOpen = 0;
    std::uint8_t& isOpen = kind == FileKind::Typ ? G_LANGFILEISOPEN : kind == FileKind::Trn ? G_TXTISUSED : stringsOpen;
    if (!UT_SELECTFILE(static_cast<int>(kind), nameGlobal(kind), create, isOpen)) return false;
    rt::File& declaration = kind == FileKind::Typ   ? static_cast<rt::File&>(LANGFILE)
                            : kind == FileKind::Str ? static_cast<rt::File&>(STRINGS)
                                                    : static_cast<rt::File&>(SOURCEFILE);
    declaration.close();
    return true;
  }

  void chooseSource() {
    Win->update();
    const FileKind kind = conversion().source;
    if (select(kind, 0)) filePath_ = nameGlobal(kind).clip();
    displaySource_ = upperName(filePath_, 20);
    Win->display();
  }

  void chooseTarget() {
    Win->update();
    const ConversionInfo& c = conversion();
    create_ = c.create;
    if (create_ < 0)
      create_ = rt::message(Translate("Append strings to an existing file?"), Translate("Append File"),
                            rt::icon::Question, rt::button::Yes + rt::button::No, rt::button::Yes) == rt::button::Yes
                    ? 0
                    : 1;
    if (select(c.target, create_)) targetPath_ = nameGlobal(c.target).clip();
    displayTarget_ = upperName(targetPath_, 20);
    Win->display();
  }

  void chooseDictionary() {
    Win->update();
    std::uint8_t isOpen = 0;
    if (UT_SELECTFILE(4, G_DCT, 0, isOpen)) dct_ = chosenDct_ = upperName(G_DCT.clip(), 255);
    Win->display();
  }

  // Whether what Finish needs is there; when not, says what is missing and
  // shows the tab where it is chosen. A tab may be reached by a click on it,
  // past the checks of Next.
  bool readyToFinish() {
    const ConversionInfo& c = conversion();
    const std::string source = rt::clip(filePath_), target = rt::clip(targetPath_);
    auto refuse = [&](const std::string& text, int tab, int feq) {
      rt::message(Translate(text), Translate("Select File"), rt::icon::Exclamation);
      show(tab);
      Win->select(feq);
      return false;
    };
    if (source.empty()) return refuse("Please select a Source File", F::OPENTAB, F::SOURCEBTN);
    if (target.empty()) return refuse("Please select a Target File", F::SAVETAB, F::TARGETBTN);
    if (is(Conversion::TrnToTrn) && rt::isBlank(language_)) {
      show(F::DCTTAB);
      Win->select(F::L_LANGUAGE);
      return false;
    }
    if (is(Conversion::TrnToTrn) && rt::isBlank(dct_)) {
      show(F::DCTTAB);
      Win->select(F::DCTBTN);
      return false;
    }
    // A dictionary written under another password is said as such here,
    // while the wizard can still take another, not by its file manager as
    // an invalid data file once the translation has begun.
    if (is(Conversion::TrnToTrn)) {
      const std::string dictionary = rt::clip(dct_) != chosenDct_ ? rt::clip(dct_) : G_DCT.clip();
      if (const std::string refused = DictionaryPasswordRefusal(dictionary); !refused.empty()) {
        rt::message(refused, Translate("Dictionary Password"), rt::icon::Exclamation);
        show(F::DCTTAB);
        Win->select(F::L_DCT);
        return false;
      }
    }
    // The group's name stands in the group file's source text: one that
    // would end or comment out its line is refused, as zlsm convert --group
    // refuses it.
    if (c.target == FileKind::Trn && c.source != FileKind::Trn && !GroupNameProblem(rt::clip(groupName_)).empty()) {
      rt::message(
          Translate(
              "The Group Name may not hold line breaks, quotes, parentheses, a vertical bar or the marks ! ; < > { }."),
          Translate("Group Name"), rt::icon::Exclamation);
      show(F::TRNTAB);
      Win->select(F::L_GROUPNAME);
      return false;
    }
    if (SameFile(source, target))
      return refuse("The Source File and the Target File are the same file.", F::SAVETAB, F::TARGETBTN);
    // A source with nothing in it converts to nothing: no target is made.
    long entries = 0;
    if (c.source == FileKind::Trn) {
      entries = GroupFileTexts(rt::toOsPath(rt::FileName(source)).fs(), trnType_);
      if (entries < 0) return refuse("The Source File is not a group (TRN) file.", F::OPENTAB, F::SOURCEBTN);
    } else {
      rt::File f(c.source == FileKind::Typ ? langFileDecl() : stringsDecl());
      f.setName(rt::FileName(source));
      if (!f.open(rt::ReadOnly | rt::DenyNone))
        return refuse(std::string("The Source File cannot be read: ") + rt::clip(rt::errorText()), F::OPENTAB,
                      F::SOURCEBTN);
      entries = f.records();
      f.close();
    }
    if (entries == 0)
      return refuse(c.source == FileKind::Trn ? "The Source File holds no texts: there is nothing to convert."
                                              : "The Source File holds no entries: there is nothing to convert.",
                    F::OPENTAB, F::SOURCEBTN);
    return true;
  }

  void finish() {
    Win->update();
    if (!readyToFinish()) return;
    const ConversionInfo& c = conversion();
    const std::string source = rt::clip(filePath_), target = rt::clip(targetPath_);
    // A new file replaces one of the same name now, not when it was chosen.
    if (create_ == 1) {
      std::error_code ec;
      const std::filesystem::path path = rt::toOsPath(rt::FileName(target)).fs();
      if (std::filesystem::exists(path, ec)) {
        bool emptied = false;
        if (c.target == FileKind::Trn) {
          std::filesystem::resize_file(path, 0, ec);
          emptied = !ec;
        } else {
          rt::File f(c.target == FileKind::Typ ? langFileDecl() : stringsDecl());
          f.setName(rt::FileName(target));
          (c.target == FileKind::Typ ? LANGFILE : static_cast<rt::File&>(STRINGS)).close();
          emptied = f.create();
        }
        if (!emptied) {
          rt::message(Translate("The target file cannot be replaced: ") + target, Translate("File Error"),
                      rt::icon::Exclamation);
          return;
        }
      }
    }
    // A dictionary typed into the field rather than chosen is the one used.
    if (is(Conversion::TrnToTrn) && rt::clip(dct_) != chosenDct_) G_DCT = rt::clip(dct_);
    RunConversion(conversion().id, source, target, rt::clip(groupName_).substr(0, 40),
                  static_cast<std::uint8_t>(trnType_), rt::clip(language_));
    SetResponse(cl::RequestCompleted);
  }

  int choice_ = 1, trnType_ = 1, create_ = 0;
  std::string groupName_, language_, dct_, filePath_, targetPath_, displaySource_, displayTarget_;
  std::string chosenDct_;  // the dictionary field as the last choice filled it
  rt::View codesView_;
  CodeLookup lookup_;
  cl::ToolbarClass toolbar_;
  std::unique_ptr<rt::Window> window_;
  bool opened_ = false;
};

}  // namespace

void PRO_Convert() {
  ConvertWindow procedure;
  procedure.Run();
}

}  // namespace zl
