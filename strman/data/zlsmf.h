// zlsmf, the string manager's data library (libzlsmf.so): the data files and
// their managers (files.h), the exported globals (globals.h), the exported
// global objects below, its own error, INI, translator and fuzzy-matcher
// objects, and its start-up and shut-down.
//
// A program that loads zlsmf calls ZLSMF_Startup() once after loading it
// (before zlsmp's and zlsmb's start-ups) and ZLSMF_Shutdown() once before
// unloading it (after theirs). Nothing runs from static initialisers: the
// objects merely exist from load to unload, and start-up sets them up in a
// fixed order. The four entry points are extern "C", so a host that dlopens
// the library finds them by these plain names with dlsym.
//
// Start-up, in order: the global objects made afresh and every global blank
// or zero (G_RESTART 1); this thread's record buffers cleared and its global
// request, response and VCR request 0; then zlsmf's own error manager
// (plain: no engine, texts untranslated) and INI manager ("zlsmf.INI")
// set up and put in force; the file managers set up over that error
// manager; the translator's plain set-up, the fuzzy matcher's (case-
// insensitive, not word-only), and the translator over ZLTrn and ZLPic with
// flags 0, so ZLTrn has no file and passes every text through unchanged.
// Shut-down: fuzzy matcher, translator (which releases ZLTrn), file
// managers, INI manager, error manager; then G_LABELSQ is emptied and no
// manager is in force.
//
// ZLSMF_INIT(errors, ini) lets the host put its own error manager and INI
// manager in force (either may be null: that one stays as it is). With an
// error manager, every file manager reports through it from then on; the
// managers are re-targeted in place, never released and re-created, so that
// files other threads have open through them stay open.
//
// ZLSMF_KILL() puts zlsmf's own error and INI managers back in force when
// the host's were (so zlsmf keeps no reference to objects the host may now
// free); otherwise it does nothing. zlsmf's own objects are released only by
// ZLSMF_Shutdown().
#pragma once

#include "library/adapters.h"
#include "library/character_helpers.h"
#include "library/environment_setter.h"
#include "library/locale_picture_engine.h"
#include "library/picture_aware_engines.h"
#include "platform/classlib/fuzzy.h"
#include "platform/classlib/iniclass.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"

namespace zl {

// The exported global objects.
extern ZLTYPPICCT ZLTrn;  // the string manager's typed engine (no file after start-up)
extern ZLPICCT ZLPic;     // its picture engine; not set up: callers set it up first
extern ZLENVPICCT ZLEnv;  // not set up
extern ZLCHRCT ZLChr;     // usable at once

// The thread-scoped globals: this thread's global request and response and
// VCR request (the class library's, cl::globalRequest() and friends).
extern thread_local int& GLOBALREQUEST;
extern thread_local int& GLOBALRESPONSE;
extern thread_local int& VCRREQUEST;

// The error and INI managers in force (null before start-up and after
// shut-down).
cl::ErrorClass* ErrorManagerInForce();
cl::INIClass* IniManagerInForce();

// zlsmf's own module objects, for the host's and the tests' inspection.
struct DataModule {
  VQTYPPICERRORCLASS& errors;
  cl::INIClass& ini;
  VQTYPPICTRANSLATORCLASS& translator;
  cl::FuzzyClass& fuzzy;
};
DataModule dataModule();
bool Started();

}  // namespace zl

extern "C" {
// Start-up and shut-down; a second call of either does nothing.
void ZLSMF_Startup();
void ZLSMF_Shutdown();
// The host's error manager and INI manager (either may be null).
void ZLSMF_INIT(zl::VQTYPPICERRORCLASS* errors, cl::INIClass* ini);
void ZLSMF_KILL();
}
