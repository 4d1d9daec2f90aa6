// The sweep's pass over the keyboard between windows: every pair of browses
// a program's frame opens, both open at once. In each, the person clicks
// into its list, works it (each of its buttons pressed in turn: the forms and
// boxes they open closed again by Esc, as a person closes them), and then
// presses Delete: the key must reach the window the person was in, never the
// other browse (the one opened later, or the one he was in before). Then
// the first form a browse's buttons open is opened once more, the person
// clicks into the other browse, comes back to the form and closes it by its
// close box: Delete must again reach the browse the form came from. What
// Delete makes is held back from the program (rt::setEventTap), so no record
// goes.
#pragma once

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/driverinput.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/driver.h"
#include "platform/ui/props.h"
#include "platform/ui/window.h"
#include "tests/support/person.h"

namespace zltest {

class KeyboardBetweenBrowses {
 public:
  // Files a file dialog on the way is answered with, by extension ("ldf").
  std::map<std::string, std::string> files;
  // Starts the program again on a new driver after a command ended it.
  std::function<rt::TestDriver&()> restart;

  explicit KeyboardBetweenBrowses(rt::TestDriver& d) : dp_(&d), pp_(std::make_unique<Person>(d)) {}
  ~KeyboardBetweenBrowses() { rt::setEventTap({}); }

  // The browses `frame`'s commands open, then every pair of them.
  void run(const std::string& frame) {
    frame_ = frame;
    findBrowses();
    for (std::size_t a = 0; a < browses_.size(); ++a)
      for (std::size_t b = a + 1; b < browses_.size(); ++b) pair(browses_[a], browses_[b]);
  }
  const std::vector<std::string>& faults() const { return faults_; }
  // The browses found ("title"), and the keys checked over all.
  std::vector<std::string> browses() const {
    std::vector<std::string> out;
    for (const auto& b : browses_) out.push_back(b.title);
    return out;
  }
  int checked() const { return checked_; }
  // The forms closed by their close box after a click into the other browse.
  int detours() const { return detours_; }

 private:
  struct Browse {
    int command = 0;  // the frame's menu item that opens it
    std::string title;
  };

  rt::TestDriver& d() { return *dp_; }
  Person& p() { return *pp_; }

  std::vector<const rt::Window*> open() {
    d().settle();
    std::vector<const rt::Window*> out;
    for (rt::Window* w : rt::openWindows()) out.push_back(w);
    return out;
  }
  static std::string nameOf(const rt::Window* w) { return w->name.empty() ? w->title() : w->name; }
  // A browse: a list that takes the Delete key (its browse deletes the
  // highlighted record by it).
  static bool isBrowse(const rt::Window* w) { return deleteList(w) != 0; }
  static int deleteList(const rt::Window* w) {
    for (int feq : w->fieldOrder()) {
      if (w->control(feq)->type() != rt::ctl::List) continue;
      for (int i = 1;; ++i) {
        const std::string v = w->prop(feq, rt::prop::Alrt, i);
        if (v.empty()) break;
        if (std::atoi(v.c_str()) == rt::key::Delete) return feq;
      }
    }
    return 0;
  }
  bool isOpen(const rt::Window* w) {
    const auto now = open();
    return std::find(now.begin(), now.end(), w) != now.end();
  }
  void again() {
    if (!d().finished() || !restart) return;
    rt::TestDriver& fresh = restart();
    dp_ = &fresh;
    pp_ = std::make_unique<Person>(fresh);
  }

  // Boxes on the way: a file of the kind asked for, else Cancel or No.
  void pastBoxes() {
    for (int i = 0; i < 8 && d().boxOpen(); ++i) {
      const rt::DialogRequest b = d().box();
      if (b.kind == rt::DialogRequest::File) {
        std::string masks = b.extensions.value_or("");
        for (char& c : masks) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::optional<std::string> file;
        for (const auto& [ext, path] : files)
          if (masks.find("*." + ext) != std::string::npos) file = path;
        if (file)
          d().chooseFile(*file);
        else
          d().cancel();
        continue;
      }
      int answer = 0;
      for (const auto& [code, caption] : b.buttonList()) {
        if (code == rt::button::No) answer = code;
        if (code == rt::button::Cancel && answer != rt::button::No) answer = code;
      }
      if (b.kind == rt::DialogRequest::Message || b.kind == rt::DialogRequest::Stop)
        d().answer(answer ? answer : static_cast<int>(b.defaultResult()));
      else
        d().cancel();
    }
  }

  // The frame's commands, each pressed once: those that open a window with
  // a list are the browses.
  void findBrowses() {
    std::vector<int> items;
    d().window(frame_).with([&](rt::Window& w) {
      for (int feq : w.fieldOrder()) {
        const std::string text = w.prop(feq, rt::prop::Text);
        if (w.control(feq)->type() == rt::ctl::Item && !text.empty() && text != "-" && w.enabled(feq) &&
            w.visible(feq) && w.prop(feq, rt::prop::Std).empty())
          items.push_back(feq);
      }
    });
    for (int feq : items) {
      const auto before = open();
      try {
        d().window(frame_).press(feq);
        pastBoxes();
      } catch (const std::exception&) {
        continue;
      }
      for (const rt::Window* w : open()) {
        if (std::find(before.begin(), before.end(), w) != before.end()) continue;
        if (isBrowse(w) &&
            std::none_of(browses_.begin(), browses_.end(), [&](const Browse& b) { return b.title == w->title(); }))
          browses_.push_back({feq, w->title()});
      }
      closeAllBut(before);
      again();
    }
  }

