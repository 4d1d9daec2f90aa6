// The GUI thread's side of the screen: the windows, and the boxes and
// dialogs the program shows.
#include "platform/qt/gui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/qt/guishared.h"
#include "platform/qt/guiwindow.h"
#include "platform/qt/icons.h"
#include "platform/qt/pdfdialog.h"
#include "platform/qt/widgets.h"

namespace rt::qt {

namespace {

// In a dialog (a file, colour, font or printer dialog), Alt and a letter
// that no control shows is not typed: a line edit would take the letter as
// text ("lqt" in the file name after Alt+L, Alt+Q, Alt+T). The letters the
// dialog shows are shortcuts and are taken before the key gets here.
class DeadLetters : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != Qt::AltModifier) return false;
    if (k->text().isEmpty() || !k->text().at(0).isPrint()) return false;
    auto* w = qobject_cast<QWidget*>(o);
    QWidget* top = w ? w->window() : nullptr;
    // A message box takes its buttons' letters itself (BoxKeys).
    if (!top || !top->property("zlBox").toBool() || qobject_cast<QMessageBox*>(top)) return false;
    return true;
  }
};

}  // namespace

Gui::Gui() = default;
Gui::~Gui() { reset(); }

GuiWindow* Gui::window(int id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<GuiWindow*> Gui::windows() {
  std::vector<GuiWindow*> out;
  for (auto& [id, w] : windows_) out.push_back(w.get());
  return out;
}

QMainWindow* Gui::frame() {
  for (auto& [id, w] : windows_)
    if (w->isFrame()) return static_cast<QMainWindow*>(w->top());
  return nullptr;
}

QMdiArea* Gui::mdiArea() {
  for (auto& [id, w] : windows_)
    if (w->isFrame()) return w->mdiArea();
  return nullptr;
}

void Gui::apply(const WindowShot& shot) {
  if (!watchingWork_) {
    watchingWork_ = true;
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
      drawOwnerActive(now);
      keepKeyboardOnBox(now);
    });
    qApp->installEventFilter(new DeadLetters(this));
  }
  if (GuiWindow* w = window(shot.id)) {
    w->update(shot);
  } else {
    const int opener = openerFor(shot.thread);
    auto& opened = windows_[shot.id];
    opened = std::make_unique<GuiWindow>(this, shot);
    opened->setOpener(opener);
    if (GuiWindow* from = window(opener); from && from->shot().thread == shot.thread) showAsOwner(opener);
    opened->open();
  }
  if (QMdiArea* area = mdiArea(); area && !watchingChildren_) {
    watchingChildren_ = true;
    QObject::connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) { mergeMenus(sub); });
  }
  if (QMdiArea* area = mdiArea(); area && area->activeSubWindow()) mergeMenus(area->activeSubWindow());
  // Only a thread's active window takes input (and an interruptible one, a
  // long work's progress window, under the windows its work opens); the
  // frame stays usable under its MDI children, not under a window of its
  // own thread that is not one.
  for (auto& [id, w] : windows_) {
    bool usable = w->shot().active || w->shot().interruptible;
    if (!usable && w->isFrame()) {
      usable = true;
      for (auto& [id2, o] : windows_)
        if (o->shot().thread == w->shot().thread && o->shot().active && !o->isMdiChild() && !o->isFrame())
          usable = false;
    }
    w->setUsable(usable);
  }
  payKeyboard();
}

void Gui::closeWindow(int id) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  // The windows it owns are owned by the frame from now on.
  if (QWidget* gone = it->second->top(); gone && gone->windowHandle()) {
    QMainWindow* f = frame();
    for (auto& [other, w] : windows_) {
      QWidget* t = w->top();
      QWindow* handle = t && other != id ? t->windowHandle() : nullptr;
      if (handle && handle->transientParent() == gone->windowHandle())
        handle->setTransientParent(f && f != gone ? f->windowHandle() : nullptr);
    }
  }
  // A window the person was in (a form he closed) gives the keyboard back
  // to the window it was opened from, whatever he clicked on meanwhile; one
  // that closes while he works elsewhere leaves the keyboard where he is.
  int owner = 0;
  if (!recent_.empty() && recent_.back() == id && it->second->opener() != id) {
    GuiWindow* from = window(it->second->opener());
    if (from && !from->isFrame()) owner = from->id();
  }
  windows_.erase(it);
  std::erase(recent_, id);
  keyboardBack(owner);
}

