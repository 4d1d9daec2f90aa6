// The per-procedure translation controller (see procedure_controller.h).
#include "library/procedure_controller.h"

#include <algorithm>
#include <cstdlib>

#include "library/zlutil.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/core/thread.h"
#include "platform/ui/props.h"

namespace zl {

namespace {

// Language keys are the first three characters, clipped and lower-cased, so "ENU-x" becomes "enu".
// Every language that is stored or looked up goes through this.
std::string lower3(std::string_view s) { return rt::lower(rt::clip(util::cut(s, 3))); }
std::string cut(std::string_view s, std::size_t n) { return std::string(util::cut(s, n)); }
// Procedure names are held to 40 characters, the width of PROCNAME, and clipped; lookups compare
// them exactly.
std::string procName(std::string_view s) { return rt::clip(util::cut(s, 40)); }

// TRANSLATEPROPERTY treats the Text of these control types as a picture.
bool isPictureType(int type) {
  return type == rt::ctl::Entry || type == rt::ctl::SString || type == rt::ctl::Spin || type == rt::ctl::Combo;
}
// LOADDEFAULTQ reads the format of these control types column by column.
bool isListType(int type) { return type == rt::ctl::List || type == rt::ctl::Combo || type == rt::ctl::DropCombo; }

// The parts of a list column that have values of their own, in the order
// they are applied.
constexpr int kColumnParts[] = {rt::proplist::Header, rt::proplist::GroupHeader, rt::proplist::Picture,
                                rt::proplist::Width};

// The module's own control file and its NAME and OWNER variables.
struct CtlModule {
  std::string name, owner;
  rt::File file{ctlFileDecl()};
  // The file holds name and owner by address, so assigning to these strings, as INIT and
  // SETFULLPATH do, changes what the file opens.
  CtlModule() {
    file.setName(&name);
    file.setOwner(&owner);
    file.clear();
  }
};
// One module control file serves the whole program and is made on first use.
CtlModule& ctlModule() {
  static CtlModule m;
  return m;
}

}  // namespace

rt::FileDecl ctlFileDecl() {
  rt::FileDecl d;
  d.label = "ZL_CTL";
  d.prefix = "_IR";
  d.recordSize = 348;
  // Offsets and lengths fill the 348-byte record: 3+40+4+40+2+4+255.
  d.fields = {{"LANGUAGE", rt::FieldType::String, 0, 3},      {"PROCNAME", rt::FieldType::String, 3, 40},
              {"USERCODE", rt::FieldType::Long, 43, 4},       {"EQUATENAME", rt::FieldType::String, 47, 40},
              {"INDEX", rt::FieldType::Short, 87, 2},         {"PROPERTY", rt::FieldType::Long, 89, 4},
              {"REPLACEMENT", rt::FieldType::String, 93, 255}};
  rt::KeyDecl k;
  k.label = "CTLKEY";
  // LOADPROPQ positions at one language and procedure and reads forward, so it depends on this
  // field order keeping those rows together; the key ignores case.
  k.fields = {"LANGUAGE", "PROCNAME", "USERCODE", "EQUATENAME", "PROPERTY", "INDEX"};
  k.opt = true;
  k.nocase = true;
  d.keys = {k};
  d.owner = true;
  d.create = true;
  d.reclaim = true;
  return d;
}

const std::string& ZLCTLCT::positionTable() {
  // Each entry is a control type and a property, each as two little-endian bytes, four bytes per
  // entry. There are 27 entries: x position and width for 13 types, and width alone for lists. The
  // table is built once and passed to LOADCONTROLSQ by INIT.
  static const std::string table = [] {
    std::string t;
    auto add = [&t](int type, int property) {
      for (int v : {type, property}) {
        t.push_back(static_cast<char>(v & 0xFF));
        t.push_back(static_cast<char>((v >> 8) & 0xFF));
      }
    };
    for (int type :
         {rt::ctl::Button, rt::ctl::Check, rt::ctl::Entry, rt::ctl::Group, rt::ctl::DropCombo, rt::ctl::Combo}) {
      add(type, rt::prop::Xpos);
      add(type, rt::prop::Width);
    }
    add(rt::ctl::List, rt::prop::Width);
    for (int type : {rt::ctl::Option, rt::ctl::Prompt, rt::ctl::Radio, rt::ctl::Spin, rt::ctl::String, rt::ctl::SString,
                     rt::ctl::Text}) {
      add(type, rt::prop::Xpos);
      add(type, rt::prop::Width);
    }
    return t;
  }();
  return table;
}

ZLCTLCT::ZLCTLCT() = default;
ZLCTLCT::~ZLCTLCT() = default;

// ============================================================================
// Per-thread state
// ============================================================================

ZLCTLCT::ThreadState& ZLCTLCT::state() { return threads_[rt::threadNumber()]; }

std::string& ZLCTLCT::PROCLANG() { return state().procLang; }

const std::string& ZLCTLCT::foundValue() { return state().found; }

ZLCTLCT::ProcRow* ZLCTLCT::findProc(std::string_view name) {
  const std::string key = procName(name);
  for (auto& p : procq_)
    if (p->PROCNAME == key) return p.get();
  return nullptr;
}

ZLCTLCT::ProcRow* ZLCTLCT::currentProc() { return state().proc; }
ZLCTLCT::LangRow* ZLCTLCT::currentLang() { return state().lang; }

// Property sets are kept per thread and language inside each procedure, so threads running one
// procedure do not share them.
ZLCTLCT::LangRow* ZLCTLCT::findLang(ProcRow& p, int thread, const std::string& language) {
  for (auto& l : p.LANGQ)
    if (l->THREAD == thread && l->LANGUAGE == language) return l.get();
  return nullptr;
}

ZLCTLCT::TranRow* ZLCTLCT::findTranslator(std::string_view language) {
  const std::string l = lower3(language);
  for (TranRow& t : tranq_)
    if (t.LANGUAGE == l) return &t;
  return nullptr;
}

// ============================================================================
// Set-up and release
// ============================================================================

void ZLCTLCT::INIT(std::string_view, std::string_view sourceLanguage, cl::ErrorClass* errorManager, ZLSTRGT* stringFile,
                   ZLCTLGT* controlFile, ZLPICCT* pictures, std::uint32_t envFlags) {
  // SAVEDEFAULTS writes its rows under this source language.
  SOURCELANGUAGE = lower3(sourceLanguage);
  if (errorManager) ERRORC = errorManager;
  // The string engine gets the caller's string file only when both its file and its view are set;
  // otherwise it starts with none.
  if (stringFile && stringFile->FILE && stringFile->VIEW)
    ZLSTRCT::INIT(*stringFile->VIEW, *stringFile->FILE, stringFile->SOURCEFLD, stringFile->REPLACEMENTFLD,
                  stringFile->FLAGS, stringFile->OWNER, rt::FileName(stringFile->NAME));
  else
    ZLSTRCT::INIT();
  LOADCONTROLSQ(positionTable());
  // With a caller's control file, its field names, key and flags are taken as given. No index
  // field is used, so every row is read and written with index 0.
  if (controlFile && controlFile->FILE) {
    group_ = controlFile;
    ctlName_ = &controlFile->NAME;
    ctlOwner_ = &controlFile->OWNER;
    LANGUAGE = lower3(controlFile->LANGUAGE);
    LANGFLD = controlFile->LANGFLD;
    PROCFLD = controlFile->PROCFLD;
    USERFLD = controlFile->USERFLD;
    EQUATEFLD = controlFile->EQUATEFLD;
    REPLACEMENTFLD = controlFile->REPLACEMENTFLD;
    PROPERTYFLD = controlFile->PROPERTYFLD;
    INDEXFLD.clear();
    FLAGS = controlFile->FLAGS;
    CTLFILE = controlFile->FILE;
    CTLKEY = controlFile->KEY;
    CTLFILE->setName(ctlName_);
    CTLFILE->setOwner(ctlOwner_);
  } else {
    // Without one, the module file is used, with the field names of its own declaration and
    // language "enu" until SETLANGUAGE.
    CtlModule& m = ctlModule();
    ctlName_ = &m.name;
    ctlOwner_ = &m.owner;
    m.name = "ZL_Ctl.tps";
    m.owner = " ";
    LANGUAGE = "enu";
    LANGFLD = "_IR:LANGUAGE";
    PROCFLD = "_IR:PROCNAME";
    USERFLD = "_IR:USERCODE";
    EQUATEFLD = "_IR:EQUATENAME";
    REPLACEMENTFLD = "_IR:REPLACEMENT";
    PROPERTYFLD = "_IR:PROPERTY";
    INDEXFLD = "_IR:INDEX";
    FLAGS = 0;
    CTLFILE = &m.file;
    CTLKEY = &m.file.key("_IR:CTLKEY");
  }
  // Procedures, translators and thread state from any earlier INIT are dropped here.
  procq_.clear();
  tranq_.clear();
  threads_.clear();
  // A fresh environment setter works over this engine. A given picture engine goes both to the
  // setter and to this engine, so pictures reach it.
  ENVC = std::make_unique<ZLENVPICCT>();
  if (pictures) {
    SETPICTURECLASS(*pictures);
    ENVC->INIT(*this, envFlags, *pictures);
  } else {
    ENVC->INIT(*this, envFlags);
  }
  // With AUTOSAVEDEFAULTS on, the first LOADDEFAULTQ of each procedure saves its defaults.
  INITIALIZED = 1;
  AUTOSAVEDEFAULTS = 1;
}

// Only the language; lower case like every other path that sets it, since
// the control file's rows and the translators are looked up in lower case.
void ZLCTLCT::INIT(std::string_view language, std::string_view, ZLPICCT*, std::uint32_t) {
  LANGUAGE = lower3(language);
}

void ZLCTLCT::KILL() {
  ZLSTRPICCT::KILL();
  procq_.clear();
  threads_.clear();
  // Each translator's engine is killed before its row goes.
  for (TranRow& t : tranq_)
    if (t.STRC) t.STRC->KILL();
  tranq_.clear();
  ENVC.reset();
  // The module's own control file is ours to close; a caller's stays theirs.
  if (CTLFILE == &ctlModule().file) CTLFILE->close();
  CTLFILE = nullptr;
}

void ZLCTLCT::ADDTRANSLATOR(std::string_view language, const rt::FileName& file,
                            const std::optional<std::string>& owner, std::uint8_t flags, ZLPICCT* pictures,
                            std::uint32_t envFlags) {
  const std::string l = lower3(language);
  // A language added again replaces its engine and its setter (the setter
  // points at the engine, so it goes too).
  auto old = std::find_if(tranq_.begin(), tranq_.end(), [&](const TranRow& t) { return t.LANGUAGE == l; });
  if (old != tranq_.end()) {
    old->ENVC.reset();
    if (old->STRC) old->STRC->KILL();
    tranq_.erase(old);
  }
  TranRow row;
  row.LANGUAGE = l;
  // Each language gets its own picture-aware string engine over file and its own setter; a given
  // picture engine goes to both.
  row.STRC = std::make_unique<ZLSTRPICCT>();
  row.STRC->INIT(file, owner, flags);
  row.ENVC = std::make_unique<ZLENVPICCT>();
  if (pictures) {
    row.STRC->SETPICTURECLASS(*pictures);
    row.ENVC->INIT(*row.STRC, envFlags, *pictures);
  } else {
    row.ENVC->INIT(*row.STRC, envFlags);
  }
  tranq_.push_back(std::move(row));
}

void ZLCTLCT::SETENV() {
  if (ENVC) ENVC->SETENV();
}

void ZLCTLCT::SETENV(std::string_view language) {
  // A language with no translator, or with no setter, sets the main engine's environment.
  if (TranRow* t = findTranslator(language); t && t->ENVC)
    t->ENVC->SETENV();
  else
    SETENV();
}

void ZLCTLCT::SETFULLPATH(const rt::FileName& path) {
  // The name is cut to 256 characters; with no name bound yet, nothing happens.
  if (ctlName_) *ctlName_ = cut(path.ansi(), 256);
}

bool ZLCTLCT::SETFULLPATH(const rt::OsPath& path) {
  rt::FileName name;
  // A path with no ANSI name, or one longer than 256 characters, is refused with BadNameErr rather
  // than cut.
  if (!rt::fileNameOf(path, name) || name.ansi().size() > 256) {
    rt::setError(rt::BadNameErr, path.str());
    return false;
  }
  SETFULLPATH(name);
  return true;
}

void ZLCTLCT::SETLANGUAGE(std::string_view language) { LANGUAGE = lower3(language); }

void ZLCTLCT::SETUSERID(std::string_view user) {
  // Leading decimal digits are read, and text that does not start with one gives 0. With user 0,
  // LOADPROPQ applies only the shared rows.
  USERID = static_cast<std::uint32_t>(std::strtoul(std::string(user).c_str(), nullptr, 10));
}

// ============================================================================
// Procedures
// ============================================================================

std::string ZLCTLCT::GETPROCNAME(const std::optional<std::string>& name) {
  // A non-blank name, or a missing error manager, means the given name is used, blank when none;
  // otherwise the error manager's current procedure is used.
  if ((name && !rt::isBlank(*name)) || !ERRORC) return procName(name ? *name : std::string());
  return procName(ERRORC->GetProcedureName());
}

// Returns 0 when the procedure and this thread's row for its language are both found, and 1
// otherwise. A found procedure becomes current even when its language row is missing, and the
// earlier row then stays current.
std::uint8_t ZLCTLCT::GETPROCQ() {
  ThreadState& s = state();
  ProcRow* p = findProc(GETPROCNAME());
  if (!p) return 1;
  s.proc = p;
  LangRow* l = findLang(*p, rt::threadNumber(), lower3(s.procLang));
  if (!l) return 1;
  s.lang = l;
  return 0;
}

void ZLCTLCT::INITPROCQ(const std::string& name) {
  // A new procedure starts with one use and no language row; LOADPROPQ makes and fills that row.
  auto row = std::make_unique<ProcRow>();
  row->PROCNAME = procName(name);
  row->USED = 1;
  state().proc = row.get();
  state().lang = nullptr;
  procq_.push_back(std::move(row));
}

void ZLCTLCT::INITPROCEDURE(const std::optional<std::string>& procedure, const std::optional<std::string>& language) {
  if (!INITIALIZED) return;
  const std::string name = GETPROCNAME(procedure);
  PROCLANG() = lower3(language ? *language : LANGUAGE);
  if (ProcRow* p = findProc(name)) {
    // Uses are counted so that KILLPROCEDURE releases a procedure only at its last use.
    ++p->USED;
    state().proc = p;
  } else {
    INITPROCQ(name);
  }
  LOADPROPQ();
}

// An omitted language means the application's language, as for
// INITPROCEDURE (a blank language would match no row of the control file).
void ZLCTLCT::RESETPROCEDURE(std::string_view procedure, const std::optional<std::string>& language) {
  const std::string name = GETPROCNAME(std::string(procedure));
  ProcRow* p = findProc(name);
  // An unknown procedure is started as INITPROCEDURE starts one.
  if (!p) {
    INITPROCEDURE(name, language);
    return;
  }
  PROCLANG() = lower3(language ? *language : LANGUAGE);
  state().proc = p;
  LOADPROPQ();
  // A reset counts as another use, so each reset needs its own KILLPROCEDURE.
  ++p->USED;
}

void ZLCTLCT::RESETPROCEDURE(rt::Window& w, std::string_view procedure, const std::optional<std::string>& language) {
  RESETPROCEDURE(procedure, language);
  TRANSLATE(w);
}

// The last use releases the procedure: its controls, defaults and every
// property set of every thread and language.
void ZLCTLCT::KILLPROCEDURE(const std::optional<std::string>& procedure,
                            const std::optional<std::string>& /*language*/) {
  const std::string name = GETPROCNAME(procedure);
  ProcRow* p = findProc(name);
  if (!p) return;
  if (--p->USED > 0) return;  // another run of the procedure still uses it
  // Afterwards no thread keeps a pointer to the released row or to its language rows.
  for (auto& [t, s] : threads_)
    if (s.proc == p) {
      s.proc = nullptr;
      s.lang = nullptr;
    }
  procq_.erase(std::find_if(procq_.begin(), procq_.end(), [&](const auto& r) { return r.get() == p; }));
  // The calling thread, left without a procedure, falls back to the first one still held.
  if (!procq_.empty() && !state().proc) state().proc = procq_.front().get();
}

void ZLCTLCT::ADDEQUATE(std::string_view procedure, int feq, const std::optional<std::string>& equate) {
  ProcRow* p = findProc(GETPROCNAME(std::string(procedure)));
  if (!p) return;
  // The first equate given for an FEQ stays, and later ones are ignored.
  for (const EquateRow& e : p->EQUATEQ)
    if (e.FEQ == feq) return;
  // Equate names are upper-cased and held to 40 characters, the form LOADPROPQ and GETPROPERTY
  // compare. FEQ 0 stands for the window itself.
  p->EQUATEQ.push_back({rt::upper(rt::clip(util::cut(equate ? *equate : std::string(), 40))), feq});
}

// ============================================================================
// The control file
// ============================================================================

bool ZLCTLCT::openControlFile() {
  if (!CTLFILE) return false;
  if (CTLFILE->isOpen()) return true;
  // OPEN gives 0 on success.
  return OPEN(*CTLFILE) == 0;
}

void ZLCTLCT::setKeyFields(const std::string& language, const std::string& proc, std::uint32_t user,
                           const std::string& equate, int property, int index) {
  rt::File& f = *CTLFILE;
  f.setText(LANGFLD, language);
  f.setText(PROCFLD, proc);
  f.setNumber(USERFLD, user);
  f.setText(EQUATEFLD, equate);
  f.setNumber(PROPERTYFLD, property);
  // The index is set only when the file has an index field.
  if (!INDEXFLD.empty()) f.setNumber(INDEXFLD, index);
}

void ZLCTLCT::LOADPROPQ() {
  ThreadState& s = state();
  if (!s.proc || !CTLFILE) return;
  // A control file that does not open leaves PROCINITIALIZED at 0 and the current language row
  // unchanged.
  if (OPEN(*CTLFILE) != 0) {
    PROCINITIALIZED = 0;
    return;
  }
  const std::string lang = lower3(s.procLang);
  const int thread = rt::threadNumber();
  LangRow* l = findLang(*s.proc, thread, lang);
  // There is one row per thread and language. It is made once, and each later load reads into it
  // again.
  if (!l) {
    auto row = std::make_unique<LangRow>();
    row->THREAD = thread;
    row->LANGUAGE = lang;
    l = row.get();
    s.proc->LANGQ.push_back(std::move(row));
  }
  s.lang = l;

  rt::File& f = *CTLFILE;
  // The key is set to the lowest entry for this language and procedure (user 0, blank equate,
  // property and index 0), and reading starts from there.
  f.clear();
  setKeyFields(lang, s.proc->PROCNAME, 0, std::string(), 0, 0);
  f.set(*CTLKEY, *CTLKEY);
  const std::string procUpper = rt::upper(s.proc->PROCNAME);
  while (f.next()) {
    // Reading stops when the procedure or language changes; both compare without case, as the key
    // does.
    if (rt::upper(rt::clip(f.text(PROCFLD))) != procUpper) break;
    if (rt::lower(rt::clip(f.text(LANGFLD))) != lang) break;
    PropKey key{rt::upper(rt::clip(f.text(EQUATEFLD))), static_cast<int>(f.number(PROPERTYFLD)),
                INDEXFLD.empty() ? 0 : static_cast<int>(f.number(INDEXFLD))};
    const auto user = static_cast<std::uint32_t>(f.number(USERFLD));
    std::string value = rt::clip(f.text(REPLACEMENTFLD));
    // For example, with USERID 7, rows "Name" for user 0 and "Nom" for user 7 leave "Nom"
    // whichever is read first, and rows of other users are skipped. A user-0 row never replaces a
    // value already in the set.
    if (USERID != 0 && user == USERID)
      l->PROPQ[key] = std::move(value);  // the user's own value wins
    else if (user == 0)
      l->PROPQ.emplace(key, std::move(value));  // unless the user has one
  }
}

bool ZLCTLCT::GETPROPERTY(int feq, int property, int index) {
  ThreadState& s = state();
  // Nothing is found without a current procedure and language row, or when the set is empty.
  if (!s.lang || s.lang->PROPQ.empty() || !s.proc) return false;
  auto e =
      std::find_if(s.proc->EQUATEQ.begin(), s.proc->EQUATEQ.end(), [feq](const EquateRow& r) { return r.FEQ == feq; });
  if (e == s.proc->EQUATEQ.end()) return false;
  // The FEQ is looked up through its equate name, and a blank value counts as none. A found value
  // is kept for this thread and read back through foundValue().
  auto it = s.lang->PROPQ.find(PropKey{e->EQUATENAME, property, index});
  if (it == s.lang->PROPQ.end() || rt::isBlank(it->second)) return false;
  s.found = rt::clip(it->second);
  return true;
}

void ZLCTLCT::setPropertyValue(const std::string& equate, int property, int index, const std::string& value) {
  LangRow* l = state().lang;
  if (!l) return;
  PropKey key{rt::upper(rt::clip(equate)), property, index};
  // A blank value removes the entry rather than storing it.
  if (rt::isBlank(value))
    l->PROPQ.erase(key);
  else
    l->PROPQ[key] = rt::clip(value);
}

void ZLCTLCT::LOADDEFAULTQ(rt::Window& w) {
  ProcRow* p = state().proc;
  // Defaults are read once per procedure; a non-empty list means they were already read.
  if (!p || !p->DEFAULTQ.empty()) return;
  // add keeps the first text for each FEQ, property and index, held to 255 characters, the width
  // of REPLACEMENT.
  auto add = [p](int feq, int property, int index, int type, std::string_view text) {
    for (const DefaultRow& d : p->DEFAULTQ)
      if (d.FEQ == feq && d.PROPERTY == property && d.INDEX == index) return;
    p->DEFAULTQ.push_back({feq, property, index, type, cut(text, 255)});
  };
  for (const EquateRow& e : p->EQUATEQ) {
    // FEQ 0 records the window's title under Text.
    if (e.FEQ == 0) {
      add(0, rt::prop::Text, 0, w.type(), w.title());
      continue;
    }
    const rt::Control* c = w.control(e.FEQ);
    if (!c) continue;
    const int type = c->type();
    const std::vector<int>* props = controlProperties(type);
    if (!props) continue;
    for (int property : *props) {
      if (isListType(type)) {
        // A list's Format is kept whole. Each other list property reads every column until Exists
        // is blank, recording each part under the column's field number; columns with field number
        // 0 are skipped.
        if (property == rt::prop::Format) {
          const std::string fmt = w.prop(e.FEQ, rt::prop::Format);
          if (!rt::isBlank(fmt)) add(e.FEQ, property, 0, type, fmt);
          continue;
        }
        for (int n = 1; !rt::isBlank(w.prop(e.FEQ, rt::proplist::Exists, n)); ++n) {
          const int field = static_cast<int>(w.propNumber(e.FEQ, rt::proplist::FieldNo, n));
          for (int part : kColumnParts) {
            const std::string text = w.prop(e.FEQ, part, n);
            if (!rt::isBlank(text) && field != 0) add(e.FEQ, part, field, type, text);
          }
        }
      } else {
        const std::string text = w.prop(e.FEQ, property);
        if (!rt::isBlank(text)) add(e.FEQ, property, 0, type, text);
      }
    }
  }
  // With AUTOSAVEDEFAULTS set, the defaults are written as soon as they are read.
  if (AUTOSAVEDEFAULTS) SAVEDEFAULTS();
}

// The texts the window showed before translation become the control file's
// rows of the source language for every user; rows already there stay as
// they are, and positions and widths are never recorded.
bool ZLCTLCT::SAVEDEFAULTS() {
  ProcRow* p = state().proc;
  if (!p) return true;
  // With no procedure there is nothing to save; a file that will not open is a failure.
  if (!openControlFile()) return false;
  rt::File& f = *CTLFILE;
  // Adds are streamed and flushed once at the end.
  f.stream();
  for (const DefaultRow& d : p->DEFAULTQ) {
    if (d.PROPERTY == rt::prop::Xpos || d.PROPERTY == rt::prop::Width) continue;
    auto e = std::find_if(p->EQUATEQ.begin(), p->EQUATEQ.end(), [&](const EquateRow& r) { return r.FEQ == d.FEQ; });
    if (e == p->EQUATEQ.end()) continue;
    const int index = INDEXFLD.empty() ? 0 : d.INDEX;
    f.clear();
    setKeyFields(SOURCELANGUAGE, p->PROCNAME, 0, e->EQUATENAME, d.PROPERTY, index);
    // A source-language row for user 0 with this equate, property and index that already exists
    // stays as it is; only missing rows are added.
    if (f.get(*CTLKEY)) continue;
    f.clear();
    setKeyFields(SOURCELANGUAGE, p->PROCNAME, 0, e->EQUATENAME, d.PROPERTY, index);
    f.setText(REPLACEMENTFLD, d.SOURCE);
    // A record that cannot be written (a full disk) ends the save, its
    // error kept for the caller past the flush of what was added.
    if (!f.add()) {
      const int code = rt::errorCode();
      const std::string file = rt::errorFile(), cause = rt::errorCause();
      f.flush();
      rt::setError(code, file, cause);
      return false;
    }
  }
  // The result is whether the final flush succeeded.
  return f.flush();
}

// ============================================================================
// Translation
// ============================================================================

void ZLCTLCT::TRANSLATE(rt::Window& w) {
  {
    ThreadState& s = state();
    // The current procedure follows the error manager's procedure when it is known. The language
    // row is switched only when this thread has one for the procedure language.
    if (ProcRow* p = findProc(GETPROCNAME())) s.proc = p;
    if (s.proc)
      if (LangRow* l = findLang(*s.proc, rt::threadNumber(), lower3(s.procLang))) s.lang = l;
    // Defaults are read before the string engine translates the window, so they record the
    // untranslated texts.
    LOADDEFAULTQ(w);
  }
  ZLSTRPICCT::TRANSLATE(w);
}

void ZLCTLCT::TRANSLATE(std::string_view language, rt::Window& w) {
  // The language row is switched only when this thread has one for the language; otherwise the
  // earlier row stays current.
  PROCLANG() = lower3(language);
  TRANSLATE(w);
}

std::string ZLCTLCT::TRANSLATETITLE(rt::Window& w) {
  // A control-file value for the window's title wins; otherwise the title goes to the translator
  // of the current row's language.
  if (GETPROPERTY(0, rt::prop::Text, 0)) return foundValue();
  LangRow* l = currentLang();
  return TRANSLATESTRING(w.title(), l ? l->LANGUAGE : PROCLANG());
}

// Uses the translator for the application's language when one was added, and this engine
// otherwise.
std::string ZLCTLCT::TRANSLATESTRING(std::string_view text) { return TRANSLATESTRING(text, LANGUAGE); }

std::string ZLCTLCT::TRANSLATESTRING(std::string_view text, int feq, int property) {
  // The control file's value for this control and property comes first; otherwise this engine's
  // own translation is used, clipped, with no language translator.
  if (GETPROPERTY(feq, property, 0)) return foundValue();
  return rt::clip(ZLSTRPICCT::TRANSLATESTRING(text));
}

std::string ZLCTLCT::TRANSLATESTRING(std::string_view text, std::string_view language) {
  if (TranRow* t = findTranslator(language)) return t->STRC->TRANSLATESTRING(text);
  return ZLSTRPICCT::TRANSLATESTRING(text);
}

void ZLCTLCT::ADDTRANSLATION(std::string_view source, std::string_view replacement, std::string_view language) {
  // With no translator for the language, the translation is not recorded.
  if (TranRow* t = findTranslator(language)) t->STRC->ADDTRANSLATION(source, replacement);
}

std::string ZLCTLCT::TRANSLATEFORMAT(std::string_view text, std::string_view language) {
  if (TranRow* t = findTranslator(language)) return t->STRC->TRANSLATEFORMAT(text);
  return ZLSTRPICCT::TRANSLATEFORMAT(text);
}

std::string ZLCTLCT::TRANSLATEPICTURE(std::string_view text, std::string_view language) {
  if (TranRow* t = findTranslator(language)) return t->STRC->TRANSLATEPICTURE(text);
  return ZLSTRPICCT::TRANSLATEPICTURE(text);
}

void ZLCTLCT::TRANSLATEFORMAT(rt::Window& w, int feq) {
  // Columns are matched by field number, the index LOADDEFAULTQ recorded them under, and each part
  // that has a value is set on its column.
  for (int n = 1; !rt::isBlank(w.prop(feq, rt::proplist::Exists, n)); ++n) {
    const int field = static_cast<int>(w.propNumber(feq, rt::proplist::FieldNo, n));
    for (int part : kColumnParts)
      if (GETPROPERTY(feq, part, field)) w.setProp(feq, part, foundValue(), n);
  }
}

// A language given with a single control's translation also selects that
// language's property set, so the control's own values of that language
// apply.
void ZLCTLCT::TRANSLATEFORMAT(std::string_view language, rt::Window& w, int feq) {
  PROCLANG() = lower3(language);
  // Whatever GETPROCQ returns, the column translation runs; without a row for the language, the
  // earlier property set stays current.
  GETPROCQ();
  TRANSLATEFORMAT(w, feq);
}

void ZLCTLCT::TRANSLATEPROPERTY(std::string_view language, rt::Window& w, int feq, int property) {
  PROCLANG() = lower3(language);
  GETPROCQ();
  TRANSLATEPROPERTY(w, feq, property);
}

void ZLCTLCT::TRANSLATEPROPERTY(rt::Window& w, int feq, int property) {
  // Nothing is translated while OFFFLAG is set.
  if (OFFFLAG) return;
  const std::string value = w.prop(feq, property);
  // A value is written back only when it differs from the control's current one.
  auto put = [&](const std::string& v) {
    if (v != value) w.setProp(feq, property, v);
  };
  if (property == rt::prop::Format) {
    TRANSLATEFORMAT(w, feq);
    return;
  }
  if (property == rt::prop::From) {
    // A From list is translated only when it holds a '|'.
    if (!rt::isBlank(value) && value.find('|') != std::string::npos) put(TRANSLATESTRING(value, feq, property));
    return;
  }
  const rt::Control* c = w.control(feq);
  // An '@' is put in front of a picture control's Text when missing. A picture starting "@S", in
  // either case, is set as it stands, and any other goes to TRANSLATESTRING for the application's
  // language; for example, "d6" becomes "@d6" before translation.
  if (c && property == rt::prop::Text && isPictureType(c->type())) {
    std::string picture = rt::clip(value);
    if (picture.empty()) return;
    if (picture[0] != '@') picture.insert(picture.begin(), '@');
    if (picture.size() >= 2 && rt::upper(picture.substr(0, 2)) == "@S")
      put(picture);
    else
      put(TRANSLATESTRING(picture));
    return;
  }
  // Any other property takes the control file's value or the translation of its text.
  put(TRANSLATESTRING(value, feq, property));
}

}  // namespace zl
