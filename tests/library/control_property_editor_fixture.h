// The control property editor's tests share this: a procedure whose window
// has been translated once, an editor over its controller, a dictionary, and
// readers of what the editor stored.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "library/control_property_editor.h"
#include "library/dictionary_file.h"
#include "library/locale_picture_engine.h"
#include "library/procedure_controller.h"
#include "library/translation_files.h"
#include "platform/classlib/errorclass.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "tests/support/scratch.h"

namespace cpetest {

namespace FEQ {
// Control numbers for the test window; SetUp adds each as a control and registers it with
// ADDEQUATE, and the edit-window tests repeat that registration for OPEN and NAME.
constexpr int OPEN = 1, NAME = 2, DATE = 3, SAVE = 4;
}

// A procedure "UpdateName" whose window has been translated into French once
// (its defaults are recorded), an editor over its controller, and a
// dictionary with 'Open' -> 'Ouvrir'.
class EditorTest : public ::testing::Test {
 protected:
  // Order matters: the window's controls exist before TRANSLATE reads them, and the editor is
  // initialised over the controller only after the controller has translated the window.
  void SetUp() override {
    german.INIT(1031, 0, 0);
    errors.Init();
    errors.SetProcedureName("UpdateName");
    w.add(FEQ::OPEN, rt::ctl::Button, "&Open");
    w.add(FEQ::NAME, rt::ctl::Prompt, "&Name:");
    w.add(FEQ::DATE, rt::ctl::Entry, "@d6");
    w.add(FEQ::SAVE, rt::ctl::Button, "Save");
    w.setProp(FEQ::SAVE, rt::prop::Tip, "Saves it");
    // Written before INIT and TRANSLATE, so the control file already holds a French Text for ?NAME
    // when the window is first translated.
    writeControlRow("fra", "?NAME", rt::prop::Text, "&Nom:");
    ctl.INIT("", "enu", &errors, nullptr, nullptr, &german, 0);
    ctl.INITPROCEDURE(std::nullopt, std::string("fra"));
    ctl.ADDEQUATE("", 0, "");
    ctl.ADDEQUATE("", FEQ::OPEN, "?Open");
    ctl.ADDEQUATE("", FEQ::NAME, "?Name");
    ctl.ADDEQUATE("", FEQ::DATE, "?Date");
    ctl.ADDEQUATE("", FEQ::SAVE, "?Save");
    ctl.TRANSLATE(w);
    ed.INIT(ctl);
    // Comes after ed.INIT because addDictionary opens the dictionary through the editor.
    addDictionary("fra", "Open", "O", "Ouvrir", "O");
  }
  // Reverse of SetUp: the editor goes before the controller it was initialised over, then the
  // procedure name set in SetUp is cleared.
  void TearDown() override {
    ed.KILL();
    ctl.KILL();
    errors.SetProcedureName();
  }
  static void writeControlRow(const std::string& lang, const std::string& equate, int property,
                              const std::string& value) {
    rt::File f(zl::ctlFileDecl());
    std::string owner = " ";
    f.setName(rt::FileName("ZL_Ctl.tps"));
    f.setOwner(&owner);
    // Opens an existing file, otherwise creates it first; DenyNone leaves the file open to the
    // controller and editor at the same time.
    if (!f.open(rt::ReadWrite | rt::DenyNone)) {
      ASSERT_TRUE(f.create());
      ASSERT_TRUE(f.open(rt::ReadWrite | rt::DenyNone));
    }
    // Clears the record buffer so no field from an earlier record is carried into the new one.
    f.clear();
    f.setText("_IR:LANGUAGE", lang);
    f.setText("_IR:PROCNAME", "UpdateName");
    f.setText("_IR:EQUATENAME", equate);
    f.setNumber("_IR:PROPERTY", property);
    f.setText("_IR:REPLACEMENT", value);
    ASSERT_TRUE(f.add());
    f.close();
  }
  void addDictionary(const std::string& lang, const std::string& lookup, const std::string& luHot,
                     const std::string& repl, const std::string& repHot) {
    // Uses the editor's own DICTFILE so the record lands in the file the editor reads; on failure
    // the file-open log is shown.
    ASSERT_TRUE(ed.openDictionary()) << zl::lastFileOpenLog();
    rt::File& d = *ed.DICTFILE;
    d.clear();
    d.setText("DCT:LANGUAGE", lang);
    d.setText("DCT:LOOKUP", lookup);
    d.setText("DCT:LUHOTKEY", luHot);
    d.setText("DCT:REPLACEMENT", repl);
    d.setText("DCT:REPHOTKEY", repHot);
    ASSERT_TRUE(d.add());
    // Closed again, so each test starts with the editor's dictionary shut.
    ed.closeDictionary();
  }
  // The dictionary's replacement for a lookup ("" when none).
  std::string dictionary(const std::string& lang, const std::string& lookup) {
    rt::File d(zl::dictFileDecl());
    std::string owner = rt::dictionaryPassword();
    d.setName(rt::FileName("ZL_Dict.tps"));
    d.setOwner(&owner);
    // "(not open)" keeps a failed open apart from a missing entry, which gives "".
    if (!d.open(rt::ReadOnly | rt::DenyNone)) return "(not open)";
    d.setText("DCT:LANGUAGE", lang);
    d.setText("DCT:LOOKUP", lookup);
    std::string r = d.get(d.key("DCT:LOOKUPKEY")) ? rt::clip(d.text("DCT:REPLACEMENT")) : std::string();
    d.close();
    return r;
  }
  // The control file's value ("(none)" when there is no record).
  std::string controlValue(const std::string& lang, const std::string& equate, int property, int user = 0) {
    rt::File f(zl::ctlFileDecl());
    std::string owner = " ";
    f.setName(rt::FileName("ZL_Ctl.tps"));
    f.setOwner(&owner);
    // As with the dictionary, "(not open)" differs from "(none)", the no-record result.
    if (!f.open(rt::ReadOnly | rt::DenyNone)) return "(not open)";
    f.clear();
    f.setText("_IR:LANGUAGE", lang);
    f.setText("_IR:PROCNAME", "UpdateName");
    f.setNumber("_IR:USERCODE", user);
    f.setText("_IR:EQUATENAME", equate);
    f.setNumber("_IR:PROPERTY", property);
    std::string r = f.get(f.key("_IR:CTLKEY")) ? rt::clip(f.text("_IR:REPLACEMENT")) : std::string("(none)");
    f.close();
    return r;
  }
  // Finds the row by equate and property and makes it current, its index taken by pointer
  // difference (the third row gives 2); nullptr when no row matches.
  zl::ZLCTLEDITCT::EditRow* row(const std::string& equate, int property) {
    for (auto& r : ed.rows())
      if (r.EQUATENAME == equate && r.PROPERTY == property) {
        ed.setCurrent(static_cast<std::size_t>(&r - ed.rows().data()));
        return &r;
      }
    return nullptr;
  }

  // Declared first, so it is constructed before and destroyed after every other member.
  zltest::WorkFolder scratch;
  zl::ZLPICCT german;
  cl::ErrorClass errors;
  rt::Window w{rt::win::Window, "Update Name"};
  // Declared before ed, so ed is destroyed first while the controller it was initialised over
  // still exists.
  zl::ZLCTLCT ctl;
  zl::ZLCTLEDITCT ed;
};

}  // namespace cpetest
