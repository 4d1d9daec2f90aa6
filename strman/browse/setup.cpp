// CtlF and AboutQRN (setup.h).
#include "strman/browse/setup.h"

#include <memory>

#include "platform/classlib/errorclass.h"
#include "platform/classlib/fielduse.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "resources/zlsmb_browses.h"
#include "resources/zlsmb_dictsetup.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/data/zlsmf.h"
#include "strman/process/procdll.h"
#include "strman/util/settings.h"
#include "strman/util/util.h"

namespace zl {

namespace {

using namespace zlsmbres;

// The tab's background (blue-green-red: a dark cyan).
constexpr long long kTabColour = 0x808000;
constexpr long long kBold = 700, kNormal = 100;

class CtlFWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  CtlFWindow() : ProcedureWindow(zlsmbModule(), "CtlF") {}

 protected:
  int Setup() override {
    using namespace CTLF;
    // Read in every mode, so that a save never writes back a value that was
    // not read (an insert would otherwise erase the folder the file holds).
    libSrc_ = GetSetting("Paths", "Libsrc");
    InsertMessage = rt::clip(G_INSERTMESSAGE.str());
    ChangeMessage = rt::clip(G_CHANGEMESSAGE.str());
    ViewMessage = "View Record";
    OkControl = OK;
    AddItem(CANCEL, cl::RequestCancelled);
    if (Request == cl::DeleteRecord) {
      // The form edits the settings record; it never deletes it.
      Errors->Throw(cl::Msg::DeleteIllegal);
      return cl::Level::Fatal;
    }
    RELATE_CTL->Open();
    opened_ = true;
    Primary = RELATE_CTL;
    window_ = rt::createWindow(kModule, kCtlF);
    Win = window_.get();
    Win->bind(CTL_PATHTOFILES, cl::textUse(CTL, "CTL:PATHTOFILES"));
    Win->bind(ACTIONMESSAGE, rt::AnyRef(ActionMessage));
    Win->open();
    Win->setProp(TAB1, rt::prop::Color, kTabColour);
    highlight(TAB1);
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (opened_) RELATE_CTL->Close();
  }
  // The proposal is left blank where it does not fit the field: a cut
  // name would name another folder.
  void PrimeFields() override {
    const std::string proposal = rt::shortPath() + "/data/";
    CTL.PATHTOFILES = fits(proposal) ? proposal : std::string();
  }
  void Open() override {
    ProcedureWindow::Open();
    if (Win && Win->isOpen()) Win->display(CTLF::ACTIONMESSAGE);
  }
  int TakeNewSelection() override {
    if (rt::field() == CTLF::SHEET1 && Win) {
      Win->setProp(tab_, rt::prop::FontColor, tabColour_);
      Win->setProp(tab_, rt::prop::FontStyle, kNormal);
      highlight(static_cast<int>(Win->propNumber(CTLF::SHEET1, rt::prop::ChoiceFEQ)));
    }
    return ProcedureWindow::TakeNewSelection();
  }
  int TakeAccepted() override {
    using namespace CTLF;
    const int field = rt::field();
    if (field == SELECTDIRBTN && Win) {
      std::string folder = CTL.PATHTOFILES.clip();
      if (rt::fileDialog(ZLTrn.TRANSLATESTRING("Select Data Path"), rt::AnyRef(folder), std::nullopt, 0x30)) {
        if (fits(folder)) {
          CTL.PATHTOFILES = folder;
          Win->display(CTL_PATHTOFILES);
        } else {
          // Never cut: the folder stays as it was, and the person learns
          // how long a name may be.
          rt::message(Translate("The folder's name is too long for the data folder: it has") + " " +
                          std::to_string(folder.size()) + " " + Translate("characters, and at most") + " " +
                          std::to_string(CTL.PATHTOFILES.desc().size) + " " + Translate("fit.") + "|" + folder + "|" +
                          Translate("Choose a folder with a shorter name."),
                      Translate("Select Data Path"), rt::icon::Exclamation);
          Win->select(CTL_PATHTOFILES);
        }
      }
    }
    if (field == OK) {
      if (Win) Win->update(CTL_PATHTOFILES);
      if (CTL.PATHTOFILES.clip().empty()) {
        if (Win) Win->select(CTL_PATHTOFILES);
        return cl::Level::Benign;
      }
      // The value goes back as it was read: written only where the file
      // does not hold it (an insert writes no empty file).
      if (GetSetting("Paths", "Libsrc") != libSrc_ && !PutSettings({{"Paths", "LibSrc", libSrc_}}))
        rt::message(Translate("The settings file could not be written:") + " " +
                        rt::osNameToAnsi(rt::profilePath(SettingsIniFile()).string()),
                    Translate("Setup"), rt::icon::Exclamation);
    }
    int rv = ProcedureWindow::TakeAccepted();
    if (field == OK && Request == cl::ViewRecord && Win) Win->post(rt::ev::CloseWindow);
    return rv;
  }

 private:
  // Whether `name` fits the data folder's field whole.
  static bool fits(const std::string& name) { return name.size() <= CTL.PATHTOFILES.desc().size; }

  void highlight(int tab) {
    tab_ = tab;
    tabColour_ = Win->propNumber(tab, rt::prop::FontColor);
    Win->setProp(tab, rt::prop::FontColor, 0LL);
    Win->setProp(tab, rt::prop::FontStyle, kBold);
  }

  std::unique_ptr<rt::Window> window_;
  std::string libSrc_;
  int tab_ = 0;
  long long tabColour_ = 0;
  bool opened_ = false;
};

class AboutQRNWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  AboutQRNWindow() : ProcedureWindow(zlsmbModule(), "AboutQRN") {}

 protected:
  int Setup() override {
    using namespace ABOUTQRN;
    window_ = rt::createWindow(kModule, kAboutQRN);
    Win = window_.get();
    Win->open();
    Win->setTitle(kProductTitle);
    Win->setProp(RESOURCEMANAGERVERSION, rt::prop::Text, kProductVersion);
    Win->setProp(VQDC, rt::prop::Text, "VQ Dictionary Classes " + VQDC_VERSION());
    Win->setProp(VQFD, rt::prop::Text, "VQ File Dialog " + VQFD_VERSION());
    Win->setProp(VQLT, rt::prop::Text, "VQ Lookup Templates");
    return cl::Level::Benign;
  }
  int TakeAccepted() override {
    const int field = rt::field();
    int rv = ProcedureWindow::TakeAccepted();
    if (field == ABOUTQRN::BUTTON1) {
      Update();
      return cl::Level::Fatal;
    }
    return rv;
  }

 private:
  std::unique_ptr<rt::Window> window_;
};

}  // namespace

void CtlF() {
  CtlFWindow w;
  w.Run();
}

void AboutQRN() {
  AboutQRNWindow w;
  w.Run();
}

}  // namespace zl
