// Every text the order-entry example's windows and message boxes show is an
// entry of the language file that `zlsm import` writes from the sources of
// examples/orders, so the application and the sources cannot drift apart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "orderwindows.h"
#include "platform/core/text.h"
#include "platform/ui/props.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"
#include "tests/examples/orders_files.h"
#include "tests/support/scratch.h"

namespace {

namespace prop = rt::prop;
namespace ctl = rt::ctl;

// A text as the import keeps it: the first '&' that is not "&&" splits off
// the hot key.
std::pair<std::string, std::string> splitHotKey(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return {text.substr(0, i) + text.substr(i + 1), std::string(1, text[i + 1])};
  }
  return {text, ""};
}

// The import keeps a literal's quotes doubled, as the source writes them;
// the program shows one.
std::string asShown(std::string lookup) {
  for (std::size_t at = lookup.find("''"); at != std::string::npos; at = lookup.find("''", at + 1)) lookup.erase(at, 1);
  return lookup;
}

// The column headers of a list format ("...~Number~...").
std::vector<std::string> headersOf(const std::string& format) {
  std::vector<std::string> out;
  for (std::size_t at = format.find('~'); at != std::string::npos;) {
    const std::size_t end = format.find('~', at + 1);
    if (end == std::string::npos) break;
    out.push_back(format.substr(at + 1, end - at - 1));
    at = format.find('~', end + 1);
  }
  return out;
}

// Every text a person reads on the window: its title, and each control's
// caption (not an entry's picture), message, tool tip and list headers.
std::vector<std::string> shownTexts(const rt::Window& w) {
  std::vector<std::string> out{w.title()};
  for (int feq : w.fieldOrder()) {
    const int type = static_cast<int>(w.propNumber(feq, prop::Type));
    const bool picture = type == ctl::Entry || type == ctl::Spin || type == ctl::SString || type == ctl::Combo;
    for (int p : {prop::Text, prop::Msg, prop::Tip}) {
      if (p == prop::Text && picture) continue;
      const std::string t = w.prop(feq, p);
      if (!rt::isBlank(t)) out.push_back(t);
    }
    for (const std::string& h : headersOf(w.prop(feq, prop::Format))) out.push_back(h);
  }
  return out;
}

TEST(OrdersTexts, EveryTextShownIsAnEntryOfTheImportedLanguageFile) {
  zltest::ScratchFolder s("orders-texts");
  const std::string file = s.file("orders.typ");
  ASSERT_TRUE(orderstest::importOrders(file));
  std::set<std::pair<std::string, std::string>> entries;  // (text as shown, hot key)
  for (const orderstest::Entry& e : orderstest::entriesOf(file)) entries.insert({asShown(e.lookup), e.luHotKey});
  ASSERT_GT(entries.size(), 80u);

  std::vector<std::string> texts;
  for (const char* name : {orders::kFrame, orders::kBrowse, orders::kUpdate, orders::kPrint}) {
    std::unique_ptr<rt::Window> w = rt::createWindow(orders::kModule, name);
    ASSERT_TRUE(w) << name;
    const std::vector<std::string> shown = shownTexts(*w);
    EXPECT_GT(shown.size(), 3u) << name;
    texts.insert(texts.end(), shown.begin(), shown.end());
  }
  for (const orders::MessageText& m : orders::kMessages) {
    texts.push_back(m.text);
    texts.push_back(m.caption);
  }
  texts.push_back(orders::msg::PrintedEnd);
  for (const std::string& t : texts)
    EXPECT_TRUE(entries.count(splitHotKey(rt::clip(t)))) << "not in the language file: " << t;
}

// The property editor's menu is the one thing the program adds to the
// sources' windows, and only when asked for: without it the windows hold the
// sources' texts alone (the test above), with it each gets the same two.
TEST(OrdersTexts, TheEditorMenuIsAddedOnlyWhenAskedFor) {
  for (const char* name : {orders::kFrame, orders::kBrowse, orders::kUpdate}) {
    std::unique_ptr<rt::Window> plain = rt::createWindow(orders::kModule, name);
    std::unique_ptr<rt::Window> editing = rt::createWindow(orders::kModule, name);
    const int item = orders::addEditorMenu(*editing);
    EXPECT_EQ(editing->prop(item, prop::Text), orders::kEditControlsItem) << name;
    std::vector<std::string> expected = shownTexts(*plain), got = shownTexts(*editing);
    std::multiset<std::string> added(got.begin(), got.end());
    for (const std::string& t : expected) {
      auto it = added.find(t);
      ASSERT_NE(it, added.end()) << name << ": " << t;
      added.erase(it);
    }
    EXPECT_EQ(added, (std::multiset<std::string>{orders::kControlsMenu, orders::kEditControlsItem})) << name;
    for (int feq : plain->fieldOrder()) EXPECT_TRUE(editing->has(feq)) << name << " lost control " << feq;
  }
}

}  // namespace
