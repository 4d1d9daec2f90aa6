// ZLCTLEDITCT, the control property editor: lets the user of a translated
// application edit, while it runs, the per-control values that a controller
// (procedure_controller.h) holds for the procedure whose window is open, for one language.
// It lists every translatable property of the window's controls with its
// value, edits values in place, fetches translations from a translation
// dictionary (the string manager's dictionary format, "ZL_Dict.tps" by
// default), writes the list's translations back into the dictionary, saves
// the window's source texts as defaults, and saves the changes into the
// control file, after which the window is translated again.
//
// The list's logic (rows, categories, colours, filters, hot keys, the
// dictionary and saving) is usable without the window, for tests and tools.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/procedure_controller.h"
#include "platform/files/file.h"
#include "platform/ui/window.h"

namespace zl {

// Markers shown in the list; never stored.
inline constexpr const char* kNoReplacement = "_NO REPLACEMENT_";
inline constexpr const char* kNoSource = "_NO SOURCE_";

// Display categories (the list's icons and the display filter's values).
namespace editcat {
constexpr int All = 0, String = 1, MenuText = 2, MenuItem = 3, Message = 4, Prompt = 5, Tip = 6, WinTitle = 7,
              ListHeader = 8, HelpItem = 9, Other = 10, Picture = 11, Location = 12;
}

class ZLCTLEDITCT {
 public:
  struct EditRow {
    std::string EQUATENAME;  // the controller's equate (kept whole: it is part of the control file's key)
    int ICON = 0;
    std::string PROPERTYNAME;
    int INDEX = 0;
    std::string REPLACEMENT;
    long FG = 0, BG = 0, FGS = 0, BGS = 0;
    int PROPERTY = 0;
    int FEQ = 0;
    bool CHANGED = false;
  };

  virtual ~ZLCTLEDITCT() = default;

  // ---- fields ----
  ZLCTLCT* CTLC = nullptr;
  bool CHANGED = false;
  rt::File* DICTFILE = nullptr;
  std::string* DICTPATH = nullptr;
  std::string* DICTOWNER = nullptr;
  bool DICTOPEN = false;
  rt::Key* DICTKEY = nullptr;
  int LISTFEQ = 0;
  std::string FILTER;
  bool FILTERON = false;

  // ---- set-up ----
  void INIT(ZLCTLCT& controller);
  void KILL();
  // Without a name: "ZL_Dict.tps"; without an owner: the dictionary password.
  void SETDICTFILE(std::string* name = nullptr, std::string* owner = nullptr);
  // The dictionary by a name as the OS gives it (UTF-8), turned into the
  // code page's once, here, with the dictionary's password: false, changing
  // nothing and with the runtime's error "Invalid Filename", when the code
  // page cannot hold it.
  bool SETDICTFILE(const rt::OsPath& name);
  void SELECTDICTFILE();
  void SYNCDICTFILE(const std::string& language);
  // The edit window; 1 when changes were saved.
  std::uint8_t EDITPROPS(rt::Window& w, const std::string& language, std::uint32_t userCode, std::uint32_t unused = 0);

  // ---- virtual methods ----
  virtual void ADDTODICTIONARY(const std::string& replacement, const std::string& language);
  virtual void FORMATLIST();
  virtual std::uint8_t GETFILTER();
  virtual void GETFROMDICTIONARY(int listFeq);
  virtual std::uint8_t GETFROMDICTIONARY(const std::string& language);
  // Takes the hot key out of a text: the letter after the first '&' that is
  // not part of an "&&" pair (which stands for a literal '&').
  virtual std::uint8_t GETHOTKEY(std::string& text, std::string& hotKey);
  virtual std::uint8_t GETLOOKUP();
  // Puts '&' before the first occurrence of the hot key; `text` is a
  // fixed-width buffer, and without a trailing blank there is no room.
  virtual std::uint8_t PUTHOTKEY(std::string& text, const std::string& hotKey);
  virtual std::string TRANSLATEPICTURE(const std::string& text);

  // ---- the list (the window works through these) ----
  // Builds the rows from the controller's current property set and defaults
  // for window w.
  void fillRows(rt::Window& w);
  // Every row, and the indexes of the rows listed (EDITQ).
  std::vector<EditRow>& rows() { return rows_; }
  const std::vector<std::size_t>& EDITQ() const { return listed_; }
  // Lists the rows that pass the display option, the text filter and the
  // replacement option (0 all, 1 without value, 2 changed).
  void refill(int show, int replacementMode);
  // The current row (an index into rows()); nullptr when none.
  EditRow* current();
  void setCurrent(std::size_t row) {
    current_ = row;
    hasCurrent_ = true;
  }
  // The source text of a row (its default), "_NO SOURCE_" when none.
  std::string sourceOf(const EditRow& r);
  // An edit in place accepted: the new value against the value before.
  void acceptEdit(EditRow& r, const std::string& value, const std::string& before);
  // Saves every changed row into the control file and the controller's
  // property set, then translates w again.
  // Writes every changed row in one transaction; false (with the message
  // shown) when it failed, nothing written and every row still marked.
  bool saveChanges(rt::Window& w, std::uint32_t userCode);
  // The language of the controller's current property set.
  std::string language();
  // The category and the property's name for a control type and property.
  static std::pair<int, std::string> categorize(int controlType, int property, const std::string& value);
  // Opens the dictionary through the controller; DICTOPEN.
  bool openDictionary();
  void closeDictionary();

 protected:
  void markChanged(EditRow& r);
  std::vector<EditRow> rows_;
  std::vector<std::size_t> listed_;
  std::size_t current_ = 0;
  bool hasCurrent_ = false;
  rt::Window* target_ = nullptr;
};

}  // namespace zl
