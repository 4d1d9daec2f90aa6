// Declarations of the engines' translation files and the file open log.
#include "library/string_engine.h"

#include "library/translation_files.h"

#include "platform/core/ini.h"

namespace zl {

namespace {

// Builds a String field of the record at the given byte offset and width.
rt::FieldDesc text(const char* name, std::size_t offset, std::size_t size) {
  return rt::FieldDesc{name, rt::FieldType::String, offset, size};
}

}  // namespace

rt::FileDecl stringFileDecl() {
  rt::FileDecl d;
  d.label = "ZLSTRINGS";
  d.prefix = "ZL_";
  d.recordSize = 510;
  // The fields lie end to end: SOURCE takes bytes 0 to 254 and REPLACEMENT 255 to 509, so together
  // they fill the 510-byte record.
  d.fields = {text("SOURCE", 0, 255), text("REPLACEMENT", 255, 255)};
  rt::KeyDecl k;
  k.label = "KSOURCE";
  k.fields = {"SOURCE"};
  k.opt = true;
  k.primary = true;
  d.keys = {k};
  d.owner = true;
  d.create = true;
  d.thread = true;
  return d;
}

rt::FileDecl typedFileDecl() {
  rt::FileDecl d;
  d.label = "ZLTYPED";
  d.prefix = "ZL_";
  d.recordSize = 520;
  // The offsets follow one another: 0+255=255, 255+1=256, 256+255=511, 511+1=512, and 512+8=520
  // equals recordSize.
  d.fields = {text("SOURCE", 0, 255), text("LUHOTKEY", 255, 1), text("REPLACEMENT", 256, 255),
              text("REPHOTKEY", 511, 1), text("TYPE", 512, 8)};
  rt::KeyDecl k;
  k.label = "KSOURCE";
  k.fields = {"SOURCE", "TYPE"};
  d.keys = {k};
  d.create = true;
  d.reclaim = true;
  d.thread = true;
  return d;
}

// The members are built in declaration order, so file exists before view is built on it. The name
// and owner pointers stay valid because each module is a function-local static that never moves.
// Only a declaration with owner set (the string file) gets an owner variable.
EngineModule::EngineModule(rt::FileDecl decl) : file(std::move(decl)), view(file) {
  file.setName(&name);
  if (file.decl().owner) file.setOwner(&owner);
}

EngineModule& stringModule() {
  // Built once, on the first call; later calls return the same module.
  static EngineModule m(stringFileDecl());
  return m;
}

EngineModule& typedModule() {
  static EngineModule m(typedFileDecl());
  return m;
}

// Writes and reads the same section and key of the same log file.
void logFileOpen(const std::string& value) { rt::putIni("File Error", "File Open Error", value, kOpenLog); }

std::string lastFileOpenLog() { return rt::getIni("File Error", "File Open Error", "", kOpenLog); }

}  // namespace zl
