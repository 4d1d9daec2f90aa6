// Pictures of every window of the translation editor as a translator meets
// them: the frame, the setup sheet with each of its pages, the language code,
// the language-file browse over the sample sources imported by `zlsm import`,
// its filter, change form and Auto Edit, the dictionary browse and form, and
// the synchronisation with its consolidation lists. Taken only on the screen
// with ZL_SCREENSHOTS set (see shots_test.cpp); elsewhere skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>

#include "editor/dictionary.h"
#include "editor/langbrowse.h"
#include "editor/startup.h"
#include "editor/zlta.h"
#include "platform/core/ini.h"
#include "platform/files/file.h"
#include "platform/ui/driver.h"
#include "resources/zlta004_dictform.h"
#include "resources/zlta005_dictbrowse.h"
#include "resources/zlta008_about.h"
#include "resources/zlta012_langcode.h"
#include "resources/zlta013_syncdiff.h"
#include "resources/zlta014_langbrowse.h"
#include "resources/zlta020_setup.h"
#include "tests/screens/shots.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
namespace F = zlta::FrameFEQ;
namespace B = zlta014::FEQ;
namespace DB = zlta005::FEQ;
namespace DF = zlta004::FEQ;
namespace S = zlta020::FEQ;

TEST(ZltaShots, EveryWindow) {
  const fs::path out = zltest::shotsFolder();
  if (out.empty()) GTEST_SKIP() << "ZL_SCREENSHOTS is not set";
  zltest::ScratchFolder work("zltashots");
  ASSERT_TRUE(work.ok());
  work.useAsConfig();
  work.enter();
  ASSERT_TRUE(work.write("ZLTA.EXE", ""));
  // As README's first steps make them (docs/zlta-langbrowse.png shows this
  // browse): every sample source imported into orders.typ, the dictionary
  // fra.ldf.
  const std::string langFile = work.file("orders.typ"), dictFile = work.file("fra.ldf");
  std::string cmd = std::string("'") + ZLSM_PROGRAM + "' import --hot-keys --into '" + langFile + "'";
  for (const char* source : {"CUSTOMER.clw", "INVOICE.clw", "ORDERS.EQU", "ORDERS.clw"})
    cmd += std::string(" '") + ZL_EXAMPLES + "/orders/" + source + "'";
  ASSERT_EQ(std::system((cmd + " >/dev/null").c_str()), 0);
  auto shot = [&](const char* name) { return (out / name).string(); };

  // The dictionary with a few words, and settings that name it and reopen the
  // language file at start (the pictures take no file dialogs).
  zlta::ResetGlobals();
  zlta::G().DICTFILE = dictFile;
  zlta::InitDictionaryManagers();
  {
    rt::File& f = zlta::program().dictionary;
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open(0x42));
    const char* words[][2] = {{"Cancel", "Annuler"}, {"Customer", "Client"}, {"OK", "Valider"}};
    for (const auto& w : words) {
      f.clear();
      f.setText("LANGUAGE", "fra");
      f.setText("LOOKUP", w[0]);
      f.setText("REPLACEMENT", w[1]);
      f.setNumber("ADDED", 80000);
      ASSERT_TRUE(f.add());
    }
    f.close();
  }
  zlta::KillDictionaryManagers();
  for (const auto& [key, value] : {std::pair<const char*, std::string>{"Dict File", dictFile},
                                   {"sLanguage", "fra"},
                                   {"LastFile", langFile},
                                   {"LastType", "2"},
                                   {"Load Last Translation", "ALWAYS"}})
    ASSERT_TRUE(rt::putIni("Setup", key, value, zlta::kIniFile));
  zlta::RegisterEditorProcedures(zlta::Procedures());
  {
    rt::TestDriver d;
    if (!d.screen()) GTEST_SKIP() << "needs the screen (ZL_TEST_DISPLAY=qt)";
    d.start([] { zlta::RunZlta(); });
    EXPECT_TRUE(d.screenshot(shot("zlta-splash.png")));
    d.window("About").press(zlta008::FEQ::CONTINUEBUTTON);
    auto frame = d.window("P1$APPFRAME");
    EXPECT_TRUE(d.screenshot(shot("zlta-frame.png")));

    // The language file (opened at start): browse, filter, change form, Auto Edit.
    auto w = d.window("Browse Language File");
    EXPECT_TRUE(d.screenshot(shot("zlta-langbrowse.png")));
    w.press(B::FILTERBTN);
    EXPECT_TRUE(d.screenshot(shot("zlta-filter.png")));
    d.window("Filter").type(2, "order");
    d.window("Filter").press("OK");
    EXPECT_TRUE(d.screenshot(shot("zlta-langbrowse-filtered.png")));
    w.press(B::FILTERBTN);
    w.selectRow(B::LIST, 3);
    w.press(B::CHANGEBUTTON);
    {
      auto form = d.window("Update Translation Item");
      form.type(zlta::EntryFormFEQ::REPLACEMENT, "Texte traduit");
      EXPECT_TRUE(d.screenshot(shot("zlta-changeform.png")));
      form.press(zlta::EntryFormFEQ::OKBUTTON);
    }
    w.press(B::AUTOEDITBUTTON);
    {
      auto walk = d.window("Update Translation Item - Auto Edit Mode");
      EXPECT_TRUE(d.screenshot(shot("zlta-autoedit.png")));
      walk.press(zlta::AutoEditFEQ::CANCELBUTTON);
    }
    // A word the file has with another translation than the dictionary's.
    for (int row = 1; row <= w.rows(B::LIST); ++row) {
      if (w.row(B::LIST, row)[0].rfind("OK", 0) != 0) continue;
      w.selectRow(B::LIST, row);
      w.press(B::CHANGEBUTTON);
      auto form = d.window("Update Translation Item");
      form.type(zlta::EntryFormFEQ::REPLACEMENT, "D'accord");
      form.press(zlta::EntryFormFEQ::OKBUTTON);
      break;
    }
    w.press(B::AUTODICTBUTTON);
    if (d.boxOpen()) {
      EXPECT_TRUE(d.screenshot(shot("zlta-sync-box.png")));
      d.answer(rt::button::OK);
    }
    if (d.hasWindow("Syncronize Differences Between Dictionary and Translation Files")) {
      auto diff = d.window("Syncronize Differences Between Dictionary and Translation Files");
      if (diff.rows(zlta013::FEQ::LIST1) > 0) diff.selectRow(zlta013::FEQ::LIST1, 1);
      EXPECT_TRUE(d.screenshot(shot("zlta-syncdiff.png")));
      diff.press(zlta013::FEQ::CANCELBUTTON);
    }
    while (d.boxOpen()) d.answer(d.box().defaultResult());
    EXPECT_TRUE(d.screenshot(shot("zlta-langbrowse-synced.png")));
    // Saved, so that closing asks nothing.
    w.press(B::APPLYBUTTON);
    w.press(B::CANCELBUTTON);

    // The setup sheet, each page.
    frame.press(F::SETUPBUTTON);
    {
      auto setup = d.window("Translation Editor Setup");
      EXPECT_TRUE(d.screenshot(shot("zlta-setup.png")));
      const char* pages[] = {"zlta-setup-language.png", "zlta-setup-translation.png", "zlta-setup-dictionary.png",
                             "zlta-setup-fonts.png"};
      for (int row = 2; row <= 5; ++row) {
        setup.selectRow(S::LIST, row);
        EXPECT_TRUE(d.screenshot(shot(pages[row - 2])));
      }
      setup.press(S::CANCELBUTTON);
    }

    // The language code, and one more word through the dictionary's form.
    frame.press(F::SETLANGUAGECODE);
    {
      auto code = d.window("Set Language Code");
      code.type(zlta012::FEQ::G_SLANGUAGE, "FRA");
      EXPECT_TRUE(d.screenshot(shot("zlta-langcode.png")));
      code.press(zlta012::FEQ::OKBUTTON);
    }
    frame.press(F::EDITDICT);
    {
      auto words = d.window("Browse the Dictionary File Language Code: fra");
      words.press(DB::INSERT_2);
      auto form = d.window("Record will be ADDED");
      form.type(DF::DCT_LOOKUP, "Orders");
      form.type(DF::DCT_REPLACEMENT, "Commandes");
      EXPECT_TRUE(d.screenshot(shot("zlta-dictform.png")));
      form.press(DF::OK);
      EXPECT_TRUE(d.screenshot(shot("zlta-dictbrowse.png")));
      words.press(DB::CLOSE);
    }

    frame.close();
    EXPECT_TRUE(d.finished());
  }
}

}  // namespace
