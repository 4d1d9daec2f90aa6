// A browse window over a file of a few hundred items, shared by the browse
// and column-list tests: items belong to three parents, are named after five
// words and numbered, and are browsed by name, by number or by parent.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/browse.h"
#include "platform/classlib/columnlist.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/locator.h"
#include "platform/classlib/toolbar.h"
#include "platform/core/text.h"
#include "platform/files/file.h"
#include "platform/files/view.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"
#include "tests/support/scratch.h"

namespace zlbrowse {

namespace ctl = rt::ctl;
namespace prop = rt::prop;
namespace ev = rt::ev;

// Control numbers for both windows: list and buttons run from 1 to 13, and the update form's
// controls from 20 to 23.
enum FEQ {
  LIST = 1,
  INSERT = 2,
  CHANGE = 3,
  DELETE = 4,
  SELECT = 5,
  CLOSE = 6,
  LOCATOR = 7,
  QUERY = 8,
  BYNAME = 9,
  BYID = 10,
  BYPARENT = 11,
  FILTER = 12,
  UNFILTER = 13,
  // the update form
  NAME = 20,
  NOTE = 21,
  OK = 22,
  CANCEL = 23,
};

inline const char* kWords[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
constexpr int kItems = 300;

// The word cycles with i mod 5 and the number is padded to three digits, so itemName(5) is
// "Alpha005" and itemName(152) is "Charlie152".
inline std::string itemName(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%03d", kWords[i % 5], i);
  return buf;
}

// Each record is 48 bytes: ID at 0–3, PARENT at 4–7, NAME at 8–27 and NOTE at 28–47. The keys are
// a primary key on ID, a duplicate no-case key on NAME, and a duplicate no-case key on PARENT then
// NAME. The tests pick these orders as sort 1, 2 and 3.
inline rt::FileDecl itemsDecl() {
  rt::FileDecl d;
  d.label = "ITEMS";
  d.prefix = "ITM";
  d.recordSize = 48;
  d.fields = {{"ID", rt::FieldType::Long, 0, 4},
              {"PARENT", rt::FieldType::Long, 4, 4},
              {"NAME", rt::FieldType::String, 8, 20},
              {"NOTE", rt::FieldType::String, 28, 20}};
  rt::KeyDecl id{"ITM:KID", {"ID"}};
  id.primary = true;
  rt::KeyDecl name{"ITM:KNAME", {"NAME"}};
  name.dup = name.nocase = true;
  rt::KeyDecl parent{"ITM:KPARENTNAME", {"PARENT", "NAME"}};
  parent.dup = parent.nocase = true;
  d.keys = {id, name, parent};
  d.create = true;
  return d;
}

// How a test wants the browse set up.
struct Options {
  bool fileLoaded = false;
  bool selecting = false;
  bool toolbar = false;
  bool columns = false;
  bool entryLocator = false;
  int pageSize = 10;
  std::string iniFile;
};

class BrowseTest : public ::testing::Test {
 protected:
  // Adds items 1 to 300 with parent i % 3 + 1, so item 1 gets parent 2, item 2 gets parent 3 and
  // item 3 gets parent 1, which gives each parent 100 records. The file is closed at the end so
  // that the browse procedure can open it itself. A failed ASSERT here stops the test before any
  // window starts.
  void SetUp() override {
    dir = scratch.path();
    ASSERT_FALSE(dir.empty());
    items = std::make_unique<rt::File>(itemsDecl());
    items->setName(rt::FileName((dir / "items.tps").string()));
    ASSERT_TRUE(items->create());
    ASSERT_TRUE(items->open());
    items->stream();
    for (int i = 1; i <= kItems; ++i) addItem(i, i % 3 + 1, itemName(i), "note" + std::to_string(i));
    items->flush();
    items->close();
  }
  // The driver, which runs the browse procedure that uses items, is destroyed before the file.
  void TearDown() override {
    driver.reset();
    items.reset();
  }

  // clear() empties the record buffer so no field of an earlier record carries over. A failed
  // ASSERT returns only from this helper, not from the calling test.
  void addItem(int id, int parent, const std::string& name, const std::string& note) {
    items->clear();
    items->setNumber("ITM:ID", id);
    items->setNumber("ITM:PARENT", parent);
    items->setText("ITM:NAME", name);
    items->setText("ITM:NOTE", note);
    ASSERT_TRUE(items->add());
  }

  // The item names sorted as the name key sorts them (no case; then by record).
  static std::vector<std::string> sortedNames(const std::function<bool(int)>& keep = nullptr) {
    std::vector<std::string> names;
    for (int i = 1; i <= kItems; ++i)
      if (!keep || keep(i)) names.push_back(itemName(i));
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return rt::upper(a) < rt::upper(b); });
    return names;
  }

