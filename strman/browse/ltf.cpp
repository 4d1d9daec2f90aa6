// BrowseLTF and UpdateLTF (ltf.h).
#include "strman/browse/ltf.h"

#include <cstdint>
#include <memory>

#include "library/locale_picture_engine.h"
#include "platform/classlib/browse.h"
#include "platform/classlib/fielduse.h"
#include "platform/classlib/locator.h"
#include "platform/core/ini.h"
#include "platform/core/text.h"
#include "platform/files/expr.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "resources/zlsmb_browses.h"
#include "strman/browse/textfilter.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/process/procdll.h"
#include "strman/util/forms.h"
#include "strman/util/settings.h"
#include "strman/util/util.h"

namespace zl {

namespace {
// One entry type: its spelling as stored in LTF:ENTRYTYPE, the column header shown while the
// browse is limited to it, and its 1-based position in kIcons.
struct TypeInfo {
  const char* type;
  const char* header;
  int icon;
};
// The entry types, their column headers and row icons (icon 10, "~QUEST.ICO",
// is in the icon list but no type uses it).
constexpr TypeInfo kTypes[] = {{"String", "Strings", 1},
                               {"Menu", "Menus", 2},
                               {"MenuItem", "Menu Items", 3},
                               {"Message", "Messages", 4},
                               {"Text", "Text", 5},
                               {"ToolTip", "Tips", 6},
                               {"WinTitle", "Window Titles", 7},
                               {"LBoxFmt", "List Box Headers", 8},
                               {"HelpItem", "Help ID's", 9},
                               {"Picture", "Clarion Picture Tokens", 11}};
// The browse's icon list, loaded at positions 1 to 11 in Setup; an icon number from LTFIconFor
// picks from it, e.g. "Picture" gives 11, "~PIC.ICO".
constexpr const char* kIcons[] = {"~STR.ICO",      "~MENU.ICO",  "~MENUITEM.ICO", "~MESSAGE.ICO",
                                  "~TEXT.ICO",     "~TIP.ICO",   "~WINTITLE.ICO", "~LBOXFMT.ICO",
                                  "~HELPITEM.ICO", "~QUEST.ICO", "~PIC.ICO"};
}  // namespace

// The type is clipped first, so a padded "Menu    " matches "Menu"; "All" gives "All Source
// Strings", and any type not in kTypes gives an empty string, which TakeAccepted takes as leaving
// the header as it is.
std::string LTFHeaderFor(const std::string& entryType) {
  std::string t = rt::clip(entryType);
  if (t == "All") return "All Source Strings";
  for (const TypeInfo& i : kTypes)
    if (t == i.type) return i.header;
  return {};
}

// Matched exactly (case counts) after clipping; 0 for any type not in kTypes, which names no entry
// of kIcons.
int LTFIconFor(const std::string& entryType) {
  std::string t = rt::clip(entryType);
  for (const TypeInfo& i : kTypes)
    if (t == i.type) return i.icon;
  return 0;
}

namespace {

using namespace zlsmbres;

// The sixth AddField in Setup (LTF:ENTRYTYPE, added hidden), so it is Fields index 5 of a row.
constexpr int kFieldType = 6;  // the row's entry type (hidden)

class BrowseLTFWindow;

// Calls selectionChanged after the base class handles a new selection and after it refills its
// queue, so the picture button follows both a moved cursor and a reload after a filter change or
// an edit.
class LTFBrowse : public TextFilteredBrowse {
 public:
  std::function<void()> selectionChanged;
  void TakeNewSelection() override {
    TextFilteredBrowse::TakeNewSelection();
    if (selectionChanged) selectionChanged();
  }
  void ResetQueue(cl::ResetMode mode) override {
    TextFilteredBrowse::ResetQueue(mode);
    if (selectionChanged) selectionChanged();
  }
};

class BrowseLTFWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  BrowseLTFWindow() : ProcedureWindow(zlsmbModule(), "BrowseLTF"), view_(LANGFILE) {}
  // Kills the picture engine when CloseFiles has not already done so.
  ~BrowseLTFWindow() override {
    if (picReady_) pictures_.KILL();
  }