  // Closes the windows opened since `before`, newest first.
  void closeAllBut(const std::vector<const rt::Window*>& before) {
    for (int round = 0; round < 6 && !d().finished(); ++round) {
      const rt::Window* newest = nullptr;
      for (const rt::Window* w : open())
        if (std::find(before.begin(), before.end(), w) == before.end()) newest = w;
      if (!newest) return;
      try {
        d().window(nameOf(newest)).close();
      } catch (const std::exception&) {
      }
      pastBoxes();
    }
  }

  // Opens a browse by its frame command: its window, nullptr when it did not open.
  const rt::Window* openBrowse(const Browse& b) {
    const auto before = open();
    try {
      d().window(frame_).press(b.command);
      pastBoxes();
    } catch (const std::exception&) {
      return nullptr;
    }
    for (const rt::Window* w : open())
      if (std::find(before.begin(), before.end(), w) == before.end() && w->title() == b.title) return w;
    return nullptr;
  }

  // The window that hears a key pressed where the keyboard is (its events
  // held back from the program); nullptr when none hears it.
  const rt::Window* hearer(Qt::Key key) {
    std::mutex m;
    const rt::Window* heard = nullptr;
    rt::setEventTap([&](const rt::Window& w, const rt::Event& e) {
      if (!rt::ev::isFieldEvent(e.event)) return false;
      std::lock_guard lk(m);
      if (!heard) heard = &w;
      return true;
    });
    try {
      p().key(key);
    } catch (...) {
      rt::setEventTap({});
      throw;
    }
    rt::setEventTap({});
    std::lock_guard lk(m);
    return heard;
  }

  // The person clicks into the list of window `w` (its first row).
  void clickInto(const rt::Window* w) {
    auto h = d().window(nameOf(w));
    int list = 0, rows = 0;
    h.with([&](rt::Window& x) {
      for (int feq : x.fieldOrder())
        if (!list && x.control(feq)->type() == rt::ctl::List && x.visible(feq)) {
          list = feq;
          rows = x.rows(feq);
        }
    });
    if (list) p().clickCell(h, list, rows > 0 ? 1 : 0, 1);
  }

  // The keyboard is in window `in` (the other browse `other` is open too),
  // and Delete, pressed now, reaches `in` when the keyboard is on its list,
  // and never the other browse.
  void deleteReaches(const rt::Window* in, const rt::Window* other, const std::string& after) {
    ++checked_;
    const std::string what = "\"" + in->title() + "\" with \"" + other->title() + "\" open, " + after;
    auto h = d().window(nameOf(in));
    const int at = p().focus(h);
    if (at == 0) {
      faults_.push_back(what + ": the keyboard is not in the window");
      return;
    }
    if (!showsActive(h)) faults_.push_back(what + ": another window shows as the active one");
    const rt::Window* heard = nullptr;
    try {
      heard = hearer(Qt::Key_Delete);
    } catch (const std::exception& x) {
      faults_.push_back(what + ": Delete: " + x.what());
      return;
    }
    if (heard == in || (!heard && at != deleteList(in))) return;
    std::string who = "nothing";
    if (heard) who = "\"" + heard->title() + "\"";
    faults_.push_back(what + ": Delete reached " + who);
  }

  // The window shows as the active one: a frame's child is its active
  // child, and the frame (or the window itself) the active window.
  bool showsActive(const rt::WindowHandle& h) {
    bool yes = false;
    p().gui([&] {
      QWidget* top = rt::qt::widgetOf(d(), h, 0);
      if (!top) return;
      auto* sub = qobject_cast<QMdiSubWindow*>(top);
      yes = QApplication::activeWindow() == top->window() &&
            (!sub || (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub));
    });
    return yes;
  }

  // The buttons of a window a person works it with: shown, enabled, on the
  // screen; not the ones that close it, delete, or leave the program.
  std::vector<int> workingButtons(const rt::Window* w) {
    std::vector<int> out;
    auto h = d().window(nameOf(w));
    std::vector<std::pair<int, std::string>> buttons;
    h.with([&](rt::Window& x) {
      for (int feq : x.fieldOrder()) {
        if (x.control(feq)->type() != rt::ctl::Button || !x.visible(feq) || !x.enabled(feq)) continue;
        if (!x.prop(feq, rt::prop::Std).empty()) continue;  // close, help, print setup
        std::string caption;
        for (char c : x.prop(feq, rt::prop::Text))
          if (c != '&') caption += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (caption == "CLOSE" || caption == "EXIT" || caption == "CANCEL" || caption == "DELETE" ||
            caption == "SELECT" || caption == "HELP")
          continue;
        buttons.emplace_back(feq, caption);
      }
    });
    for (const auto& [feq, caption] : buttons) out.push_back(feq);
    return out;
  }

