// Source import against xgettext: a generated source tree of about 12 MB
// (application frames with menus, browse windows with list formats, forms
// with prompts, entries, buttons, tips and messages, and the code around
// them) imported into a new language file with `zlsm import`, and GNU
// xgettext extracting the same number of string literals from generated C
// source of the same size, in the same run, several times. Prints the
// medians and ranges of both throughputs (MB of source per second) and of
// their ratio.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/stats.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kTargetBytes = 12u << 20;
constexpr std::size_t kFileBytes = 200u << 10;

// One procedure's window and code; `n` makes its texts its own. Counts the
// literals the import collects.
std::string procedure(long n, long& literals) {
  const std::string id = std::to_string(n);
  std::ostringstream s;
  s << "Proc" << id << " PROCEDURE\r\n"
    << "LocalRequest  LONG\r\n"
    << "Window WINDOW('Browse the Customers " << id << "'),AT(,,358,198),FONT('MS Sans Serif',8,,),|\r\n"
    << "         IMM,HLP('~Proc" << id << "'),SYSTEM,GRAY,MDI\r\n"
    << "       MENUBAR\r\n"
    << "         MENU('&File " << id << "'),USE(?FileMenu)\r\n"
    << "           ITEM('&Print Setup " << id << "...'),USE(?PrintSetup),MSG('Setup the printer " << id << "')\r\n"
    << "           ITEM('E&xit " << id << "'),USE(?Exit),MSG('Leave the program " << id << "')\r\n"
    << "         END\r\n"
    << "       END\r\n"
    << "       LIST,AT(8,20,342,124),USE(?Browse:1),IMM,HVSCROLL,MSG('Browsing Records " << id << "'),|\r\n"
    << "         FORMAT('44R(2)|M~Number " << id << "~C(0)@n-14@80L(2)|M~Customer Name " << id << "~@s40@80L(2)|M~City "
    << id << "~@s30@')\r\n"
    << "       PROMPT('&Locate " << id << ":'),AT(8,150),USE(?Locate:Prompt)\r\n"
    << "       ENTRY(@s40),AT(50,150,100,10),USE(Locator),TIP('Type the first letters " << id << "')\r\n"
    << "       BUTTON('&Insert'),AT(160,150,45,14),USE(?Insert),MSG('Add a new record " << id << "'),|\r\n"
    << "         TIP('Add a record " << id << "')\r\n"
    << "       BUTTON('&Change'),AT(210,150,45,14),USE(?Change),TIP('Change the record " << id << "')\r\n"
    << "       BUTTON('Close'),AT(300,176,45,14),USE(?Close),TIP('Close this window " << id << "')\r\n"
    << "       CHECK('Show &inactive " << id << "'),AT(8,176),USE(ShowInactive)\r\n"
    << "     END\r\n"
    << "  CODE\r\n"
    << "  OPEN(Window)\r\n"
    << "  ACCEPT\r\n"
    << "    CASE ACCEPTED()\r\n"
    << "    OF ?Insert\r\n"
    << "      GlobalRequest = InsertRecord  ! start the form\r\n"
    << "      UpdateCustomer\r\n"
    << "    OF ?Close\r\n"
    << "      IF MESSAGE('Close the window " << id << "?','Confirm " << id << "',ICON:Question,|\r\n"
    << "                 BUTTON:Yes+BUTTON:No) = BUTTON:Yes THEN BREAK.\r\n"
    << "    END\r\n"
    << "  END\r\n"
    << "  MESSAGE('Totals: ' & |\r\n"
    << "          'customers " << id << "<13,10>done')\r\n"
    << "  CLOSE(Window)\r\n"
    << "  RETURN\r\n\r\n";
  literals += 24;  // the literals the import collects from the lines above
  return s.str();
}

