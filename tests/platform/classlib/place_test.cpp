// A window's place as the user leaves it: a move or resize reaches the
// window's position and size properties with EVENT:Sized, and the INI
// manager keeps it for the next opening.
#include <gtest/gtest.h>

#include "platform/classlib/iniclass.h"
#include "platform/core/ini.h"
#include "platform/ui/driver.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "tests/support/scratch.h"

namespace {

namespace prop = rt::prop;

struct Seen {
  int sized = 0;
  long x = 0, y = 0, width = 0, height = 0;  // the place at the last EVENT:Sized
};

// A procedure that keeps its window's place in `iniFile`, as the programs'
// windows do: fetched before the window opens, written when it closes.
void placedWindow(const std::string& iniFile, Seen& seen) {
  cl::INIClass ini;
  ini.Init(iniFile);
  rt::Window w(rt::win::Window, "Placed");
  w.add(1, rt::ctl::Button, "&Close");
  ini.Fetch("Placed", w);
  w.open();
  while (w.accept()) {
    if (rt::event() == rt::ev::Sized) {
      ++seen.sized;
      seen.x = w.propNumber(0, prop::Xpos);
      seen.y = w.propNumber(0, prop::Ypos);
      seen.width = w.propNumber(0, prop::Width);
      seen.height = w.propNumber(0, prop::Height);
    }
    if (rt::event() == rt::ev::Accepted && rt::field() == 1) break;
  }
  ASSERT_TRUE(ini.Update("Placed", w));
  w.close();
}

std::vector<std::string> place(rt::WindowHandle& w) {
  return {w.get(0, prop::Xpos), w.get(0, prop::Ypos), w.get(0, prop::Width), w.get(0, prop::Height)};
}

std::vector<std::string> kept(const std::string& iniFile) {
  std::vector<std::string> out;
  for (const char* key : {"XPos", "YPos", "Width", "Height"}) out.push_back(rt::getIni("Placed", key, "", iniFile));
  return out;
}

TEST(WindowPlace, TheUsersMoveAndResizeReachTheProgramAndTheIniKeepsThem) {
  zltest::ScratchFolder dir("zlplace");
  ASSERT_TRUE(dir.ok());
  const std::string iniFile = dir.file("place.INI");
  ASSERT_TRUE(dir.write("place.INI", "[Placed]\nXPos=30\nYPos=20\nWidth=200\nHeight=120\n"));

  Seen first;
  {
    rt::TestDriver d;
    d.start([&] { placedWindow(iniFile, first); });
    auto w = d.window("Placed");
    EXPECT_EQ(place(w), (std::vector<std::string>{"30", "20", "200", "120"}));  // where it was left last time
    EXPECT_EQ(first.sized, 0);  // opening in its kept place is not the user's doing
    w.place(44, 52, 230, 150);
    EXPECT_EQ(first.sized, 1);
    EXPECT_EQ(first.x, 44);
    EXPECT_EQ(first.y, 52);
    EXPECT_EQ(first.width, 230);
    EXPECT_EQ(first.height, 150);
    EXPECT_EQ(place(w), (std::vector<std::string>{"44", "52", "230", "150"}));
    w.press(1);
    EXPECT_TRUE(d.finished());
  }
  EXPECT_EQ(kept(iniFile), (std::vector<std::string>{"44", "52", "230", "150"}));

  // The next opening comes up where the user left the window.
  Seen second;
  {
    rt::TestDriver d;
    d.start([&] { placedWindow(iniFile, second); });
    auto w = d.window("Placed");
    EXPECT_EQ(place(w), (std::vector<std::string>{"44", "52", "230", "150"}));
    w.press(1);
    EXPECT_TRUE(d.finished());
  }
  EXPECT_EQ(second.sized, 0);
  EXPECT_EQ(kept(iniFile), (std::vector<std::string>{"44", "52", "230", "150"}));
}

}  // namespace
