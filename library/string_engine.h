// ZLSTRCT, the string translation engine: an object living inside a running
// application that holds a table of source texts and their translations,
// translates single strings, list-box formats, file-dialog masks and message
// templates (and, through the window layer, whole windows), and collects the
// texts that found no translation so they can be exported when it is
// released. The typed engine (typed_engine.h) derives from it.
//
// Set-up follows the runtime's INIT/KILL protocol rather than constructors,
// so that virtual calls made during set-up reach the derived engines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/font_group.h"
#include "library/translation_table.h"
#include "platform/files/file.h"
#include "platform/files/view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

namespace zl {

struct EngineModule;

class ZLSTRCT {
 public:
  ZLSTRCT() = default;
  ZLSTRCT(const ZLSTRCT&) = delete;
  ZLSTRCT& operator=(const ZLSTRCT&) = delete;
  virtual ~ZLSTRCT() = default;

  // ---- flags (SETFLAGS bits: 1 load, 2 export, 4 hot keys, 10h off) ----
  static constexpr std::uint8_t FlagLoad = 1, FlagExport = 2, FlagHotKey = 4, FlagOff = 0x10;

  std::uint8_t LASTERRORCODE = 0;  // declared for callers; the engine neither sets nor reads it
  std::uint8_t EXPORTFLAG = 0;
  std::uint8_t LOADFLAG = 0;
  std::uint8_t OFFFLAG = 0;
  std::uint8_t INITIALIZED = 0;
  std::uint8_t SAVED = 0;          // declared; unused by the engine
  std::uint8_t CREATETEXTOFF = 0;  // 1 switches CREATETEXT off
  VQFONTGT WINFONTG, RPTFONTG;

  // ---- table and lookups ----
  // Empties the translation table and the misses.
  virtual void FREE();
  // Creates the engine's tables, fills the control table from the built-in
  // one, INITIALIZED = 1.
  virtual void INIT();
  virtual void SETFLAGS(std::uint8_t flags);
  // The table is kept in key order as it is filled; nothing to sort.
  virtual void SORTREPLQ() {}
  // Adds or replaces one translation; 0 when added, 1 when the replacement
  // is blank or the engine has no table.
  virtual std::uint8_t ADDTRANSLATION(std::string_view source, std::string_view replacement);
  virtual std::string TRANSLATESTRING(std::string_view text);
  virtual std::uint8_t ISPICTURE(std::string_view /*text*/) { return 0; }
  virtual std::string TRANSLATEPICTURE(std::string_view text) { return TRANSLATESTRING(text); }
  // List-box format: headers between '~' and pictures between '@'.
  virtual std::string TRANSLATEFORMAT(std::string_view format);
  virtual std::string TRANSLATEHEADER(std::string_view header) { return TRANSLATESTRING(header); }
  virtual std::string TRANSLATEFMTPICTURE(std::string_view picture) { return TRANSLATESTRING(picture); }
  // A message template translated, its %1..%4 placeholders filled.
  virtual std::string MERGE(std::string_view text, std::string_view p1 = {}, std::string_view p2 = {},
                            std::string_view p3 = {}, std::string_view p4 = {});
  // A file-dialog mask: descriptions translated, patterns kept.
  virtual std::string TRANSLATEMASK(std::string_view mask);

  // ---- fonts (font_group.cpp) ----
  // Takes a group from the caller and switches it on (which: 0 window,
  // 1 report, 2 both; anything else changes nothing).
  virtual void SETFONTS(const VQFONTGT& fonts, std::uint8_t which);
  // Writes / reads group(s) in the INI file, sections "ZL Win Fonts" and
  // "ZL Rpt Fonts".
  virtual void PUTFONTS(const rt::FileName& iniFile, std::uint8_t which);
  virtual void GETFONTS(const rt::FileName& iniFile, std::uint8_t which);
  // Switches group(s) on or off and writes them.
  virtual void SETDEFAULTFONTS(const rt::FileName& iniFile, std::uint8_t which, std::uint8_t flag);

  // ---- whole windows (window_translation.cpp) ----
  // Title, system font and every control in field order.
  virtual void TRANSLATE(rt::Window& w);
  virtual std::string TRANSLATETITLE(rt::Window& w);
  virtual void TRANSLATECONTROL(rt::Window& w, int feq) { TRANSLATEPROPERTIES(w, feq); }
  virtual void TRANSLATECONTROLS(rt::Window& w, int first, int last) {
    for (int feq = first; feq <= last; ++feq) TRANSLATEPROPERTIES(w, feq);
  }
  // One property of one control, in place. Outside an application frame only
  // the controls numbered 1 to 2999 are touched.
  virtual void TRANSLATEPROPERTY(rt::Window& w, int feq, int property);
  // The properties the control table lists for the control's type.
  virtual void TRANSLATEPROPERTIES(rt::Window& w, int feq);
  // Applies the window's font group (by window type) to one control.
  virtual void ASSIGNFONT(rt::Window& w, int feq);

