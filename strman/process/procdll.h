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
// ProcedureWindow<Base> is the protocol as a base: Init names the procedure
// to the error manager in force, takes the thread's global request, runs the
// class library's Init, gives the window manager the error reference,
// clears the thread's global request and response and registers the
// translator, then calls Setup(); Kill runs the class library's Kill, then
// CloseFiles(), removes the name and leaves the response in the thread's
// global response.
#pragma once

#include <cstdint>
#include <string>

#include "library/adapters.h"
#include "library/locale_picture_engine.h"
#include "library/typed_engine.h"
#include "platform/classlib/fuzzy.h"
#include "platform/classlib/iniclass.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/windowmanager.h"

namespace zl {

class ProcedureModule {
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
  VQTYPPICERRORCLASS& Errors() { return errorRef_ ? *errorRef_ : ProcedureErrorManager; }
  cl::INIClass& Ini() { return iniRef_ ? *iniRef_ : ProcedureIniManager; }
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
class ProcedureWindow : public Base {
 public:
  ProcedureWindow(ProcedureModule& module, std::string name) : module_(module), name_(std::move(name)) {}

  int Init() override {
    module_.Errors().SetProcedureName(name_);
    this->Request = cl::globalRequest();
    if (int rv = Base::Init()) return rv;
    this->Errors = &module_.Errors();
    cl::globalRequest() = cl::globalResponse() = 0;
    this->AddItem(static_cast<cl::TranslatorClass&>(module_.ProcedureTranslator));
    return Setup();
  }

  int Kill() override {
    if (int rv = Base::Kill()) return rv;
    CloseFiles();
    module_.Errors().SetProcedureName();
    cl::globalResponse() = this->Response;
    return cl::Level::Benign;
  }

 protected:
  // The procedure's own set-up: files, window, components.
  virtual int Setup() = 0;
  // Closes what Setup opened.
  virtual void CloseFiles() {}
  // A text set at run time, translated through the module's translator.
  std::string Translate(const std::string& text) { return module_.ProcedureTranslator.TranslateString(text); }

  ProcedureModule& module_;
  std::string name_;
};

}  // namespace zl
