// ConstantClass: walks a constant byte table row by row into variables.
//
// The table starts with its row count (a BYTE, or a USHORT with
// CountUShort); then come the rows, each the items added with AddItem in
// order. Numbers are little-endian; a PString is a length byte plus the
// characters; a String has a fixed width. Without a count (ToEnd) the rows
// run to the end of the table.
//
//   cl::ConstantClass c;
//   c.Init(cl::ConstantClass::CountByte);
//   c.AddItem(cl::ConstantClass::UShort, control);    // USHORT control
//   c.AddItem(cl::ConstantClass::PString, tip);       // length-prefixed text
//   c.Set(table);
//   while (c.Next() == cl::Level::Benign) ...
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/levels.h"
#include "platform/ui/anyref.h"

namespace cl {

class ConstantClass {
 public:
  enum Termination { CountByte = 1, CountUShort = 2, ToEnd = 3 };
  enum Type { Byte, Short, UShort, Long, ULong, PString, String };

  virtual ~ConstantClass() = default;
  virtual void Init(int termination = CountByte);
  virtual void Kill();
  // `width` is the width of a String item.
  void AddItem(Type type, rt::AnyRef target, std::size_t width = 0);
  // The table to walk (the caller keeps it alive while walking).
  void Set(std::string_view table);
  // Reads the next row into the variables: Benign, or Notify at the end
  // (also when the table is cut short: nothing is read past its end).
  virtual int Next();
  // The rows read since Set.
  int Rows() const { return rows_; }

 private:
  struct Item {
    Type type;
    rt::AnyRef target;
    std::size_t width;
  };
  std::vector<Item> items_;
  std::string_view table_;
  std::size_t offset_ = 0;
  long remaining_ = -1;  // rows left; -1 = to the end
  int termination_ = CountByte;
  int rows_ = 0;
};

}  // namespace cl
