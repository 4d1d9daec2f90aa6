// Icons for the runtime's icon names (see icons.h).
#include "platform/qt/icons.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>
#include <QStyle>

#include <cctype>
#include <map>

namespace rt::qt {

namespace {

// The name without '~' (an icon linked into the program), its extension and case.
std::string stem(const std::string& icon) {
  std::string name;
  for (char ch : icon) name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (!name.empty() && name.front() == '~') name.erase(0, 1);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

// A kind of entry: a letter on a coloured tile.
QIcon tile(QChar letter, QColor fill) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(fill.darker(140));
  g.setBrush(fill);
  g.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QFont f("Liberation Sans");
  f.setPixelSize(11);
  f.setBold(true);
  g.setFont(f);
  g.setPen(Qt::white);
  g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(letter));
  return QIcon(p);
}

// A funnel; struck through when the filter is off.
QIcon funnel(bool off) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.moveTo(1.5, 2.5);
  path.lineTo(14.5, 2.5);
  path.lineTo(9.5, 8.5);
  path.lineTo(9.5, 14.5);
  path.lineTo(6.5, 12.5);
  path.lineTo(6.5, 8.5);
  path.closeSubpath();
  g.setPen(QColor(0x20, 0x4a, 0x87));
  g.setBrush(QColor(0x72, 0x9f, 0xcf));
  g.drawPath(path);
  if (off) {
    g.setPen(QPen(QColor(0xcc, 0x00, 0x00), 2));
    g.drawLine(QPointF(2, 14), QPointF(14, 2));
  }
  return QIcon(p);
}

// Three books side by side: the translation editor's own icon.
QIcon books() {
  QPixmap p(32, 32);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor colours[] = {QColor(0x34, 0x65, 0xa4), QColor(0xcc, 0x00, 0x00), QColor(0x4e, 0x9a, 0x06)};
  for (int i = 0; i < 3; ++i) {
    QRectF spine(3.5 + i * 9, 4.5 + (i == 1 ? 3 : 0), 8, 24 - (i == 1 ? 3 : 0));
    g.setPen(colours[i].darker(150));
    g.setBrush(colours[i]);
    g.drawRoundedRect(spine, 1.5, 1.5);
    g.setPen(QPen(Qt::white, 1));
    g.drawLine(QPointF(spine.left() + 1.5, spine.top() + 4), QPointF(spine.right() - 1.5, spine.top() + 4));
    g.drawLine(QPointF(spine.left() + 1.5, spine.bottom() - 4), QPointF(spine.right() - 1.5, spine.bottom() - 4));
  }
  return QIcon(p);
}

struct Source {
  const char* theme;  // a freedesktop icon name, or nullptr
  int standard;       // a QStyle::StandardPixmap, or -1
  QIcon (*own)();     // one of our own, or nullptr
};

QIcon entryAll() { return tile('*', QColor(0x55, 0x57, 0x53)); }
QIcon entryString() { return tile('S', QColor(0x34, 0x65, 0xa4)); }
QIcon entryMenu() { return tile('M', QColor(0x4e, 0x9a, 0x06)); }
QIcon entryMenuItem() { return tile('I', QColor(0x73, 0xd2, 0x16).darker(130)); }
QIcon entryMessage() { return tile('!', QColor(0xcc, 0x00, 0x00)); }
QIcon entryText() { return tile('T', QColor(0x75, 0x50, 0x7b)); }
QIcon entryTip() { return tile('?', QColor(0xc4, 0xa0, 0x00)); }
QIcon entryTitle() { return tile('W', QColor(0x20, 0x4a, 0x87)); }
QIcon entryHeader() { return tile('L', QColor(0xce, 0x5c, 0x00)); }
QIcon entryHelp() { return tile('H', QColor(0x06, 0x98, 0x9a)); }
QIcon entryUnknown() { return tile('?', QColor(0x88, 0x8a, 0x85)); }
QIcon entryPicture() { return tile('#', QColor(0x8f, 0x59, 0x02)); }
QIcon filterOn() { return funnel(false); }
QIcon filterOff() { return funnel(true); }

