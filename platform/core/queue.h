// Typed in-memory queues with the runtime's QUEUE semantics: 1-based
// positions, ADD in key order, GET by position or by key, PUT and DELETE of
// the current row, SORT, RECORDS and POINTER.
//
// There is no shared record buffer: rows are values, lookups return them
// explicitly, and a queue owns what its rows hold (DISPOSE is the
// destructor). Keys are comparators ("less") over rows; orderBy() builds one
// from several fields, each ascending or descending.
//
// Decisions:
//   - add(row, less) inserts AFTER every row with an equal key, so equal keys
//     keep the order in which they were added (the same order a stable sort
//     of appended rows gives);
//   - getByKey(probe, less) finds the FIRST row whose key equals the probe's,
//     by binary search: the queue must be in `less` order (kept so by keyed
//     adds or a sort), as the runtime requires for a keyed GET;
//   - sort() is stable: rows with equal keys keep their order;
//   - POINTER is the position of the last row added, read or written; a
//     failed lookup leaves it unchanged; sort() and free() reset it to 0 (no
//     current row). After del() it keeps its number, which now designates the
//     row that followed the deleted one;
//   - a position outside 1..records(), or put()/del() without a current row,
//     sets error 30 "Entry Not Found"; every successful operation clears the
//     thread's error.
// Not thread-safe, like the runtime's queues: one runtime thread runs at a time.
#pragma once

#include "platform/core/codepage.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {

// How one field compares:
//   Natural  its own operator< (numbers, FixedString, ...);
//   Text     as the runtime compares strings (compareFixed: trailing blanks
//            do not count), for std::string fields holding runtime texts;
//   NoCase   as NOCASE keys compare (compareNoCase, the active case tables).
enum class FieldCompare { Natural, Text, NoCase };

// One field of a multi-field order: a projection (member pointer or callable),
// a direction and a way of comparing.
template <class Proj>
struct SortField {
  Proj proj;
  bool descending = false;
  FieldCompare how = FieldCompare::Natural;
};

template <class Proj>
SortField<Proj> ascending(Proj proj, FieldCompare how = FieldCompare::Natural) {
  return {std::move(proj), false, how};
}
template <class Proj>
SortField<Proj> descending(Proj proj, FieldCompare how = FieldCompare::Natural) {
  return {std::move(proj), true, how};
}

namespace queue_detail {
template <class T>
struct IsSortField : std::false_type {};
template <class P>
struct IsSortField<SortField<P>> : std::true_type {};

template <class F>
auto asField(F f) {
  if constexpr (IsSortField<F>::value)
    return f;
  else
    return ascending(std::move(f));
}

// -1, 0 or 1 for one field.
template <class Field, class Row>
int compareField(const Field& f, const Row& a, const Row& b) {
  const auto& x = std::invoke(f.proj, a);
  const auto& y = std::invoke(f.proj, b);
  int c = 0;
  using Value = std::remove_cvref_t<decltype(x)>;
  if constexpr (std::is_convertible_v<const Value&, std::string_view>) {
    if (f.how == FieldCompare::Text)
      c = compareFixed(x, y);
    else if (f.how == FieldCompare::NoCase)
      c = compareNoCase(x, y);
    else
      c = (x < y) ? -1 : (y < x) ? 1 : 0;
  } else {
    c = (x < y) ? -1 : (y < x) ? 1 : 0;
  }
  if (c != 0) c = c < 0 ? -1 : 1;
  return f.descending ? -c : c;
}
}  // namespace queue_detail

// A strict weak order over rows from several fields, compared in turn:
//   orderBy(&Row::source, descending(&Row::type))
// A field given without ascending()/descending() is ascending and compares
// with its operator<.
template <class... Fields>
auto orderBy(Fields... fields) {
  return [fs = std::make_tuple(queue_detail::asField(std::move(fields))...)](const auto& a, const auto& b) {
    int c = 0;
    std::apply([&](const auto&... f) { ((c == 0 ? (c = queue_detail::compareField(f, a, b)) : 0), ...); }, fs);
    return c < 0;
  };
}

// A comparator over rows: a strict weak order taking two rows.
template <class Less, class Row>
concept RowOrder = std::predicate<const Less&, const Row&, const Row&>;

template <class Row>
class Queue {
 public:
  using value_type = Row;
  using const_iterator = typename std::vector<Row>::const_iterator;

  // RECORDS(q) and POINTER(q).
  std::size_t records() const { return rows_.size(); }
  std::size_t pointer() const { return pointer_; }
  bool empty() const { return rows_.empty(); }

  // ADD(q): appends; returns the new row's position.
  std::size_t add(Row row) {
    rows_.push_back(std::move(row));
    return done(rows_.size());
  }

