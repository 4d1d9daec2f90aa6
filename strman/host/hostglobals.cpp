// The host's globals and the setup form's start (hostglobals.h).
#include "strman/host/hostglobals.h"

#include "platform/classlib/levels.h"
#include "platform/classlib/windowmanager.h"
#include "platform/core/paths.h"
#include "strman/browse/setup.h"
#include "strman/data/files.h"
#include "strman/data/globals.h"
#include "strman/host/names.h"

namespace zlsm {

void FillHostGlobals() {
  zl::G_COD = "CODES.tps";
  zl::G_LABELS = "LABELS.tps";
  zl::G_PROJECTS = "PROJECTS.tps";
  zl::G_FILELIST = "FILELIST.tps";
  zl::G_LTFEXT = "ltf";
  zl::G_INSERTMESSAGE = "Record Will Be Added";
  zl::G_CHANGEMESSAGE = "Record Will Be Changed";
  const std::filesystem::path program = rt::programDir();
  const std::string folder = program.empty() ? std::string() : runtimeName(program, nullptr, 254);
  zl::G_PROGRAMPATH = folder.empty() ? std::string() : folder + "/";
}

void RunSetup() {
  // The form changes the record in the buffer where the file stands on it:
  // the file stays open until the form has ended.
  const bool opened = zl::RELATE_CTL->Open() == cl::Level::Benign;
  bool found = false;
  if (opened) {
    zl::CTL.set();
    found = zl::CTL.next();
  }
  if (!found) zl::CTL.clear();
  cl::globalRequest() = found ? cl::ChangeRecord : cl::InsertRecord;
  zl::CtlF();
  if (opened) zl::RELATE_CTL->Close();
}

}  // namespace zlsm