  // Closes what button `feq` opened the way a person does: Esc on each
  // window and box (the driver closes what Esc leaves).
  void closeByEsc(const std::vector<const rt::Window*>& before) {
    for (int round = 0; round < 6 && !d().finished(); ++round) {
      if (d().boxOpen()) {
        const rt::DialogRequest b = d().box();
        if (b.kind == rt::DialogRequest::Message || b.kind == rt::DialogRequest::Stop) {
          try {
            p().key(Qt::Key_Escape);
          } catch (const std::exception&) {
          }
        }
        if (d().boxOpen()) pastBoxes();
        continue;
      }
      const rt::Window* newest = nullptr;
      for (const rt::Window* w : open())
        if (std::find(before.begin(), before.end(), w) == before.end()) newest = w;
      if (!newest) return;
      try {
        p().key(Qt::Key_Escape);
      } catch (const std::exception&) {
      }
      if (!d().boxOpen() && isOpen(newest)) {
        try {
          d().window(nameOf(newest)).close();
        } catch (const std::exception&) {
        }
      }
    }
  }

  void pair(const Browse& a, const Browse& b) {
    again();
    const auto base = open();
    const rt::Window* wa = openBrowse(a);
    const rt::Window* wb = wa ? openBrowse(b) : nullptr;
    if (!wa || !wb) {
      closeAllBut(base);
      again();
      return;
    }
    // The one opened first, then the one opened last.
    for (const auto& [in, other] : {std::pair{wa, wb}, std::pair{wb, wa}}) {
      if (!isOpen(in) || !isOpen(other)) break;
      try {
        clickInto(in);
      } catch (const std::exception& x) {
        faults_.push_back("\"" + in->title() + "\": a click into its list: " + x.what());
        continue;
      }
      deleteReaches(in, other, "after a click into its list");
      int formButton = 0;  // the first button that opens a window (a form)
      std::string formCaption;
      for (int feq : workingButtons(in)) {
        if (!isOpen(in) || !isOpen(other) || d().finished()) break;
        std::string caption;
        const auto before = open();
        const std::string key = in->title() + "|" + std::to_string(feq);
        if (opensNothing_.count(key)) continue;
        try {
          auto h = d().window(nameOf(in));
          caption = h.get(feq, rt::prop::Text);
          try {
            p().click(h, feq);  // a button of its own on the screen
          } catch (const std::runtime_error&) {
            h.press(feq);  // a toolbar's, an action
          }
        } catch (const std::exception&) {
          continue;
        }
        const bool opened = d().boxOpen() || open().size() > before.size();
        if (!opened) opensNothing_.insert(key);
        if (!formButton && !d().boxOpen() && open().size() > before.size()) {
          formButton = feq;
          formCaption = caption;
        }
        closeByEsc(before);
        if (!opened || !isOpen(in) || !isOpen(other)) continue;
        deleteReaches(in, other, "after \"" + caption + "\" and Esc");
      }
      if (formButton) detour(in, other, formButton, formCaption);
    }
    closeAllBut(base);
    again();
  }

  // The form of button `feq` opened again; while it is open the person
  // clicks into the other browse's list, comes back to the form (its title
  // bar) and closes it by its close box: the keyboard goes back to the
  // browse the form came from, on its list, not to the one passed through.
  void detour(const rt::Window* in, const rt::Window* other, int feq, const std::string& caption) {
    if (!isOpen(in) || !isOpen(other) || d().finished()) return;
    const auto before = open();
    try {
      clickInto(in);
      auto h = d().window(nameOf(in));
      try {
        p().click(h, feq);
      } catch (const std::runtime_error&) {
        h.press(feq);
      }
    } catch (const std::exception&) {
      return;
    }
    const rt::Window* form = nullptr;
    for (const rt::Window* w : open())
      if (std::find(before.begin(), before.end(), w) == before.end()) form = w;
    const std::string what = "after \"" + caption + "\", a click into the other browse and the form's close box";
    if (form && !d().boxOpen()) {
      try {
        clickInto(other);
        QWidget* top = nullptr;
        p().gui([&] {
          top = rt::qt::widgetOf(d(), d().window(nameOf(form)), 0);
          if (!top) return;
          top->window()->activateWindow();
          static_cast<void>(QTest::qWaitFor([&] { return QApplication::activeWindow() == top->window(); }, 2000));
        });
        if (top) p().gui([&] { top->close(); });
      } catch (const std::exception& x) {
        faults_.push_back("\"" + in->title() + "\" " + what + ": " + x.what());
      }
    }
    closeByEsc(before);
    if (form && isOpen(in) && isOpen(other) && !isOpen(form)) {
      ++detours_;
      deleteReaches(in, other, what);
    }
  }

  rt::TestDriver* dp_;
  std::unique_ptr<Person> pp_;
  std::string frame_;
  std::vector<Browse> browses_;
  std::vector<std::string> faults_;
  std::set<std::string> opensNothing_;  // title|button: pressed once, opened no form or box
  int checked_ = 0;
  int detours_ = 0;
};

}  // namespace zltest