  // ---- hooks and the runtime's boxes and dialogs (engine_hooks.cpp) ----
  // The seven replacement procedures (nullptr: none). Saves the runtime's
  // hooks in force as the defaults, except that a hook that is one of the
  // program's own replacements is never taken for a default. Nothing is
  // installed yet. Nothing at all under OFFFLAG.
  void INITHOOKS(rt::MessageHook message, rt::StopHook stop, rt::HaltHook halt, rt::ColorDialogHook colorDialog,
                 rt::FileDialogHook fileDialog, rt::FontDialogHook fontDialog, rt::PrinterDialogHook printerDialog);
  // Installs hook n (0: all seven) where a replacement is set.
  void SETHOOKS(std::uint8_t n);
  // Puts the saved default of hook n (0: all seven) back.
  void UNSETHOOKS(std::uint8_t n);
  const rt::HookSet& replacementHooks() const { return hooks_; }
  const rt::HookSet& defaultHooks() const { return defaults_; }

  // The runtime's box or dialog with the arguments as given (plain) or with
  // the texts translated (T). Both show the runtime's own box or dialog
  // without going through the hooks, so a hook procedure that calls them
  // never calls itself again and the installed hooks stay in place.
  long MESSAGE(const std::string& text, const rt::Opt& caption = std::nullopt, const rt::Opt& icon = std::nullopt,
               const std::string& buttons = "1", long defaultButton = 0, long style = 0);
  long TMESSAGE(const std::string& text, const rt::Opt& caption = std::nullopt, const rt::Opt& icon = std::nullopt,
                const std::string& buttons = "1", long defaultButton = 0, long style = 0);
  void STOP(const rt::Opt& text = std::nullopt);
  void TSTOP(const rt::Opt& text = std::nullopt);
  [[noreturn]] void HALT(long code, const rt::Opt& text = std::nullopt);
  [[noreturn]] void THALT(long code, const rt::Opt& text = std::nullopt);
  long COLORDIALOG(const rt::Opt& title, rt::AnyRef colour, long flag = 0);
  long TCOLORDIALOG(const rt::Opt& title, rt::AnyRef colour, long flag = 0);
  bool FILEDIALOG(const rt::Opt& title, rt::AnyRef file, const rt::Opt& extensions = std::nullopt, long flag = 0);
  bool TFILEDIALOG(const rt::Opt& title, rt::AnyRef file, const rt::Opt& extensions = std::nullopt, long flag = 0);
  long FONTDIALOG(const rt::Opt& title, rt::AnyRef typeface, rt::AnyRef size = {}, rt::AnyRef colour = {},
                  rt::AnyRef style = {}, rt::AnyRef charset = {}, long flag = 0);
  long TFONTDIALOG(const rt::Opt& title, rt::AnyRef typeface, rt::AnyRef size = {}, rt::AnyRef colour = {},
                   rt::AnyRef style = {}, rt::AnyRef charset = {}, long flag = 0);
  bool PRINTERDIALOG(const rt::Opt& title = std::nullopt, long flag = 0);
  bool TPRINTERDIALOG(const rt::Opt& title = std::nullopt, long flag = 0);

  // Replaces a string ENTRY of the current window by a single-line TEXT
  // control of the same number, bound to variable; then UPDATE.
  void CREATETEXT(int control, rt::AnyRef variable);
  virtual void LOADTEXTPROPQ(std::string_view list);

  // Lets the user choose the window and/or report font; 1 when chosen.
  std::uint8_t SELECTFONT(const rt::FileName& iniFile, std::uint8_t which);

  // Adds the 4-byte (control type, property) entries of a table to the
  // control table.
  void LOADCONTROLSQ(std::string_view table);
  // The properties translated for a control type, in property order (null
  // when the type has none or the engine is not set up).
  const std::vector<int>* controlProperties(int controlType) const;

  // ---- the translation file (engine_load.cpp) ----
  rt::File* FILE = nullptr;        // the translation file
  rt::File* EXPORTFILE = nullptr;  // where the misses go (by default FILE)
  rt::View* VIEW = nullptr;        // the view over FILE through which LOAD reads
  // The source and translation fields of FILE's record, the source field of
  // EXPORTFILE's record (field names, as the file knows them).
  std::string SOURCE, REPLACEMENT, EXPORTSOURCE;
  // The file names and owners, kept by the engine (nothing: not set).
  std::optional<std::string> OWNER, FULLPATH, EXPORTFULLPATH, EXPORTOWNER;

