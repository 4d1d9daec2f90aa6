/*
 * Window definitions are registered by module and name and then built on demand. Lookup, copying
 * and type checks are exercised through createWindow and buildWindow. The icon tests cover linked
 * icons, icon files on disk, and an icon that exists in neither place.
 */
#include "platform/ui/resources.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

namespace ctl = rt::ctl;
namespace prop = rt::prop;

// Registered when this static object is constructed, so the definition exists before any test
// runs; the lambda fills in a fresh window each time one is built.
const rt::WindowResource tokenWindow("vqmerge", "P7$TOKENWINDOW", rt::win::Window, [](rt::Window& w) {
  w.setTitle("Select Merge Token Field");
  w.add(1, ctl::List);
  w.setProp(1, prop::Format, "160L(2)|M~Token~@s40@320L(2)|M~Expression~@s80@");
  w.add(2, ctl::Button, "&Select");
  w.add(3, ctl::Button, "Cl&ose");
});

TEST(Resources, WindowsAreBuiltFromTheirDefinitionByModuleAndName) {
  // Lookup ignores case, yet the created window keeps the module and name as registered.
  EXPECT_TRUE(rt::windowDefined("VQMERGE", "p7$tokenwindow"));
  auto w = rt::createWindow("vqmerge", "P7$TOKENWINDOW");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->module, "vqmerge");
  EXPECT_EQ(w->name, "P7$TOKENWINDOW");
  EXPECT_EQ(w->title(), "Select Merge Token Field");
  EXPECT_EQ(w->fieldOrder(), (std::vector<int>{1, 2, 3}));
  auto again = rt::createWindow("vqmerge", "P7$TOKENWINDOW");  // each OPEN gets its own copy
  again->setTitle("Changed");
  EXPECT_EQ(w->title(), "Select Merge Token Field");

  EXPECT_EQ(rt::createWindow("vqmerge", "P8$WINDOW"), nullptr);
  rt::Window report(rt::win::Report);
  // buildWindow fails when the target's type differs from the definition's, and when the target
  // already holds controls.
  EXPECT_FALSE(rt::buildWindow(report, "vqmerge", "P7$TOKENWINDOW"));  // wrong type
  rt::Window plain;
  EXPECT_TRUE(rt::buildWindow(plain, "vqmerge", "P7$TOKENWINDOW"));
  EXPECT_FALSE(rt::buildWindow(plain, "vqmerge", "P7$TOKENWINDOW"));  // not empty any more
}

TEST(Resources, LinkedIconsAndMissingIcons) {
  // Registered icons are also found regardless of case.
  rt::registerIcon("~BOOKS01.ICO", "icon-bytes");
  EXPECT_TRUE(rt::iconAvailable("~books01.ico"));
  EXPECT_EQ(rt::iconData("~BOOKS01.ICO"), "icon-bytes");
  EXPECT_FALSE(rt::iconAvailable("~Filter.ico"));
  {
    zltest::ScratchFolder dir("zl_ui_icons");
    ASSERT_TRUE(dir.write("Lion.ico", "x"));
    // A real file at a full path counts as available too.
    EXPECT_TRUE(rt::iconAvailable(dir.file("Lion.ico")));
  }
  // A missing icon is only not shown: setting it fails nothing.
  rt::Window w;
  w.add(1, ctl::Button, "Filter");
  w.setProp(1, prop::Icon, "~FilterOff.ico");
  EXPECT_EQ(w.prop(1, prop::Icon), "~FilterOff.ico");
}

}  // namespace