  // The update form: an entry for the name and one for the note, OK and Cancel.
  void updateForm() {
    const int request = cl::globalRequest();
    rt::Window w(rt::win::Window, "Update Item");
    w.add(NAME, ctl::Entry, "@s20");
    w.add(NOTE, ctl::Entry, "@s20");
    w.add(OK, ctl::Button, "OK");
    w.add(CANCEL, ctl::Button, "Cancel");
    std::string name = rt::clip(items->text("ITM:NAME")), note = rt::clip(items->text("ITM:NOTE"));
    w.open();
    w.bind(NAME, name);
    w.bind(NOTE, note);
    requests.push_back(request);
    int response = cl::RequestCancelled;
    while (w.accept()) {
      // Only Accepted events on OK or Cancel end the form; any other event keeps it open.
      if (rt::event() != ev::Accepted) continue;
      if (rt::field() == OK) {
        items->setText("ITM:NAME", name);
        items->setText("ITM:NOTE", note);
        bool ok = false;
        if (request == cl::InsertRecord) {
          items->setNumber("ITM:ID", ++lastId);
          ok = items->add();
        } else if (request == cl::ChangeRecord) {
          ok = items->put();
        } else if (request == cl::DeleteRecord) {
          ok = items->deleteRecord();
        }
        if (ok) response = cl::RequestCompleted;
        break;
      }
      if (rt::field() == CANCEL) break;
    }
    w.close();
    // The response is written after the window has closed, as the value the browse reads for this
    // request.
    cl::globalResponse() = response;
  }

  // The browse procedure.
  void browseItems(const Options& o) {
    items->open();
    rt::View view(*items);
    rt::Window w(rt::win::Window, "Browse Items");
    w.add(LIST, ctl::List);
    w.setProp(LIST, prop::Format, "80L(2)|M~Name~@s20@40R(2)|M~Id~@n5@80L(2)|M~Note~@s20@");
    w.add(LOCATOR, ctl::Entry, "@s20");
    for (auto [feq, text] : std::vector<std::pair<int, const char*>>{{INSERT, "&Insert"},
                                                                     {CHANGE, "&Change"},
                                                                     {DELETE, "&Delete"},
                                                                     {SELECT, "&Select"},
                                                                     {CLOSE, "Close"},
                                                                     {QUERY, "&Query"},
                                                                     {BYNAME, "By Name"},
                                                                     {BYID, "By Id"},
                                                                     {BYPARENT, "By Parent"},
                                                                     {FILTER, "Filter"},
                                                                     {UNFILTER, "Unfilter"}})
      w.add(feq, ctl::Button, text);
    if (o.toolbar)
      for (int b = cl::ToolbarButton::First; b <= cl::ToolbarButton::Last; ++b) w.add(b, ctl::Button);

    cl::BrowseClass b;
    b.Init(LIST, view, w);
    b.LoadPageSize = o.pageSize;
    b.FileLoaded = o.fileLoaded;
    b.Selecting = o.selecting;
    cl::IncrementalLocatorClass byName;
    cl::EntryLocatorClass byNameEntry;
    cl::StepLocatorClass byId;
    cl::IncrementalLocatorClass byParent;
    b.AddSortOrder(&items->key("ITM:KNAME"));
    // With entryLocator the name order searches from the LOCATOR entry; otherwise it searches from
    // keys typed on the list.
    if (o.entryLocator) {
      byNameEntry.Init("ITM:NAME", LOCATOR);
      b.AddLocator(byNameEntry);
    } else {
      byName.Init("ITM:NAME");
      b.AddLocator(byName);
    }
    b.AddSortOrder(&items->key("ITM:KID"));
    byId.Init("ITM:ID");
    b.AddLocator(byId);
    b.AddSortOrder(&items->key("ITM:KPARENTNAME"));
    // The range holds a pointer to the parent member, so assigning parent (for example from "2" to
    // "3") changes the range on the next reset.
    b.AddRange("ITM:PARENT", &parent);
    byParent.Init("ITM:NAME");
    b.AddLocator(byParent);
    b.AddField("ITM:NAME");
    b.AddField("ITM:ID");
    b.AddField("ITM:NOTE");
    b.AddField("ITM:PARENT", true);
    b.InsertControl = INSERT;
    b.ChangeControl = CHANGE;
    b.DeleteControl = DELETE;
    b.SelectControl = SELECT;
    b.QueryControl = QUERY;
    b.UpdateProcedure = [this] { updateForm(); };
    w.open();
    cl::ToolbarClass toolbar;
    if (o.toolbar) {
      toolbar.Init(&w);
      b.AddToolbarTarget(toolbar);
    }
    cl::ColumnListClass columns;
    if (o.columns) {
      columns.Init(b, o.iniFile, "BrowseItems", "?List");
      columns.AddSortColumn(1, 1);
      columns.AddSortColumn(2, 2);
      columns.AddSortField("Number", 2, 2);
      columns.Restore();
    }
    // These are exposed only while the accept loop runs, so tests can reach the browse from w.with
    // callbacks. They are cleared before Kill.
    browse = &b;
    columnList = &columns;
    // A forced reset fills the first page before any event is taken.
    b.ResetSort(true);
    // The browse and then the column list see every event before the buttons are handled. FILTER
    // installs filterA and filterB under the names "A" and "B", and UNFILTER blanks both. Each
    // then does a forced reset.
    while (w.accept()) {
      b.TakeEvent();
      if (o.columns) columns.TakeEvent();
      if (rt::event() != ev::Accepted) continue;
      switch (rt::field()) {
        case CLOSE: w.post(ev::CloseWindow); break;
        case BYNAME: b.SetSort(1), b.ResetSort(false); break;
        case BYID: b.SetSort(2), b.ResetSort(false); break;
        case BYPARENT: b.SetSort(3), b.ResetSort(false); break;
        case FILTER:
          b.SetFilter(filterA, "A");
          b.SetFilter(filterB, "B");
          b.ApplyFilter();
          b.ResetSort(true);
          break;
        case UNFILTER:
          b.SetFilter("", "A");
          b.SetFilter("", "B");
          b.ApplyFilter();
          b.ResetSort(true);
          break;
      }
    }
    if (o.columns) columns.Save();
    // Read after the loop, the record buffer holds the last record the browse loaded; after a
    // selection this is the chosen record.
    selectedName = rt::clip(items->text("ITM:NAME"));
    browse = nullptr;
    columnList = nullptr;
    b.Kill();
    items->close();
  }

