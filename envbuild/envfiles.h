// The environment builder's data files: the environment records (Env), their
// extra error texts (Errors), the settings record (CTL), the language codes
// (Codes) and the text file the writer fills, with their exact layouts and
// keys; and EnvStore, which keeps Env and Errors together (auto-numbered
// records, a language code unique in any case, deleting a record deletes its
// extra error texts).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "envbuild/envrecord.h"
#include "envbuild/envwriter.h"
#include "platform/files/file.h"

namespace zlev {

// Env, 2531 bytes; keys KENVID (primary, ENVID) and KLANGUAGECODE (unique, NOCASE).
rt::FileDecl envDecl();
// Errors, 518 bytes, THREAD; key KENVID (ENVID, ERRORNUMBER), unique, NOCASE.
rt::FileDecl errorsDecl();
// CTL, 304 bytes, one record, no key; only PATHTOFILES is used.
rt::FileDecl ctlDecl();
// Codes, 33 bytes; keys KCODID (primary), KTAG (DUP), KCODE (DUP).
rt::FileDecl codesDecl();
// TextFile: text lines of 275 characters (SOU:STR).
rt::FileDecl textFileDecl();

// The record in the buffer of an Env / Errors file, and back.
EnvRecord getEnv(rt::File& env);
void putEnv(rt::File& env, const EnvRecord& record);
ErrorText getErrorText(rt::File& errors);
void putErrorText(rt::File& errors, const ErrorText& text);

// A new record as the form starts it.
EnvRecord newEnvRecord();

// "folder\name", without doubling a backslash the folder already ends in.
std::string joinPath(std::string_view folder, std::string_view name);

// Env (data path + "\Env.tps") and Errors (working folder + "\Errors.tps").
class EnvStore {
 public:
  EnvStore(std::string dataPath, std::string workDir);
  ~EnvStore();

  // Opens both files, creating a missing one. False on failure (rt::errorCode()).
  bool open();
  void close();

  std::vector<EnvRecord> all();  // in language-code order
  std::optional<EnvRecord> byLanguageCode(std::string_view code);
  // The number the next new record gets.
  std::int32_t nextEnvId();
  // Adds the record under its ENVID when that is set and free, else with the
  // next one (set in `record`); false with 40 when the language code is
  // already used (in any case).
  bool insert(EnvRecord& record);
  // Rewrites the stored record with record.ENVID; extra texts are unchanged.
  bool update(const EnvRecord& record);
  // Deletes the record and its extra error texts.
  bool remove(std::int32_t envId);

  std::vector<ErrorText> errorsOf(std::int32_t envId);  // ascending number
  bool putError(const ErrorText& text);                 // adds or replaces
  bool removeErrors(std::int32_t envId);                // the extra texts of one record

  rt::File& envFile() { return *env_; }
  rt::File& errorsFile() { return *errors_; }

 private:
  bool openOne(rt::File& f);
  bool findEnv(std::int32_t envId);

  std::string envName_, errorsName_;
  std::unique_ptr<rt::File> env_, errors_;
};

// The writer as the browse and the form start it: writes the stored record
// whose language code is `languageCode` to `path`. NoRecord (nothing written)
// when no record with that code is stored.
EnvWriteResult EnvP(EnvStore& store, std::string_view languageCode, std::string_view path,
                    std::string* error = nullptr);

}  // namespace zlev
