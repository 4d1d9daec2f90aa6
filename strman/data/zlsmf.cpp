// zlsmf's global objects, its own module objects, start-up and shut-down,
// and the host's ZLSMF_INIT and ZLSMF_KILL (see zlsmf.h).
#include "strman/data/zlsmf.h"

#include <memory>
#include <mutex>

#include "platform/classlib/levels.h"

namespace zl {

ZLTYPPICCT ZLTrn;
ZLPICCT ZLPic;
ZLENVPICCT ZLEnv;
ZLCHRCT ZLChr;

// Each thread binds its own reference to the object cl::globalRequest() returns in that thread, so
// writing GLOBALREQUEST writes the class library's value for that thread.
thread_local int& GLOBALREQUEST = cl::globalRequest();
thread_local int& GLOBALRESPONSE = cl::globalResponse();
thread_local int& VCRREQUEST = cl::vcrRequest();

namespace {

VQTYPPICTRANSLATORCLASS DataTranslator;
cl::FuzzyClass DataFuzzyMatcher;
VQTYPPICERRORCLASS DataErrorManager;
cl::INIClass DataIniManager;

std::mutex inForceMutex;  // the references in force and the started flag
cl::ErrorClass* errorManager = nullptr;
cl::INIClass* iniManager = nullptr;
bool started = false;

// Makes an object afresh, as when the library was loaded.
template <class T>
void renew(T& object) {
  // Destroying and constructing in the same storage keeps the object's address, so pointers to it,
  // such as errorManager and DataModule's references, still reach it.
  std::destroy_at(&object);
  std::construct_at(&object);
}

void DataDllStartup() {
  // The error and INI managers are set up and put in force before InitFileManagers, which hands
  // errorManager to every file manager.
  DataErrorManager.Init();
  DataIniManager.Init("zlsmf.INI");
  errorManager = &DataErrorManager;
  iniManager = &DataIniManager;
  InitFileManagers(errorManager);
  DataTranslator.Init();
  DataFuzzyMatcher.Init();
  DataFuzzyMatcher.SetOption(cl::FuzzyClass::NoCase, 1);
  DataFuzzyMatcher.SetOption(cl::FuzzyClass::WordOnly, 0);
  // The translator is set up twice: plainly at first, then over ZLTrn and ZLPic with flags 0.
  DataTranslator.Init(ZLTrn, ZLPic, 0);
}

// Releases in the reverse order of start-up: the file managers after the translator and fuzzy
// matcher, and before the INI and error managers.
void DataDllShutdown() {
  DataFuzzyMatcher.Kill();
  DataTranslator.Kill();
  KillFileManagers();
  DataIniManager.Kill();
  DataErrorManager.Kill();
}

}  // namespace

cl::ErrorClass* ErrorManagerInForce() {
  std::lock_guard<std::mutex> g(inForceMutex);
  return errorManager;
}

cl::INIClass* IniManagerInForce() {
  std::lock_guard<std::mutex> g(inForceMutex);
  return iniManager;
}

DataModule dataModule() { return {DataErrorManager, DataIniManager, DataTranslator, DataFuzzyMatcher}; }

bool Started() {
  std::lock_guard<std::mutex> g(inForceMutex);
  return started;
}

}  // namespace zl

using namespace zl;

extern "C" void ZLSMF_Startup() {
  std::lock_guard<std::mutex> g(inForceMutex);
  // started is read and written under inForceMutex, so a second or concurrent call does nothing.
  // managersMutex is taken inside it, the same order as in the other entry points.
  if (started) return;
  // The global data as at load.
  renew(ZLEnv);
  renew(ZLChr);
  renew(ZLPic);
  renew(ZLTrn);
  ClearGlobals();
  ClearRecordBuffers();
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  VCRREQUEST = 0;
  renew(DataTranslator);
  renew(DataFuzzyMatcher);
  renew(DataErrorManager);
  renew(DataIniManager);
  DataDllStartup();
  started = true;
}

extern "C" void ZLSMF_Shutdown() {
  std::lock_guard<std::mutex> g(inForceMutex);
  if (!started) return;
  DataDllShutdown();
  G_LABELSQ.free();
  errorManager = nullptr;
  iniManager = nullptr;
  started = false;
}

// Before start-up no file manager is set up, so this only changes the pointers in force, which
// DataDllStartup later replaces with zlsmf's own.
extern "C" void ZLSMF_INIT(VQTYPPICERRORCLASS* errors, cl::INIClass* ini) {
  std::lock_guard<std::mutex> g(inForceMutex);
  if (errors) errorManager = errors;
  if (ini) iniManager = ini;
  if (errors) RetargetFileManagers(errorManager);
}

extern "C" void ZLSMF_KILL() {
  std::lock_guard<std::mutex> g(inForceMutex);
  if (!started) return;
  if (iniManager != &DataIniManager) iniManager = &DataIniManager;
  // Re-targets only when the host's error manager was in force; putting the INI manager back needs
  // nothing more.
  if (errorManager != &DataErrorManager) {
    errorManager = &DataErrorManager;
    RetargetFileManagers(errorManager);
  }
}
