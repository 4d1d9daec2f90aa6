// The working folder of zlta and zlev (see workfolder.h).
#include "editor/common/workfolder.h"

#include <cstdlib>
#include <iostream>
#include <optional>

#include "library/translation_files.h"
#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace zledit {

namespace fs = std::filesystem;

// Examples for program "zlta": with XDG_DATA_HOME=/d the result is /d/zl/zlta; with only HOME=/h
// it is /h/.local/share/zl/zlta. An empty variable counts as unset. With neither variable set, the
// path is relative; perUser makes it absolute against the current folder.
fs::path DefaultWorkFolder(const std::string& program) {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "zl" / program;
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "zl" / program;
  return fs::path(".local") / "share" / "zl" / program;
}

rt::OsPath CurrentOsFolder() {
  std::error_code ec;
  fs::path here = fs::current_path(ec);
  // Uses the error_code overload, so a failure gives an empty OsPath instead of throwing.
  return ec ? rt::OsPath() : rt::OsPath(here);
}

namespace {

// Built from the active code page number; for example, 1252 gives "Windows-1252". The text is used
// only in reasons shown to the user.
std::string codePageNamed() { return "Windows-" + std::to_string(rt::ansiCodePage()); }

// The code page's name of a folder the program can keep whole; else nothing,
// and why not.
std::optional<std::string> keepable(const rt::OsPath& folder, std::size_t longest, std::string& why) {
  rt::FileName name;
  // fileNameOf fails when the OS name cannot be written in the code page. A name with '?' in place
  // of a letter would then point at another folder.
  if (!rt::fileNameOf(folder, name)) {
    why = "its name has a character the code page (" + codePageNamed() + ") cannot hold";
    return std::nullopt;
  }
  // A limit of 0 means no limit. Example: a 300-byte name with longest = 255 is refused, and the
  // reason reads "its name is 300 bytes long, and the program keeps at most 255".
  if (longest != 0 && name.ansi().size() > longest) {
    why = "its name is " + std::to_string(name.ansi().size()) + " bytes long, and the program keeps at most " +
          std::to_string(longest);
    return std::nullopt;
  }
  return name.ansi();
}

}  // namespace

std::string WorkFolder::sentence(const std::string& program) const {
  // An empty reason means nothing was refused, so there is nothing to say.
  if (reason.empty()) return {};
  std::string s = program + ": the folder " + refusedFolder + " is not used: " + reason;
  // An empty folder means the per-user folder could not be used either.
  if (folder.empty()) return s + "; no working folder is left, and the program ends";
  return s + "; it works in " + rt::toUtf8(folder);
}

std::string WorkFolder::logSentence() const {
  if (reason.empty() || folder.empty()) return {};
  rt::FileName held;
  // The log sentence carries no program prefix. It names the refused folder only when the code
  // page holds its name; otherwise the name is left out, not garbled.
  const std::string named = rt::fileNameOf(rt::OsPath(refusedFolder), held) ? held.ansi() + " " : std::string();
  return "the folder " + named + "is not used: " + reason + "; working in " + folder;
}

std::string WorkFolder::boxSentence(const std::string& program) const {
  if (reason.empty()) return {};
  rt::FileName held;
  const std::string named = rt::fileNameOf(rt::OsPath(refusedFolder), held) ? held.ansi() + " " : std::string();
  // The reason is built in UTF-8 and converted here, because boxes take code-page text; folder is
  // already in the code page.
  std::string s = program + ": the folder " + named + "is not used: " + rt::fromUtf8(reason);
  if (folder.empty()) return s + "; no working folder is left, and the program ends";
  return s + "; it works in " + folder;
}