 protected:
  int Setup() override {
    using namespace BROWSELTF;
    FirstField = BROWSE_1;
    AddItem(CLOSE, cl::RequestCancelled);
    G_LANGFILE = PRO.RESOURCEFILENAME.str();
    // A file that does not open (said by its file manager, "Press OK to end
    // this procedure") ends the procedure: a browse over it would list
    // nothing and every save in it would fail.
    if (RELATE_LANGFILE->Open() != cl::Level::Benign) {
      SetResponse(cl::RequestCancelled);
      return cl::Level::Notify;
    }
    opened_ = true;
    window_ = rt::createWindow(kModule, kBrowseLTF);
    Win = window_.get();
    browse_.Init(BROWSE_1, view_, *Win, this);
    browse_.FileLoaded = true;
    browse_.AddSortOrder(&LTF.LOOKUPKEY);
    locator_.Init("LTF:LOOKUP");
    browse_.AddLocator(locator_);
    browse_.AddField("LTF:LOOKUP");
    // The icon column is computed per row from the row's entry type rather than read from the
    // file.
    browse_.AddField([] { return std::to_string(LTFIconFor(LTF.ENTRYTYPE.str())); });
    browse_.AddField("LTF:LUHOTKEY");
    browse_.AddField("LTF:REPLACEMENT");
    browse_.AddField("LTF:REPHOTKEY");
    browse_.AddField("LTF:ENTRYTYPE", true);
    if (Request != cl::ViewRecord) {
      browse_.InsertControl = INSERT_2;
      browse_.ChangeControl = CHANGE_2;
      browse_.DeleteControl = DELETE_2;
    }
    browse_.AskProcedure = 1;
    browse_.selectionChanged = [this] { updatePicButton(); };
    Win->open();
    browse_.Popup.SetTranslator(module_.ProcedureTranslator);
    // L:EntryType 'All' admits every type; when L:Empty is set, only rows whose replacement is
    // blank pass.
    browse_.SetFilter("((L:EntryType='All' OR LTF:Entrytype=L:EntryType) AND (NOT L:Empty OR NOT LTF:Replacement))");
    for (int i = 0; i < static_cast<int>(std::size(kIcons)); ++i)
      Win->setProp(BROWSE_1, rt::prop::IconList, kIcons[i], i + 1);
    // bound_ lets CloseFiles unbind only names that were bound, since Setup returns before this
    // point when the file fails to open.
    rt::bind("L:EntryType", &entryType_);
    rt::bind("L:Empty", &empty_);
    bound_ = true;
    // Starts at "All", so every entry type is listed at first.
    entryType_ = "All";
    Win->bind(L_ENTRYTYPE, entryType_);
    Win->bind(L_EMPTY, empty_);
    browse_.TextFilterOf = &filter_;
    // The text filter matches when the upper-cased LOC:Filter occurs anywhere in the joined,
    // clipped lookup, hot keys, replacement and type.
    filter_.Init(*this, browse_, FILTERBTN, BROWSE_1, "Fi&lter Off",
                 "INSTRING(UPPER(CLIP(LOC:Filter)),UPPER(ClIP(Ltf:Lookup)&ClIP(Ltf:LuHotKey)&ClIP(Ltf:Replacement)&"
                 "ClIP(Ltf:RepHotKey)&ClIP(Ltf:EntryType)),1,1)",
                 [this](const std::string& t) { return Translate(t); });
    filter_.Bind();
    return cl::Level::Benign;
  }
  // Each release is guarded or idempotent, so it also works after Setup stopped early on a failed
  // open.
  void CloseFiles() override {
    if (picReady_) {
      pictures_.KILL();
      picReady_ = false;
    }
    filter_.Kill();
    if (bound_) {
      rt::unbind("L:EntryType");
      rt::unbind("L:Empty");
    }
    if (opened_) RELATE_LANGFILE->Close();
  }
  // Keeps the form's response so that TakeEvent can hand it to the text filter once the base
  // classes are done.
  void RunProcedure(int number) override {
    if (number == 1) {
      UpdateLTF();
      lastResponse_ = cl::globalResponse();
    }
  }

  // The filter button, and the step after an add or edit, come after the
  // window manager and the browse have handled the event.
  int TakeEvent() override {
    using namespace BROWSELTF;
    // Cleared on every event so a response from an earlier form never counts for an event in which
    // no form ran.
    lastResponse_ = 0;
    const int event = rt::event(), field = rt::field();  // a nested window changes them
    int rv = ProcedureWindow::TakeEvent();
    // Fatal results and events other than Accepted pass through untouched.
    if (rv == cl::Level::Fatal || event != rt::ev::Accepted) return rv;
    if (field == FILTERBTN) filter_.TakeButton();
    if (field == INSERT_2 || field == CHANGE_2) filter_.TakeUpdated(lastResponse_);
    return rv;
  }

