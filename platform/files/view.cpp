// VIEW over one file, see view.h.
#include "platform/files/view.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/file_impl.h"

namespace rt {

using namespace files_detail;

struct View::Place {
  Cursor cursor;
  std::vector<Val> range;
};

View::View(File& file) : file_(file), place_(new Place) {}
View::~View() { delete place_; }

void View::setOrder(Key* key) { order_ = key; }
void View::setFilter(std::string expression) { filter_ = std::move(expression); }
void View::setRangeLimit(std::size_t components) { rangeComponents_ = components; }

bool View::open() {
  if (!file_.isOpen()) {
    setError(NotOpenErr, file_.name());
    return false;
  }
  open_ = true;
  setDone_ = false;
  clearError();
  return true;
}

void View::close() {
  open_ = false;
  setDone_ = false;
}

void View::set() {
  if (!open_) {
    setError(NotOpenErr, file_.name());
    return;
  }
  File::Impl& impl = *file_.impl_;
  State& s = impl.state();
  Cursor c;
  c.key = order_ ? static_cast<int>(order_->index()) : -1;
  place_->range.clear();
  if (order_ && rangeComponents_ > 0) {
    auto vals = impl.keyValues(order_->index(), s.buf);
    vals.resize(std::min(rangeComponents_, vals.size()));
    place_->range = vals;
    c.kind = Cursor::FromValue;
    c.vals = vals;
  }
  place_->cursor = c;
  setDone_ = true;
  if (!rt::isBlank(filter_)) {
    if (!compiled_.compile(filter_, &file_)) return;
  } else {
    compiled_ = Expression();
  }
  clearError();
}

namespace {

int compareVal(const Val& a, const Val& b, bool nocase) {
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  switch (a.kind) {
    case Val::Null: return 0;
    case Val::Int: return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
    case Val::Real: return a.d < b.d ? -1 : (a.d > b.d ? 1 : 0);
    case Val::Text: return nocase ? rt::compareNoCase(a.s, b.s) : rt::compareFixed(a.s, b.s);
  }
  return 0;
}

}  // namespace

bool View::inRange() {
  if (place_->range.empty()) return true;
  File::Impl& impl = *file_.impl_;
  auto vals = impl.keyValues(order_->index(), impl.state().buf);
  bool nocase = order_->decl().nocase;
  for (std::size_t i = 0; i < place_->range.size(); ++i)
    if (compareVal(vals[i], place_->range[i], nocase) != 0) return false;
  return true;
}

bool View::passes(bool& ok) {
  ok = true;
  if (!compiled_.compiled()) return true;
  return compiled_.truth(ok);
}

bool View::step(bool forward) {
  if (!open_) {
    setError(NotOpenErr, file_.name());
    return false;
  }
  if (!setDone_) set();
  if (!rt::isBlank(filter_) && !compiled_.compiled()) {
    setError(BadExpressionErr, file_.name());
    return false;
  }
  File::Impl& impl = *file_.impl_;
  State& s = impl.state();
  // Going backwards from the start of a range begins at its end.
  Cursor& c = place_->cursor;
  for (;;) {
    if (!readSequential(impl, s, c, forward)) return false;
    if (!inRange()) {
      setError(RecordNotAvailErr, file_.name());
      return false;
    }
    bool ok = true;
    bool pass = passes(ok);
    if (!ok) return false;
    if (pass) {
      clearError();
      return true;
    }
  }
}

bool View::next() { return step(true); }

long View::nextMany(long most, const std::function<void()>& take) {
  long n = 0;
  if (!open_ || !rt::isBlank(filter_) || rangeComponents_ > 0 || file_.impl_->decl.driver == Driver::Ascii) {
    while (n < most && step(true)) {
      take();
      ++n;
    }
    return n;
  }
  if (!setDone_) set();
  File::Impl& impl = *file_.impl_;
  State& s = impl.state();
  if (!s.open) {
    fail(s, impl, NotOpenErr);
    return 0;
  }
  if (!readable(s)) {
    fail(s, impl, AccessDeniedErr);
    return 0;
  }
  // A batch at a time: large enough that reading it costs little per row,
  // small enough that its rows in their stored form take little memory.
  constexpr long kBulk = 1024;
  Cursor& c = place_->cursor;
  while (n < most) {
    if (!fillAhead(impl, s, c, true, static_cast<std::size_t>(std::min(most - n, kBulk)))) break;
    ReadAhead& a = c.ahead;
    while (n < most && a.pos < a.count) {
      if (!takeAhead(impl, s, c)) return n;
      take();
      ++n;
    }
  }
  return n;
}
bool View::previous() { return step(false); }

std::string View::position() {
  File::Impl& impl = *file_.impl_;
  State& s = impl.state();
  if (!open_ || s.current == 0) return {};
  return encodePosition(s.current, s.buf);
}

void View::reset(std::string_view position) {
  if (!open_) {
    setError(NotOpenErr, file_.name());
    return;
  }
  if (!setDone_) set();
  File::Impl& impl = *file_.impl_;
  std::int64_t id;
  std::string_view img;
  if (!decodePosition(position, id, img)) {
    setError(BadKeyErr, file_.name());
    return;
  }
  std::vector<std::uint8_t> rec(impl.decl.recordSize, 0);
  std::memcpy(rec.data(), img.data(), std::min(img.size(), rec.size()));
  Cursor& c = place_->cursor;
  c.ahead = ReadAhead{};
  c.kind = Cursor::FromRecord;
  c.id = id;
  if (order_) c.vals = impl.keyValues(order_->index(), rec);
  clearError();
}

void View::resetToCurrent() {
  File::Impl& impl = *file_.impl_;
  State& s = impl.state();
  if (s.current == 0) {
    setError(RecordNotAvailErr, file_.name());
    return;
  }
  reset(encodePosition(s.current, s.buf));
}

// A count under way on a connection: what its filter function needs.
struct files_detail::CountPass {
  State* state;
  const Expression* filter;
  int error = 0;              // 36 for a damaged record, or the filter's own error
  std::exception_ptr thrown;  // by a bound function: thrown on once SQLite is done
};

namespace {

// zl_pass(img): the stored record rebuilt in the file's buffer and tested by
// the filter of the count under way on the connection.
void passFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* c = static_cast<Conn*>(sqlite3_user_data(ctx))->counting;
  if (!c) {
    sqlite3_result_error(ctx, "no count under way", -1);
    return;
  }
  State& s = *c->state;
  if (!storedToImage(s.form, sqlite3_value_blob(argv[0]), static_cast<std::size_t>(sqlite3_value_bytes(argv[0])),
                     s.buf)) {
    c->error = BadFileErr;
    sqlite3_result_error(ctx, "damaged record", -1);
    return;
  }
  bool ok = true;
  bool pass = false;
  try {
    pass = c->filter->truth(ok);
  } catch (...) {
    c->thrown = std::current_exception();
    sqlite3_result_error(ctx, "filter threw", -1);
    return;
  }
  if (!ok) {
    c->error = errorCode();
    sqlite3_result_error(ctx, "filter failed", -1);
    return;
  }
  sqlite3_result_int(ctx, pass ? 1 : 0);
}

// The records of a view without a range, counted by one statement: with no
// filter SQLite counts them; with one, each record is rebuilt in the buffer
// and tested there, in the file's own order (a count does not depend on the
// order). The errors are those a walk would meet: a damaged record (36), a
// name the filter does not know (801), a failed read.
long countWhole(File::Impl& impl, State& s, const Expression& filter, int optKey) {
  Conn& conn = s.db();
  std::string sql = "SELECT count(*) FROM zl_rec";
  std::vector<std::string> where;
  if (optKey >= 0) where.push_back("k" + std::to_string(optKey) + "_0 IS NOT NULL");
  if (filter.compiled()) {
    if (!conn.passFunction) {
      if (sqlite3_create_function(conn.db, "zl_pass", 1, SQLITE_UTF8, &conn, passFunction, nullptr, nullptr) !=
          SQLITE_OK) {
        fail(s, impl, mapSqlite(sqlite3_errcode(conn.db)));
        return 0;
      }
      conn.passFunction = true;
    }
    where.push_back("zl_pass(img)");
  }
  for (std::size_t i = 0; i < where.size(); ++i) sql += (i ? " AND " : " WHERE ") + where[i];
  sqlite3_stmt* st = s.prepare(sql);
  if (!st) {
    fail(s, impl, mapSqlite(sqlite3_errcode(conn.db)));
    return 0;
  }
  CountPass pass{&s, &filter, 0, nullptr};
  CountPass* outer = conn.counting;  // a filter may count another view of the same connection
  conn.counting = &pass;
  const int rc = sqlite3_step(st);
  conn.counting = outer;
  const long n = rc == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(st, 0)) : 0;
  sqlite3_reset(st);
  if (pass.thrown) std::rethrow_exception(pass.thrown);
  if (rc == SQLITE_ROW) return n;
  if (pass.error == BadFileErr)
    fail(s, impl, BadFileErr);
  else if (pass.error)
    setError(pass.error);  // the filter's own error stands
  else
    fail(s, impl, mapSqlite(rc));
  return 0;
}

}  // namespace

