// The engines' translation files: the string translation file (510-byte
// records: source, replacement) and the typed translation file (520-byte
// records: source, its hot key, replacement, its hot key, entry type), each
// declared once per process with the name and owner variables every engine
// of its kind shares (the file's record buffer and open state are per
// thread), and the file open log ".\VQZLErr.LOG".
#pragma once

#include <string>
#include <string_view>

#include "platform/files/file.h"
#include "platform/files/view.h"

namespace zl {

// The string translation file: prefix ZL_, fields SOURCE (0, 255) and
// REPLACEMENT (255, 255); key KSOURCE on SOURCE, unique, OPT, PRIMARY,
// case-sensitive; OWNER, CREATE, THREAD.
rt::FileDecl stringFileDecl();
// The typed translation file: prefix ZL_, fields SOURCE (0, 255), LUHOTKEY
// (255, 1), REPLACEMENT (256, 255), REPHOTKEY (511, 1), TYPE (512, 8); key
// KSOURCE on SOURCE then TYPE, unique, case-sensitive; CREATE, RECLAIM, THREAD.
rt::FileDecl typedFileDecl();

// The module data of each engine kind: the file, its view, its name
// variable STRING(260) and its owner variable STRING(40).
struct EngineModule {
  explicit EngineModule(rt::FileDecl decl);
  std::string name;
  std::string owner;
  rt::File file;
  rt::View view;
};
EngineModule& stringModule();
EngineModule& typedModule();

// The file open log: section "File Error", key "File Open Error".
inline constexpr const char* kOpenLog = ".\\VQZLErr.LOG";
void logFileOpen(const std::string& value);
std::string lastFileOpenLog();

}  // namespace zl
