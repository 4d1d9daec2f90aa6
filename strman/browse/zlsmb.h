// zlsmb, the string manager's browse library (libzlsmb.so): its module
// objects (the procedure libraries' module, procdll.h, on "ZLSMB.INI"), its
// start-up and shut-down and the exported INIT/KILL pair, which behave as
// zlsmp's (zlsmp.h). zlsmb starts after zlsmp, whose procedures its browses
// call, and shuts down before it.
#pragma once

#include "library/adapters.h"
#include "platform/classlib/iniclass.h"
#include "platform/ui/props.h"

namespace zl {
class ProcedureModule;
// zlsmb's module.
ProcedureModule& zlsmbModule();
}  // namespace zl

extern "C" {
void ZLSMB_Startup();
void ZLSMB_Shutdown();
void ZLSMB_INIT(zl::VQTYPPICERRORCLASS* errors, cl::INIClass* ini);
void ZLSMB_KILL();
}
