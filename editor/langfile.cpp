// The language file: reading either layout into LangFileQueue, writing the
// queue back, printing it, and the open command that finds out which layout
// a chosen file has.
#include "editor/langfile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "editor/common/pathparts.h"
#include "editor/common/workfolder.h"
#include "editor/progress.h"
#include "editor/startup.h"
#include "editor/tsimport.h"
#include "editor/zlta.h"
#include "library/translation_files.h"
#include "platform/core/codepage.h"
#include "platform/core/date.h"
#include "platform/core/errors.h"
#include "platform/core/faults.h"
#include "platform/core/paths.h"
#include "platform/core/replace.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/files/saveguard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/report.h"
#include "platform/ui/resources.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "resources/zlta010_langprint.h"

namespace zlta {

namespace {

constexpr const char* kFileError = "File Error";
constexpr const char* kChangedSince =
    "was changed by another program since it was loaded; your changes were not saved into it.";

std::string translate(const std::string& text) { return program().engine.TRANSLATESTRING(text); }

// The string manager writes string files without an owner, and so does the
// editor. Files of the string layout made by the engines' own declaration
// carry an owner left blank, which is no owner: those open as they are.
std::string g_strOwner;

LangLayout g_layout = NoLayout;
rt::ReportOutput* g_reportOutput = nullptr;

// How the language file stood when it was read: a save over a file that has
// changed since (another program committed to it, replaced or removed it) is
// refused, so that nothing another program did is overwritten unseen.
rt::FileStamp g_loadedStamp;

// The stamp to keep for a load that began when the file stood as `before`:
// a file that changed while it was read may have been read half old, half
// new, so a save over it must be refused (the stamp cannot match again).
void keepLoadedStamp(const rt::FileStamp& before, const std::string& name) {
  const rt::FileStamp after = rt::stampOf(rt::toOsPath(rt::FileName(name)));
  g_loadedStamp = before;
  if (!(after == before)) g_loadedStamp.mtimeNs = -1;
}

std::string field(rt::File& f, const char* name) { return rt::clip(f.text(name)); }

void fileErrorBox(const std::string& text) {
  program().engine.MESSAGE(text, std::string(kFileError), std::string(rt::icon::Exclamation), "1");
}

// A save in place (of a language file with more than one name) that a crash
// or a power failure stopped in the middle left the file half written and
// its whole new content beside it: that is put in before the file is read,
// so that no half-written file is loaded and saved back, and before its
// stamp is taken, so that the repair does not count as another program's
// change. Under the hold every writer takes: never in the middle of another
// program's save (a file held is read as it is, as before).
void completeStoppedSave(const std::string& name) {
  const rt::OsPath path = rt::toOsPath(rt::FileName(name));
  rt::WriteHold hold;
  if (path.empty() || hold.acquire(path) != 0) return;
  if (const rt::Replaced r = rt::repairInterrupted(path.str()); !r) fileErrorBox(rt::fromUtf8(r.message));
}

bool openLangFile(rt::File& f) {
  if (f.open(0x42)) return true;
  if (rt::errorCode() != 52) return false;
  f.close();
  return f.open(0x42);
}

std::string& boundName() { return g_layout == TypeLayout ? G().TYPFILE : G().STRFILE; }

rt::File* boundFile() {
  if (g_layout == TypeLayout) return &TypFile();
  if (g_layout == StringLayout) return &StrFile();
  return nullptr;
}

// Opens the string file named by G:STRFILE; nullptr with the error when it
// does not open.
rt::File* openStrFile() { return openLangFile(StrFile()) ? &StrFile() : nullptr; }

// After a successful open: read, close, remember the file and start the browse.
void loadOpened(rt::File& f, LangLayout layout, const rt::FileStamp& before) {
  BindLangFile(layout);
  G().LOADED = 1;
  LoadLangFile();
  f.close();
  keepLoadedStamp(before, rt::clip(boundName()));
  G().LASTFILE = rt::clip(boundName());
  G().LASTTYPE = static_cast<std::uint8_t>(layout);
  program().ini.Update("Setup", "LastFile", G().LASTFILE);
  program().ini.Update("Setup", "LastType", std::to_string(layout));
  if (G().EDITLANGFILEFEQ) rt::post(rt::ev::Accepted, G().EDITLANGFILEFEQ, 1);
}

// The declaration a rewritten file gets: the bound file's (its layout and
// attributes), under the names the file keeps for itself and its fields and
// key when it has that layout (the names its writer gave them stay for the
// tools that list it).
rt::FileDecl rewriteDecl(rt::File& bound, const std::string& runtimeName) {
  rt::FileDecl out = bound.decl();
  rt::FileDecl kept;
  if (!rt::readStoredDeclaration(runtimeName, g_strOwner, kept) || kept.recordSize != out.recordSize ||
      kept.fields.size() != out.fields.size() || kept.keys.size() != out.keys.size())
    return out;
  for (std::size_t i = 0; i < out.fields.size(); ++i)
    if (kept.fields[i].offset != out.fields[i].offset || kept.fields[i].size != out.fields[i].size ||
        kept.fields[i].type != out.fields[i].type)
      return out;
  for (std::size_t i = 0; i < out.keys.size(); ++i)
    if (kept.keys[i].fields.size() != out.keys[i].fields.size()) return out;
  out.label = kept.label;
  out.prefix = kept.prefix;
  for (std::size_t i = 0; i < out.fields.size(); ++i) out.fields[i].name = kept.fields[i].name;
  for (std::size_t i = 0; i < out.keys.size(); ++i) {
    out.keys[i].label = kept.keys[i].label;
    out.keys[i].fields = kept.keys[i].fields;
  }
  return out;
}

// Writes the queue into a new file of the bound layout at `path` (a file
// on disk beside the language file, never converted again), declared as
// `decl` (the layout of the bound file, the fields in its order); false
// (with the message shown) when the file could not be made. `added` counts
// the records written: an entry the file refuses (a duplicate) is reported
// and left out.
bool writeNewFile(const rt::OsPath& path, LangLayout layout, const rt::FileDecl& decl, long& added) {
  added = 0;
  // The runtime's error names the kind of failure; the system's own cause
  // (a full disk) is said beside it.
  const long failuresBefore = rt::faults::failuresNoted();
  auto cause = [&] {
    return rt::faults::failuresNoted() > failuresBefore
               ? " (" + std::string(std::strerror(rt::faults::latestFailure())) + ")"
               : std::string();
  };
  rt::File out(decl);
  out.setName(path);
  if (out.decl().owner) out.setOwner(&g_strOwner);
  if (!out.create()) {
    fileErrorBox(translate("Error re-creating LangFile:") + " " + rt::errorText() + cause());
    return false;
  }
  if (!out.open(0x42)) {
    fileErrorBox(translate("Error opening LangFile:") + " " + std::to_string(rt::errorCode()) + " " + rt::errorText() +
                 cause());
    return false;
  }
  // The fields by their place in the layout: source, (its hot key,) replacement, (its hot key, type).
  auto name = [&](std::size_t i) -> const std::string& { return decl.fields[i].name; };
  ProgressWindow progress("Writing Language Translation file", static_cast<long>(LangFileQueue.size()));
  out.send("QUICKSCAN=on");
  out.stream();
  for (const LangFileEntry& e : LangFileQueue) {
    progress.step();
    out.clear();
    if (layout == TypeLayout) {
      out.setText(name(0), e.LOOKUP);
      out.setText(name(1), e.LUHOTKEY);
      out.setText(name(2), e.REPLACEMENT);
      out.setText(name(3), e.REPHOTKEY);
      out.setText(name(4), e.ENTRYTYPE);
    } else {
      out.setText(name(0), e.LOOKUP);
      out.setText(name(1), e.REPLACEMENT);
    }
    if (out.add())
      ++added;
    else
      fileErrorBox(translate("Error appending LangFile:") + " " + rt::errorText() + cause());
  }
  const bool ok = out.flush() && out.build();
  if (!ok) fileErrorBox(translate("Error appending LangFile:") + " " + rt::errorText() + cause());
  out.close();
  return ok;
}

// Reads the new file back before it takes the language file's place: it must
// open as a language file of the bound layout and hold every record written.
bool checkNewFile(const rt::OsPath& path, const rt::FileDecl& decl, long added, std::string& why) {
  rt::File back(decl);
  back.setName(path);
  if (back.decl().owner) back.setOwner(&g_strOwner);
  if (!back.open(rt::ReadOnly | rt::DenyNone)) {
    why = "the new file cannot be read back (" + std::to_string(rt::errorCode()) + " " + rt::errorText() + ")";
    return false;
  }
  const long held = back.records();
  back.close();
  if (held != added) {
    why = "the new file holds " + std::to_string(held) + " entries where " + std::to_string(added) + " were written";
    return false;
  }
  return true;
}

// The message of a save that failed, in the code page of every text shown
// (the messages name files by their OS paths).
std::string shown(const std::string& utf8) { return rt::fromUtf8(utf8); }

// Saves the queue into the file named `name` (a runtime name), laid out as
// the bound file `bound` is. `loaded` as saveChecked() takes it.
rt::SaveResult saveQueueAs(const std::string& name, const rt::FileDecl& decl, const rt::FileStamp* loaded) {
  long added = 0;
  // The new content goes into a file beside the old one (beside the file a
  // link points at), which is read back and replaces the old one only once
  // it is complete: a failed or interrupted save never leaves the language
  // file emptied or half written, and the changes stay marked as unsaved.
  return rt::saveChecked(
      rt::toOsPath(rt::FileName(name)), loaded,
      [&](const rt::OsPath& beside, std::string&) { return writeNewFile(beside, g_layout, decl, added); },
      [&](const rt::OsPath& written, std::string& why) { return checkNewFile(written, decl, added, why); });
}

// After a save of the queue into the file `name`: the file bound and its
// stamp, or the message of a save that did not happen (the changes stay
// marked as unsaved).
bool saved(const rt::SaveResult& r, const std::string& name) {
  switch (r.outcome) {
    case rt::SaveOutcome::Saved: break;
    case rt::SaveOutcome::Busy:
      // Held by another program (a zlsm job, another save): as an open the
      // file refuses.
      fileErrorBox(translate("Error opening LangFile:") + " " + r.message);
      return false;
    default:
      if (!r.message.empty()) fileErrorBox(translate("Error re-creating LangFile:") + " " + shown(r.message));
      return false;
  }
  if (!r.note.empty()) fileErrorBox(shown(r.note));
  g_loadedStamp = r.stamp;
  if (name != rt::clip(boundName())) {
    boundName() = name;
    G().LASTFILE = name;
    program().ini.Update("Setup", "LastFile", G().LASTFILE);
  }
  G().CHANGED = 0;
  return true;
}

// The name a file is reached by, whatever the spelling: relative or not,
// "." and "..", links to it and to its folders followed.
std::string spelledOut(const std::string& runtimeName) {
  const std::string real = rt::resolveLinks(rt::toOsPath(rt::FileName(runtimeName)).str());
  if (real.empty()) return {};
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(real, ec), ec);
  return ec ? std::string() : full.string();
}

// Whether `other` is the file loaded as `loaded`: the same file now (by
// identity, any of its names), the file loaded (by identity, though
// another name took it over since), or the same name spelled otherwise (the
// file there now may have replaced it: another program's rename).
bool isLoadedFile(const std::string& other, const std::string& loaded) {
  const rt::FileStamp there = rt::stampOf(rt::toOsPath(rt::FileName(other)));
  if (there.exists) {
    if (there.dev == g_loadedStamp.dev && there.ino == g_loadedStamp.ino) return true;
    const rt::FileStamp now = rt::stampOf(rt::toOsPath(rt::FileName(loaded)));
    if (now.exists && now.dev == there.dev && now.ino == there.ino) return true;
  }
  const std::string a = spelledOut(other), b = spelledOut(loaded);
  return !a.empty() && a == b;
}

// The language file changed since it was loaded: it is left as it is, and
// the person may keep the changes in a file of another name.
bool saveElsewhere(const std::string& name, const rt::FileDecl& decl, const std::string& why) {
  // Through the engine: the texts are translated already, the file name is none.
  const long answer = program().engine.MESSAGE(name + "|" + translate(kChangedSince) + "|(" + shown(why) + ")|" +
                                                   translate("Save your changes under another name?"),
                                               translate("Language File Changed"), std::string(rt::icon::Exclamation),
                                               std::to_string(rt::button::Yes + rt::button::No), rt::button::Yes);
  if (answer != rt::button::Yes) return false;
  const std::string masks = translate("Type Files") + "|*.Typ|" + translate("String Files") + "|*.Str|" +
                            translate("LTF Files") + "|*.Ltf|" + translate("All Files") + "|*.*";
  const rt::OsPath startDir = zledit::CurrentOsFolder();
  std::string other = "*." + G().LFEXT;
  const std::string dir = zledit::DirectoryPart(name);
  if (!dir.empty()) rt::setPath(rt::FileName(dir));
  const bool picked = rt::fileDialog(translate("Save Language File As"), other, masks,
                                     rt::filedlg::Save | rt::filedlg::KeepDir | rt::filedlg::LongName);
  rt::setPath(startDir);
  if (!picked) return false;
  other = rt::clip(other);
  // The file that changed, under any name, is refused (saveChecked compares
  // it with the version loaded, under its hold).
  const bool same = isLoadedFile(other, name);
  const rt::SaveResult r = saveQueueAs(other, decl, same ? &g_loadedStamp : nullptr);
  if (r.outcome == rt::SaveOutcome::Changed) {
    fileErrorBox(other + "|" + translate(kChangedSince));
    return false;
  }
  return saved(r, other);
}

}  // namespace

