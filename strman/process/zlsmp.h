// zlsmp, the string manager's process library (libzlsmp.so): its start-up
// and shut-down and the exported INIT/KILL pair. Its procedures:
// PRO_ImportSource (importsource.h), the project build PRO_FileListP and the
// TLF import PRO_SouP (filelist.h), PRO_CopyLangFile (copylangfile.h),
// PRO_TranslatePictures and the code picker PRO_SelectCodes (pictures.h),
// the converters PRO_TypTo, PRO_StrTo and PRO_GrpTo (converters.h).
//
// A program calls ZLSMP_Startup() once after zlsmf's start-up (and before
// zlsmb's) and ZLSMP_Shutdown() before zlsmf's shut-down. Start-up sets up
// the library's module objects (procdll.h) and, through its translator,
// sets the data library's typed engine ZLTrn up afresh without a file: load
// interface translations into ZLTrn only after every library has started.
//
// ZLSMP_INIT(errors, ini) puts the host's error and INI managers in force
// for zlsmp's procedures (a null argument leaves that one as it is; the last
// non-null of each kind wins). ZLSMP_KILL() does nothing: the host's objects
// stay referenced until shut-down, which releases zlsmp's own objects
// whatever INIT did.
#pragma once

#include "library/adapters.h"
#include "platform/classlib/iniclass.h"

extern "C" {
void ZLSMP_Startup();
void ZLSMP_Shutdown();
void ZLSMP_INIT(zl::VQTYPPICERRORCLASS* errors, cl::INIClass* ini);
void ZLSMP_KILL();
}