int Gui::openerFor(int thread) const {
  int newest = 0, frameId = 0;
  for (const auto& [id, w] : windows_) {
    if (w->isFrame()) frameId = id;
    if (w->shot().thread == thread && !w->isFrame()) newest = id;
  }
  if (newest) return newest;
  for (auto it = recent_.rbegin(); it != recent_.rend(); ++it)
    if (windows_.count(*it)) return *it;
  return frameId;
}

int Gui::ownerOfBox(int thread) const {
  int owner = 0;
  for (const auto& [id, w] : windows_)
    if (w->shot().thread == thread && w->shot().active && w->top()) owner = id;
  return owner;
}

void Gui::showAsOwner(int id) {
  GuiWindow* w = window(id);
  QMdiArea* area = mdiArea();
  if (!w || !w->isMdiChild() || !area || !w->top()) return;
  auto* sub = static_cast<QMdiSubWindow*>(w->top());
  if (area->activeSubWindow() != sub) area->setActiveSubWindow(sub);
  worksIn(id);
}

namespace {

// The runtime's name of the icon a box shows ("ICON:Exclamation"); a stop
// and a halt show the hand.
std::string iconNameOf(const DialogRequest& r) {
  if (r.kind == DialogRequest::Stop || r.kind == DialogRequest::Halt) return icon::Hand;
  return r.icon.value_or("");
}

QMessageBox::Icon iconOf(const std::string& name) {
  if (name == icon::Hand) return QMessageBox::Critical;
  if (name == icon::Exclamation) return QMessageBox::Warning;
  if (name == icon::Question) return QMessageBox::Question;
  if (name == icon::Asterisk) return QMessageBox::Information;
  return QMessageBox::NoIcon;
}

// The box's icon, looked up as the toolbars' icons are (the desktop's theme,
// Tango where it has none, else the style's own): the same picture whether
// the box is the first thing the program shows or not.
void showIcon(QMessageBox* box, const DialogRequest& r) {
  const std::string name = iconNameOf(r);
  box->setIcon(iconOf(name));
  const QIcon icon = iconFor(name);
  if (icon.isNull()) return;
  const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
  box->setIconPixmap(icon.pixmap(QSize(size, size), box->devicePixelRatio()));
}

// A message box's keys, as the runtime's boxes take them: Alt and a
// button's letter press that button at once (Qt would only start a click's
// animation, and answer a tenth of a second later); Enter and Esc are the
// box's own (its default and escape buttons).
class BoxKeys : public QObject {
 public:
  explicit BoxKeys(QMessageBox* box) : QObject(box), box_(box) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    QAbstractButton* b = buttonOf(k);
    if (!b) return false;
    if (e->type() == QEvent::KeyPress) b->click();
    e->accept();
    return true;
  }

 private:
  QAbstractButton* buttonOf(const QKeyEvent* k) const {
    if ((k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != Qt::AltModifier)
      return nullptr;
    for (QAbstractButton* b : box_->buttons())
      if (b->isEnabled() && !b->shortcut().isEmpty() && b->shortcut()[0].key() == k->key()) return b;
    return nullptr;
  }
  QMessageBox* box_;
};

// "Text files|*.txt|All files|*.*" as Qt's "Text files (*.txt);;All files (*)".
// A pattern matches a whole name, in any case; "*.*" matches every name, one
// without an extension too, as the runtime's DIRECTORY() does.
QString filters(const Opt& masks) {
  if (!masks || masks->empty()) return QString();
  QStringList parts = qs(*masks).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      if (p == "*.*") p = "*";
    }
    out << parts[i] + " (" + patterns.join(' ') + ")";
  }
  if (parts.size() % 2 == 1 && !parts.back().isEmpty()) out << parts.back();
  return out.join(";;");
}

