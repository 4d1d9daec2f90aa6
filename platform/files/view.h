// VIEW over one file: an order (a key, or the physical order), a filter in
// the runtime's expression language (PROP:Filter), range limits on the leading
// key components, SET/NEXT/PREVIOUS, POSITION/RESET, RECORDS and DELETE.
//
// A view reads into its file's record buffer and keeps its own place, so a
// walk through the view and one through the file do not disturb each other.
// The filter sees the view file's fields without a BIND, plus whatever is
// bound (bind() in expr.h); it is compiled at SET and evaluated per record.
//
// Example (the tagged rows of the current project, in tag order):
//   rt::View v(fileList);
//   v.setOrder(&fileList.key("FIL:KTAG"));
//   rt::bind(projects);                                   // Pro:ProID
//   v.setFilter("Fil:ProID=Pro:ProID AND FIL:Tag");
//   v.open();
//   v.set();
//   while (v.next()) v.deleteRecord();
//   v.close();
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/expr.h"
#include "platform/files/file.h"

namespace rt {

constexpr int PROP_Filter = 0x7CB8;

class View {
 public:
  explicit View(File& file);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  File& file() const { return file_; }
  void setOrder(Key* key);  // nullptr: physical order
  // PROP:Filter. Blank: every record.
  void setFilter(std::string expression);
  const std::string& filter() const { return filter_; }
  // Range limit: the first `components` components of the order key must
  // equal the values the file's buffer holds when SET runs.
  void setRangeLimit(std::size_t components);

  bool open();  // the file must be open (37)
  void close();
  bool isOpen() const { return open_; }

  void set();   // from the start of the range
  bool next();  // 33 at the end
  bool previous();
  // Reads on as NEXT would, up to `most` records, calling `take` with each
  // in the file's buffer; returns how many were read (fewer at the end, 33,
  // or on an error). The records of one call come from one moment of the
  // file, as a batch of rows a walk reads ahead: a change made meanwhile,
  // also by `take`, is seen from the next call on. Without a filter or a
  // range the rows come in bulk, with no look at the file between them.
  long nextMany(long most, const std::function<void()>& take);
  std::string position();                 // the current record (blank when none)
  void reset(std::string_view position);  // the next NEXT/PREVIOUS reads that record
  void resetToCurrent();                  // RESET(view, file): from the file's current record
  long records();                         // records in range that pass the filter
  bool deleteRecord();                    // DELETE(view): the record last read

 private:
  bool step(bool forward);
  bool inRange();
  bool passes(bool& ok);

  File& file_;
  Key* order_ = nullptr;
  std::string filter_;
  Expression compiled_;
  std::size_t rangeComponents_ = 0;
  bool open_ = false;
  bool setDone_ = false;
  struct Place;
  Place* place_;
};

}  // namespace rt