// C code of about the same weight with `count` literals marked for gettext.
std::string cFunction(long n, int count) {
  const std::string id = std::to_string(n);
  std::ostringstream s;
  s << "static int proc" << id << "(struct window *w, int request)\n{\n"
    << "  int rv = 0;  /* start the form */\n"
    << "  window_open(w, WINDOW_GRAY | WINDOW_MDI, 358, 198);\n";
  for (int i = 0; i < count; ++i)
    s << "  set_text(w, " << i + 1 << ", _(\"Text " << i << " of window " << id << "\"));\n";
  s << "  while (window_accept(w)) {\n    if (accepted(w) == CLOSE && ask(w) == YES) break;\n  }\n"
    << "  window_close(w);\n  return rv;\n}\n\n";
  return s.str();
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("zl_import_bench_" + std::to_string(getpid()));
  fs::create_directories(dir / "src");
  fs::create_directories(dir / "c");

  // The source tree.
  long literals = 0, n = 0;
  std::size_t bytes = 0;
  std::vector<std::string> files;
  while (bytes < kTargetBytes) {
    const std::string name = (dir / "src" / ("MOD" + std::to_string(files.size()) + ".clw")).string();
    std::ofstream out(name, std::ios::binary);
    std::size_t size = 0;
    out << "   MEMBER('BENCH')\r\n\r\n";
    while (size < kFileBytes) {
      const std::string p = procedure(n++, literals);
      out << p;
      size += p.size();
    }
    bytes += size;
    files.push_back(name);
  }

  // C source of the same size with as many literals.
  std::size_t cBytes = 0;
  long cLiterals = 0, cn = 0;
  {
    std::ofstream out(dir / "c" / "bench.c", std::ios::binary);
    out << "#include <libintl.h>\n#define _(s) gettext(s)\n\n";
    while (cLiterals < literals) {
      const int count = static_cast<int>(std::min<long>(20, literals - cLiterals));
      const std::string f = cFunction(cn++, count);
      out << f;
      cBytes += f.size();
      cLiterals += count;
    }
    // Code without literals up to the same size.
    while (cBytes < bytes) {
      const std::string pad = "static int pad" + std::to_string(cn++) + "(int x) { return x * 3 + 1; }\n";
      out << pad;
      cBytes += pad.size();
    }
  }

  // Each run imports into a new language file.
  const int runs = zlbench::runs();
  zlbench::Series zlsmMb, xgMb, ratio;
  int rc1 = 0, rc2 = 0;
  const double mb = static_cast<double>(bytes) / (1 << 20), cMb = static_cast<double>(cBytes) / (1 << 20);
  for (int run = 0; run < runs && rc1 == 0 && rc2 == 0; ++run) {
    const std::string n = std::to_string(run);
    std::string cmd = std::string(ZLSM_BIN) + " --data '" + (dir / ("data" + n)).string() + "' import --into '" +
                      (dir / ("bench" + n + ".tlf")).string() + "' '" + (dir / "src").string() + "'/*.clw > /dev/null";
    auto t0 = Clock::now();
    rc1 = std::system(cmd.c_str());
    const double zlsmSeconds = seconds(Clock::now() - t0);

    cmd = "xgettext --from-code=UTF-8 -k_ -o '" + (dir / ("bench" + n + ".pot")).string() + "' '" +
          (dir / "c" / "bench.c").string() + "'";
    t0 = Clock::now();
    rc2 = std::system(cmd.c_str());
    const double xgettextSeconds = seconds(Clock::now() - t0);
    zlsmMb.add(mb / zlsmSeconds);
    xgMb.add(cMb / xgettextSeconds);
    ratio.add((mb / zlsmSeconds) / (cMb / xgettextSeconds));
  }
  if (std::getenv("ZL_BENCH_KEEP"))
    std::printf("kept %s\n", dir.c_str());
  else
    fs::remove_all(dir);
  if (rc1 != 0 || rc2 != 0) {
    std::fprintf(stderr, "a run failed (zlsm %d, xgettext %d)\n", rc1, rc2);
    return 1;
  }

  std::printf("source import: %zu files, %.1f MB, %ld literals; %d runs: median (least-most)\n", files.size(), mb,
              literals, runs);
  std::printf("  zlsm import   %s MB/s\n", zlsmMb.text("%.2f").c_str());
  std::printf("  xgettext      %s MB/s  (%.1f MB of C, %ld literals)\n", xgMb.text("%.2f").c_str(), cMb, cLiterals);
  std::printf("  ratio zlsm/xgettext throughput: %s\n", ratio.text("%.2f").c_str());
  return 0;
}
