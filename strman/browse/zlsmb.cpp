// zlsmb's module objects, start-up, shut-down and INIT/KILL (zlsmb.h).
#include "strman/browse/zlsmb.h"

#include "strman/data/zlsmf.h"
#include "strman/process/procdll.h"

namespace zl {

// A function-local static, built on the first call from any of the exports and shared by them for
// the rest of the process.
ProcedureModule& zlsmbModule() {
  static ProcedureModule module("ZLSMB.INI");
  return module;
}

}  // namespace zl

extern "C" {

void ZLSMB_Startup() { zl::zlsmbModule().Startup(zl::ZLTrn, zl::ZLPic); }
void ZLSMB_Shutdown() { zl::zlsmbModule().Shutdown(); }
void ZLSMB_INIT(zl::VQTYPPICERRORCLASS* errors, cl::INIClass* ini) { zl::zlsmbModule().INIT(errors, ini); }
// Releases nothing.
void ZLSMB_KILL() {}
}
