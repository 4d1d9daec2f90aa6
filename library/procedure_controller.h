// ZLCTLCT, the per-procedure translation controller: a string engine that
// also knows, for a language, a procedure and a user, each control's own text,
// message, tool tip, list-format parts, picture, position and width, kept in
// a control file ("ZL_Ctl.tps" unless the application describes its own). A
// procedure's values are loaded when it starts (INITPROCEDURE, ADDEQUATE for
// each control), applied when its window is translated, and the texts the
// window shows in the source language are recorded as the control file's
// defaults. Where a control has no value of its own, string translation
// applies: through the engine of the language (ADDTRANSLATOR) or the
// controller's own table.
//
// One controller serves every thread of an application. Each thread has its
// own property set per (procedure, language) and its own notion of the
// current procedure and language, so threads never see each other's rows;
// the procedure's control list, defaults and use count are shared, and the
// procedure is released when its last user ends it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "library/environment_setter.h"
#include "library/locale_picture_engine.h"
#include "library/picture_aware_engines.h"
#include "platform/classlib/errorclass.h"
#include "platform/files/file.h"
#include "platform/files/view.h"
#include "platform/ui/window.h"

namespace zl {

// The default control file (module "_IR" declaration): 348-byte records.
rt::FileDecl ctlFileDecl();

// A caller's own control file. Fields are named as the file knows them
// ("CTL:LANGUAGE"); it has no index field (every row has index 0).
struct ZLCTLGT {
  std::string NAME;   // file name (256)
  std::string OWNER;  // owner (255)
  std::string LANGUAGE;
  std::string LANGFLD, PROCFLD, USERFLD, EQUATEFLD, REPLACEMENTFLD, PROPERTYFLD;
  rt::Key* KEY = nullptr;
  std::uint32_t FLAGS = 0;
  rt::File* FILE = nullptr;
};

// A caller's own string translation file.
struct ZLSTRGT {
  std::string NAME;
  std::string OWNER;
  std::string SOURCEFLD, REPLACEMENTFLD;
  std::uint8_t FLAGS = 0;
  rt::File* FILE = nullptr;
  rt::View* VIEW = nullptr;
};

class ZLCTLCT : public ZLSTRPICCT {
 public:
  // ---- queues ----
  using PropKey = std::tuple<std::string, int, int>;  // (equate, property, index)
  struct LangRow {
    int THREAD = 0;  // the runtime thread number (as wide as the number itself)
    std::string LANGUAGE;
    std::map<PropKey, std::string> PROPQ;  // the clipped values, owned
  };
  struct EquateRow {
    std::string EQUATENAME;
    int FEQ = 0;
  };
  struct DefaultRow {
    int FEQ = 0, PROPERTY = 0, INDEX = 0, TYPE = 0;
    std::string SOURCE;
  };
  struct ProcRow {
    std::string PROCNAME;
    long USED = 0;
    std::vector<EquateRow> EQUATEQ;
    std::vector<std::unique_ptr<LangRow>> LANGQ;
    std::vector<DefaultRow> DEFAULTQ;
  };
  struct TranRow {
    std::string LANGUAGE;
    std::unique_ptr<ZLSTRPICCT> STRC;
    std::unique_ptr<ZLENVPICCT> ENVC;
  };

  ZLCTLCT();
  ~ZLCTLCT() override;

  // ---- fields ----
  cl::ErrorClass* ERRORC = nullptr;
  std::unique_ptr<ZLENVPICCT> ENVC;
  std::string LANGUAGE;        // the application's language, lower case
  std::string SOURCELANGUAGE;  // the language of the source texts, lower case
  std::uint32_t USERID = 0;
  rt::Key* CTLKEY = nullptr;
  std::string LANGFLD, PROCFLD, USERFLD, EQUATEFLD, REPLACEMENTFLD, PROPERTYFLD, INDEXFLD;  // "" = unbound
  std::uint32_t FLAGS = 0;
  rt::File* CTLFILE = nullptr;
  std::uint8_t PROCINITIALIZED = 1;
  std::uint8_t AUTOSAVEDEFAULTS = 0;

  // The language of the procedure being set up or translated (this thread's).
  std::string& PROCLANG();

  // ---- set-up ----
  using ZLSTRPICCT::INIT;
  void INIT(std::string_view unused, std::string_view sourceLanguage, cl::ErrorClass* errorManager, ZLSTRGT* stringFile,
            ZLCTLGT* controlFile, ZLPICCT* pictures, std::uint32_t envFlags);
  void INIT(std::string_view language, std::string_view unused, ZLPICCT* pictures, std::uint32_t envFlags);
  void KILL() override;
  void ADDTRANSLATOR(std::string_view language, const rt::FileName& file, const std::optional<std::string>& owner,
                     std::uint8_t flags, ZLPICCT* pictures, std::uint32_t envFlags);
  void SETENV();
  void SETENV(std::string_view language);
  void RESETPROCEDURE(rt::Window& w, std::string_view procedure, const std::optional<std::string>& language = {});