long View::records() {
  if (!open_) {
    setError(NotOpenErr, file_.name());
    return 0;
  }
  File::Impl& impl = *file_.impl_;
  State& s = impl.state();
  // Counting reads records: the buffer, the current record and the view's
  // place are given back afterwards.
  std::vector<std::uint8_t> savedBuf = s.buf;
  std::int64_t savedCurrent = s.current;
  Place savedPlace = *place_;
  bool savedSet = setDone_;
  set();
  long n = 0;
  const bool whole = place_->range.empty() && s.open && readable(s) && impl.decl.driver != Driver::Ascii &&
                     (rt::isBlank(filter_) || compiled_.compiled());
  if (whole) {
    ok();
    const int optKey = order_ && order_->decl().opt ? static_cast<int>(order_->index()) : -1;
    n = countWhole(impl, s, compiled_, optKey);
  } else {
    while (step(true)) ++n;
  }
  int err = errorCode();
  s.buf = savedBuf;
  s.current = savedCurrent;
  *place_ = savedPlace;
  setDone_ = savedSet;
  if (err == RecordNotAvailErr) clearError();
  return n;
}

bool View::deleteRecord() {
  if (!open_) {
    setError(NotOpenErr, file_.name());
    return false;
  }
  return file_.deleteRecord();
}

}  // namespace rt
