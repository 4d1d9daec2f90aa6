// Resource module zlev013: the environment builder's splash window.
#include "resources/zlev013_splash.h"

#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace {

using namespace zlevres;

const rt::WindowResource splash(kSplashModule, kSplashWindow, rt::win::Window, [](rt::Window& w) {
  using namespace SPLASH;
  w.setTitle("");
  w.add(IMAGE1, rt::ctl::Image, "");
  w.add(TITLE, rt::ctl::SString, "@s60");
  w.add(VERSION, rt::ctl::SString, "@s40");
  w.add(COPYRIGHT, rt::ctl::SString, "@s80");
});

}  // namespace
