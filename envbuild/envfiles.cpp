// The environment builder's data files (see envfiles.h).
#include "envbuild/envfiles.h"

#include <algorithm>

#include "editor/common/pathparts.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace zlev {

namespace {

using FT = rt::FieldType;

// Builds one key declaration. The three flags are positional (dup, nocase, primary), so a call
// ending (false, true, false) declares a unique, case-insensitive key that is not the primary one.
rt::KeyDecl keyDecl(std::string label, std::vector<std::string> fields, bool dup, bool nocase, bool primary) {
  rt::KeyDecl k;
  k.label = std::move(label);
  k.fields = std::move(fields);
  k.dup = dup;
  k.nocase = nocase;
  k.primary = primary;
  return k;
}

// The suffix is one-based while i runs 0..11: i = 0 gives "FULLMONTHNAME1" and i = 11 gives
// "FULLMONTHNAME12".
std::string monthField(const char* base, int i) { return std::string(base) + std::to_string(i + 1); }
// b indexes the eight-name table directly, so it must stay within 0..7. envDecl, getEnv and putEnv
// all take names from here, so slot b of BUTTONGROUP always maps to the same field.
std::string buttonField(int b) {
  static const char* const names[] = {"OKBUTTON",    "YESBUTTON",    "NOBUTTON",     "ABORTBUTTON",
                                      "RETRYBUTTON", "IGNOREBUTTON", "CANCELBUTTON", "HELPBUTTON"};
  return names[b];
}
// e indexes the 36-name table directly, and the same index picks the field in envDecl, getEnv and
// putEnv. Reordering the table moves texts between fields of records already stored.
std::string errorField(int e) {
  static const char* const names[] = {
      "NOFILEERR",    "NOPATHERR",      "TOOMANYERR",    "NOACCESSERR", "BADMEMERR",     "NOMEMERR",
      "BADDRIVEERR",  "NOENTRYERR",     "ISLOCKEDERR",   "BADRECERR",   "NORECERR",      "BADFILEERR",
      "NOTOPENERR",   "DUPKEYERR",      "ISHELDERR",     "BADNAMEERR",  "BADKEYERR",     "INVALIDFILEERR",
      "BADTRANERROR", "ISOPENERR",      "NOCREATEERR",   "NOSHAREERR",  "BADMEMOERR",    "EXCLRECERR",
      "SHAREVIOERR",  "CANTROLLERR",    "MEMOMISSING",   "TYPEDESCERR", "BADINDEXERR",   "INDEXACCESSERR",
      "BADPARMERR",   "NODRIVESUPPORT", "RECORDCHANGED", "INVKEYERROR", "FILESYSTEMERR", "NOLOGOUTERR"};
  return names[e];
}

}  // namespace

rt::FileDecl envDecl() {
  rt::FileDecl d;
  d.label = "ENV";
  d.prefix = "ENV";
  // The fields lie end to end, each starting where the previous one ends: ENVID 0+4 puts LCID at
  // 4, and 4+9 puts LANGUAGECODE at 13. Changing one width shifts every later offset and the
  // record size.
  d.recordSize = 2531;
  d.create = true;
  d.fields = {{"ENVID", FT::Long, 0, 4},
              {"LCID", FT::CString, 4, 9},
              {"LANGUAGECODE", FT::String, 13, 3},
              {"COUNTRY", FT::String, 16, 35},
              {"LANGUAGE", FT::String, 51, 20},
              {"ENVIRONMENTFILE", FT::String, 71, 64},
              {"CHARACTERSET", FT::String, 135, 10},
              {"COLLATINGDROP", FT::String, 145, 20},
              {"COLLATINGSEQUENCE", FT::String, 165, 224}};
  // Twelve 13-byte names from 389 end at 389 + 156 = 545, where the abbreviations start. Those end
  // at 701, where AM starts.
  for (int i = 0; i < 12; ++i) d.fields.push_back({monthField("FULLMONTHNAME", i), FT::String, 389u + 13u * i, 13});
  for (int i = 0; i < 12; ++i) d.fields.push_back({monthField("SHORTMONTHNAME", i), FT::String, 545u + 13u * i, 13});
  d.fields.push_back({"AM", FT::String, 701, 10});
  d.fields.push_back({"PM", FT::String, 711, 10});
  d.fields.push_back({"DIGRAPHS", FT::String, 721, 80});
  d.fields.push_back({"LOWERCASE", FT::String, 801, 65});
  d.fields.push_back({"UPPERCASE", FT::String, 866, 65});
  // Eight 20-byte captions from 931 end at 1091. The 36 error fields of 40 bytes each run from
  // there to 1091 + 1440 = 2531, the record size.
  for (int b = 0; b < ButtonCount; ++b) d.fields.push_back({buttonField(b), FT::String, 931u + 20u * b, 20});
  for (int e = 0; e < ErrorFieldCount; ++e) d.fields.push_back({errorField(e), FT::String, 1091u + 40u * e, 40});
  // KLANGUAGECODE is declared unique and case-insensitive, so "EN" and "en" cannot both be stored.
  // EnvStore::byLanguageCode relies on this key.
  d.keys = {keyDecl("KENVID", {"ENVID"}, false, false, true),
            keyDecl("KLANGUAGECODE", {"LANGUAGECODE"}, false, true, false)};
  return d;
}