  int TakeAccepted() override {
    using namespace BROWSELTF;
    switch (rt::field()) {
      case L_ENTRYTYPE: {
        // The header of column 1 follows the chosen type, translated when a translator engine is
        // present; Reset(true) then reloads the rows through the filter.
        std::string header = LTFHeaderFor(entryType_);
        if (!header.empty() && module_.ProcedureTranslator.ENGINE)
          header = module_.ProcedureTranslator.ENGINE->TRANSLATESTRING(header, 9);
        if (!header.empty()) Win->setProp(BROWSE_1, rt::proplist::Header, header, 1);
        Reset(true);
        break;
      }
      case L_EMPTY: Reset(true); break;
      case PICBUTTON: translatePicture(); break;
      default: break;
    }
    return ProcedureWindow::TakeAccepted();
  }

 private:
  // The picture button serves picture entries only (the type in any case).
  void updatePicButton() {
    using namespace BROWSELTF;
    int n = browse_.Choice();
    // True only for a chosen row within 1..Records whose hidden type, upper-cased, is "PICTURE",
    // so "picture" and "Picture" both enable the button.
    bool picture =
        n >= 1 && n <= browse_.Records() && rt::upper(rt::clip(browse_.Row(n).Fields.at(kFieldType - 1))) == "PICTURE";
    if (picture)
      Win->enable(PICBUTTON);
    else
      Win->disable(PICBUTTON);
  }

  // Reads the picture settings; false when there are none to use.
  bool pictureSettings(std::uint32_t& primary, std::uint32_t& flags, std::uint32_t& currency, std::string& symbol) {
    // The defaults the project browse's picture settings keep (settings.h).
    if (GetSetting("ZLSM", "Setup") != "TRUE") {
      std::string name;
      return UT_OPENPICFILE(name, primary, currency, symbol, flags, 0) != 0;
    }
    symbol = GetSetting("ZLSM", "SourceCurrencySymbol").substr(0, 6);
    flags = static_cast<std::uint32_t>(std::strtoul(GetSetting("ZLSM", "Flags").c_str(), nullptr, 10));
    std::string hex = GetSetting("ZLSM", "Primary  (Hex)").substr(0, 6);
    primary = static_cast<std::uint32_t>(HexToDec(hex, 6));
    hex = GetSetting("ZLSM", "Currency (Hex)").substr(0, 6);
    currency = static_cast<std::uint32_t>(HexToDec(hex, 6));
    return true;
  }

  // The engine is set up again on each press with the settings as they now are, killing any
  // earlier one first so no two are live.
  void translatePicture() {
    std::uint32_t primary = 0, flags = 0, currency = 0;
    std::string symbol;
    if (!pictureSettings(primary, flags, currency, symbol)) return;
    if (picReady_) pictures_.KILL();
    pictures_.INIT(primary, flags, currency, std::string_view(symbol));
    picReady_ = true;
    int n = browse_.Choice();
    // With no row chosen the engine stays ready; CloseFiles or the destructor kills it.
    if (n < 1 || n > browse_.Records()) return;
    // Fetching by the row's position refills the record buffer, so the replacement is computed
    // from, and written over, the stored record rather than whatever the buffer held.
    if (!LANGFILE.get(browse_.Row(n).Position)) return;
    LTF.REPLACEMENT = pictures_.TRANSLATEPICTURE(LTF.LOOKUP.clip());
    // A write that fails is reported by the file manager and changes nothing on screen.
    if (ACCESS_LANGFILE->Update() != cl::Level::Benign) return;
    // Only after a successful write are the rows reloaded and the beep given.
    Reset(true);
    rt::beep(0x30);
  }

  rt::View view_;
  std::unique_ptr<rt::Window> window_;
  LTFBrowse browse_;
  cl::IncrementalLocatorClass locator_;
  TextFilter filter_;
  int lastResponse_ = 0;
  std::string entryType_;
  std::uint8_t empty_ = 0;
  ZLPICCT pictures_;
  bool picReady_ = false;
  bool opened_ = false;
  bool bound_ = false;
};

// The form over the LANGFILE record buffer; its history fields and OK button are handled by the
// window manager with LANGFILE as primary file.
class UpdateLTFWindow : public ProcedureWindow<cl::WindowManager> {
 public:
  UpdateLTFWindow() : ProcedureWindow(zlsmbModule(), "UpdateLTF") {}

