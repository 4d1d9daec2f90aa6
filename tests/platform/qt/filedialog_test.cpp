// The file dialog on the screen follows the flags the program passes: what
// it chooses (a file to open, files, a folder, a file to save) and whether
// it asks before a file is replaced or takes a name that does not exist.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/qt/gui.h"
#include "tests/support/scratch.h"
#include "tests/support/widgets.h"
#include "platform/ui/props.h"

namespace {

using zltest::Widgets;

TEST(FileDialog, FollowsTheFlagsOfTheRequest) {
  Widgets widgets;
  if (!widgets.ready) GTEST_SKIP() << "another test made a GUI application without widgets in this process";
  namespace fd = rt::filedlg;
  const struct {
    long flags;
    QFileDialog::AcceptMode accept;
    QFileDialog::FileMode mode;
    bool confirmsReplace;
  } cases[] = {
      {0, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, false},
      {fd::NoError, QFileDialog::AcceptOpen, QFileDialog::AnyFile, false},
      {fd::Multi, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, false},
      {fd::Directory, QFileDialog::AcceptOpen, QFileDialog::Directory, false},
      {fd::Save, QFileDialog::AcceptSave, QFileDialog::AnyFile, true},
      {fd::Save | fd::KeepDir | fd::LongName, QFileDialog::AcceptSave, QFileDialog::AnyFile, true},
      {fd::Save | fd::NoError, QFileDialog::AcceptSave, QFileDialog::AnyFile, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    rt::DialogRequest r;
    r.kind = rt::DialogRequest::File;
    r.title = "Pick";
    r.flags = c.flags;
    r.extensions = "Type File|*.tlf;*.typ|All|*.*";
    std::unique_ptr<QFileDialog> d(rt::qt::makeFileDialog(nullptr, r));
    EXPECT_EQ(d->windowTitle(), "Pick");
    EXPECT_EQ(d->acceptMode(), c.accept);
    EXPECT_EQ(d->fileMode(), c.mode);
    // Only a save dialog ever asks about replacing.
    EXPECT_EQ(d->acceptMode() == QFileDialog::AcceptSave && !d->testOption(QFileDialog::DontConfirmOverwrite),
              c.confirmsReplace);
    EXPECT_EQ(d->nameFilters(), QStringList({"Type File (*.tlf *.typ)", "All (*.*)"}));
  }
}

// A file whose name the ANSI code page cannot hold (an Omega) is not taken:
// the program would get "T?.tlf", another file's name. One it can hold is.
TEST(FileDialog, ANameTheCodePageCannotHoldIsNotTaken) {
  Widgets widgets;
  if (!widgets.ready) GTEST_SKIP() << "another test made a GUI application without widgets in this process";
  zltest::ScratchFolder tmp{"zl-filedialog"};
  const struct {
    std::string name;
    bool taken;
  } cases[] = {{"T\xCE\xA9.tlf", false}, {"T\xC3\xA4.tlf", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(tmp.path() / c.name) << "x";
    rt::DialogRequest r;
    r.kind = rt::DialogRequest::File;
    r.title = "Pick";
    std::unique_ptr<QFileDialog> d(rt::qt::makeFileDialog(nullptr, r));
    d->setDirectory(QString::fromStdString(tmp.path().string()));
    d->selectFile(QString::fromStdString(c.name));
    static_cast<QDialog*>(d.get())->accept();  // as the dialog's own button does
    EXPECT_EQ(d->result() == QDialog::Accepted, c.taken);
  }
}

}  // namespace