  // o is captured by value, so the procedure keeps its own copy of the options after start
  // returns.
  rt::WindowHandle start(const Options& o = Options()) {
    driver = std::make_unique<rt::TestDriver>();
    driver->start([this, o] { browseItems(o); });
    return driver->window("Browse Items");
  }

 public:
  // The names of the list's rows as shown.
  static std::vector<std::string> names(rt::WindowHandle& w) {
    std::vector<std::string> out;
    for (int r = 1; r <= w.rows(LIST); ++r) out.push_back(rt::clip(w.row(LIST, r).at(0)));
    return out;
  }
  // Returns an empty string when the Selected value is below 1 or beyond the last row. This covers
  // an empty list and a non-numeric value, which atoi turns into 0.
  static std::string highlighted(rt::WindowHandle& w) {
    int n = std::atoi(w.get(LIST, prop::Selected).c_str());
    if (n < 1 || n > w.rows(LIST)) return {};
    return rt::clip(w.row(LIST, n).at(0));
  }
  static int selectedRow(rt::WindowHandle& w) { return std::atoi(w.get(LIST, prop::Selected).c_str()); }
  // Lower-case letters are sent as upper-case key codes, so 'c' becomes 'C'. Upper-case letters
  // get Shift added, and any other character is sent as its byte value.
  static void typeKeys(rt::WindowHandle& w, const std::string& text) {
    for (char c : text) {
      int k = 0;
      if (c >= 'a' && c <= 'z')
        k = c - 'a' + 'A';
      else if (c >= 'A' && c <= 'Z')
        k = rt::key::Shift | c;
      else
        k = static_cast<unsigned char>(c);
      w.pressKey(LIST, k);
    }
  }

  zltest::ScratchFolder scratch{"zlbrowse"};  // first: removed after everything else
  std::filesystem::path dir;
  std::unique_ptr<rt::File> items;
  std::unique_ptr<rt::TestDriver> driver;
  // The range value for the parent order, held as text. The default "2" shows the 100 records of
  // parent 2.
  std::string parent = "2";
  std::string filterA, filterB;
  std::vector<int> requests;
  // Starts at the highest id written by SetUp, so inserted records never reuse an id.
  int lastId = kItems;
  std::string selectedName;
  cl::BrowseClass* browse = nullptr;
  cl::ColumnListClass* columnList = nullptr;
};

}  // namespace zlbrowse