// The runtime names files in the ANSI code page: a file whose name has a
// character the page cannot hold is not taken (a '?' in its place would name
// another file, or none). The user is told and picks again.
class AnsiFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  void accept() override {
    for (const QString& f : selectedFiles()) {
      if (rt::toUtf8(ansi(f)) == f.toStdString()) continue;
      auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                  "The name has characters the ANSI code page cannot hold; rename the file or "
                                  "choose another:\n" +
                                      f,
                                  QMessageBox::Ok, this);
      box->setAttribute(Qt::WA_DeleteOnClose);
      box->open();
      return;
    }
    QFileDialog::accept();
  }
};

// Tells a file's kind and icon by its name alone. Qt's own provider reads
// the first bytes of a file whose name says nothing, from the thread that
// lists the folder: in /proc that reads files that never end or that wait
// for the kernel (/proc/kmsg), the list never filled in, and the dialog hung
// when it closed, waiting for that thread.
class NameOnlyIcons : public QFileIconProvider {
 public:
  QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
  QIcon icon(const QFileInfo& info) const override {
    if (info.isDir()) return icon(Folder);
    if (info.isFile()) {
      const QMimeType kind = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
      const QIcon themed = QIcon::fromTheme(kind.iconName(), QIcon::fromTheme(kind.genericIconName()));
      if (!themed.isNull()) return themed;
    }
    return icon(File);
  }
  QString type(const QFileInfo& info) const override {
    if (info.isRoot()) return QStringLiteral("Drive");
    if (info.isDir()) return QStringLiteral("Folder");
    if (!info.isFile()) return QStringLiteral("File");
    const QMimeType kind = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return kind.comment().isEmpty() ? kind.name() : kind.comment();
  }
};

QAbstractFileIconProvider* nameOnlyIcons() {
  // Kept for the whole run (the dialogs' models hold it, and a static one
  // would outlive the application its icons belong to).
  static auto* icons = new NameOnlyIcons;
  return icons;
}

// The extension of a name filter's first pattern ("Dictionary (*.ldf)"
// gives "ldf"); "" when it has none of its own ("*.*", "*").
QString suffixOf(const QString& nameFilter) {
  const int open = nameFilter.lastIndexOf('(');
  const QString patterns = open >= 0 ? nameFilter.mid(open + 1).chopped(nameFilter.endsWith(')') ? 1 : 0) : nameFilter;
  const QString first = patterns.split(' ', Qt::SkipEmptyParts).value(0);
  if (!first.startsWith("*.")) return QString();
  const QString ext = first.mid(2);
  return ext.contains('*') || ext.contains('?') ? QString() : ext;
}

// A pattern given as the name ("*.Ltf") says what the dialog lists first: the
// filter that has that pattern (in any case) is chosen, else the pattern
// comes first as a filter of its own.
void listPattern(QFileDialog* fd, const QString& pattern) {
  const QString wanted = pattern == "*.*" ? QString("*") : pattern;
  QStringList all = fd->nameFilters();
  for (const QString& f : all) {
    const int open = f.lastIndexOf('(');
    const QString inside = open >= 0 ? f.mid(open + 1).chopped(f.endsWith(')') ? 1 : 0) : f;
    for (const QString& p : inside.split(' ', Qt::SkipEmptyParts))
      if (p.compare(wanted, Qt::CaseInsensitive) == 0) {
        fd->selectNameFilter(f);
        return;
      }
  }
  all.prepend(wanted);
  fd->setNameFilters(all);
  fd->selectNameFilter(wanted);
}

// Where the dialog starts and the name it offers: the folder of the file the
// program names (its value on entry, a stored name that may be written the
// Windows way), else the current folder, which is the program's working folder.
void startIn(QFileDialog* fd, const std::string& given) {
  namespace fs = std::filesystem;
  QString start = QDir::currentPath();
  QString name;
  if (const std::string file = rt::toOsPath(rt::FileName(given)).str(); !file.empty()) {
    std::error_code ec;
    const fs::path p(file);
    if (fs::is_directory(p, ec)) {
      start = QString::fromStdString(fs::absolute(p, ec).string());
    } else {
      const fs::path dir = p.parent_path();
      if (!dir.empty() && fs::is_directory(dir, ec)) start = QString::fromStdString(fs::absolute(dir, ec).string());
      name = QString::fromStdString(p.filename().string());
    }
  }
  fd->setDirectory(start);
  if (name.contains('*') || name.contains('?'))
    listPattern(fd, name);
  else if (!name.isEmpty())
    fd->selectFile(name);
}

}  // namespace

