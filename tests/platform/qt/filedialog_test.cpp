// The file dialog on the screen follows the flags the program passes: what
// it chooses (a file to open, files, a folder, a file to save) and whether
// it asks before a file is replaced or takes a name that does not exist.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/qt/gui.h"
#include "platform/ui/props.h"
#include "tests/support/scratch.h"
#include "tests/support/widgets.h"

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
    EXPECT_EQ(d->nameFilters(), QStringList({"Type File (*.tlf *.typ)", "All (*)"}));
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

// Where the dialog starts: in the folder of the file the program names (a
// stored name, written the Windows way), else in the current folder (the
// program's working folder), never where the last dialog was left.
TEST(FileDialog, StartsInTheFolderOfTheNamedFileElseTheCurrentFolder) {
  Widgets widgets;
  if (!widgets.ready) GTEST_SKIP() << "another test made a GUI application without widgets in this process";
  zltest::ScratchFolder tmp{"zl-filedialog"};
  std::filesystem::create_directories(tmp.path() / "work" / "env");
  std::filesystem::create_directories(tmp.path() / "elsewhere");
  tmp.enter("work");
  const QString work = QString::fromStdString((tmp.path() / "work").string());
  const QString env = QString::fromStdString((tmp.path() / "work" / "env").string());
  const struct {
    std::string file;
    QString folder, name;
  } cases[] = {
      {"", work, ""},
      {"env\\fra.env      ", env, "fra.env"},             // relative, blank-padded
      {(tmp.path() / "work" / "env").string(), env, ""},  // a folder
      {"C:\\nowhere\\x.ldf", work, "x.ldf"},              // a folder that is not here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The last dialog was left in another folder.
    QFileDialog other;
    other.setOption(QFileDialog::DontUseNativeDialog, true);
    other.setDirectory(QString::fromStdString((tmp.path() / "elsewhere").string()));
    rt::DialogRequest r;
    r.kind = rt::DialogRequest::File;
    r.title = "Pick";
    r.flags = rt::filedlg::Save;
    r.file = c.file;
    std::unique_ptr<QFileDialog> d(rt::qt::makeFileDialog(nullptr, r));
    EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(c.folder).canonicalPath());
    if (!c.name.isEmpty()) {
      ASSERT_FALSE(d->selectedFiles().isEmpty());
      EXPECT_EQ(QFileInfo(d->selectedFiles().front()).fileName(), c.name);
    }
  }
}

// A name typed without an extension gets the extension of the filter chosen
// in the dialog (none for "All files"); one typed with its own keeps it.
TEST(FileDialog, ATypedNameWithoutAnExtensionGetsTheChosenFiltersOne) {
  Widgets widgets;
  if (!widgets.ready) GTEST_SKIP() << "another test made a GUI application without widgets in this process";
  zltest::ScratchFolder tmp{"zl-filedialog"};
  tmp.enter();
  const struct {
    long flags;
    int filterDowns;  // presses of Down in the filter's list
    const char* typed;
    const char* chosen;
  } cases[] = {
      {rt::filedlg::Save, 0, "orders", "orders.ldf"},  {rt::filedlg::Save, 1, "orders", "orders.tps"},
      {rt::filedlg::Save, 2, "orders", "orders"},      {rt::filedlg::Save, 0, "orders.v2", "orders.v2"},
      {rt::filedlg::NoError, 0, "fresh", "fresh.ldf"},  // an open dialog that takes a new name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed + std::string(" / filter ") + std::to_string(c.filterDowns));
    rt::DialogRequest r;
    r.kind = rt::DialogRequest::File;
    r.title = "Dictionary Files";
    r.flags = c.flags;
    r.extensions = "Dictionary files|*.ldf|TopSpeed files|*.tps|All files|*.*";
    std::unique_ptr<QFileDialog> d(rt::qt::makeFileDialog(nullptr, r));
    d->show();
    auto* filter = d->findChild<QComboBox*>("fileTypeCombo");
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(filter && name);
    for (int i = 0; i < c.filterDowns; ++i) QTest::keyClick(filter, Qt::Key_Down);
    name->setFocus();
    QTest::keyClicks(name, c.typed);
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(d->selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(d->selectedFiles().front()).fileName().toStdString(), c.chosen);
  }
}