WorkFolder FindWorkFolder(const rt::OsPath& startDir, const WorkFolderRules& rules, const std::function<void()>& warn) {
  WorkFolder out;
  const fs::path here = startDir.fs();
  std::error_code ec;
  auto refuse = [&](const rt::OsPath& folder, const std::string& why) {
    // Only the first refusal is recorded. A later per-user refusal inside the same call does not
    // replace the folder the person actually started in.
    if (!out.reason.empty()) return;  // the first folder passed over is the one the person meant
    out.refusedFolder = folder.str();
    out.reason = why;
  };
  // The per-user folder, made when missing; nothing when it cannot be.
  auto perUser = [&]() -> std::optional<std::string> {
    // fs::absolute anchors a relative default at the current folder. The error_code ec is shared
    // by every filesystem call in this function.
    const fs::path own = fs::absolute(DefaultWorkFolder(rules.program), ec);
    if (ec) return std::nullopt;
    std::string why;
    const std::optional<std::string> name = keepable(rt::OsPath(own), rules.longest, why);
    if (!name) {
      refuse(rt::OsPath(own), why);
      return std::nullopt;
    }
    // The folder is created when missing. The is_directory check then rejects the case where a
    // plain file already has that name.
    fs::create_directories(own, ec);
    if (ec || !fs::is_directory(own, ec)) return std::nullopt;
    return name;
  };
  // The folder it was started in, when it can be kept; else the per-user one.
  auto startOrPerUser = [&]() {
    std::string why;
    if (std::optional<std::string> name = keepable(startDir, rules.longest, why)) {
      out.folder = *name;
      return out;
    }
    refuse(startDir, why);
    out.folder = perUser().value_or(std::string());
    return out;
  };
  // A wrong folder warns the caller, if a warn function was given, and then falls back to the
  // start folder or the per-user one.
  auto wrong = [&] {
    if (warn) warn();
    return startOrPerUser();
  };

  // The start folder counts as the program's own when it holds the executable name, or a file
  // named after the program, or is the same folder as programDir. The equivalent call is skipped
  // when programDir is empty.
  const bool ownFolder = rt::exists(rt::toOsPathIn(startDir, rt::FileName(rules.exeName))) ||
                         fs::is_regular_file(here / rules.program, ec) ||
                         (!rules.programDir.empty() && fs::equivalent(here, rules.programDir, ec));
  if (ownFolder) {
    std::string why;
    if (std::optional<std::string> name = keepable(startDir, rules.longest, why)) {
      // WIN.INI is updated only with a name that can be kept. For a refused own folder, WIN.INI
      // keeps its earlier value.
      rt::putIni("VQ Lintara V5", rules.winIniKey, *name, "WIN.INI");
      out.folder = *name;
      return out;
    }
    // Its own folder under another name would be another folder: it works
    // in its per-user folder, and WIN.INI keeps what it had.
    refuse(startDir, why);
    out.folder = perUser().value_or(std::string());
    return out;
  }
  // A missing key reads as "", and the value is stripped of trailing blanks before use.
  const std::string kept = rt::clip(rt::getIni("VQ Lintara V5", rules.winIniKey, "", "WIN.INI"));
  if (!kept.empty()) {
    const rt::OsPath keptPath = rt::toOsPath(rt::FileName(kept));
    // A kept folder that is no longer a directory counts as wrong. The caller is warned and the
    // start folder is tried.
    if (!fs::is_directory(keptPath.fs(), ec)) return wrong();
    // The kept value is already code-page text, so its length is compared in bytes directly.
    if (rules.longest == 0 || kept.size() <= rules.longest) {
      out.folder = kept;
      return out;
    }
    refuse(keptPath, "its name is " + std::to_string(kept.size()) + " bytes long, and the program keeps at most " +
                         std::to_string(rules.longest));
    out.folder = perUser().value_or(std::string());
    return out;
  }
  // Nothing kept: the program's own per-user folder.
  if (std::optional<std::string> own = perUser()) {
    out.folder = *own;
    return out;
  }
  // Reached only when nothing was kept and the per-user folder could not be made.
  return wrong();
}

void SayRefusedWorkFolder(const WorkFolder& chosen, const std::string& program) {
  if (chosen.reason.empty()) return;
  std::cerr << chosen.sentence(program) << std::endl;
  const std::string logged = chosen.logSentence();
  if (logged.empty()) return;
  // When the log write fails, the error text goes to stderr next to the log's name.
  if (!rt::putIni("Working Folder", "Not Used", logged, zl::kOpenLog))
    std::cerr << program << ": " << rt::toUtf8(zl::kOpenLog) << ": " << rt::errorText() << std::endl;
}

}  // namespace zledit
