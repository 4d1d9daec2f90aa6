// Field objects bound to a data file (see fields.h).
#include "strman/data/fields.h"

#include <stdexcept>

namespace zl {

FieldRef::FieldRef(rt::File& file, std::string_view name) : file_(&file) {
  const rt::FieldDesc* f = file.field(name);
  if (!f) throw std::invalid_argument("no field " + std::string(name) + " in " + file.decl().label);
  desc_ = *f;
}

}  // namespace zl