rt::FileDecl errorsDecl() {
  rt::FileDecl d;
  d.label = "ERRORS";
  d.prefix = "ERR";
  // 4 + 4 + 255 + 255 = 518 bytes.
  d.recordSize = 518;
  d.create = d.thread = true;
  d.fields = {{"ENVID", FT::Long, 0, 4},
              {"ERRORNUMBER", FT::Long, 4, 4},
              {"SOURCE", FT::String, 8, 255},
              {"TRANSLATION", FT::String, 263, 255}};
  // One text per (ENVID, ERRORNUMBER) pair. Ordering by ENVID first keeps each record's texts
  // together, which errorsOf relies on when it reads them as one run.
  d.keys = {keyDecl("KENVID", {"ENVID", "ERRORNUMBER"}, false, true, false)};
  return d;
}

rt::FileDecl ctlDecl() {
  rt::FileDecl d;
  d.label = "CTL";
  d.prefix = "CTL";
  // The last three 4-byte longs sit at 292, 296 and 300, ending at 304.
  d.recordSize = 304;
  d.create = d.thread = true;
  d.fields = {{"USRID", FT::Long, 0, 4},
              {"PATHTOFILES", FT::String, 4, 52},
              {"FLAGS", FT::String, 56, 12},
              {"COLLATINGSTRING", FT::String, 68, 224},
              {"CODEIDLANGTOEDIT", FT::Long, 292, 4},
              {"CODEID", FT::Long, 296, 4},
              {"PROJECTID", FT::Long, 300, 4}};
  return d;
}

rt::FileDecl codesDecl() {
  rt::FileDecl d;
  d.label = "CODES";
  d.prefix = "COD";
  d.recordSize = 33;
  d.create = d.thread = true;
  d.fields = {{"CODEID", FT::ULong, 0, 4},
              {"CODEX", FT::String, 4, 3},
              {"TAG", FT::Byte, 7, 1},
              {"DESCRIPTIONS", FT::String, 8, 25}};
  d.keys = {keyDecl("KCODID", {"CODEID"}, false, false, true), keyDecl("KTAG", {"TAG"}, true, false, false),
            keyDecl("KCODE", {"CODEX"}, true, false, false)};
  return d;
}

rt::FileDecl textFileDecl() {
  rt::FileDecl d;
  d.label = "TEXTFILE";
  d.prefix = "SOU";
  // Read and written through the Ascii driver, one 275-character string per line.
  d.driver = rt::Driver::Ascii;
  d.recordSize = 275;
  d.create = true;
  d.fields = {{"STR", FT::String, 0, 275}};
  return d;
}

// Reads every field from the buffer by name. The loops use the same name builders as envDecl, so
// array slot i always comes from the field with suffix i + 1.
EnvRecord getEnv(rt::File& f) {
  EnvRecord r;
  r.ENVID = static_cast<std::int32_t>(f.number("ENVID"));
  r.LCID = f.text("LCID");
  r.LANGUAGECODE = f.text("LANGUAGECODE");
  r.COUNTRY = f.text("COUNTRY");
  r.LANGUAGE = f.text("LANGUAGE");
  r.ENVIRONMENTFILE = f.text("ENVIRONMENTFILE");
  r.CHARACTERSET = f.text("CHARACTERSET");
  r.COLLATINGDROP = f.text("COLLATINGDROP");
  r.COLLATINGSEQUENCE = f.text("COLLATINGSEQUENCE");
  for (int i = 0; i < 12; ++i) {
    r.FULLMONTHNAME[i] = f.text(monthField("FULLMONTHNAME", i));
    r.SHORTMONTHNAME[i] = f.text(monthField("SHORTMONTHNAME", i));
  }
  r.AM = f.text("AM");
  r.PM = f.text("PM");
  r.DIGRAPHS = f.text("DIGRAPHS");
  r.LOWERCASE = f.text("LOWERCASE");
  r.UPPERCASE = f.text("UPPERCASE");
  for (int b = 0; b < ButtonCount; ++b) r.BUTTONGROUP[b] = f.text(buttonField(b));
  for (int e = 0; e < ErrorFieldCount; ++e) r.ERRORGROUP[e] = f.text(errorField(e));
  return r;
}

