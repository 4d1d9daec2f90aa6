// Field values in record images, see fieldcodec.h.
#include "platform/files/fieldcodec.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace rt::files_detail {

namespace {

bool fits(std::span<const std::uint8_t> rec, const FieldDesc& f) {
  return f.offset <= rec.size() && f.size <= rec.size() - f.offset;
}

std::uint64_t readLE(const std::uint8_t* p, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(p[i]) << (8 * i);
  return v;
}

void writeLE(std::uint8_t* p, std::size_t n, std::uint64_t v) {
  for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// DECIMAL: packed digits, the first nibble holds the sign (0 positive).
// PDECIMAL: packed digits, the last nibble holds the sign (0Dh negative).
double readPacked(const std::uint8_t* p, std::size_t n, int places, bool signLast) {
  double v = 0;
  bool negative = false;
  const std::size_t nibbles = n * 2;
  for (std::size_t i = 0; i < nibbles; ++i) {
    int nib = (i % 2 == 0) ? (p[i / 2] >> 4) : (p[i / 2] & 0x0F);
    bool isSign = signLast ? (i == nibbles - 1) : (i == 0);
    if (isSign) {
      negative = signLast ? (nib == 0x0D || nib == 0x0B) : (nib != 0);
      continue;
    }
    v = v * 10 + (nib > 9 ? 0 : nib);
  }
  v /= std::pow(10.0, places);
  return negative ? -v : v;
}

void writePacked(std::uint8_t* p, std::size_t n, int places, bool signLast, double value) {
  bool negative = value < 0;
  double scaled = std::fabs(value) * std::pow(10.0, places);
  long double rounded = std::floor(static_cast<long double>(scaled) + 0.5L);
  std::memset(p, 0, n);
  const std::size_t nibbles = n * 2;
  for (std::size_t k = nibbles; k-- > 0;) {
    bool isSign = signLast ? (k == nibbles - 1) : (k == 0);
    int nib;
    if (isSign) {
      nib = signLast ? (negative ? 0x0D : 0x0C) : (negative ? 0x0F : 0);
    } else {
      long double q = std::floor(rounded / 10);
      nib = static_cast<int>(rounded - q * 10);
      rounded = q;
    }
    if (k % 2 == 0) p[k / 2] |= static_cast<std::uint8_t>(nib << 4);
    else p[k / 2] |= static_cast<std::uint8_t>(nib);
  }
}

}  // namespace

ValueKind kindOf(FieldType t) {
  switch (t) {
    case FieldType::Byte: case FieldType::Short: case FieldType::UShort:
    case FieldType::Long: case FieldType::ULong: case FieldType::Date: case FieldType::Time:
      return ValueKind::Integer;
    case FieldType::Real: case FieldType::SReal: case FieldType::Decimal: case FieldType::PDecimal:
      return ValueKind::Real;
    default:
      return ValueKind::Text;
  }
}

std::int64_t readInt(std::span<const std::uint8_t> rec, const FieldDesc& f) {
  if (!fits(rec, f)) return 0;
  const std::uint8_t* p = rec.data() + f.offset;
  switch (f.type) {
    case FieldType::Byte: return p[0];
    case FieldType::Short: return static_cast<std::int16_t>(readLE(p, 2));
    case FieldType::UShort: return static_cast<std::uint16_t>(readLE(p, 2));
    case FieldType::Long: case FieldType::Date: case FieldType::Time:
      return static_cast<std::int32_t>(readLE(p, 4));
    case FieldType::ULong: return static_cast<std::uint32_t>(readLE(p, 4));
    default: return static_cast<std::int64_t>(std::llround(readReal(rec, f)));
  }
}

void writeInt(std::span<std::uint8_t> rec, const FieldDesc& f, std::int64_t v) {
  if (!fits(rec, f)) return;
  std::uint8_t* p = rec.data() + f.offset;
  switch (f.type) {
    case FieldType::Byte: p[0] = static_cast<std::uint8_t>(v); return;
    case FieldType::Short: case FieldType::UShort: writeLE(p, 2, static_cast<std::uint64_t>(v)); return;
    case FieldType::Long: case FieldType::ULong: case FieldType::Date: case FieldType::Time:
      writeLE(p, 4, static_cast<std::uint64_t>(v)); return;
    case FieldType::Real: case FieldType::SReal: case FieldType::Decimal: case FieldType::PDecimal:
      writeReal(rec, f, static_cast<double>(v)); return;
    default: writeText(rec, f, std::to_string(v)); return;
  }
}

double readReal(std::span<const std::uint8_t> rec, const FieldDesc& f) {
  if (!fits(rec, f)) return 0;
  const std::uint8_t* p = rec.data() + f.offset;
  switch (f.type) {
    case FieldType::Real: {
      if (f.size < 8) return 0;
      double d; std::memcpy(&d, p, 8); return d;
    }
    case FieldType::SReal: {
      if (f.size < 4) return 0;
      float x; std::memcpy(&x, p, 4); return x;
    }
    case FieldType::Decimal: return readPacked(p, f.size, f.places, false);
    case FieldType::PDecimal: return readPacked(p, f.size, f.places, true);
    default:
      if (kindOf(f.type) == ValueKind::Integer) return static_cast<double>(readInt(rec, f));
      return std::atof(readText(rec, f).c_str());
  }
}

void writeReal(std::span<std::uint8_t> rec, const FieldDesc& f, double v) {
  if (!fits(rec, f)) return;
  std::uint8_t* p = rec.data() + f.offset;
  switch (f.type) {
    case FieldType::Real: if (f.size >= 8) std::memcpy(p, &v, 8); return;
    case FieldType::SReal: { float x = static_cast<float>(v); if (f.size >= 4) std::memcpy(p, &x, 4); return; }
    case FieldType::Decimal: writePacked(p, f.size, f.places, false, v); return;
    case FieldType::PDecimal: writePacked(p, f.size, f.places, true, v); return;
    default:
      if (kindOf(f.type) == ValueKind::Integer) { writeInt(rec, f, std::llround(v)); return; }
      char buf[64]; std::snprintf(buf, sizeof buf, "%.15g", v); writeText(rec, f, buf); return;
  }
}

std::string readText(std::span<const std::uint8_t> rec, const FieldDesc& f) {
  if (!fits(rec, f)) return {};
  const char* p = reinterpret_cast<const char*>(rec.data() + f.offset);
  switch (f.type) {
    case FieldType::CString: return std::string(p, strnlen(p, f.size));
    case FieldType::PString: {
      std::size_t n = f.size ? static_cast<unsigned char>(p[0]) : 0;
      if (n + 1 > f.size) n = f.size ? f.size - 1 : 0;
      return std::string(p + 1, n);
    }
    case FieldType::String: case FieldType::Group: return std::string(p, f.size);
    default: return displayText(rec, f);
  }
}

void writeText(std::span<std::uint8_t> rec, const FieldDesc& f, std::string_view v) {
  if (!fits(rec, f)) return;
  std::uint8_t* p = rec.data() + f.offset;
  switch (f.type) {
    case FieldType::String: case FieldType::Group: {
      std::size_t n = std::min(v.size(), f.size);
      std::memcpy(p, v.data(), n);
      std::memset(p + n, ' ', f.size - n);
      return;
    }
    case FieldType::CString: {
      if (f.size == 0) return;
      std::size_t n = std::min(v.size(), f.size - 1);
      std::memcpy(p, v.data(), n);
      std::memset(p + n, 0, f.size - n);
      return;
    }
    case FieldType::PString: {
      if (f.size == 0) return;
      std::size_t n = std::min(v.size(), f.size - 1);
      p[0] = static_cast<std::uint8_t>(n);
      std::memcpy(p + 1, v.data(), n);
      std::memset(p + 1 + n, 0, f.size - 1 - n);
      return;
    }
    default: {
      std::string s(clipView(v));
      if (kindOf(f.type) == ValueKind::Integer) writeInt(rec, f, std::atoll(s.c_str()));
      else writeReal(rec, f, std::atof(s.c_str()));
      return;
    }
  }
}

std::string displayText(std::span<const std::uint8_t> rec, const FieldDesc& f) {
  switch (kindOf(f.type)) {
    case ValueKind::Integer: return std::to_string(readInt(rec, f));
    case ValueKind::Real: {
      char buf[64];
      if (f.type == FieldType::Decimal || f.type == FieldType::PDecimal)
        std::snprintf(buf, sizeof buf, "%.*f", f.places, readReal(rec, f));
      else
        std::snprintf(buf, sizeof buf, "%.15g", readReal(rec, f));
      return buf;
    }
    case ValueKind::Text: return std::string(clipView(readText(rec, f)));
  }
  return {};
}

bool isBlankOrZero(std::span<const std::uint8_t> rec, const FieldDesc& f) {
  switch (kindOf(f.type)) {
    case ValueKind::Integer: return readInt(rec, f) == 0;
    case ValueKind::Real: return readReal(rec, f) == 0;
    case ValueKind::Text: {
      std::string t = readText(rec, f);
      for (char c : t) if (c != ' ' && (f.type != FieldType::Group || c != 0)) return false;
      return true;
    }
  }
  return true;
}

void clearField(std::span<std::uint8_t> rec, const FieldDesc& f) {
  if (!fits(rec, f)) return;
  if (f.type == FieldType::Group) return;
  std::memset(rec.data() + f.offset, f.type == FieldType::String ? ' ' : 0, f.size);
  if (f.type == FieldType::Decimal || f.type == FieldType::PDecimal) writeReal(rec, f, 0);
}

std::string_view clipView(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

namespace {
constexpr const char* kTypeNames[] = {"BYTE", "SHORT", "USHORT", "LONG", "ULONG", "REAL", "SREAL", "DECIMAL",
                                      "PDECIMAL", "STRING", "CSTRING", "PSTRING", "DATE", "TIME", "GROUP"};
}

const char* typeName(FieldType t) { return kTypeNames[static_cast<int>(t)]; }

bool typeFromName(std::string_view name, FieldType& out) {
  for (int i = 0; i < 15; ++i)
    if (name == kTypeNames[i]) { out = static_cast<FieldType>(i); return true; }
  return false;
}

}  // namespace rt::files_detail