  using Opt = std::optional<std::string>;
  // A file name as a 4GL program holds it (code page, written the Windows
  // way). A std::string does not turn into one by itself: a name from argv,
  // the environment or std::filesystem is UTF-8 and goes through the
  // overloads that take an rt::OsPath instead.
  using NameOpt = std::optional<rt::FileName>;
  // The usual set-up over the built-in string translation file: loads it with
  // flag bit 1, exports the misses into it at KILL with bit 2, and without
  // either only creates the tables.
  virtual void INIT(const NameOpt& fullPath, const Opt& owner, std::uint8_t flags);
  // Set-up over a caller's file and a view over it.
  void INIT(rt::View& v, rt::File& f, std::string_view source, std::string_view replacement, std::uint8_t flags,
            const Opt& owner = std::nullopt, const NameOpt& fullPath = std::nullopt);
  virtual void SETFILE(rt::View& v, rt::File& f, std::string_view source, std::string_view replacement,
                       const Opt& owner = std::nullopt, const NameOpt& fullPath = std::nullopt);
  // Sets FULLPATH and OWNER, each only when given.
  void SETFILE(const NameOpt& fullPath, const Opt& owner);
  void SETEXPORTFILE(const NameOpt& fullPath, const Opt& owner);
  // The same three with the file's name as the OS gives it (UTF-8): the name
  // is turned into the code page's once, here. When the code page cannot
  // hold it (it would lead to another file, or none) nothing is set up or
  // changed, the runtime's error is "Invalid Filename" and the answer false.
  bool INIT(const rt::OsPath& fullPath, const Opt& owner, std::uint8_t flags);
  bool SETFILE(const rt::OsPath& fullPath, const Opt& owner);
  bool SETEXPORTFILE(const rt::OsPath& fullPath, const Opt& owner);
  void SETEXPORTFILE(rt::File& f, std::string_view source);
  // FULLPATH = the default name in the current folder.
  virtual void SETDEFAULTPATH();
  // Opens f (creating it when missing) and writes the file open log; 0 on
  // success, 1 on failure.
  virtual std::uint8_t OPEN(rt::File& f);
  // Reads every translated record of the file into the table.
  virtual void LOAD();
  // The engine's name and owner into the module's variables.
  virtual void INITVIEW();
  virtual void TAKEVIEWRECORD();
  virtual void EXPORTTOFILE();
  // Adds the rows that the export file does not hold yet.
  virtual void EXPORTTOFILE(const std::vector<Miss>& rows);
  virtual void ASSIGNEXPORTRECORD(const Miss& row);
  // Rebuilds the keys of the translation file and of a separate export file.
  virtual void BUILD();

  // Releases the engine: hooks put back, misses exported, tables dropped.
  virtual void KILL();

  // ---- inspection (tests, tools) ----
  virtual std::size_t translationCount() const { return table_.size(); }
  virtual std::vector<Miss> missRows() const { return misses_.rows(); }
  bool hasTables() const { return tables_; }

 protected:
  // The table of the string engine uses entry type 0.
  TranslationTable table_;
  MissList misses_;
  bool tables_ = false;  // the engine's queues exist
  // While LOAD runs: the fields of FILE that TAKEVIEWRECORD reads, found by
  // name at the first record and kept to the end of the load (the names and
  // the file do not change meanwhile). Outside a load each call finds them.
  struct LoadFields {
    bool loading = false;
    int found = 0;  // which TAKEVIEWRECORD found them: 1 the string engine's, 2 the typed one's
    std::array<const rt::FieldDesc*, 5> field{};
  };
  LoadFields loadFields_;
  struct ControlRow {
    int type;
    std::vector<int> properties;  // sorted, unique
  };
  std::vector<ControlRow> controls_;

  rt::HookSet hooks_, defaults_;
  // What SETHOOKS installed per hook number (1..7) and what it displaced.
  rt::HookSet installedHooks_, putBack_;
  std::array<bool, 8> installed_{};
  std::vector<int> textProps_;  // TEXTPROPQ
  bool textPropsLoaded_ = false;
  // The module data (built-in file, name and owner variables) of this kind
  // of engine.
  virtual EngineModule& module();
  // The name of this kind of engine's file in the current folder.
  virtual const char* defaultFileName() const { return "VQZL_.STR"; }
  // The export's name and owner into the module's variables.
  void exportNameAndOwner();

  void createControlTable();
  void dropTables();
};

}  // namespace zl
