// The window-procedure protocol: the procedure's name on the error manager in
// force while it runs (and the caller's back after a nested call), the
// request taken and cleared, the response handed back, the translator
// registered only when the program has one, and the files closed even when
// the set-up gives up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/classlib/errorclass.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/procedure.h"
#include "platform/classlib/translator.h"
#include "platform/classlib/windowmanager.h"

namespace {

class Probe : public cl::ProcedureWindow<cl::WindowManager> {
 public:
  Probe(cl::ProcedureContext& c, std::string name, std::function<void()> inside = nullptr)
      : ProcedureWindow(c, std::move(name)), inside_(std::move(inside)) {}
  int seenRequest = -1;
  std::string nameInside;
  cl::ErrorClass* errorsInside = nullptr;
  cl::TranslatorClass* translatorInside = nullptr;
  std::string translated;
  int closed = 0;

 protected:
  int Setup() override {
    seenRequest = Request;
    nameInside = context_.Errors().GetProcedureName();
    errorsInside = Errors;
    translatorInside = Translator;
    translated = Translate("Close");
    if (inside_) inside_();
    Response = cl::RequestCompleted;
    return cl::Level::Notify;  // no window: straight to Kill
  }
  void CloseFiles() override { ++closed; }

 private:
  std::function<void()> inside_;
};

TEST(ProcedureWindow, NamesTheProcedureAndHandsRequestAndResponseOver) {
  cl::ErrorClass errors;
  errors.Init();
  cl::TranslatorClass translator;
  translator.Init();
  translator.AddTranslation("Close", "Schliessen");
  cl::ProgramManagers context(&errors, nullptr, &translator);

  cl::globalRequest() = cl::ChangeRecord;
  std::string nestedName, nameAfterNested;
  int innerResponse = -1;
  Probe outer(context, "BrowseThings", [&] {
    Probe inner(context, "UpdateThing");
    inner.Run();
    innerResponse = cl::globalResponse();
    nestedName = inner.nameInside;
    nameAfterNested = errors.GetProcedureName();  // the caller's name is back
  });
  outer.Run();

  EXPECT_EQ(outer.seenRequest, cl::ChangeRecord);
  EXPECT_EQ(outer.nameInside, "BrowseThings");
  EXPECT_EQ(nestedName, "UpdateThing");
  EXPECT_EQ(nameAfterNested, "BrowseThings");
  EXPECT_EQ(innerResponse, cl::RequestCompleted);
  EXPECT_EQ(outer.errorsInside, &errors);
  EXPECT_EQ(outer.translatorInside, &translator);
  EXPECT_EQ(outer.translated, "Schliessen");
  EXPECT_EQ(outer.closed, 1);
  EXPECT_EQ(errors.GetProcedureName(), "");
  EXPECT_EQ(cl::globalRequest(), 0);
  EXPECT_EQ(cl::globalResponse(), cl::RequestCompleted);
  EXPECT_EQ(outer.ProcedureName(), "BrowseThings");
}

TEST(ProcedureWindow, WithoutManagersUsesTheDefaultsAndTranslatesNothing) {
  cl::ProgramManagers none;
  cl::globalRequest() = cl::InsertRecord;
  Probe p(none, "Lonely");
  p.Run();
  EXPECT_EQ(p.seenRequest, cl::InsertRecord);
  EXPECT_EQ(p.nameInside, "Lonely");
  EXPECT_EQ(p.errorsInside, &cl::defaultErrorManager());
  EXPECT_EQ(p.translatorInside, nullptr);
  EXPECT_EQ(p.translated, "Close");
  EXPECT_EQ(p.closed, 1);
  EXPECT_EQ(cl::defaultErrorManager().GetProcedureName(), "");
  EXPECT_EQ(cl::globalResponse(), cl::RequestCompleted);
}

}  // namespace