// Only fills the buffer. Adding or rewriting the record is left to the caller (insert, update).
void putEnv(rt::File& f, const EnvRecord& r) {
  f.setNumber("ENVID", r.ENVID);
  f.setText("LCID", r.LCID);
  f.setText("LANGUAGECODE", r.LANGUAGECODE);
  f.setText("COUNTRY", r.COUNTRY);
  f.setText("LANGUAGE", r.LANGUAGE);
  f.setText("ENVIRONMENTFILE", r.ENVIRONMENTFILE);
  f.setText("CHARACTERSET", r.CHARACTERSET);
  f.setText("COLLATINGDROP", r.COLLATINGDROP);
  f.setText("COLLATINGSEQUENCE", r.COLLATINGSEQUENCE);
  for (int i = 0; i < 12; ++i) {
    f.setText(monthField("FULLMONTHNAME", i), r.FULLMONTHNAME[i]);
    f.setText(monthField("SHORTMONTHNAME", i), r.SHORTMONTHNAME[i]);
  }
  f.setText("AM", r.AM);
  f.setText("PM", r.PM);
  f.setText("DIGRAPHS", r.DIGRAPHS);
  f.setText("LOWERCASE", r.LOWERCASE);
  f.setText("UPPERCASE", r.UPPERCASE);
  for (int b = 0; b < ButtonCount; ++b) f.setText(buttonField(b), r.BUTTONGROUP[b]);
  for (int e = 0; e < ErrorFieldCount; ++e) f.setText(errorField(e), r.ERRORGROUP[e]);
}

ErrorText getErrorText(rt::File& f) {
  ErrorText t;
  t.ENVID = static_cast<std::int32_t>(f.number("ENVID"));
  t.ERRORNUMBER = static_cast<std::int32_t>(f.number("ERRORNUMBER"));
  t.SOURCE = f.text("SOURCE");
  t.TRANSLATION = f.text("TRANSLATION");
  return t;
}

void putErrorText(rt::File& f, const ErrorText& t) {
  f.setNumber("ENVID", t.ENVID);
  f.setNumber("ERRORNUMBER", t.ERRORNUMBER);
  f.setText("SOURCE", t.SOURCE);
  f.setText("TRANSLATION", t.TRANSLATION);
}

// Only COLLATINGDROP differs from a default-built EnvRecord, so a new record starts with the
// option "None" and an empty sequence.
EnvRecord newEnvRecord() {
  EnvRecord r;
  r.COLLATINGDROP = "None";
  return r;
}

std::string joinPath(std::string_view folder, std::string_view name) { return zledit::JoinPath(folder, name); }

// Only the file names are set here. Nothing is opened until open() is called.
EnvStore::EnvStore(std::string dataPath, std::string workDir)
    : envName_(joinPath(dataPath, "Env.tps")),
      errorsName_(joinPath(workDir, "Errors.tps")),
      env_(std::make_unique<rt::File>(envDecl())),
      errors_(std::make_unique<rt::File>(errorsDecl())) {
  env_->setName(rt::FileName(envName_));
  errors_->setName(rt::FileName(errorsName_));
}

EnvStore::~EnvStore() { close(); }

// A file that is already open counts as success, so open() may be called again.
bool EnvStore::openOne(rt::File& f) {
  if (f.isOpen()) return true;
  if (f.open(rt::ReadWrite | rt::DenyNone)) return true;
  // A fresh data folder has no files yet: start them empty.
  if (rt::errorCode() != rt::FileNotFoundErr) return false;
  // After creating it, the file is opened in the same mode as the first try. Either step failing
  // leaves its code in rt::errorCode() for the caller.
  return f.create() && f.open(rt::ReadWrite | rt::DenyNone);
}

// Env is opened first; when that fails, Errors is not tried.
bool EnvStore::open() { return openOne(*env_) && openOne(*errors_); }

void EnvStore::close() {
  env_->close();
  errors_->close();
}

// Reads the whole file in language-code order. An empty file gives an empty vector.
std::vector<EnvRecord> EnvStore::all() {
  std::vector<EnvRecord> out;
  env_->set(env_->key("KLANGUAGECODE"));
  while (env_->next()) out.push_back(getEnv(*env_));
  return out;
}

// The buffer is cleared so that no field left from an earlier record takes part in the lookup.
// Because the key ignores case, "DE" finds a record stored as "de".
std::optional<EnvRecord> EnvStore::byLanguageCode(std::string_view code) {
  env_->clear();
  env_->setText("LANGUAGECODE", code);
  if (!env_->get(env_->key("KLANGUAGECODE"))) return std::nullopt;
  return getEnv(*env_);
}

