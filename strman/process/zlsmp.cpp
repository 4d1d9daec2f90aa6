// zlsmp's start-up, shut-down and exported INIT/KILL pair (zlsmp.h).
#include "strman/process/zlsmp.h"

#include "strman/data/zlsmf.h"
#include "strman/process/procdll.h"

extern "C" {

void ZLSMP_Startup() { zl::zlsmpModule().Startup(zl::ZLTrn, zl::ZLPic); }
void ZLSMP_Shutdown() { zl::zlsmpModule().Shutdown(); }
void ZLSMP_INIT(zl::VQTYPPICERRORCLASS* errors, cl::INIClass* ini) { zl::zlsmpModule().INIT(errors, ini); }
void ZLSMP_KILL() {}
}
