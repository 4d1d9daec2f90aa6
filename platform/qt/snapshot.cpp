// Copies of windows for the screen.
#include "platform/qt/snapshot.h"

#include <cstdlib>

#include "platform/ui/listformat.h"
#include "platform/ui/user.h"

namespace rt::qt {

namespace {

// The control properties copied into each ControlShot; an empty value is left out of the map, and
// ControlShot::prop gives "" for it anyway.
constexpr int kControlProps[] = {
    prop::Text,     prop::ScreenText, prop::Tip,       prop::Msg,      prop::ReadOnly,      prop::Format,
    prop::Selected, prop::ChoiceFEQ,  prop::Progress,  prop::RangeLow, prop::RangeHigh,     prop::Value,
    prop::Xpos,     prop::Ypos,       prop::Width,     prop::Height,   prop::Icon,          prop::FontName,
    prop::FontSize, prop::FontStyle,  prop::FontColor, prop::Color,    prop::SelectedColor, prop::SelectedFillColor,
    prop::Std,      prop::Hide,       prop::Disable,   prop::Key,      prop::Req,           prop::Upr,
    prop::Imm,      prop::SelEnd,     prop::Default,   prop::Cursor,   prop::Column,        prop::Skip,
    prop::Single};

// The window's own properties, read with control number 0 and copied the same way.
constexpr int kWindowProps[] = {prop::Text,      prop::Xpos,     prop::Ypos,     prop::Width,     prop::Height,
                                prop::Icon,      prop::FontName, prop::FontSize, prop::FontStyle, prop::FontColor,
                                prop::Status,    prop::Mdi,      prop::Modal,    prop::Color,     prop::MinWidth,
                                prop::MinHeight, prop::Wallpaper};

bool isList(int type) {
  return type == ctl::List || type == ctl::Combo || type == ctl::DropCombo || type == ctl::DropList;
}

// Reads PROP:Alrt at 1, 2, ... until the first empty value, so the count of keys is not known
// beforehand; feq 0 reads the window's own alerts.
std::vector<int> alertsOf(const Window& w, int feq) {
  std::vector<int> out;
  for (int i = 1;; ++i) {
    std::string v = w.prop(feq, prop::Alrt, i);
    if (v.empty()) return out;
    out.push_back(std::atoi(v.c_str()));
  }
}

// Only columns whose FORMAT has '*' are read: each takes the four queue fields after its own, so a
// coloured column on field 3 reads fields 4 to 7. With no coloured column the result is empty, so
// the shot stays equal to an uncoloured one.
std::vector<std::vector<std::array<long, 4>>> coloursOf(const Window& w, int feq, const ListSource& source, int n) {
  ListFormat f = ListFormat::parse(w.prop(feq, prop::Format));
  const int columns = f.columnCount();
  std::vector<int> coloured;
  for (int col = 1; col <= columns; ++col)
    if (f.column(col)->has('*')) coloured.push_back(col);
  if (coloured.empty()) return {};
  std::vector<std::vector<std::array<long, 4>>> out(static_cast<std::size_t>(n));
  for (int r = 1; r <= n; ++r) {
    auto& row = out[static_cast<std::size_t>(r - 1)];
    // Every column starts as four -1s, so columns without '*' show no colour.
    row.assign(static_cast<std::size_t>(columns), {-1, -1, -1, -1});
    for (int col : coloured) {
      const int base = f.fieldNo(col);
      for (int k = 0; k < 4; ++k) {
        std::string v = source.field(r, base + 1 + k);
        char* end = nullptr;
        long value = std::strtol(v.c_str(), &end, 10);
        // A field counts only when it is wholly a decimal number: "255" gives 255, while "" or
        // "12x" gives -1.
        row[static_cast<std::size_t>(col - 1)][static_cast<std::size_t>(k)] = v.empty() || (end && *end) ? -1 : value;
      }
    }
  }
  return out;
}

// The icon number sits after the column's own field, and after its four colour fields when the
// column also has '*'. At most 255 icon names are read, stopping at the first empty one.
void iconsOf(const Window& w, int feq, const ListSource& source, int n, ControlShot& out) {
  ListFormat f = ListFormat::parse(w.prop(feq, prop::Format));
  const int columns = f.columnCount();
  std::vector<int> withIcon;
  for (int col = 1; col <= columns; ++col)
    if (f.column(col)->has('I') || f.column(col)->has('J')) withIcon.push_back(col);
  if (withIcon.empty()) return;
  for (int i = 1; i <= 255; ++i) {
    std::string name = w.prop(feq, prop::IconList, i);
    if (name.empty()) break;
    out.iconList.push_back(std::move(name));
  }
  out.icons.assign(static_cast<std::size_t>(n), std::vector<int>(static_cast<std::size_t>(columns), 0));
  for (int r = 1; r <= n; ++r)
    for (int col : withIcon) {
      // For example, a column on field 2 reads its icon from field 7 with '*' and from field 3
      // without it.
      const int field = f.fieldNo(col) + 1 + (f.column(col)->has('*') ? 4 : 0);
      out.icons[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(col - 1)] =
          std::atoi(source.field(r, field).c_str());
    }
}

}  // namespace

WindowShot take(const Window& w, int id) {
  WindowShot s;
  s.id = id;
  s.type = w.type();
  s.thread = w.thread();
  s.active = w.active();
  s.interruptible = std::atoi(w.get(prop::Interruptible).c_str()) != 0;
  // openWindows() is scanned in order, and the first window found on this thread decides the flag,
  // so only that window is marked first.
  for (const Window* o : openWindows())
    if (o->thread() == s.thread) {
      s.first = o == &w;
      break;
    }
  for (int p : kWindowProps) {
    std::string v = w.prop(0, p);
    if (!v.empty()) s.props[p] = std::move(v);
  }
  int zones = std::atoi(w.prop(0, prop::Status).c_str());
  // The zone count comes from PROP:Status and is capped at 32 zones.
  for (int z = 1; z <= zones && z <= 32; ++z) s.status.push_back(w.prop(0, prop::StatusText, z));
  s.alerts = alertsOf(w, 0);
  s.focus = w.focus();
  s.focusRequests = w.focusRequests();
  for (int feq : w.fieldOrder()) {
    const Control* c = w.control(feq);
    ControlShot cs;
    cs.feq = feq;
    cs.type = c->type();
    cs.parent = c->parent();
    for (int p : kControlProps) {
      std::string v = w.prop(feq, p);
      if (!v.empty()) cs.props[p] = std::move(v);
    }
    cs.alerts = alertsOf(w, feq);
    // The variable's width is capped at 2^30, so it fits in an int.
    cs.holds = static_cast<int>(std::min<std::size_t>(c->use().width(), 1u << 30));
    cs.enabled = w.enabled(feq);
    cs.visible = w.visible(feq);
    if (isList(cs.type)) {
      int n = w.rows(feq);
      cs.rows.reserve(static_cast<std::size_t>(n));
      for (int r = 1; r <= n; ++r) cs.rows.push_back(w.row(feq, r));
      // Colours and icons come from the queue fields, so they are read only for a List that has a
      // source.
      if (cs.type == ctl::List && c->source()) {
        cs.colours = coloursOf(w, feq, *c->source(), n);
        iconsOf(w, feq, *c->source(), n, cs);
      }
      if (cs.type == ctl::List) {
        const int columns = ListFormat::parse(w.prop(feq, prop::Format)).columnCount();
        for (int col = 1; col <= columns; ++col)
          if (int e = std::atoi(w.prop(feq, prop::Edit, col).c_str()); e != 0) {
            cs.editors.resize(static_cast<std::size_t>(columns), 0);
            cs.editors[static_cast<std::size_t>(col - 1)] = e;
          }
      }
    }
    s.controls.push_back(std::move(cs));
  }
  return s;
}

}  // namespace rt::qt