// On success the found record is left in the Env buffer, which update and remove rely on.
bool EnvStore::findEnv(std::int32_t envId) {
  env_->clear();
  env_->setNumber("ENVID", envId);
  return env_->get(env_->key("KENVID"));
}

// Scans every record and keeps the largest number. An empty file gives 1; stored numbers 3 and 9
// give 10.
std::int32_t EnvStore::nextEnvId() {
  std::int32_t last = 0;
  env_->set(env_->key("KENVID"));
  while (env_->next()) last = std::max(last, static_cast<std::int32_t>(env_->number("ENVID")));
  return last + 1;
}

bool EnvStore::insert(EnvRecord& record) {
  // Works on a copy, so the caller's record only receives its number after add succeeded. Example:
  // a form-given 7 that is free is kept; if 7 is taken, nextEnvId picks the next number.
  EnvRecord r = record;
  // A number the form gave the record beforehand is kept while it is free,
  // so that extra error texts entered meanwhile stay with the record.
  if (r.ENVID <= 0 || findEnv(r.ENVID)) r.ENVID = nextEnvId();
  // Cleared because findEnv may have loaded another record's fields into the buffer.
  env_->clear();
  putEnv(*env_, r);
  if (!env_->add()) return false;
  record.ENVID = r.ENVID;
  return true;
}

// Loads the stored record, then overwrites every field from `record`, so nothing of the old
// version survives. Returns false when the number is not stored.
bool EnvStore::update(const EnvRecord& record) {
  if (!findEnv(record.ENVID)) return false;
  putEnv(*env_, record);
  return env_->put();
}

// Returns false when the number is not stored, or when any delete fails. A failing error-text
// delete leaves the record itself in place.
bool EnvStore::remove(std::int32_t envId) {
  if (!findEnv(envId)) return false;
  // The extra error texts go first, so that none is left without its record.
  if (!removeErrors(envId)) return false;
  // Fetched again so that the Env buffer holds this record when deleteRecord runs.
  if (!findEnv(envId)) return false;
  return env_->deleteRecord();
}

// The texts are listed first and then deleted one by one by key, so no scan is walking the file
// while records are removed. A text that is no longer found is skipped; only a failed delete stops
// with false.
bool EnvStore::removeErrors(std::int32_t envId) {
  for (const ErrorText& t : errorsOf(envId)) {
    errors_->clear();
    errors_->setNumber("ENVID", t.ENVID);
    errors_->setNumber("ERRORNUMBER", t.ERRORNUMBER);
    if (errors_->get(errors_->key("KENVID")) && !errors_->deleteRecord()) return false;
  }
  return true;
}

// Starts at (envId, 0) in KENVID order and reads forward until the first text belonging to another
// record, so the result comes out in ascending error number.
std::vector<ErrorText> EnvStore::errorsOf(std::int32_t envId) {
  std::vector<ErrorText> out;
  rt::Key& k = errors_->key("KENVID");
  errors_->clear();
  errors_->setNumber("ENVID", envId);
  errors_->setNumber("ERRORNUMBER", 0);
  // The ENVID and ERRORNUMBER values just placed in the buffer serve as the starting point of the
  // read.
  errors_->set(k, k);
  while (errors_->next()) {
    if (static_cast<std::int32_t>(errors_->number("ENVID")) != envId) break;
    out.push_back(getErrorText(*errors_));
  }
  return out;
}

// Adds or replaces: an existing (ENVID, ERRORNUMBER) pair is rewritten in place, otherwise a new
// record is added.
bool EnvStore::putError(const ErrorText& text) {
  errors_->clear();
  errors_->setNumber("ENVID", text.ENVID);
  errors_->setNumber("ERRORNUMBER", text.ERRORNUMBER);
  if (errors_->get(errors_->key("KENVID"))) {
    putErrorText(*errors_, text);
    return errors_->put();
  }
  errors_->clear();
  putErrorText(*errors_, text);
  return errors_->add();
}

EnvWriteResult EnvP(EnvStore& store, std::string_view languageCode, std::string_view path, std::string* error) {
  std::optional<EnvRecord> stored = store.byLanguageCode(languageCode);
  if (!stored) return EnvWriteResult::NoRecord;
  // A blank path stops before anything is written, with the reason put in *error when a string is
  // given.
  if (rt::isBlank(path)) {
    if (error) *error = "no environment file name";
    return EnvWriteResult::Failed;
  }
  // Hands the stored record and its extra error texts, in ascending number, to the writer that
  // takes a record.
  return EnvP(&*stored, store.errorsOf(stored->ENVID), path, error);
}

}  // namespace zlev
