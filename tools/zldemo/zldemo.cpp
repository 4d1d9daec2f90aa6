// zldemo: shows the runtime core at work from the command line — the same
// date, time and number shown through the runtime's pictures, first in the
// built-in English environment, then after the environment has been switched
// to German texts the way a translated application switches it.
#include "platform/core/codepage.h"
#include "platform/core/date.h"
#include "platform/core/environment.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"

#include <cstdio>
#include <string>

namespace {

void show(const char* heading, long date, long time) {
  std::printf("%s\n", heading);
  const char* pictures[] = {"@d2", "@d4", "@d8", "@t3", "@t6", "@n-15.2", "@n17`2~ EUR~"};
  for (const char* p : pictures) {
    std::string value = p[1] == 'd' ? std::to_string(date) : p[1] == 't' ? std::to_string(time) : "-1234567.891";
    std::string shown = rt::format(value, p);
    std::printf("  %-14s %s\n", p, rt::toUtf8(shown).c_str());
  }
  std::printf("  %-14s %s\n", "UPPER", rt::toUtf8(rt::upper(rt::fromUtf8("Größe, été"))).c_str());
}

}  // namespace

int main() {
  long date = rt::today();
  long time = rt::clockTime();
  show("Built-in environment:", date, time);
  rt::locale("CLAMONTH", rt::fromUtf8("Januar,Februar,März,April,Mai,Juni,Juli,August,September,Oktober,"
                                      "November,Dezember"));
  rt::locale("CLAMON", rt::fromUtf8("Jan,Feb,Mär,Apr,Mai,Jun,Jul,Aug,Sep,Okt,Nov,Dez"));
  rt::locale("CLAAMPM", "vorm.,nachm.");
  show("German environment (LOCALE CLAMONTH, CLAMON, CLAAMPM):", date, time);
  return 0;
}