QFileDialog* makeFileDialog(QWidget* parent, const DialogRequest& r) {
  auto* fd = new AnsiFileDialog(parent, qs(r.title));
  fd->setOption(QFileDialog::DontUseNativeDialog, true);
  fd->setIconProvider(nameOnlyIcons());
  fd->setNameFilter(filters(r.extensions));
  // NoError: the caller deals with the file as it finds it (adds to one that
  // exists, creates one that does not), so the dialog asks nothing about it.
  const bool quiet = (r.flags & filedlg::NoError) != 0;
  if (r.flags & filedlg::Directory) {
    fd->setFileMode(QFileDialog::Directory);
    fd->setOption(QFileDialog::ShowDirsOnly, true);
  } else if (r.flags & filedlg::Save) {
    fd->setAcceptMode(QFileDialog::AcceptSave);
    fd->setFileMode(QFileDialog::AnyFile);
    fd->setOption(QFileDialog::DontConfirmOverwrite, quiet);
  } else if (r.flags & filedlg::Multi) {
    fd->setFileMode(QFileDialog::ExistingFiles);
  } else {
    fd->setFileMode(quiet ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  }
  startIn(fd, r.file);
  if (!(r.flags & filedlg::Directory)) {
    // A name typed without an extension gets the chosen filter's, as the
    // desktop the programs came from does.
    fd->setDefaultSuffix(suffixOf(fd->selectedNameFilter()));
    QObject::connect(fd, &QFileDialog::filterSelected, fd,
                     [fd](const QString& filter) { fd->setDefaultSuffix(suffixOf(filter)); });
  }
  return fd;
}

QWidget* Gui::boxParent() {
  // Never another box: one that has just been answered is on its way out
  // and would take its children with it.
  QWidget* active = QApplication::activeWindow();
  if (active && !active->property("zlBox").toBool()) return active;
  QWidget* newest = nullptr;
  for (auto& [id, w] : windows_)
    if (w->shot().active && w->top() && w->top()->isVisible()) newest = w->top();
  if (newest) return newest;
  return frame();
}

void Gui::showBox(int boxId, const DialogRequest& r) {
  // A box belongs to the window of the thread that shows it: it comes up
  // over that window, which alone is drawn active under it.
  const int owner = ownerOfBox(r.thread);
  QWidget* parent = boxParent();
  if (GuiWindow* w = window(owner); w && w->top() && w->top()->isVisible()) {
    parent = w->top()->window();
    showAsOwner(owner);
    boxOwners_[boxId] = owner;
  }
  QDialog* dlg = nullptr;
  auto answer = [this, boxId](const DialogReply& reply) {
    if (display_) display_->reply(boxId, reply);
  };
  switch (r.kind) {
    case DialogRequest::Message:
    case DialogRequest::Stop:
    case DialogRequest::Halt: {
      auto* box = new QMessageBox(parent);
      showIcon(box, r);
      box->setWindowTitle(r.caption ? qs(*r.caption) : QApplication::applicationName());
      QStringList lines;
      for (const auto& l : r.lines()) lines << qs(l);
      box->setText(lines.join('\n'));
      // The box is as wide as its caption needs ("Confirmation Required"
      // whole), within the screen: it sizes itself by its layout.
      if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
        const int most = screen ? screen->availableGeometry().width() * 9 / 10 : 900;
        const int titled = std::min(titleWidth(box, box->windowTitle()), most);
        grid->addItem(new QSpacerItem(titled - 2 * grid->contentsMargins().left(), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
      }
      auto list = r.buttonList();
      if (r.kind == DialogRequest::Halt) list = {{button::OK, "OK"}};
      long def = r.defaultResult();
      QPushButton* escape = nullptr;
      QPushButton* first = nullptr;
      for (const auto& [code, caption] : list) {
        auto* b = box->addButton(qs(caption), QMessageBox::ActionRole);
        b->setProperty("zlButton", code);
        if (!first) first = b;
        if (code == def) box->setDefaultButton(b);
        if (code == button::Cancel || (code == button::No && !escape) || (code == button::Ignore && !escape))
          escape = b;
      }
      // A box that must be answered has no escape button: QMessageBox then
      // ignores its close box and Esc.
      const bool mustAnswer = r.kind == DialogRequest::Message && (r.style & msgstyle::MustAnswer) && list.size() > 1;
      if (mustAnswer)
        escape = nullptr;
      else if (!escape && list.size() == 1)
        escape = first;
      if (escape) box->setEscapeButton(escape);
      auto* keys = new BoxKeys(box);
      box->installEventFilter(keys);
      for (QAbstractButton* b : box->buttons()) b->installEventFilter(keys);
      QObject::connect(box, &QDialog::finished, [box, answer, r] {
        DialogReply reply = defaultReply(r);
        // The close box (or a close the window manager sends) cancels: it
        // answers with the box's escape button, never its default one. The
        // box names the button it closed by only after it has finished.
        QAbstractButton* b = box->clickedButton();
        if (!b) b = box->escapeButton();
        if (b) reply.button = b->property("zlButton").toInt();
        reply.completed = true;
        answer(reply);
      });
      dlg = box;
      break;
    }
    case DialogRequest::File: {
      QFileDialog* fd = makeFileDialog(parent, r);
      QObject::connect(fd, &QDialog::finished, [fd, answer, r](int result) {
        DialogReply reply = defaultReply(r);
        reply.completed = result == QDialog::Accepted && !fd->selectedFiles().isEmpty();
        if (reply.completed) {
          QStringList files = fd->selectedFiles();
          reply.file = files.size() == 1 ? ansi(files.front()) : ansi(files.join('|'));
        }
        answer(reply);
      });
      dlg = fd;
      break;
    }
    case DialogRequest::Color: {
      auto* cd = new QColorDialog(runtimeColour(r.color).value_or(QColor(Qt::white)), parent);
      cd->setWindowTitle(qs(r.title));
      cd->setOption(QColorDialog::DontUseNativeDialog, true);
      QObject::connect(cd, &QDialog::finished, [cd, answer, r](int result) {
        DialogReply reply = defaultReply(r);
        reply.completed = result == QDialog::Accepted;
        QColor c = cd->selectedColor();
        if (reply.completed) reply.color = c.red() | (c.green() << 8) | (static_cast<long>(c.blue()) << 16);
        answer(reply);
      });
      dlg = cd;
      break;
    }
    case DialogRequest::Font: {
      QFont initial(qs(r.font.typeface));
      if (r.font.size > 0) initial.setPointSize(static_cast<int>(r.font.size));
      if (r.font.style >= 700 && (r.font.style & 0xFFF) >= 700) initial.setBold(true);
      if (r.font.style & 0x1000) initial.setItalic(true);
      auto* fd = new QFontDialog(initial, parent);
      fd->setWindowTitle(qs(r.title));
      fd->setOption(QFontDialog::DontUseNativeDialog, true);
      QObject::connect(fd, &QDialog::finished, [fd, answer, r](int result) {
        DialogReply reply = defaultReply(r);
        reply.completed = result == QDialog::Accepted;
        if (reply.completed) {
          QFont f = fd->selectedFont();
          reply.font.typeface = ansi(f.family());
          reply.font.size = f.pointSize();
          reply.font.style = (f.bold() ? 700 : 400) | (f.italic() ? 0x1000 : 0) | (f.underline() ? 0x2000 : 0) |
                             (f.strikeOut() ? 0x4000 : 0);
        }
        answer(reply);
      });
      dlg = fd;
      break;
    }
    case DialogRequest::Printer: {
      // Where the print jobs go; OK sets the process's print settings.
      QDialog* pd = makePrintDestinationDialog(parent, qs(r.title));
      QObject::connect(pd, &QDialog::finished, [answer, r](int result) {
        DialogReply reply = defaultReply(r);
        reply.completed = result == QDialog::Accepted;
        reply.button = reply.completed ? button::OK : button::Cancel;
        answer(reply);
      });
      dlg = pd;
      break;
    }
    case DialogRequest::Popup: {
      auto* menu = new QMenu(parent);
      menu->setProperty("zlBox", true);
      keepMenuLetters(menu);
      // Every item as the program lists it: a separator for "-", an item
      // it disables ("~") shown greyed; the enabled ones answer with their
      // number.
      const auto enabled = r.buttonList();
      int n = 0;
      for (const QString& item : qs(r.text).split('|')) {
        if (item == "-") {
          menu->addSeparator();
          continue;
        }
        ++n;
        const auto it = std::find_if(enabled.begin(), enabled.end(), [n](const auto& e) { return e.first == n; });
        QAction* a = menu->addAction(item.startsWith('~') ? item.mid(1) : item);
        a->setProperty("zlItem", n);
        a->setEnabled(it != enabled.end());
        QObject::connect(a, &QAction::triggered, [answer, r, n] {
          DialogReply reply = defaultReply(r);
          reply.button = n;
          answer(reply);
        });
      }
      QObject::connect(menu, &QMenu::aboutToHide, [answer, r, menu] {
        // A click outside the menu chooses nothing; a chosen item answers first.
        QTimer::singleShot(0, menu, [answer, r] { answer(defaultReply(r)); });
      });
      boxes_[boxId] = {nullptr, r};
      popups_[boxId] = menu;
      menu->popup(QCursor::pos());
      return;
    }
  }
  dlg->setProperty("zlBox", true);
  dlg->setAttribute(Qt::WA_DeleteOnClose, true);
  dlg->setModal(true);
  boxes_[boxId] = {dlg, r};
  dlg->open();
  // The box has the keyboard as it opens (Enter, Esc and its buttons'
  // letters), whether or not a window manager hands new windows the
  // keyboard; it comes up over the windows, which stay where they are.
  dlg->raise();
  dlg->activateWindow();
  wantActive(dlg);
}

void Gui::drawOwnerActive(QWindow* now) {
  if (!now) return;
  // The window the form or the box belongs to.
  for (auto& [id, b] : boxes_)
    if (b.first && b.first->windowHandle() == now) {
      auto o = boxOwners_.find(id);
      if (o != boxOwners_.end()) drawActiveUnder(o->second);
      return;
    }
  for (auto& [id, w] : windows_) {
    QWidget* t = w->top();
    if (!t || w->isMdiChild() || w->isFrame() || t->windowHandle() != now) continue;
    GuiWindow* from = window(w->opener());
    if (from && from != w.get() && from->shot().thread == w->shot().thread) drawActiveUnder(from->id());
    return;
  }
}

void Gui::drawActiveUnder(int owner) {
  // The child of the frame the form or the box came from, through the
  // windows of its thread outside the frame it was opened over (a browse's
  // file list, a form over a form).
  GuiWindow* o = window(owner);
  for (int hops = 0; o && !o->isMdiChild() && !o->isFrame() && hops < 16; ++hops) {
    GuiWindow* from = window(o->opener());
    o = from && from != o && from->shot().thread == o->shot().thread ? from : nullptr;
  }
  QMdiArea* area = mdiArea();
  if (!area || !o || !o->isMdiChild() || !o->top()) return;
  auto* sub = static_cast<QMdiSubWindow*>(o->top());
  if (area->activeSubWindow() == sub) {
    sub->raise();
    return;
  }
  // Disabled under its form, a child is not made active: it is made so
  // usable for that moment, and disabled again the way that keeps its
  // keyboard for it.
  const bool usable = sub->isEnabled();
  if (!usable) sub->setEnabled(true);
  area->setActiveSubWindow(sub);
  if (!usable) o->setUsable(false);
}

void Gui::keepKeyboardOnBox(QWindow* now) {
  if (!now) return;
  QMessageBox* box = nullptr;
  for (auto& [id, b] : boxes_)
    if (auto* m = qobject_cast<QMessageBox*>(b.first.data()); m && m->isVisible()) box = m;
  if (box) {
    if (box->windowHandle() == now) return;
    for (auto& [id, w] : windows_)
      if (w->top() && w->top()->window()->windowHandle() == now) {
        box->activateWindow();
        return;
      }
    return;
  }
  if (boxShown()) return;
  // A window made active that takes no input (a click on its title bar, the
  // program switched back to): the window over it that keeps it so, its
  // thread's active window (a form, an About box), takes the keyboard.
  // (A frame whose active child is disabled under a form is not such a
  // window: the person may have clicked into another of its children.)
  GuiWindow* blocked = nullptr;
  for (auto& [id, w] : windows_) {
    QWidget* t = w->top();
    if (!t || w->isMdiChild() || t->window()->windowHandle() != now) continue;
    if (!t->isEnabled()) blocked = w.get();
  }
  if (!blocked && frame() && frame()->windowHandle() == now) {
    // The frame made active while its active child is disabled under a
    // form: unless the click that did it went into another child (which
    // has the keyboard by then), the form takes it, as a click on a
    // window that takes no input leaves the keyboard with the form.
    QTimer::singleShot(100, this, [this] {
      QMainWindow* f = frame();
      QMdiArea* area = mdiArea();
      if (boxShown() || !f || !area || QApplication::activeWindow() != f) return;
      QWidget* focus = QApplication::focusWidget();
      for (QMdiSubWindow* sub : area->subWindowList())
        if (focus && sub->isEnabled() && sub->isAncestorOf(focus)) return;
      GuiWindow* child = nullptr;
      for (auto& [id, w] : windows_)
        if (w->top() && w->top() == area->activeSubWindow()) child = w.get();
      if (!child || child->top()->isEnabled()) return;
      for (auto& [id, w] : windows_)
        if (w->shot().thread == child->shot().thread && w->shot().active && w->top() && w->top()->isEnabled() &&
            !w->isMdiChild() && !w->isFrame()) {
          w->takeKeyboard();
          return;
        }
    });
    return;
  }
  if (!blocked) return;
  GuiWindow* over = nullptr;
  for (auto& [id, w] : windows_)
    if (w.get() != blocked && w->shot().thread == blocked->shot().thread && w->shot().active && w->top() &&
        w->top()->isEnabled() && !w->isMdiChild())
      over = w.get();
  if (!over) return;
  const int id = over->id();
  QTimer::singleShot(0, this, [this, id] {
    if (GuiWindow* w = window(id); w && !boxShown()) w->takeKeyboard();
  });
}

bool Gui::boxShown() const {
  for (const auto& [id, b] : boxes_)
    if (b.first && b.first->isVisible()) return true;
  for (const auto& [id, m] : popups_)
    if (m && m->isVisible()) return true;
  return false;
}

void Gui::keyboardBack(int owner) {
  // The keyboard goes back to the window the person was in before the one
  // (or the box) that went: the window that opened a form or a box gets it
  // back, whichever window opened last. It is chosen now, before the window
  // server gives the keyboard to a window of its own choosing (the one
  // under the pointer, the frame with the control it last had), and given
  // once the closed one has gone from the screen. That window may still be
  // disabled under the one that went: the model's word that it is active
  // again can come after the close, and then apply() pays.
  owedTo_ = windows_.count(owner) ? owner : 0;
  for (auto it = recent_.rbegin(); it != recent_.rend() && !owedTo_; ++it)
    if (windows_.count(*it)) owedTo_ = *it;
  if (!owedTo_ && !windows_.empty()) owedTo_ = windows_.rbegin()->first;
  if (owedTo_) QTimer::singleShot(0, this, [this] { payKeyboard(); });
}

void Gui::mergeMenus(QWidget* sub) {
  // No child active (a window outside the frame is in front): the menus
  // stay as they are.
  QMainWindow* f = frame();
  if (!sub || !f) return;
  GuiWindow* child = nullptr;
  for (auto& [id, w] : windows_)
    if (w->top() == sub) child = w.get();
  QMenuBar* bar = f->menuBar();
  std::vector<QAction*> want;
  if (child && child->ownMenuBar())
    for (QAction* a : child->ownMenuBar()->actions()) want.push_back(a);
  bool same = want.size() == merged_.size();
  for (std::size_t i = 0; same && i < want.size(); ++i) same = merged_[i] == want[i];
  if (same) return;
  for (const auto& a : merged_)
    if (a) bar->removeAction(a);
  merged_.clear();
  for (QAction* a : want) {
    bar->addAction(a);
    merged_.emplace_back(a);
  }
}

bool Gui::keyboardSettled() const {
  if (QApplication::activePopupWidget()) return true;
  if (owedTo_) return false;
  return !wantsActive_ || !wantsActive_->isVisible() || QApplication::activeWindow() == wantsActive_;
}

void Gui::worksIn(int id) {
  owedTo_ = 0;  // a window that opens since takes the keyboard itself
  std::erase(recent_, id);
  recent_.push_back(id);
}

void Gui::focusMoved(QWidget* now) {
  if (!now) return;
  // The child that shows as active is the one with the keyboard: the frame
  // made active again by the window server brings back the child it had
  // active before, while the keyboard is in another.
  QMdiSubWindow* sub = nullptr;
  for (QWidget* w = now; w && !sub; w = w->parentWidget()) sub = qobject_cast<QMdiSubWindow*>(w);
  if (QMdiArea* area = sub ? sub->mdiArea() : nullptr; area && area->activeSubWindow() != sub) {
    QTimer::singleShot(0, this, [area = QPointer<QMdiArea>(area), sub = QPointer<QMdiSubWindow>(sub)] {
      QWidget* f = QApplication::focusWidget();
      if (area && sub && f && sub->isAncestorOf(f) && area->activeSubWindow() != sub) area->setActiveSubWindow(sub);
    });
  }
  // While the keyboard is owed, or a box has it, the window server's own
  // moves of the keyboard are not the person's; nor is the keyboard put on
  // the frame's MDI area (where a child disabled under a form leaves it).
  if (owedTo_ || boxShown()) return;
  if (QMdiArea* area = mdiArea(); area && (now == area || now == area->viewport())) return;
  GuiWindow* in = nullptr;
  for (auto& [id, w] : windows_) {
    QWidget* top = w->top();
    if (!top || !(top == now || top->isAncestorOf(now))) continue;
    if (!in || in->isFrame()) in = w.get();  // an MDI child's, not its frame's
  }
  if (!in) return;
  in->focused(now);
  worksIn(in->id());
}

void Gui::payKeyboard() {
  if (!owedTo_) return;
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
    owedTo_ = 0;  // a box has it now, and gives it back when it goes
    return;
  }
  GuiWindow* to = window(owedTo_);
  if (!to) {
    keyboardBack();  // gone meanwhile: the one before it
    return;
  }
  if (!to->top() || !to->top()->isEnabled()) return;
  owedTo_ = 0;
  to->takeKeyboard();
}

void Gui::withdrawBox(int boxId) {
  auto it = boxes_.find(boxId);
  if (it == boxes_.end()) return;
  QPointer<QDialog> dlg = it->second.first;
  boxes_.erase(it);
  int owner = 0;
  if (auto o = boxOwners_.find(boxId); o != boxOwners_.end()) {
    owner = o->second;
    boxOwners_.erase(o);
  }
  keyboardBack(owner);
  if (dlg) {
    QObject::disconnect(dlg, &QDialog::finished, nullptr, nullptr);
    dlg->close();
  }
  if (auto p = popups_.find(boxId); p != popups_.end()) {
    if (p->second) {
      QObject::disconnect(p->second, nullptr, nullptr, nullptr);
      p->second->deleteLater();
    }
    popups_.erase(p);
  }
}

std::vector<std::pair<int, QDialog*>> Gui::boxes() {
  std::vector<std::pair<int, QDialog*>> out;
  for (auto& [id, b] : boxes_)
    if (b.first) out.emplace_back(id, b.first.data());
  return out;
}

std::vector<std::pair<int, QMenu*>> Gui::popups() {
  std::vector<std::pair<int, QMenu*>> out;
  for (auto& [id, m] : popups_)
    if (m) out.emplace_back(id, m.data());
  return out;
}

const DialogRequest* Gui::boxRequest(int boxId) const {
  auto it = boxes_.find(boxId);
  return it == boxes_.end() ? nullptr : &it->second.second;
}

void Gui::reset() {
  std::vector<int> ids;
  for (auto& [id, b] : boxes_) ids.push_back(id);
  for (int id : ids) withdrawBox(id);
  // MDI children before the frame that holds them.
  for (auto it = windows_.begin(); it != windows_.end();)
    it = it->second->isMdiChild() ? windows_.erase(it) : std::next(it);
  windows_.clear();
  recent_.clear();
  boxOwners_.clear();
  merged_.clear();
  owedTo_ = 0;
}

}  // namespace rt::qt