long EntryTypeCode(std::string& type) {
  static const struct {
    const char* name;
    long code;
  } kTypes[] = {{"STRING", 1},  {"MENU", 2},     {"MENUITEM", 3}, {"MESSAGE", 4},  {"TEXT", 5},
                {"TOOLTIP", 6}, {"WINTITLE", 7}, {"LBOXFMT", 8},  {"HELPITEM", 9}, {"PICTURE", 11}};
  // Compared through the code page's upper-case table a byte at a time: the
  // same as comparing the upper-cased, clipped text, without copying every
  // entry's type twice.
  const std::string_view key = rt::clipped(type);
  const rt::CaseTables& cases = rt::caseTables();
  auto same = [&](std::string_view name) {
    if (key.size() != name.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
      if (cases.upper[static_cast<unsigned char>(key[i])] != static_cast<unsigned char>(name[i])) return false;
    return true;
  };
  for (const auto& t : kTypes)
    if (same(t.name)) return t.code;
  type = "String";
  return 1;
}

void SortLangFileQueue() {
  // Sorts the entries' positions and moves each entry once: moving whole
  // entries through a merge sort costs more than the comparisons. Equal
  // entries keep their order, as with a stable sort of the entries.
  std::vector<std::uint32_t> order(LangFileQueue.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  std::stable_sort(order.begin(), order.end(), [](std::uint32_t x, std::uint32_t y) {
    const LangFileEntry& a = LangFileQueue[x];
    const LangFileEntry& b = LangFileQueue[y];
    if (const int c = a.LOOKUP.compare(b.LOOKUP); c != 0) return c < 0;
    return a.ENTRYTYPE < b.ENTRYTYPE;
  });
  std::vector<LangFileEntry> sorted;
  sorted.reserve(LangFileQueue.size());
  for (std::uint32_t i : order) sorted.push_back(std::move(LangFileQueue[i]));
  LangFileQueue = std::move(sorted);
}

rt::File& TypFile() {
  static rt::File f([] {
    rt::FileDecl d = zl::typedFileDecl();
    d.label = "TYP";
    d.prefix = "Typ";
    return d;
  }());
  static bool named = (f.setName(&G().TYPFILE), true);
  (void)named;
  return f;
}

rt::File& StrFile() {
  static rt::File f([] {
    rt::FileDecl d = zl::stringFileDecl();
    d.label = "STR";
    d.prefix = "STR";
    d.owner = false;
    return d;
  }());
  static bool named = (f.setName(&G().STRFILE), true);
  (void)named;
  return f;
}

// A file bound anew has not been read yet: its stamp is set once it is.
void BindLangFile(LangLayout layout) {
  g_layout = layout;
  g_loadedStamp = rt::FileStamp{};
}
LangLayout BoundLayout() { return g_layout; }
void UnbindLangFile() {
  g_layout = NoLayout;
  g_loadedStamp = rt::FileStamp{};
}

void FreeLangFileQueue() { LangFileQueue.clear(); }

void LoadLangFile() {
  rt::File* f = boundFile();
  if (!f) return;
  ProgressWindow progress("Reading Language Translation File", f->records());
  f->set();
  while (f->next()) {
    progress.step();
    LangFileEntry e;
    e.LOOKUP = field(*f, "SOURCE");
    e.REPLACEMENT = field(*f, "REPLACEMENT");
    if (g_layout == TypeLayout) {
      e.LUHOTKEY = field(*f, "LUHOTKEY");
      e.REPHOTKEY = field(*f, "REPHOTKEY");
      e.ENTRYTYPE = field(*f, "TYPE");
    }
    e.ICON = EntryTypeCode(e.ENTRYTYPE);
    LangFileQueue.push_back(std::move(e));
  }
  SortLangFileQueue();
}

bool LoadLastLangFile() {
  LangLayout layout = rt::clip(G().TYPFILE).empty() ? StringLayout : TypeLayout;
  const std::string name = rt::clip(layout == TypeLayout ? G().TYPFILE : G().STRFILE);
  completeStoppedSave(name);
  const rt::FileStamp before = rt::stampOf(rt::toOsPath(rt::FileName(name)));
  rt::File* f = &TypFile();
  if (layout == TypeLayout) {
    f->send("QUICKSCAN=on");
    if (!openLangFile(*f)) return false;
  } else if (!(f = openStrFile())) {
    return false;
  }
  BindLangFile(layout);
  LoadLangFile();
  f->close();
  keepLoadedStamp(before, name);
  return true;
}

bool WriteLangFile() {
  if (!G().LOADED || !G().CHANGED) return true;
  rt::File* bound = boundFile();
  if (!bound || rt::clip(boundName()).empty()) {
    rt::message("File is not assigned.", std::string(kFileError), std::string(rt::icon::Exclamation), rt::button::OK);
    return false;
  }
  bound->close();
  const std::string name = rt::clip(boundName());
  const rt::FileDecl decl = rewriteDecl(*bound, name);
  rt::SaveResult r = saveQueueAs(name, decl, &g_loadedStamp);
  if (r.outcome == rt::SaveOutcome::Changed) return saveElsewhere(name, decl, r.message);
  return saved(r, name);
}

void SetLangFileReportOutput(rt::ReportOutput* out) { g_reportOutput = out; }

void LangFileReport() {
  if (!G().LOADED) return;
  std::unique_ptr<rt::Window> report = rt::createWindow(zlta010::kModule, zlta010::kReport);
  if (!report) return;
  // The detail band prints from copies, so that the queue stays as it is.
  long printDate = rt::today();
  long entries = static_cast<long>(LangFileQueue.size());
  std::string fileName = rt::clip(G().TYPFILE).empty() ? G().STRFILE : G().TYPFILE;
  std::string lookup, replacement, entryType;
  report->setProp(zlta010::TITLE, rt::prop::Text, std::string(kProgramTitle) + ": " + translate("Language File Print"));
  report->bind(zlta010::DATE, rt::AnyRef(printDate));
  report->bind(zlta010::FILENAME, rt::AnyRef(fileName));
  report->bind(zlta010::COUNT, rt::AnyRef(entries));
  report->bind(zlta010::LOOKUP, rt::AnyRef(lookup));
  report->bind(zlta010::REPLACEMENT, rt::AnyRef(replacement));
  report->bind(zlta010::ENTRYTYPE, rt::AnyRef(entryType));

  PrintJob job(g_reportOutput, "Language File Print", translate("Language File Print"));
  {
    rt::ReportRun run(*report, job.output());
    run.open();
    ProgressWindow progress("Printing Language File", entries);
    rt::setCursor("wait");
    const std::vector<LangFileEntry> entriesNow = LangFileQueue;
    for (const LangFileEntry& e : entriesNow) {
      progress.step();
      lookup = e.LOOKUP;
      replacement = e.REPLACEMENT;
      entryType = e.ENTRYTYPE;
      run.print(zlta010::DETAIL);
    }
    run.close();
    rt::setCursor();
  }
  if (!job.finish())
    fileErrorBox(translate("Error writing") + " " + rt::fromUtf8(job.file() + job.cause()));
  else
    job.showWhere();
}

void SelectLangFile() {
  Program& p = program();
  if (G().LOADED) {
    if (rt::File* f = boundFile()) f->close();
    G().TYPFILE.clear();
    G().STRFILE.clear();
    UnbindLangFile();
    G().LOADED = G().EDITLANGOPEN = 0;
  }
  TypFile().clear();
  const rt::OsPath startDir = zledit::CurrentOsFolder();
  struct RestoreDir {
    rt::OsPath dir;
    ~RestoreDir() { rt::setPath(dir); }
  } restore{startDir};

  G().TYPFILE = "*." + G().LFEXT;
  G().TYPFILE = rt::clip(p.ini.Fetch("Setup", "LastFile", G().TYPFILE));
  if (rt::exists(rt::FileName(G().TYPFILE))) {
    const std::string dir = zledit::DirectoryPart(G().TYPFILE);
    if (!dir.empty()) rt::setPath(rt::FileName(dir));
  }
  G().TYPFILE = "*." + G().LFEXT;
  FreeLangFileQueue();

  const std::string masks = translate("Type Files") + "|*.Typ|" + translate("String Files") + "|*.Str|" +
                            translate("LTF Files") + "|*.Ltf|" + translate("TopSpeed Files") + "|*.Tps|" +
                            translate("All Files") + "|*.*";
  std::string chosen = G().TYPFILE;
  if (!rt::fileDialog(translate("Select Language File"), chosen, masks, rt::filedlg::KeepDir | rt::filedlg::LongName)) {
    G().TYPFILE.clear();
    return;
  }
  G().TYPFILE = rt::clip(chosen);

  rt::File& typ = TypFile();
  typ.send("QUICKSCAN=on");
  completeStoppedSave(G().TYPFILE);
  const rt::FileStamp before = rt::stampOf(rt::toOsPath(rt::FileName(G().TYPFILE)));
  if (openLangFile(typ)) {
    loadOpened(typ, TypeLayout, before);
    return;
  }
  const std::string typError = rt::errorText();
  G().STRFILE = G().TYPFILE;
  G().TYPFILE.clear();
  if (rt::File* str = openStrFile()) {
    loadOpened(*str, StringLayout, before);
    return;
  }
  const int code = rt::errorCode();
  G().STRFILE.clear();
  if (code == 36 || code == 37 || code == 47) {
    rt::message("You Attempted to open a file that|is not a Language file", std::string("Language File Open Error"),
                std::string(rt::icon::Hand), rt::button::OK);
  } else {
    p.engine.MESSAGE(typError.empty() ? rt::errorText() : typError, translate("Language File Open Error"),
                     std::string(rt::icon::Hand), "1");
  }
}

void RegisterLangFileProcedures(FrameProcedures& p) {
  p.selectLangFile = [] { SelectLangFile(); };
  p.writeLangFile = [] { WriteLangFile(); };
  p.langFileReport = [] { LangFileReport(); };
  p.loadLastFile = [] { return LoadLastLangFile(); };
  p.freeLangFileQueue = [] { FreeLangFileQueue(); };
  p.importSourceStrings = [] { ImportSourceStrings(); };
}

}  // namespace zlta