 protected:
  int Setup() override {
    using namespace UPDATELTF;
    InsertMessage = "Adding a VQCON Record";
    ChangeMessage = "Changing a VQCON Record";
    ViewMessage = "View Record";
    HistoryKey = cl::kHistoryKey;
    AddHistoryField(LTF_LOOKUP, "LTF:LOOKUP");
    AddHistoryField(LTF_LUHOTKEY, "LTF:LUHOTKEY");
    AddHistoryField(LTF_REPLACEMENT, "LTF:REPLACEMENT");
    AddHistoryField(LTF_REPHOTKEY, "LTF:REPHOTKEY");
    AddHistoryField(LTF_ENTRYTYPE, "LTF:ENTRYTYPE");
    OkControl = OK;
    AddItem(CANCEL, cl::RequestCancelled);
    RELATE_LANGFILE->Open();
    opened_ = true;
    Primary = RELATE_LANGFILE;
    window_ = rt::createWindow(kModule, kUpdateLTF);
    Win = window_.get();
    Win->bind(LTF_LOOKUP, cl::textUse(LANGFILE, "LTF:LOOKUP"));
    Win->bind(LTF_LUHOTKEY, cl::textUse(LANGFILE, "LTF:LUHOTKEY"));
    Win->bind(LTF_REPLACEMENT, cl::textUse(LANGFILE, "LTF:REPLACEMENT"));
    Win->bind(LTF_REPHOTKEY, cl::textUse(LANGFILE, "LTF:REPHOTKEY"));
    Win->bind(LTF_ENTRYTYPE, cl::textUse(LANGFILE, "LTF:ENTRYTYPE", true));
    Win->open();
    return cl::Level::Benign;
  }
  void CloseFiles() override {
    if (opened_) RELATE_LANGFILE->Close();
  }
  // A new record starts as type "String", which hides the hot-key fields.
  void PrimeFields() override { LTF.ENTRYTYPE = "String"; }
  // Title and hot-key fields are set only once the base class has opened the window, since both
  // act on its controls.
  void Open() override {
    ProcedureWindow::Open();
    if (!Win || !Win->isOpen()) return;
    Win->setTitle(Translate(ActionMessage));
    showHotKeys();
  }
  int TakeAccepted() override {
    using namespace UPDATELTF;
    // Changing the type shows or hides the hot-key fields before the base class handles the field.
    if (rt::field() == LTF_ENTRYTYPE) showHotKeys();
    const int field = rt::field();
    int rv = ProcedureWindow::TakeAccepted();
    // In view mode OK posts a close, so the form ends there.
    if (field == OK && Request == cl::ViewRecord && Win) Win->post(rt::ev::CloseWindow);
    return rv;
  }

 private:
  // Only texts that carry an accelerator (prompts, menus, menu items) show
  // the accelerator keys.
  void showHotKeys() {
    using namespace UPDATELTF;
    // A type in neither list leaves the fields as they were shown before.
    std::string t = LTF.ENTRYTYPE.clip();
    if (t == "String" || t == "Message" || t == "ToolTip" || t == "WinTitle" || t == "HelpItem" || t == "LBoxFmt" ||
        t == "Picture") {
      for (int f : {LTF_LUHOTKEY_PROMPT, LTF_LUHOTKEY, LTF_REPHOTKEY_PROMPT, LTF_REPHOTKEY}) Win->hide(f);
    } else if (t == "Text" || t == "Menu" || t == "MenuItem") {
      for (int f : {LTF_LUHOTKEY_PROMPT, LTF_LUHOTKEY, LTF_REPHOTKEY_PROMPT, LTF_REPHOTKEY}) Win->unhide(f);
    }
    Win->display();
  }

  std::unique_ptr<rt::Window> window_;
  bool opened_ = false;
};

}  // namespace

void BrowseLTF() {
  BrowseLTFWindow w;
  w.Run();
}

// Runs on the LANGFILE buffer as it stands; the browse calls it as procedure 1 and reads the
// response after it returns.
void UpdateLTF() {
  UpdateLTFWindow w;
  w.Run();
}

}  // namespace zl
