// The module objects of a procedure library and their start-up (procdll.h).
#include "strman/process/procdll.h"

namespace zl {

// Startup points both references back at the module's own managers, so an INIT made before it is
// overwritten; an INIT after Startup takes effect.
void ProcedureModule::Startup(ZLTYPPICCT& engine, ZLPICCT& pictures) {
  if (started_) return;
  ProcedureErrorManager.Init();
  ProcedureIniManager.Init(iniFile_);
  errorRef_ = &ProcedureErrorManager;
  iniRef_ = &ProcedureIniManager;
  ProcedureTranslator.Init();
  ProcedureFuzzyMatcher.Init();
  ProcedureFuzzyMatcher.SetOption(cl::FuzzyClass::NoCase, 1);
  ProcedureFuzzyMatcher.SetOption(cl::FuzzyClass::WordOnly, 0);
  ProcedureTranslator.Init(engine, pictures, 0);
  started_ = true;
}

// With the references null, Errors() and Ini() fall back to the module's own, now killed,
// managers.
void ProcedureModule::Shutdown() {
  if (!started_) return;
  ProcedureFuzzyMatcher.Kill();
  ProcedureTranslator.Kill();
  ProcedureIniManager.Kill();
  ProcedureErrorManager.Kill();
  errorRef_ = nullptr;
  iniRef_ = nullptr;
  started_ = false;
}

void ProcedureModule::INIT(VQTYPPICERRORCLASS* errors, cl::INIClass* ini) {
  if (errors) errorRef_ = errors;
  if (ini) iniRef_ = ini;
}

// Built on the first call and kept for the rest of the process.
ProcedureModule& zlsmpModule() {
  static ProcedureModule module("zlsmp.INI");
  return module;
}

}  // namespace zl
