// The procedure library's module objects: INIT replaces only the references
// it is given, KILL-free shut-down releases the library's own objects, and
// the window-procedure protocol names the procedure on the error manager in
// force and hands the request and response over.
#include <gtest/gtest.h>

#include "platform/classlib/levels.h"
#include "platform/ui/driver.h"
#include "platform/ui/window.h"
#include "strman/process/procdll.h"

namespace {

class Probe : public zl::ProcedureWindow<cl::WindowManager> {
 public:
  Probe(zl::ProcedureModule& m, std::string name, std::function<void()> inside)
      : ProcedureWindow(m, std::move(name)), inside_(std::move(inside)) {}
  int seenRequest = -1;
  std::string nameInside;
  cl::ErrorClass* errorsInside = nullptr;

 protected:
  int Setup() override {
    seenRequest = Request;
    nameInside = module_.Errors().GetProcedureName();
    errorsInside = Errors;
    if (inside_) inside_();
    Response = cl::RequestCompleted;
    return cl::Level::Notify;  // no window: straight to Kill
  }

 private:
  std::function<void()> inside_;
};

TEST(StrmanProcedureModule, InitReplacesOnlyTheReferencesGiven) {
  zl::ZLTYPPICCT engine;
  zl::ZLPICCT pictures;
  zl::ProcedureModule m("test.INI");
  m.Startup(engine, pictures);
  EXPECT_EQ(&m.Errors(), &m.ProcedureErrorManager);
  EXPECT_EQ(&m.Ini(), &m.ProcedureIniManager);
  EXPECT_EQ(m.ProcedureTranslator.ENGINE, &engine);

  zl::VQTYPPICERRORCLASS hostErrors;
  hostErrors.Init();
  m.INIT(&hostErrors, nullptr);
  EXPECT_EQ(&m.Errors(), &hostErrors);
  EXPECT_EQ(&m.Ini(), &m.ProcedureIniManager);
  cl::INIClass hostIni;
  m.INIT(nullptr, &hostIni);
  EXPECT_EQ(&m.Errors(), &hostErrors);
  EXPECT_EQ(&m.Ini(), &hostIni);
  m.INIT(nullptr, nullptr);
  EXPECT_EQ(&m.Errors(), &hostErrors);

  // The protocol: the name on the host's manager, the request taken and cleared.
  cl::globalRequest() = cl::ChangeRecord;
  std::string nestedName;
  Probe outer(m, "ProB", [&] {
    Probe inner(m, "UpdateLTF", nullptr);
    inner.Run();
    nestedName = hostErrors.GetProcedureName();  // the caller's name is back
  });
  outer.Run();
  EXPECT_EQ(outer.seenRequest, cl::ChangeRecord);
  EXPECT_EQ(outer.nameInside, "ProB");
  EXPECT_EQ(outer.errorsInside, &hostErrors);
  EXPECT_EQ(nestedName, "ProB");
  EXPECT_EQ(hostErrors.GetProcedureName(), "");
  EXPECT_EQ(cl::globalRequest(), 0);
  EXPECT_EQ(cl::globalResponse(), cl::RequestCompleted);

  m.Shutdown();
  EXPECT_FALSE(m.Started());
  EXPECT_FALSE(m.ProcedureErrorManager.Initialised());
}

}  // namespace
