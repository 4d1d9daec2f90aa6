// The module objects of a string-manager procedure library (zlsmp, zlsmb)
// and the protocol every window procedure of the two libraries follows with
// them.
//
// Each library owns one ProcedureModule: an error manager, an INI manager, a
// translator over the data library's typed engine and a fuzzy matcher, plus
// the error and INI references the host may point at its own managers
// (INIT). Start-up and shut-down run the steps in a fixed order from the
// library's own start-up function, never from static initialisers.
//
// The window procedures of both libraries follow the protocol of
// cl::ProcedureWindow (platform/classlib/procedure.h) with the library's
// module as their context; zl::ProcedureWindow only adds the module itself
// (its translator's engine, its fuzzy matcher) to what a procedure can reach.
#pragma once

#include <cstdint>
#include <string>

#include "library/adapters.h"
#include "library/locale_picture_engine.h"
#include "library/typed_engine.h"
#include "platform/classlib/fuzzy.h"
#include "platform/classlib/iniclass.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/procedure.h"
#include "platform/classlib/windowmanager.h"

namespace zl {

class ProcedureModule : public cl::ProcedureContext {
 public:
  explicit ProcedureModule(std::string iniFile) : iniFile_(std::move(iniFile)) {}

  // Start-up: error manager (plain), INI manager on the library's INI file,
  // the two references, the translator's plain set-up, the fuzzy matcher
  // (case-insensitive, not word-only), then the translator over the typed
  // engine and its picture engine with flags 0 (which sets the engine up
  // afresh, without a file). A second call does nothing.
  void Startup(ZLTYPPICCT& engine, ZLPICCT& pictures);
  // Shut-down: fuzzy matcher, translator (releasing the engine), INI manager,
  // error manager. The references go back to null.
  void Shutdown();
  bool Started() const { return started_; }

  // The host's error and INI managers; a null argument leaves that
  // reference as it is.
  void INIT(VQTYPPICERRORCLASS* errors, cl::INIClass* ini);

  // The managers in force.
  VQTYPPICERRORCLASS& Errors() override { return errorRef_ ? *errorRef_ : ProcedureErrorManager; }
  cl::INIClass& Ini() { return iniRef_ ? *iniRef_ : ProcedureIniManager; }
  cl::TranslatorClass* Translator() override { return &ProcedureTranslator; }
  cl::INIClass* IniManager() override { return &Ini(); }
  const std::string& IniFile() const { return iniFile_; }

  VQTYPPICERRORCLASS ProcedureErrorManager;
  cl::INIClass ProcedureIniManager;
  VQTYPPICTRANSLATORCLASS ProcedureTranslator;
  cl::FuzzyClass ProcedureFuzzyMatcher;

 private:
  std::string iniFile_;
  VQTYPPICERRORCLASS* errorRef_ = nullptr;
  cl::INIClass* iniRef_ = nullptr;
  bool started_ = false;
};

// zlsmp's module (its INI file "zlsmp.INI").
ProcedureModule& zlsmpModule();

template <class Base>
class ProcedureWindow : public cl::ProcedureWindow<Base> {
 public:
  ProcedureWindow(ProcedureModule& module, std::string name)
      : cl::ProcedureWindow<Base>(module, std::move(name)), module_(module) {}

 protected:
  ProcedureModule& module_;
};

}  // namespace zl