// A filter lists the files whose whole name it matches, in any case:
// "*.ldf" lists "fra.ldf" and "OLD.LDF", never "fra.ldfdeu" or "fra.ldf.bak";
// "*.*" lists every file, those without an extension too.
TEST(FileDialog, AFilterListsTheFilesWhoseWholeNameItMatches) {
  Widgets widgets;
  if (!widgets.ready) GTEST_SKIP() << "another test made a GUI application without widgets in this process";
  zltest::ScratchFolder tmp{"zl-filedialog"};
  for (const char* name : {"fra.ldf", "OLD.LDF", "fra.ldfdeu", "fra.ldf.bak", "deu.tps", "README"})
    ASSERT_TRUE(tmp.write(name, "x")) << name;
  const struct {
    int filterDowns;  // presses of Down in the filter's list
    QStringList listed;
  } cases[] = {
      {0, {"OLD.LDF", "fra.ldf"}},
      {1, {"deu.tps"}},
      {2, {"OLD.LDF", "README", "deu.tps", "fra.ldf", "fra.ldf.bak", "fra.ldfdeu"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filterDowns);
    rt::DialogRequest r;
    r.kind = rt::DialogRequest::File;
    r.title = "Dictionary Files";
    r.file = tmp.file("*.ldf");
    r.extensions = "Dictionary files|*.ldf|TopSpeed files|*.tps|All files|*.*";
    std::unique_ptr<QFileDialog> d(rt::qt::makeFileDialog(nullptr, r));
    auto* files = d->findChild<QFileSystemModel*>();
    ASSERT_TRUE(files);
    // The folder is read in the background: the list shows it once it is read.
    QSignalSpy read(files, &QFileSystemModel::directoryLoaded);
    d->show();
    ASSERT_TRUE(read.count() > 0 || read.wait(10000));
    auto* filter = d->findChild<QComboBox*>("fileTypeCombo");
    auto* list = d->findChild<QListView*>("listView");
    ASSERT_TRUE(filter && list);
    for (int i = 0; i < c.filterDowns; ++i) QTest::keyClick(filter, Qt::Key_Down);
    auto shown = [list] {
      QStringList names;
      const QModelIndex root = list->rootIndex();
      for (int row = 0; row < list->model()->rowCount(root); ++row)
        names << list->model()->index(row, 0, root).data().toString();
      names.sort();
      return names.join(", ").toStdString();
    };
    // The list takes a new filter in a while of its own (the model filters
    // on a timer; on a busy machine later than the next round of events):
    // the person looks until it shows the change, or gives up after a while.
    const std::string want = c.listed.join(", ").toStdString();
    static_cast<void>(QTest::qWaitFor([&] { return shown() == want; }, 10000));
    EXPECT_EQ(shown(), want);
  }
}

// A folder of the system such as /proc (files that never end, or that wait
// for the kernel when read, as /proc/kmsg does) is reached and listed as any
// other: the dialog tells a file's kind by its name, never by reading it. (It
// read each file whose name says nothing and hung, the whole program with
// it, in /proc/kmsg as soon as the name typed reached /proc.)
TEST(FileDialog, ASystemFolderIsListedWithoutReadingItsFiles) {
  Widgets widgets;
  if (!widgets.ready) GTEST_SKIP() << "another test made a GUI application without widgets in this process";
  if (!QFileInfo("/proc/kmsg").exists()) GTEST_SKIP() << "no /proc/kmsg here";
  zltest::ScratchFolder tmp{"zl-filedialog"};
  rt::DialogRequest r;
  r.kind = rt::DialogRequest::File;
  r.title = "Save Language File";
  r.flags = rt::filedlg::Save;
  r.file = tmp.file("orders.ltf");
  r.extensions = "Language files|*.ltf|All files|*.*";
  std::unique_ptr<QFileDialog> d(rt::qt::makeFileDialog(nullptr, r));
  auto* files = d->findChild<QFileSystemModel*>();
  auto* name = d->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_TRUE(files && name);
  d->show();
  // The person types the folder over the name offered: the dialog lists
  // what is in it to complete the name from.
  name->setFocus();
  name->selectAll();
  QTest::keyClicks(name, "/proc/");
  const QModelIndex kmsg = files->index("/proc/kmsg", 2);  // its kind
  static_cast<void>(QTest::qWaitFor([&] { return !files->data(kmsg).toString().isEmpty(); }, 10000));
  EXPECT_FALSE(files->data(kmsg).toString().isEmpty());
  EXPECT_TRUE(files->index("/proc/self", 0).isValid());
  EXPECT_EQ(d->result(), 0);  // still open
  d->reject();
  d.reset();
}

}  // namespace
