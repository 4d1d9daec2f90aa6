// The engines' translation files: set-up over the built-in or a caller's
// file, opening with the file open log, loading the translated records,
// exporting the misses at KILL, and rebuilding the keys.
#include "library/string_engine.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "library/load_batch.h"
#include "library/translation_files.h"
#include "library/translation_table.h"
#include "library/typed_engine.h"
#include "library/zlutil.h"
#include "platform/core/errors.h"
#include "platform/core/paths.h"
#include "platform/core/record.h"
#include "platform/ui/display.h"
#include "platform/ui/thread.h"

namespace zl {

namespace {

// A field of a record image, as its bytes (full width).
std::string_view fieldIn(std::span<const std::uint8_t> buf, const rt::FieldDesc* d) {
  if (!d || d->offset + d->size > buf.size()) return {};
  return {reinterpret_cast<const char*>(buf.data()) + d->offset, d->size};
}

char letter(std::string_view field) { return field.empty() ? ' ' : field[0]; }

}  // namespace

EngineModule& ZLSTRCT::module() { return stringModule(); }
EngineModule& ZLTYPCT::module() { return typedModule(); }

// ---- set-up -------------------------------------------------------------------

void ZLSTRCT::INIT(const NameOpt& fullPath, const Opt& owner, std::uint8_t flags) {
  INITHOOKS(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (tables_) KILL();
  SETFLAGS(flags);
  if (LOADFLAG || EXPORTFLAG)
    INIT(stringModule().view, stringModule().file, "ZL_:SOURCE", "ZL_:REPLACEMENT", flags, owner, fullPath);
  else
    INIT();
}

void ZLSTRCT::INIT(rt::View& v, rt::File& f, std::string_view source, std::string_view replacement, std::uint8_t flags,
                   const Opt& owner, const NameOpt& fullPath) {
  if (tables_) KILL();
  INIT();
  SETFLAGS(flags);
  SETFILE(v, f, source, replacement, owner, fullPath);
  if (EXPORTFLAG) SETEXPORTFILE(f, source);
  if (LOADFLAG) LOAD();
}

void ZLSTRCT::SETFILE(rt::View& v, rt::File& f, std::string_view source, std::string_view replacement, const Opt& owner,
                      const NameOpt& fullPath) {
  OWNER = owner;  // nothing: the module's owner variable stays as it is
  if (fullPath)
    FULLPATH = fullPath->ansi();
  else
    SETDEFAULTPATH();
  VIEW = &v;
  FILE = &f;
  SOURCE = source;
  REPLACEMENT = replacement;
}

void ZLSTRCT::SETFILE(const NameOpt& fullPath, const Opt& owner) {
  if (fullPath) FULLPATH = fullPath->ansi();
  if (owner) OWNER = owner;
}

void ZLSTRCT::SETEXPORTFILE(const NameOpt& fullPath, const Opt& owner) {
  if (fullPath) EXPORTFULLPATH = fullPath->ansi();
  if (owner) EXPORTOWNER = owner;
}

namespace {
// The code page's name of an OS name; false, with the runtime's error set,
// when the code page cannot hold it.
bool nameOf(const rt::OsPath& path, rt::FileName& out) {
  if (rt::fileNameOf(path, out)) return true;
  rt::setError(rt::BadNameErr, path.str());
  return false;
}
}  // namespace

bool ZLSTRCT::INIT(const rt::OsPath& fullPath, const Opt& owner, std::uint8_t flags) {
  rt::FileName name;
  if (!nameOf(fullPath, name)) return false;
  INIT(NameOpt(name), owner, flags);
  return true;
}

bool ZLSTRCT::SETFILE(const rt::OsPath& fullPath, const Opt& owner) {
  rt::FileName name;
  if (!nameOf(fullPath, name)) return false;
  SETFILE(NameOpt(name), owner);
  return true;
}

bool ZLSTRCT::SETEXPORTFILE(const rt::OsPath& fullPath, const Opt& owner) {
  rt::FileName name;
  if (!nameOf(fullPath, name)) return false;
  SETEXPORTFILE(NameOpt(name), owner);
  return true;
}

void ZLSTRCT::SETEXPORTFILE(rt::File& f, std::string_view source) {
  EXPORTFILE = &f;
  EXPORTSOURCE = source;
}

void ZLSTRCT::SETDEFAULTPATH() {
  // At the root folder the current folder ends in its separator; the name
  // brings its own.
  std::string folder = rt::shortPath();
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  FULLPATH = folder + "/" + defaultFileName();
  module().name = *FULLPATH;
}

void ZLSTRCT::INITVIEW() {
  EngineModule& m = module();
  if (FULLPATH) m.name = std::string(util::cut(*FULLPATH, 260));
  if (OWNER) m.owner = std::string(util::cut(*OWNER, 40));
}

// ---- opening --------------------------------------------------------------------

std::uint8_t ZLSTRCT::OPEN(rt::File& f) {
  // The log is written after a failure without losing the failure's error:
  // the caller reports it.
  auto failed = [](const std::string& entry) {
    const int code = rt::errorCode();
    const std::string file = rt::errorFile(), cause = rt::errorCause();
    logFileOpen(entry + (cause.empty() ? std::string() : ": " + cause));
    rt::setError(code, file, cause);
    return std::uint8_t{1};
  };
  f.close();
  if (f.open(rt::ReadWrite | rt::DenyNone) || rt::errorCode() == rt::IsOpenErr) {
    logFileOpen("None: " + f.name());
    return 0;
  }
  if (rt::errorCode() != rt::FileNotFoundErr) return failed(f.name() + ": " + rt::errorText());
  if (!f.create()) {
    // The create failure is what the log keeps; opening would only say again
    // that the file is not there.
    return failed(f.name() + ": " + rt::errorText());
  }
  if (!f.open(rt::ReadWrite | rt::DenyWrite)) return failed(f.name() + ": " + rt::errorText());
  logFileOpen(f.name() + ": " + rt::errorText());
  return 0;
}

// ---- loading ------------------------------------------------------------------------

void ZLSTRCT::TAKEVIEWRECORD() {
  rt::File& f = *FILE;
  if (loadFields_.found != 1) {
    loadFields_.field = {f.field(SOURCE), f.field(REPLACEMENT)};
    loadFields_.found = loadFields_.loading ? 1 : 0;
  }
  const std::span<const std::uint8_t> buf = f.buffer();
  ADDTRANSLATION(fieldIn(buf, loadFields_.field[0]), fieldIn(buf, loadFields_.field[1]));
}

namespace {

// The progress window of a load (zlstr, P18$WINDOW).
constexpr int LPROGRESS = 1, STRING1 = 2;

void prepareProgressWindow(rt::Window& w) {
  w.module = "zlstr";
  w.name = "P18$WINDOW";
  w.setTitle("Loading File");
  w.setProp(0, rt::prop::Icon, "Lion.ico");
  w.setProp(0, rt::prop::Timer, 10LL);
  w.add(LPROGRESS, rt::ctl::Progress);
  w.setProp(LPROGRESS, rt::prop::RangeLow, 0LL);
  w.setProp(LPROGRESS, rt::prop::RangeHigh, 100LL);
  w.setProp(LPROGRESS, rt::prop::Progress, 0LL);
  w.add(STRING1, rt::ctl::String, "VQ Lintara");
}

}  // namespace

void ZLSTRCT::LOAD() {
  rt::Window w(rt::win::Window);
  prepareProgressWindow(w);
  if (OFFFLAG) return;
  INITVIEW();
  if (!INITIALIZED || !FILE || !VIEW) return;
  // The file is read once, front to back: through a small page cache rather
  // than a mapping, whose every page touched would stay resident beside the
  // table until the file closes (more than the table itself).
  struct ReadUnmapped {
    rt::File& file;
    explicit ReadUnmapped(rt::File& f) : file(f) { file.send("MAPPED=off"); }
    ~ReadUnmapped() {
      // What the load itself left in the runtime's error stays.
      const int code = rt::errorCode();
      const std::string name = rt::errorFile();
      file.send("MAPPED=on");
      rt::setError(code, name);
    }
  } unmapped(*FILE);
  if (OPEN(*FILE) != 0) return;
  rt::File& f = *FILE;
  rt::View& v = *VIEW;
  // The fields TAKEVIEWRECORD reads are found once for the whole load.
  struct Loading {
    LoadFields& fields;
    explicit Loading(LoadFields& f) : fields(f) { fields = LoadFields{true, 0, {}}; }
    ~Loading() { fields = LoadFields{}; }
  } loading(loadFields_);
  // Only the records whose replacement is not blank are taken: a file
  // without that field has no replacement to give (every record is blank).
  // The test reads the field in place, as the record lies in the buffer.
  const rt::FieldDesc* replacement = f.field(REPLACEMENT);
  auto translated = [&f, replacement] {
    if (!replacement) return false;
    const std::span<const std::uint8_t> buf = f.buffer();
    if (rt::isTextField(replacement->type)) return !util::isBlank(rt::fieldText(buf, *replacement));
    return rt::getReal(buf, *replacement) != 0;
  };
  v.setOrder(nullptr);
  v.setFilter({});
  v.open();
  v.set();
  // One pass over the file, its records read in bulk. The progress bar runs
  // over the file's records, which SQLite counts without reading them. The
  // first translated record is read before the window opens: a file holding
  // only untranslated rows shows no window.
  long seen = 0;
  bool first = false;
  while (!first && v.next()) {
    ++seen;
    first = translated();
  }
  if (!first) {
    v.close();
    f.close();
    return;
  }
  const long total = std::max(f.records(), seen);
  table_.reserve(table_.size() + static_cast<std::size_t>(total));

  // Reading happens in timer events, in batches whose size adapts to the
  // speed of the file, so the window keeps handling its messages. Without a
  // screen nothing else would make the timer come round, so the window posts
  // its next timer event itself.
  const bool postTimer = !rt::display().feedsEvents();
  LoadBatchControl control;
  long shown = 0;
  auto showProgress = [&] {
    // Records added since the count keep the bar just short of full.
    const long progress = seen < total ? seen * 100 / total : 99;
    if (progress != shown) {
      shown = progress;
      w.setProp(LPROGRESS, rt::prop::Progress, static_cast<long long>(progress));
    }
  };
  auto take = [&] {
    ++seen;
    if (translated()) TAKEVIEWRECORD();
    showProgress();
  };
  w.open();
  // Its own accept loop, not a window procedure: the progress window belongs
  // to the engine's LOAD, which a program calls while it builds its
  // translator and error manager over this engine, before it has managers to
  // lend a procedure.
  while (w.accept()) {
    const int event = rt::event();
    if (event == rt::ev::OpenWindow && postTimer) w.post(rt::ev::Timer);
    if (event != rt::ev::Timer) continue;
    const std::int64_t t0 = monotonicHundredths();
    bool end = false;
    for (;;) {
      long want = control.batch();
      if (first) {  // the record read before the window opened
        first = false;
        TAKEVIEWRECORD();
        showProgress();
        --want;
      }
      if (want > 0 && v.nextMany(want, take) < want) {
        end = true;
        break;
      }
      if (!control.afterBatch(monotonicHundredths() - t0)) break;
    }
    if (end) {
      w.setProp(LPROGRESS, rt::prop::Progress, 100LL);
      w.post(rt::ev::CloseWindow);
    } else if (postTimer) {
      w.post(rt::ev::Timer);
    }
  }
  w.close();
  SORTREPLQ();
  v.close();
  f.close();
}

// ---- export ---------------------------------------------------------------------------

void ZLSTRCT::exportNameAndOwner() {
  EngineModule& m = module();
  if (EXPORTFULLPATH) m.name = std::string(util::cut(*EXPORTFULLPATH, 260));
  // Without an owner of its own the export opens with the engine's: an
  // engine that only exports never loads, and loading is what would have
  // handed its owner to the file.
  if (EXPORTOWNER)
    m.owner = std::string(util::cut(*EXPORTOWNER, 40));
  else if (OWNER)
    m.owner = std::string(util::cut(*OWNER, 40));
}

void ZLSTRCT::EXPORTTOFILE() {
  exportNameAndOwner();
  EXPORTTOFILE(misses_.rows());
}

void ZLSTRCT::EXPORTTOFILE(const std::vector<Miss>& rows) {
  if (!EXPORTFLAG || !EXPORTFILE) return;
  EngineModule& m = module();
  if (EXPORTFULLPATH)
    m.name = std::string(util::cut(*EXPORTFULLPATH, 260));
  else if (FULLPATH)
    m.name = std::string(util::cut(*FULLPATH, 260));
  rt::File& f = *EXPORTFILE;
  f.close();
  if (OPEN(f) != 0) return;
  f.stream();
  for (const Miss& row : rows) {
    ASSIGNEXPORTRECORD(row);
    if (!f.duplicate()) f.add();  // a failed add is skipped
  }
  f.flush();
  f.close();
}

void ZLSTRCT::ASSIGNEXPORTRECORD(const Miss& row) {
  EXPORTFILE->clear();
  EXPORTFILE->setText(EXPORTSOURCE, row.source);
}

void ZLSTRCT::BUILD() {
  auto rebuild = [](rt::File& f) {
    f.close();
    if (!f.open(rt::ReadWrite | rt::DenyWrite)) return;
    f.send("FULLBUILD=on");
    f.build();
    f.close();
  };
  if (FILE) rebuild(*FILE);
  if (EXPORTFILE && EXPORTFILE != FILE) rebuild(*EXPORTFILE);
}

// ---- typed engine ---------------------------------------------------------------------

void ZLTYPCT::INIT(const NameOpt& fullPath, const Opt& owner, std::uint8_t flags) {
  INITHOOKS(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (tables_) KILL();
  SETFLAGS(flags);
  if (!LOADFLAG && !EXPORTFLAG) {
    INIT();
    return;
  }
  INIT(typedModule().view, typedModule().file, "ZL_:SOURCE", "ZL_:LUHOTKEY", "ZL_:REPLACEMENT", "ZL_:REPHOTKEY",
       "ZL_:TYPE", flags, owner, fullPath);
}

void ZLTYPCT::INIT(rt::View& v, rt::File& f, std::string_view source, std::string_view luHotKey,
                   std::string_view replacement, std::string_view repHotKey, std::string_view entryType,
                   std::uint8_t flags, const Opt& owner, const NameOpt& fullPath) {
  ENTRYTYPE = entryType;
  LUHOTKEY = luHotKey;
  REPHOTKEY = repHotKey;
  ZLSTRCT::INIT(v, f, source, replacement, flags, owner, fullPath);
  SETEXPORTFILE(f, source, luHotKey, entryType);
}

void ZLTYPCT::SETFILE(rt::View& v, rt::File& f, std::string_view source, std::string_view luHotKey,
                      std::string_view replacement, std::string_view repHotKey, std::string_view entryType,
                      const Opt& owner, const NameOpt& fullPath) {
  ZLSTRCT::SETFILE(v, f, source, replacement, owner, fullPath);
  LUHOTKEY = luHotKey;
  REPHOTKEY = repHotKey;
  ENTRYTYPE = entryType;
}

void ZLTYPCT::SETEXPORTFILE(rt::File& f, std::string_view source, std::string_view hotKey, std::string_view entryType) {
  ZLSTRCT::SETEXPORTFILE(f, source);
  EXPORTHOTKEY = hotKey;
  EXPORTENTRYTYPE = entryType;
}

void ZLTYPCT::TAKEVIEWRECORD() {
  rt::File& f = *FILE;
  auto& [entryType, source, luHotKey, replacement, repHotKey] = loadFields_.field;
  if (loadFields_.found != 2) {
    loadFields_.field = {f.field(ENTRYTYPE), f.field(SOURCE), f.field(LUHOTKEY), f.field(REPLACEMENT),
                         f.field(REPHOTKEY)};
    loadFields_.found = loadFields_.loading ? 2 : 0;
  }
  const std::span<const std::uint8_t> buf = f.buffer();
  // The texts go without their padding: the entry takes them clipped anyway.
  ADDTRANSLATION(clipField(fieldIn(buf, entryType)), clipField(fieldIn(buf, source)), letter(fieldIn(buf, luHotKey)),
                 clipField(fieldIn(buf, replacement)), letter(fieldIn(buf, repHotKey)));
}

void ZLTYPCT::EXPORTTOFILE() {
  if (OFFFLAG) return;
  exportNameAndOwner();
  ZLSTRCT::EXPORTTOFILE(misses_.rows());
}

void ZLTYPCT::ASSIGNEXPORTRECORD(const Miss& row) {
  rt::File& f = *EXPORTFILE;
  f.clear();
  f.setText(EXPORTSOURCE, row.source);
  if (!EXPORTENTRYTYPE.empty()) f.setText(EXPORTENTRYTYPE, GETTYPE(row.type));
  if (!EXPORTHOTKEY.empty()) f.setText(EXPORTHOTKEY, std::string(1, row.hotKey));
}

}  // namespace zl