const std::map<std::string, Source>& sources() {
  static const std::map<std::string, Source> table = {
      // Commands.
      {"save", {"document-save", QStyle::SP_DialogSaveButton, nullptr}},
      {"open", {"document-open", QStyle::SP_DialogOpenButton, nullptr}},
      {"new", {"document-new", QStyle::SP_FileIcon, nullptr}},
      {"print", {"document-print", -1, nullptr}},
      {"printdict", {"printer", -1, nullptr}},
      {"edit", {"accessories-text-editor", -1, nullptr}},
      {"folder", {"folder-open", QStyle::SP_DirOpenIcon, nullptr}},
      {"projects", {"folder", QStyle::SP_DirIcon, nullptr}},
      {"dict", {"x-office-address-book", -1, nullptr}},
      {"setup", {"preferences-system", -1, nullptr}},
      {"language", {"preferences-desktop-locale", -1, nullptr}},
      {"wizard", {"system-software-update", -1, nullptr}},
      {"exit", {"system-log-out", QStyle::SP_DialogCloseButton, nullptr}},
      {"close", {nullptr, QStyle::SP_DialogCloseButton, nullptr}},
      {"delete", {"edit-delete", QStyle::SP_TrashIcon, nullptr}},
      {"altdown", {"go-down", QStyle::SP_ArrowDown, nullptr}},
      {"help", {"help-browser", QStyle::SP_DialogHelpButton, nullptr}},
      {"quest", {nullptr, -1, entryUnknown}},
      {"ok", {nullptr, QStyle::SP_DialogOkButton, nullptr}},
      {"cancel", {nullptr, QStyle::SP_DialogCancelButton, nullptr}},
      {"find", {"edit-find", -1, nullptr}},
      {"view", {"document-print-preview", -1, nullptr}},
      {"lines", {"text-x-generic", QStyle::SP_FileDialogDetailedView, nullptr}},
      {"merge", {"edit-paste", -1, nullptr}},
      {"copies", {"edit-copy", -1, nullptr}},
      {"process", {"go-next", QStyle::SP_ArrowForward, nullptr}},
      {"nexttag", {"go-next", QStyle::SP_ArrowForward, nullptr}},
      {"prevtag", {"go-previous", QStyle::SP_ArrowBack, nullptr}},
      {"filter", {nullptr, -1, filterOn}},
      {"filteroff", {nullptr, -1, filterOff}},
      // A message box's (MESSAGE's icon argument).
      {"icon:hand", {"dialog-error", QStyle::SP_MessageBoxCritical, nullptr}},
      {"icon:exclamation", {"dialog-warning", QStyle::SP_MessageBoxWarning, nullptr}},
      {"icon:question", {"dialog-question", QStyle::SP_MessageBoxQuestion, nullptr}},
      {"icon:asterisk", {"dialog-information", QStyle::SP_MessageBoxInformation, nullptr}},
      // Programs.
      {"books01", {nullptr, -1, books}},
      // The kinds of a language file's entries.
      {"asterisk", {nullptr, -1, entryAll}},
      {"all", {nullptr, -1, entryAll}},
      {"str", {nullptr, -1, entryString}},
      {"menu", {nullptr, -1, entryMenu}},
      {"menuitem", {nullptr, -1, entryMenuItem}},
      {"message", {nullptr, -1, entryMessage}},
      {"text", {nullptr, -1, entryText}},
      {"tip", {nullptr, -1, entryTip}},
      {"wintitle", {nullptr, -1, entryTitle}},
      {"lboxfmt", {nullptr, -1, entryHeader}},
      {"helpitem", {nullptr, -1, entryHelp}},
      {"pic", {nullptr, -1, entryPicture}},
  };
  return table;
}

}  // namespace

void useIconTheme() {
  static bool done = false;  // the GUI thread's alone
  if (done) return;
  done = true;
  // Under a desktop that names no theme (or one without these icons) the
  // Tango theme, where it is installed, fills in.
  if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor")
    QIcon::setFallbackThemeName("Tango");
  // Without a desktop (no theme named at all, as on the offscreen screen)
  // the fallback is not asked and the system's icon folders are not searched.
  QStringList paths = QIcon::themeSearchPaths();
  if (QIcon::themeName().isEmpty()) {
    QIcon::setThemeName("Tango");
    const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    for (const QString& d : QString::fromLocal8Bit(dirs.isEmpty() ? "/usr/local/share:/usr/share" : dirs).split(':'))
      if (!d.isEmpty() && !paths.contains(d + "/icons")) paths << d + "/icons";
  }
  // Setting the folders again forgets the themes read so far: a theme read
  // before the fallback was named (by a message box's icon, shown before
  // any window) keeps its old fallback, and every icon only Tango has
  // would be missing for the rest of the run.
  QIcon::setThemeSearchPaths(paths);
}

QIcon iconFor(const std::string& runtimeName) {
  if (runtimeName.empty()) return QIcon();
  static std::map<std::string, QIcon> made;  // the GUI thread's alone
  const std::string name = stem(runtimeName);
  if (auto it = made.find(name); it != made.end()) return it->second;
  useIconTheme();
  QIcon icon;
  if (auto it = sources().find(name); it != sources().end()) {
    const Source& s = it->second;
    if (s.own) icon = s.own();
    if (icon.isNull() && s.theme) icon = QIcon::fromTheme(QString::fromLatin1(s.theme));
    if (icon.isNull() && s.standard >= 0)
      icon = QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(s.standard));
  }
  made[name] = icon;
  return icon;
}

QIcon programIcon(const std::string& frameIcon, const QString& program) {
  QIcon icon = iconFor(frameIcon);
  if (!icon.isNull()) return icon;
  static std::map<QString, QIcon> drawn;  // the GUI thread's alone
  QIcon& made = drawn[program];
  if (made.isNull()) {
    // The letters after the family's "zl" ("sm", "ev"), else the name's first two.
    QString letters = program.startsWith("zl", Qt::CaseInsensitive) ? program.mid(2, 2) : program.left(2);
    if (letters.isEmpty()) letters = "ZL";
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(0x20, 0x4a, 0x87));
    g.setBrush(QColor(0x34, 0x65, 0xa4));
    g.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    QFont f("Liberation Sans");
    f.setPixelSize(15);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, letters.toUpper());
    made = QIcon(p);
  }
  return made;
}

}  // namespace rt::qt
