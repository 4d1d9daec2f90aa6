// The programs started as they start on a screen, for the tests that work
// their windows: zlsm's frame with its libraries started and its globals
// filled over a data folder holding one project, and zlta with its own
// procedures over a language file imported by zlsm (its splash closed), and
// zlev in its program folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/langfile.h"
#include "editor/startup.h"
#include "editor/zlta.h"
#include "envbuild/frame.h"
#include "envbuild/settings.h"
#include "library/dictionary_file.h"
#include "platform/classlib/procedure.h"
#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/files/file.h"
#include "platform/ui/driver.h"
#include "resources/zlta008_about.h"
#include "strman/browse/zlsmb.h"
#include "strman/data/files.h"
#include "strman/data/zlsmf.h"
#include "strman/host/frame.h"
#include "strman/host/hostglobals.h"
#include "strman/process/zlsmp.h"
#include "tests/editor/scratch.h"
#include "tests/editor/session_files.h"
#include "tests/support/person.h"
#include "tests/support/scratch.h"
#include "tests/support/typed_file.h"

namespace zlwin {

// zlsm's frame over a data folder with one project ("Demo") whose language
// file holds two entries; the folder is the current one while it runs.
class ZlsmOnScreen {
 public:
  ZlsmOnScreen() {
    ZLSMF_Startup();
    ZLSMP_Startup();
    ZLSMB_Startup();
    std::filesystem::create_directories(scratch.file("data"));
    std::filesystem::create_directories(scratch.file("lang"));
    oldPath_ = rt::currentPath();
    ok = rt::setPath(rt::OsPath(scratch.file("data"))) && seed();
    zlsm::FillHostGlobals();
  }
  ~ZlsmOnScreen() {
    rt::setPath(rt::FileName(oldPath_));
    ZLSMB_Shutdown();
    ZLSMP_Shutdown();
    ZLSMF_Shutdown();
  }
  void start(rt::TestDriver& d) {
    const std::string folder = scratch.file("data");
    d.start([this, folder] { zlsm::StringManagerFrame(host, folder); });
  }
  // Starts the frame and opens Dictionary > Labels from the keyboard, as a
  // person does; the labels browse it opens.
  rt::WindowHandle startAtTheLabels(rt::TestDriver& d, zltest::Person& p) {
    start(d);
    d.window(kFrame);
    p.key(Qt::Key_D, Qt::AltModifier);  // Dictionary
    p.key(Qt::Key_B);                   // La&bels...
    return d.window("Browse the Labels File");
  }
  static constexpr const char* kFrame = "String Manager";
  zltest::ScratchFolder scratch{"zl-windows"};
  cl::ProgramManagers host;
  bool ok = false;

 private:
  bool seed() {
    rt::File l(zl::langFileDecl());
    l.setName(rt::FileName(scratch.file("lang/demo.ltf")));
    if (!l.create() || !l.open()) return false;
    for (const char* lookup : {"Open", "Save"}) {
      l.clear();
      l.setText("LOOKUP", lookup);
      l.setText("ENTRYTYPE", "String");
      if (!l.add()) return false;
    }
    l.close();
    rt::File p(zl::projectsDecl());
    p.setName(rt::FileName(scratch.file("data/PROJECTS.tps")));
    if (!p.create() || !p.open()) return false;
    p.clear();
    p.setNumber("PROID", 1);
    p.setText("PROJECT", "Demo");
    p.setText("RESOURCEFILENAME", scratch.file("lang/demo.ltf"));
    if (!p.add()) return false;
    p.close();
    // A dictionary to choose where the frame's Dictionary button asks for one.
    rt::File dict(zl::stringManagerDictDecl());
    dict.setName(rt::FileName(scratch.file("lang/words.ldf")));
    dict.setOwner([] { return rt::dictionaryPassword(); });
    if (!dict.create()) return false;
    return true;
  }
  std::string oldPath_;
};

// zlta with its own procedures, in a scratch folder holding a language file
// (app.tps) imported from a small source by zlsm.
class ZltaOnScreen {
 public:
  ZltaOnScreen() {
    s.write("ZLTA.EXE", "");
    zlta::RegisterEditorProcedures(zlta::Procedures());
    s.write("app.clw", zltatest::kSource);
    const std::string cmd = std::string("'") + ZLSM_PROGRAM + "' import --hot-keys --into '" + s.file("app.tps") +
                            "' '" + s.file("app.clw") + "' >/dev/null";
    ok = std::system(cmd.c_str()) == 0;
  }
  ~ZltaOnScreen() { zlta::UnbindLangFile(); }
  // zlta started; its splash closed by a click, as a person closes it.
  void start(rt::TestDriver& d) {
    zltest::Person p(d);
    d.start([] { zlta::RunZlta(); });
    auto about = d.window("About");
    p.click(about, zlta008::FEQ::CONTINUEBUTTON);
  }
  std::string langFile() const { return s.file("app.tps"); }
  // Language File > Open Language File, by the keyboard from the frame, on
  // the session's language file.
  rt::WindowHandle openLanguageBrowse(rt::TestDriver& d, zltest::Person& p) const {
    p.key(Qt::Key_L, Qt::AltModifier);
    p.key(Qt::Key_O);  // Open Language File
    EXPECT_TRUE(d.boxOpen());
    d.chooseFile(langFile());
    return d.window("Browse Language File");
  }
  static constexpr const char* kFrame = "P1$APPFRAME";
  zltatest::Scratch s;
  bool ok = false;
};

// zlev as a person starts it: a configuration folder and the program's
// folder (the current one), its splash gone.
class ZlevOnScreen {
 public:
  ZlevOnScreen() {
    scratch.useAsConfig("config");
    std::filesystem::create_directories(scratch.path() / "prog");
    ok = scratch.write("prog/zlev", "");
    scratch.enter("prog");
    zlev::G() = zlev::Globals{};
    // A dictionary with one translation (in the code page, as zlev writes it),
    // under the dictionary password as zlev opens it.
    zltest::WriteOptions options;
    options.owner = [] { return rt::dictionaryPassword(); };
    ok = ok && zltest::writeRecords(zl::dictFileDecl(), dictionary(),
                                    {"LANGUAGE", "LOOKUP", "LUHOTKEY", "REPLACEMENT", "REPHOTKEY"},
                                    {{"deu", "&Open", "O", rt::fromUtf8("&Öffnen"), "F"}}, options)
                   .empty();
  }
  std::string dictionary() const { return scratch.file("prog/words.ldf"); }
  ~ZlevOnScreen() { zlev::G() = zlev::Globals{}; }
  // zlev started; its splash gone unless `keepSplash`.
  void start(rt::TestDriver& d, bool keepSplash = false) {
    d.start([] { zlev::RunZlev(); });
    d.window(zlev::kProgramTitle);
    if (!keepSplash) d.advanceClock(8000);
  }
  static constexpr const char* kSplash = "zlev013/P1$WINDOW";
  static constexpr const char* kFrame = zlev::kProgramTitle;
  zltest::ScratchFolder scratch{"zl-windows-zlev"};
  bool ok = false;
};

}  // namespace zlwin
