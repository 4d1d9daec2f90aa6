/*
 * Tests the print destination dialog against the process-wide print settings. Each dialog is
 * filled from the settings in force, accept writes its format and paper back, and reject leaves
 * them as they were. The three dialogs run in order and build on one another: the second expects
 * the Pdf and Legal that the first accepted. Controls are looked up by object name through the
 * child helper.
 */
#include "platform/qt/pdfdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>

#include <cstdlib>
#include <memory>

#include "platform/ui/report.h"
#include "tests/support/widgets.h"

namespace {

using zltest::Widgets;

// Records a non-fatal failure naming the missing control, then returns whatever findChild gave.
template <class W>
W* child(QDialog& d, const char* name) {
  W* w = d.findChild<W*>(name);
  if (!w) ADD_FAILURE() << "no control " << name;
  return w;
}

TEST(PrintDestinationDialog, OkMakesTheChoiceThePrintSettingsAndCancelKeepsThem) {
  Widgets widgets;
  if (!widgets.ready) GTEST_SKIP() << "another test made a GUI application without widgets in this process";
  rt::setPrintSettings(rt::PrintSettings{rt::PrintSettings::Text, "", "A4"});
  {
    std::unique_ptr<QDialog> d(rt::qt::makePrintDestinationDialog(nullptr, "Select A Printer"));
    EXPECT_EQ(d->windowTitle(), "Select A Printer");
    // Filled from the settings in force.
    EXPECT_TRUE(child<QRadioButton>(*d, "text")->isChecked());
    EXPECT_EQ(child<QComboBox>(*d, "paper")->currentText(), "A4");
    // No printer installed here: the printer cannot be chosen.
    if (child<QComboBox>(*d, "printers")->count() == 0) {
      EXPECT_FALSE(child<QRadioButton>(*d, "printer")->isEnabled());
    }
    child<QRadioButton>(*d, "pdf")->setChecked(true);
    child<QComboBox>(*d, "paper")->setCurrentText("Legal");
    d->accept();
  }
  rt::PrintSettings s = rt::printSettings();
  EXPECT_EQ(s.format, rt::PrintSettings::Pdf);
  EXPECT_EQ(s.paper, "Legal");
  {
    std::unique_ptr<QDialog> d(rt::qt::makePrintDestinationDialog(nullptr, "Select A Printer"));
    EXPECT_TRUE(child<QRadioButton>(*d, "pdf")->isChecked());
    child<QRadioButton>(*d, "text")->setChecked(true);
    child<QComboBox>(*d, "paper")->setCurrentIndex(0);  // each report's own
    d->reject();
  }
  // Rejecting after changing both controls leaves the Pdf and Legal stored by the first accept.
  s = rt::printSettings();
  EXPECT_EQ(s.format, rt::PrintSettings::Pdf);
  EXPECT_EQ(s.paper, "Legal");
  {
    std::unique_ptr<QDialog> d(rt::qt::makePrintDestinationDialog(nullptr, "Select A Printer"));
    child<QComboBox>(*d, "paper")->setCurrentIndex(0);
    d->accept();
  }
  // Accepting paper index 0 stores an empty paper name rather than a named size.
  EXPECT_EQ(rt::printSettings().paper, "");
  // Clears the settings so that later tests in this process do not start from Pdf and an empty
  // paper.
  rt::setPrintSettings(std::nullopt);
}

}  // namespace
