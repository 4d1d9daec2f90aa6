// ZLINITPICCT: choosing the interface language at start-up and applying it.
#include "library/language_chooser.h"

#include "library/zlutil.h"
#include "platform/core/errors.h"
#include "platform/core/ini.h"
#include "platform/core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "resources/zlinit_langchooser.h"

namespace zl {

namespace {

constexpr const char* kSection = "ZLInit";

auto byLanguage() { return rt::orderBy(rt::ascending(&ZLINITLANGUAGE::LANGUAGE, rt::FieldCompare::Text)); }

}  // namespace

void ZLINITPICCT::INIT(ZLSTRCT& engine, ZLPICCT& pictures, const std::optional<rt::FileName>& iniFile) {
  INIFILE = iniFile ? std::string(util::cut(iniFile->ansi(), IniFileWidth)) : std::string();
  ZLTRN = &engine;
  STRQ = std::make_unique<ZLINITQUEUE>();
  ZLPIC = &pictures;
  SELECTIONMADE = 0;
}

namespace {
// The code page's name of an OS name that fits `width` bytes; false, with
// the runtime's error set, otherwise.
bool codePageName(const rt::OsPath& path, std::size_t width, rt::FileName& out) {
  if (rt::fileNameOf(path, out) && out.ansi().size() <= width) return true;
  rt::setError(rt::BadNameErr, path.str());
  return false;
}
}  // namespace

bool ZLINITPICCT::INIT(ZLSTRCT& engine, ZLPICCT& pictures, const rt::OsPath& iniFile) {
  rt::FileName name;
  if (!codePageName(iniFile, IniFileWidth, name)) return false;
  INIT(engine, pictures, name);
  return true;
}

bool ZLINITPICCT::ADDLANGUAGE(ZLINITLANGUAGE row, const rt::OsPath& file) {
  if (!STRQ) return false;
  rt::FileName name;
  if (!file.empty() && !codePageName(file, FileWidth, name)) return false;
  row.FILE = name.ansi();
  STRQ->buffer = row;
  STRQ->add(row);
  return true;
}

void ZLINITPICCT::KILL() { STRQ.reset(); }

// ---- the default in the INI file ------------------------------------------------

void ZLINITPICCT::LOADDEFAULT() {
  if (util::isBlank(INIFILE) || !STRQ) return;
  DEFAULTCK = static_cast<std::uint8_t>(rt::textToInteger(rt::getIni(kSection, "DefaultOn", "0", INIFILE)));
  if (DEFAULTCK) {
    std::string& language = STRQ->buffer.LANGUAGE;
    language = std::string(util::cut(rt::getIni(kSection, "Language", rt::clip(language), INIFILE), LanguageWidth));
  }
}

void ZLINITPICCT::SAVEDEFAULT() {
  if (!DEFAULTCK || util::isBlank(INIFILE) || !STRQ) return;
  if (rt::putIni(kSection, "Language", rt::clip(STRQ->buffer.LANGUAGE), INIFILE) &&
      rt::putIni(kSection, "DefaultOn", rt::numText(static_cast<int>(DEFAULTCK)), INIFILE))
    return;
  // The person ticked "Save Selection As Default": a default that could not
  // be kept (a folder or another user's link at the INI file's name) is
  // said, or the next start would ask again without a word why.
  const std::string cause = rt::errorCause().empty() ? std::string() : ": " + rt::errorCause();
  rt::message("The default language could not be saved.||" + rt::clip(INIFILE) + "|" + rt::errorText() + cause,
              std::string("Save Selection As Default"), std::string(rt::icon::Exclamation));
}

void ZLINITPICCT::RESETDEFAULT() {
  if (!util::isBlank(INIFILE)) {
    rt::putIni(kSection, "Language", "", INIFILE);
    rt::putIni(kSection, "DefaultOn", "0", INIFILE);
  }
  if (STRQ) STRQ->buffer.LANGUAGE.clear();
}

// ---- applying a language ------------------------------------------------------------

std::uint8_t ZLINITPICCT::TAKECOMPLETED() {
  if (!STRQ) return 0;
  const ZLINITLANGUAGE& chosen = STRQ->buffer;
  if (ZLTRN) {
    ZLTRN->SETFILE(rt::FileName(rt::clip(chosen.FILE)), std::nullopt);
    ZLTRN->FREE();
    ZLTRN->LOAD();
    if (chosen.FONTG.FLAG) ZLTRN->SETFONTS(chosen.FONTG, kBothFonts);
  }
  SAVEDEFAULT();
  // The currency data follows the language's own locale.
  if (ZLPIC) ZLPIC->SETLOCALE(chosen.LOCALEID, 0);
  return 0;
}

// ---- the window ---------------------------------------------------------------------

std::uint8_t ZLINITPICCT::TAKEEVENT() {
  if (rt::event() == rt::ev::CloseWindow) return SELECTIONMADE ? TAKECOMPLETED() : 2;
  return 0;
}

std::uint8_t ZLINITPICCT::TAKEFIELDEVENT() {
  if (!window_ || !STRQ) return 0;
  const int event = rt::event();
  const int field = rt::field();
  const bool pick = field != 0 && ((event == rt::ev::AlertKey && field == LISTFEQ) ||
                                   (field == SELECTFEQ && rt::ev::isFieldEvent(event)));
  if (!pick) return 0;
  const int row = window_->choice(LISTFEQ);
  // With no language highlighted there is nothing to pick.
  if (row < 1 || static_cast<std::size_t>(row) > STRQ->records()) return 0;
  STRQ->buffer = *STRQ->get(static_cast<std::size_t>(row));
  SELECTIONMADE = 1;
  window_->post(rt::ev::CloseWindow);
  return 0;
}

std::uint8_t ZLINITPICCT::RUN() {
  if (!STRQ) return 2;
  // The window with the list over the languages and the check box over
  // DEFAULTCK; it opens only when it is needed.
  std::unique_ptr<rt::Window> w = rt::createWindow(zlinit::kModule, zlinit::kWindow);
  if (w) {
    const ZLINITQUEUE& q = *STRQ;
    w->setSource(zlinit::FEQ::LIST, rt::queueSource(q, [](const ZLINITLANGUAGE& row, int field) {
                   return field == 1 ? row.LANGUAGE : field == 2 ? std::to_string(row.ICONNO) : std::string();
                 }));
    w->bind(zlinit::FEQ::DEFAULTCK, DEFAULTCK);
  }
  if (STRQ->empty()) return 2;

  LOADDEFAULT();
  if (DEFAULTCK) {
    STRQ->sort(byLanguage());
    ZLINITLANGUAGE probe;
    probe.LANGUAGE = STRQ->buffer.LANGUAGE;
    if (const ZLINITLANGUAGE* found = STRQ->getByKey(probe, byLanguage())) {
      STRQ->buffer = *found;
      TAKECOMPLETED();
      return 2;
    }
  }
  if (!w) return 2;

  w->open();
  w->display();  // the check box shows what LOADDEFAULT read
  if (util::isBlank(INIFILE)) w->hide(zlinit::FEQ::DEFAULTCK);
  LISTFEQ = zlinit::FEQ::LIST;
  DEFAULTFEQ = zlinit::FEQ::DEFAULTCK;
  SELECTFEQ = zlinit::FEQ::SELECT;
  for (std::size_t i = 1; i <= STRQ->records(); ++i) {
    ZLINITLANGUAGE& row = STRQ->at(i);
    row.ICONNO = static_cast<std::int32_t>(i);
    w->setProp(LISTFEQ, rt::prop::IconList, rt::clip(row.ICON), static_cast<int>(i));
  }
  // As the runtime does for a list over a queue, the first row is highlighted.
  w->setProp(LISTFEQ, rt::prop::Selected, 1);
  w->select(LISTFEQ);

  window_ = w.get();
  std::uint8_t result = 0;
  // Its own accept loop, not a window procedure: the chooser runs while the
  // program starts, before the error manager and the translator it would lend
  // a procedure exist (they are built over the file chosen here), and its
  // events go to the class's own TAKEEVENT and TAKEFIELDEVENT, whose result
  // RUN returns to the caller.
  while (w->accept()) {
    result = TAKEEVENT();
    if (result == 1) {
      rt::cycle();
      continue;
    }
    if (result != 0) break;
    result = TAKEFIELDEVENT();
    if (result == 1) {
      rt::cycle();
      continue;
    }
    if (result == 2) w->post(rt::ev::CloseWindow);
  }
  window_ = nullptr;
  w->close();
  return result;
}

}  // namespace zl