  // ---- overrides ----
  void TRANSLATE(rt::Window& w) override;
  std::string TRANSLATETITLE(rt::Window& w) override;
  std::string TRANSLATESTRING(std::string_view text) override;
  void TRANSLATEPROPERTY(rt::Window& w, int feq, int property) override;

  // ---- new virtual methods ----
  virtual void ADDEQUATE(std::string_view procedure, int feq, const std::optional<std::string>& equate = {});
  using ZLSTRPICCT::ADDTRANSLATION;
  virtual void ADDTRANSLATION(std::string_view source, std::string_view replacement, std::string_view language);
  virtual std::string GETPROCNAME(const std::optional<std::string>& name = {});
  virtual std::uint8_t GETPROCQ();
  virtual bool GETPROPERTY(int feq, int property, int index);
  virtual void LOADDEFAULTQ(rt::Window& w);
  virtual void LOADPROPQ();
  virtual void INITPROCEDURE(const std::optional<std::string>& procedure = {},
                             const std::optional<std::string>& language = {});
  virtual void INITPROCQ(const std::string& name);
  virtual void KILLPROCEDURE(const std::optional<std::string>& procedure = {},
                             const std::optional<std::string>& language = {});
  virtual void RESETPROCEDURE(std::string_view procedure, const std::optional<std::string>& language = {});
  // True when every default is in the control file; false, with the
  // runtime's error (the file and the cause) kept for the caller, when the
  // file could not be opened or a record not written.
  virtual bool SAVEDEFAULTS();
  // The control file's name, in the code page as a 4GL program holds it.
  virtual void SETFULLPATH(const rt::FileName& path);
  // The same with the name as the OS gives it (UTF-8), turned into the code
  // page's once, here: false, changing nothing and with the runtime's error
  // "Invalid Filename", when the code page cannot hold it or it is longer
  // than the control file's name variable.
  bool SETFULLPATH(const rt::OsPath& path);
  virtual void SETLANGUAGE(std::string_view language);
  virtual void SETUSERID(std::string_view user);
  virtual void TRANSLATE(std::string_view language, rt::Window& w);
  using ZLSTRPICCT::TRANSLATEFORMAT;
  virtual std::string TRANSLATEFORMAT(std::string_view text, std::string_view language);
  virtual void TRANSLATEFORMAT(rt::Window& w, int feq);
  virtual void TRANSLATEFORMAT(std::string_view language, rt::Window& w, int feq);
  using ZLSTRPICCT::TRANSLATEPICTURE;
  virtual std::string TRANSLATEPICTURE(std::string_view text, std::string_view language);
  virtual void TRANSLATEPROPERTY(std::string_view language, rt::Window& w, int feq, int property);
  virtual std::string TRANSLATESTRING(std::string_view text, int feq, int property);
  virtual std::string TRANSLATESTRING(std::string_view text, std::string_view language);

  // ---- inspection (the property editor, tests) ----
  // The value GETPROPERTY found last on this thread.
  const std::string& foundValue();
  ProcRow* findProc(std::string_view name);
  ProcRow* currentProc();
  LangRow* currentLang();
  TranRow* findTranslator(std::string_view language);
  // Sets one value in this thread's current property set (a blank value
  // removes it): how an editor's saved changes take effect at once.
  void setPropertyValue(const std::string& equate, int property, int index, const std::string& value);
  std::size_t procedureCount() const { return procq_.size(); }
  std::string controlFileName() const { return ctlName_ ? *ctlName_ : std::string(); }

  static const std::string& positionTable();

 protected:
  struct ThreadState {
    ProcRow* proc = nullptr;
    LangRow* lang = nullptr;
    std::string procLang;
    std::string found;
  };
  ThreadState& state();
  LangRow* findLang(ProcRow& p, int thread, const std::string& language);
  // Key fields of the control file.
  void setKeyFields(const std::string& language, const std::string& proc, std::uint32_t user, const std::string& equate,
                    int property, int index);
  bool openControlFile();

  std::vector<std::unique_ptr<ProcRow>> procq_;
  std::vector<TranRow> tranq_;
  std::map<int, ThreadState> threads_;
  std::string* ctlName_ = nullptr;
  std::string* ctlOwner_ = nullptr;
  ZLCTLGT* group_ = nullptr;
};

}  // namespace zl