  // ADD(q, key): inserts in `less` order, after the rows with an equal key.
  template <RowOrder<Row> Less>
  std::size_t add(Row row, Less less) {
    auto it = std::upper_bound(rows_.begin(), rows_.end(), row, less);
    it = rows_.insert(it, std::move(row));
    return done(static_cast<std::size_t>(it - rows_.begin()) + 1);
  }

  // ADD(q, position): inserts so that the row gets this position (1 to
  // records() + 1); anything else fails with error 30.
  bool insert(std::size_t pos, Row row) {
    if (pos < 1 || pos > rows_.size() + 1) return fail();
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(pos - 1), std::move(row));
    done(pos);
    return true;
  }

  // GET(q, pos): the row at a 1-based position, or nullptr (error 30).
  Row* get(std::size_t pos) {
    if (pos < 1 || pos > rows_.size()) {
      fail();
      return nullptr;
    }
    done(pos);
    return &rows_[pos - 1];
  }
  bool get(std::size_t pos, Row& out) {
    const Row* r = get(pos);
    if (r) out = *r;
    return r != nullptr;
  }

  // GET(q, key): the first row whose key equals the probe's; the queue must
  // be in `less` order. nullptr (error 30) when there is none.
  template <class Less>
  Row* getByKey(const Row& probe, Less less) {
    const std::optional<std::size_t> pos = findSorted(probe, less);
    if (!pos) {
      fail();
      return nullptr;
    }
    return get(*pos);
  }
  template <class Less>
  bool getByKey(const Row& probe, Less less, Row& out) {
    const Row* r = getByKey(probe, less);
    if (r) out = *r;
    return r != nullptr;
  }

  // Lookups that neither move POINTER nor touch the error state.
  // The position of the first row for which pred(row) holds.
  template <class Pred>
  std::optional<std::size_t> find(Pred pred) const {
    auto it = std::find_if(rows_.begin(), rows_.end(), pred);
    if (it == rows_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - rows_.begin()) + 1;
  }
  // The position of the first row equal to the probe under `less`, by binary
  // search over a queue in `less` order.
  template <class Less>
  std::optional<std::size_t> findSorted(const Row& probe, Less less) const {
    const std::size_t pos = lowerBound(probe, less);
    if (pos > rows_.size() || less(probe, rows_[pos - 1])) return std::nullopt;
    return pos;
  }
  // The position a row with the probe's key would take before its equals
  // (records() + 1 when it sorts after every row).
  template <class Less>
  std::size_t lowerBound(const Row& probe, Less less) const {
    return static_cast<std::size_t>(std::lower_bound(rows_.begin(), rows_.end(), probe, less) - rows_.begin()) + 1;
  }

  // PUT(q): replaces the current row (POINTER).
  bool put(Row row) { return put(pointer_, std::move(row)); }
  // PUT at a position: replaces that row and makes it current.
  bool put(std::size_t pos, Row row) {
    if (pos < 1 || pos > rows_.size()) return fail();
    rows_[pos - 1] = std::move(row);
    done(pos);
    return true;
  }
  // PUT(q, key): replaces the current row and moves it to its place in `less`
  // order (after its equals); POINTER follows it.
  template <RowOrder<Row> Less>
  bool put(Row row, Less less) {
    if (pointer_ < 1 || pointer_ > rows_.size()) return fail();
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(pointer_ - 1));
    add(std::move(row), less);
    return true;
  }

  // DELETE(q): removes the current row.
  bool del() { return del(pointer_); }
  bool del(std::size_t pos) {
    if (pos < 1 || pos > rows_.size()) return fail();
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(pos - 1));
    done(pos);
    return true;
  }

  // FREE(q).
  void free() {
    rows_.clear();
    pointer_ = 0;
    clearError();
  }

  // SORT(q, key): stable.
  template <class Less>
  void sort(Less less) {
    std::stable_sort(rows_.begin(), rows_.end(), less);
    pointer_ = 0;
    clearError();
  }

  // Read access to all rows in order, and to one row by 1-based position
  // without changing POINTER (std::out_of_range outside 1..records()).
  const std::vector<Row>& rows() const { return rows_; }
  const_iterator begin() const { return rows_.begin(); }
  const_iterator end() const { return rows_.end(); }
  const Row& at(std::size_t pos) const { return rows_.at(pos - 1); }
  Row& at(std::size_t pos) { return rows_.at(pos - 1); }

 private:
  std::size_t done(std::size_t pos) {
    pointer_ = pos;
    clearError();
    return pos;
  }
  bool fail() {
    setError(NoEntryErr);
    return false;
  }

  std::vector<Row> rows_;
  std::size_t pointer_ = 0;
};

}  // namespace rt
