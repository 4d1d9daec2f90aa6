// Record images: field accessors, little-endian helpers and the record buffer.
#include "platform/core/record.h"

#include "platform/core/codepage.h"
#include "platform/core/text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace rt {

namespace {

// The fixed byte size of each binary number type; 0 marks a type whose size comes from its
// FieldDesc (texts, groups, decimals).
std::size_t naturalSize(FieldType t) {
  switch (t) {
    case FieldType::Byte: return 1;
    case FieldType::Short:
    case FieldType::UShort: return 2;
    case FieldType::Long:
    case FieldType::ULong:
    case FieldType::SReal:
    case FieldType::Date:
    case FieldType::Time: return 4;
    case FieldType::Real: return 8;
    default: return 0;
  }
}

bool isDecimalType(FieldType t) { return t == FieldType::Decimal || t == FieldType::PDecimal; }

// The field's bytes, after checking that it lies inside the record.
template <class Span>
Span fieldBytes(Span rec, const FieldDesc& f) {
  const std::size_t n = fieldSize(f);
  // Written as n > size - offset rather than offset + n > size, so the sum cannot wrap around for
  // a huge offset.
  if (f.offset > rec.size() || n > rec.size() - f.offset)
    throw std::out_of_range("field " + f.name + " lies outside the record");
  return rec.subspan(f.offset, n);
}

void need(std::size_t size, std::size_t offset, std::size_t n) {
  // The same bounds test as fieldBytes, for raw offsets; it throws std::out_of_range rather than
  // reading past the span.
  if (offset > size || n > size - offset) throw std::out_of_range("read or write past the end of the bytes");
}

template <class T>
T readLe(ConstBytes b, std::size_t offset) {
  need(b.size(), offset, sizeof(T));
  using U = std::make_unsigned_t<T>;
  U v = 0;
  // Byte i supplies bits 8*i upward, least significant first: bytes 0x34 0x12 give 0x1234. Working
  // in the unsigned type keeps the shifts defined, and the cast back gives the signed value.
  for (std::size_t i = 0; i < sizeof(T); ++i) v = static_cast<U>(v | (static_cast<U>(b[offset + i]) << (8 * i)));
  return static_cast<T>(v);
}

template <class T>
void writeLe(Bytes b, std::size_t offset, T value) {
  need(b.size(), offset, sizeof(T));
  using U = std::make_unsigned_t<T>;
  auto v = static_cast<U>(value);
  // Emits the low byte first, the reverse of readLe, so a value written and read back at the same
  // offset comes back unchanged.
  for (std::size_t i = 0; i < sizeof(T); ++i) b[offset + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

// ---- Packed decimals ----

struct Bcd {
  bool negative = false;
  std::string digits;  // 2*size-1 digits, most significant first
};

int placesOf(const FieldDesc& f, std::size_t digitCount) {
  // Limits a field's decimal places to 0..digitCount, so a negative or oversized places value
  // cannot split off more digits than there are.
  return std::clamp(f.places, 0, static_cast<int>(digitCount));
}

Bcd readBcd(ConstBytes bytes, FieldType type) {
  Bcd out;
  const std::size_t nibbles = bytes.size() * 2;
  // Nibble 0 is the high half of byte 0, nibble 1 its low half, and so on through the field.
  auto nibble = [&](std::size_t i) { return (bytes[i / 2] >> (i % 2 ? 0 : 4)) & 0x0F; };
  std::size_t first = 0, last = nibbles - 1;  // digit range [first, last)
  int sign = 0;
  // Decimal keeps its sign in the first nibble and every later nibble is a digit; PDecimal keeps
  // it in the last nibble. Either way a field of size bytes gives 2*size-1 digits.
  if (type == FieldType::Decimal) {
    sign = nibble(0);
    first = 1;
    last = nibbles;
    out.negative = sign == 0xF;
  } else {
    sign = nibble(nibbles - 1);
    out.negative = sign == 0xD || sign == 0xB;
  }
  for (std::size_t i = first; i < last; ++i) {
    const int d = nibble(i);
    // A nibble above 9 is read as digit 0, so the text built from these digits holds only decimal
    // digits.
    out.digits += static_cast<char>('0' + (d <= 9 ? d : 0));
  }
  // An all-zero value is never negative, so a stored negative zero reads and compares as zero.
  if (out.digits.find_first_not_of('0') == std::string::npos) out.negative = false;
  return out;
}

void writeBcd(Bytes bytes, FieldType type, const Bcd& value) {
  // A 3-byte field holds 5 digits: "1234567" keeps "34567", and "42" is padded to "00042".
  const std::size_t count = bytes.size() * 2 - 1;
  std::string digits = value.digits;
  if (digits.size() > count) digits = digits.substr(digits.size() - count);  // high digits are lost
  digits.insert(0, count - digits.size(), '0');
  // A value that is zero after truncation is stored with the positive sign.
  const bool negative = value.negative && digits.find_first_not_of('0') != std::string::npos;
  // Zeroing first lets put OR each nibble into place without masking.
  std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
  auto put = [&](std::size_t i, int v) {
    bytes[i / 2] = static_cast<std::uint8_t>(bytes[i / 2] | (v << (i % 2 ? 0 : 4)));
  };
  if (type == FieldType::Decimal) {
    put(0, negative ? 0xF : 0x0);
    for (std::size_t i = 0; i < count; ++i) put(i + 1, digits[i] - '0');
  } else {
    for (std::size_t i = 0; i < count; ++i) put(i, digits[i] - '0');
    put(count, negative ? 0xD : 0xC);
  }
}

std::string bcdText(const Bcd& v, int places) {
  // Splits the digits at places from the right, after padding so the whole part has at least one
  // digit: "0012345" with 2 places gives whole "00123" and fraction "45", printed "123.45".
  const std::size_t p = static_cast<std::size_t>(places);
  std::string digits = v.digits;
  if (digits.size() < p + 1) digits.insert(0, p + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - p);
  std::string frac = digits.substr(digits.size() - p);
  // Strips leading zeros but keeps the last whole digit, so "000" becomes "0" and a value below
  // one prints "0.5"; trailing fraction zeros go next, so "1.50" prints "1.5" and "2.00" prints
  // "2".
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  std::string out = v.negative ? "-" : "";
  out += whole;
  if (!frac.empty()) out += "." + frac;
  return out;
}

// A number text in plain notation ("-12.345") as the digits of a decimal with
// `places` decimals, rounded half away from zero. Returns false when the text
// is not in plain notation.
bool plainToBcd(std::string_view text, int places, Bcd& out) {
  // Leading blanks are skipped, then clipped trims the end; an empty or blank text is zero.
  text = std::string_view(text).substr(std::min(text.find_first_not_of(' '), text.size()));
  text = clipped(text);
  if (text.empty()) {
    out = Bcd{false, "0"};
    return true;
  }
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string whole, frac;
  bool point = false;
  // Accepts digits and one point only; a second point, a sign after the first character or an
  // exponent makes the text not plain.
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      (point ? frac : whole) += c;
    } else {
      return false;
    }
  }
  if (whole.empty() && frac.empty()) return false;
  const auto p = static_cast<std::size_t>(places);
  // Rounds on the first dropped digit alone: "-12.345" with 2 places keeps "1234", sees the 5 and
  // gives "1235", that is -12.35.
  bool roundUp = frac.size() > p && frac[p] >= '5';
  frac.resize(p, '0');
  std::string digits = whole + frac;
  if (digits.empty()) digits = "0";
  // The carry runs leftward through nines and adds a leading 1 when it passes the first digit:
  // "9.99" with 1 place gives "99", then "100", that is 10.0.
  if (roundUp) {
    std::size_t i = digits.size();
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
        if (i == 0) digits.insert(0, "1");
      } else {
        ++digits[i];
        break;
      }
    }
  }
  out = Bcd{negative, digits};
  return true;
}

void setDecimalText(Bytes bytes, const FieldDesc& f, std::string_view text) {
  // Places are bounded by the field's own digit count, 2*size-1.
  const int places = placesOf(f, bytes.size() * 2 - 1);
  Bcd value;
  if (!plainToBcd(text, places, value)) {
    // Exponents, trailing junk: read as the runtime reads a number.
    const double d = textToNumber(text);
    char buf[512];
    // NaN, infinities and magnitudes of 1e300 or more are written as 0; other values are printed
    // with exactly places decimals, plain notation that plainToBcd then accepts.
    std::snprintf(buf, sizeof buf, "%.*f", places, std::isfinite(d) && std::fabs(d) < 1e300 ? d : 0.0);
    plainToBcd(buf, places, value);
  }
  // writeBcd drops, from the left, any digits that do not fit the field.
  writeBcd(bytes, f.type, value);
}

std::int64_t saturate(double d) {
  // NaN becomes 0; other values are truncated toward zero and clamped to the int64 range, so 3.9
  // gives 3 and -3.9 gives -3.
  if (std::isnan(d)) return 0;
  d = std::trunc(d);
  // 9.2233720368547758e18 is 2^63, the first double above the int64 maximum, so anything from
  // there up clamps instead of overflowing the cast.
  if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

std::string_view textView(ConstBytes bytes, FieldType type) {
  const auto* p = reinterpret_cast<const char*>(bytes.data());
  switch (type) {
    case FieldType::CString: {
      // A CString ends at its first NUL, or fills the whole field when it has none.
      const auto* end = static_cast<const char*>(std::memchr(p, 0, bytes.size()));
      return std::string_view(p, end ? static_cast<std::size_t>(end - p) : bytes.size());
    }
    case FieldType::PString: {
      if (bytes.empty()) return {};
      // The length byte is capped at the bytes that follow it: a 5-byte field whose first byte
      // says 200 yields 4 characters.
      const std::size_t n = std::min<std::size_t>(bytes[0], bytes.size() - 1);
      return std::string_view(p + 1, n);
    }
    default: return std::string_view(p, bytes.size());
  }
}

}  // namespace

std::size_t fieldSize(const FieldDesc& f) {
  const std::size_t natural = naturalSize(f.type);
  if (natural) {
    // A binary number type must have size 0 or its natural size; every other type needs an
    // explicit nonzero size, else std::invalid_argument.
    if (f.size != 0 && f.size != natural)
      throw std::invalid_argument("field " + f.name + " has size " + std::to_string(f.size) + " for its type");
    return natural;
  }
  if (f.size == 0) throw std::invalid_argument("field " + f.name + " needs a size");
  return f.size;
}

bool isNumericField(FieldType t) { return naturalSize(t) != 0 || isDecimalType(t); }

bool isTextField(FieldType t) {
  return t == FieldType::String || t == FieldType::CString || t == FieldType::PString || t == FieldType::Group;
}

// ---- Field accessors ----

std::int64_t getInt(ConstBytes rec, const FieldDesc& f) {
  // Every accessor starts with fieldBytes, so a field outside the record throws std::out_of_range
  // before any byte is touched.
  ConstBytes b = fieldBytes(rec, f);
  switch (f.type) {
    case FieldType::Byte: return readU8(b, 0);
    case FieldType::Short: return readI16(b, 0);
    case FieldType::UShort: return readU16(b, 0);
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time: return readI32(b, 0);
    case FieldType::ULong: return readU32(b, 0);
    // Floating values are truncated toward zero and clamped by saturate.
    case FieldType::Real: return saturate(readF64(b, 0));
    case FieldType::SReal: return saturate(readF32(b, 0));
    case FieldType::Decimal:
    case FieldType::PDecimal: {
      // Decimals pass through their text, such as "-12.35", and then textToInteger.
      Bcd v = readBcd(b, f.type);
      std::string text = bcdText(v, placesOf(f, v.digits.size()));
      return textToInteger(text);
    }
    // Text fields are parsed by textToInteger from their visible characters.
    default: return textToInteger(textView(b, f.type));
  }
}

// Integer stores keep only the low bits of value: 300 written to a Byte field stores 44, and Short
// and UShort store the same 16-bit pattern.
void setInt(Bytes rec, const FieldDesc& f, std::int64_t value) {
  Bytes b = fieldBytes(rec, f);
  switch (f.type) {
    case FieldType::Byte: writeU8(b, 0, static_cast<std::uint8_t>(value)); return;
    case FieldType::Short:
    case FieldType::UShort: writeU16(b, 0, static_cast<std::uint16_t>(value)); return;
    case FieldType::Long:
    case FieldType::ULong:
    case FieldType::Date:
    case FieldType::Time: writeU32(b, 0, static_cast<std::uint32_t>(value)); return;
    case FieldType::Real: writeF64(b, 0, static_cast<double>(value)); return;
    case FieldType::SReal: writeF32(b, 0, static_cast<float>(value)); return;
    case FieldType::Decimal:
    // Decimals and texts take the value's decimal text, so they get the same rounding and
    // truncation as any text stored there.
    case FieldType::PDecimal: setDecimalText(b, f, numText(static_cast<long long>(value))); return;
    default: setText(rec, f, numText(static_cast<long long>(value))); return;
  }
}

double getReal(ConstBytes rec, const FieldDesc& f) {
  ConstBytes b = fieldBytes(rec, f);
  switch (f.type) {
    case FieldType::Real: return readF64(b, 0);
    case FieldType::SReal: return readF32(b, 0);
    case FieldType::Decimal:
    // Decimals go through their text, so the value read is the one getText shows.
    case FieldType::PDecimal: return textToNumber(getText(rec, f));
    default:
      if (isTextField(f.type)) return textToNumber(textView(b, f.type));
      // Binary integers, Date and Time included, convert from getInt.
      return static_cast<double>(getInt(rec, f));
  }
}

void setReal(Bytes rec, const FieldDesc& f, double value) {
  Bytes b = fieldBytes(rec, f);
  switch (f.type) {
    case FieldType::Real: writeF64(b, 0, value); return;
    case FieldType::SReal: writeF32(b, 0, static_cast<float>(value)); return;
    case FieldType::Decimal:
    case FieldType::PDecimal: {
      // Through the shortest decimal text, so 2.675 rounds as the 2.675 the
      // user wrote, not as the binary value just below it.
      setDecimalText(b, f, std::isfinite(value) ? numText(value) : std::string("0"));
      return;
    }
    default:
      if (isTextField(f.type)) {
        setText(rec, f, numText(value));
        return;
      }
      // Remaining integer types get the value truncated and clamped by saturate, then wrapped to
      // the field's width by setInt.
      setInt(rec, f, saturate(value));
  }
}

std::string getText(ConstBytes rec, const FieldDesc& f) {
  ConstBytes b = fieldBytes(rec, f);
  switch (f.type) {
    case FieldType::Real: return numText(readF64(b, 0));
    case FieldType::SReal: return numText(static_cast<double>(readF32(b, 0)), 7);
    case FieldType::Decimal:
    case FieldType::PDecimal: {
      Bcd v = readBcd(b, f.type);
      return bcdText(v, placesOf(f, v.digits.size()));
    }
    default:
      // Text fields return their visible characters as stored; other types print their integer
      // value.
      if (isTextField(f.type)) return std::string(textView(b, f.type));
      return numText(static_cast<long long>(getInt(rec, f)));
  }
}

std::size_t textCapacity(const FieldDesc& f) {
  // How many characters setText can keep: all bytes of a String or Group, one fewer for a
  // CString's terminating NUL, one fewer for a PString's length byte and at most 255 there, since
  // that byte counts them. A 10-byte CString holds 9.
  const std::size_t size = fieldSize(f);
  switch (f.type) {
    case FieldType::String:
    case FieldType::Group: return size;
    case FieldType::CString: return size ? size - 1 : 0;
    case FieldType::PString: return size ? std::min<std::size_t>(size - 1, 255) : 0;
    default: return 0;
  }
}

void setText(Bytes rec, const FieldDesc& f, std::string_view text) {
  Bytes b = fieldBytes(rec, f);
  auto* p = reinterpret_cast<char*>(b.data());
  switch (f.type) {
    case FieldType::String:
    case FieldType::Group: assignFixed(p, b.size(), text); return;
    case FieldType::CString: {
      const std::size_t n = std::min(text.size(), textCapacity(f));
      // Zeroing the whole field first ends the text with a NUL and clears what an older, longer
      // text left behind.
      std::memset(p, 0, b.size());
      if (n) std::memcpy(p, text.data(), n);
      return;
    }
    case FieldType::PString: {
      const std::size_t n = std::min(text.size(), textCapacity(f));
      std::memset(p, 0, b.size());
      // The length byte records the count actually kept after truncation.
      b[0] = static_cast<std::uint8_t>(n);
      if (n) std::memcpy(p + 1, text.data(), n);
      return;
    }
    case FieldType::Decimal:
    case FieldType::PDecimal: setDecimalText(b, f, text); return;
    case FieldType::Real:
    // Real fields read the text as the runtime reads a number.
    case FieldType::SReal: setReal(rec, f, textToNumber(text)); return;
    default: {
      // Integers: the number's integer part, wrapped to the field.
      const std::string_view t = text;
      // Text with no point or exponent is parsed as an integer directly, so large integers keep
      // all their digits; "12.7" or "1e3" goes through a double and is truncated, giving 12 and
      // 1000.
      if (t.find_first_of(".eE") == std::string_view::npos) {
        setInt(rec, f, textToInteger(t));
      } else {
        setInt(rec, f, saturate(textToNumber(t)));
      }
      return;
    }
  }
}

std::string_view fieldText(ConstBytes rec, const FieldDesc& f) {
  // Only text fields have a character view; the returned view points into rec and is valid only as
  // long as those bytes are.
  if (!isTextField(f.type)) throw std::invalid_argument("field " + f.name + " is not a text");
  return textView(fieldBytes(rec, f), f.type);
}

bool isBlankOrZero(ConstBytes rec, const FieldDesc& f) {
  ConstBytes b = fieldBytes(rec, f);
  switch (f.type) {
    case FieldType::String:
    case FieldType::Group:
    case FieldType::CString:
    case FieldType::PString: {
      // A text field counts as blank when each visible character is a space or NUL, which includes
      // an empty CString or PString.
      for (char c : textView(b, f.type))
        if (c != ' ' && c != '\0') return false;
      return true;
    }
    // Comparing with 0 treats -0.0 as zero too.
    case FieldType::Real: return readF64(b, 0) == 0;
    case FieldType::SReal: return readF32(b, 0) == 0;
    case FieldType::Decimal:
    case FieldType::PDecimal: return readBcd(b, f.type).digits.find_first_not_of('0') == std::string::npos;
    // Other types test their integer value, so a Date or Time of 0 counts as zero.
    default: return getInt(rec, f) == 0;
  }
}

void clearField(Bytes rec, const FieldDesc& f) {
  Bytes b = fieldBytes(rec, f);
  // Text and group fields are blanked with spaces; PDecimal gets a written zero so its last nibble
  // holds the positive sign writeBcd uses; Decimal and the binary types become zero bytes, which
  // for Decimal is a non-negative sign nibble and all-zero digits.
  if (f.type == FieldType::String || f.type == FieldType::Group) {
    std::fill(b.begin(), b.end(), std::uint8_t{' '});
  } else if (f.type == FieldType::PDecimal) {
    writeBcd(b, f.type, Bcd{false, "0"});
  } else {
    std::fill(b.begin(), b.end(), std::uint8_t{0});
  }
}

// Returns -1, 0 or 1 in the field's own order, for ordering two records by one field.
int compareField(ConstBytes a, ConstBytes b, const FieldDesc& f, bool noCase) {
  if (isTextField(f.type)) {
    std::string_view ta = textView(fieldBytes(a, f), f.type);
    std::string_view tb = textView(fieldBytes(b, f), f.type);
    // noCase picks compareNoCase; otherwise compareFixed, under which trailing blanks do not
    // count, as queue.h describes.
    const int c = noCase ? compareNoCase(ta, tb) : compareFixed(ta, tb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (isDecimalType(f.type)) {
    Bcd x = readBcd(fieldBytes(a, f), f.type);
    Bcd y = readBcd(fieldBytes(b, f), f.type);
    // After the sign test, the equal-length digit strings compare as text in value order, reversed
    // for two negatives so that -5 sorts before -3.
    if (x.negative != y.negative) return x.negative ? -1 : 1;
    const int c = x.digits.compare(y.digits);  // same length: digit order is value order
    const int s = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return x.negative ? -s : s;
  }
  if (f.type == FieldType::Real || f.type == FieldType::SReal) {
    // Real fields compare as doubles; a NaN on either side gives 0.
    const double x = getReal(a, f), y = getReal(b, f);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  // All other types compare through getInt's int64, which holds every ULong value, so values above
  // the int32 range still order correctly.
  const std::int64_t x = getInt(a, f), y = getInt(b, f);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// ---- Little-endian helpers ----

std::uint8_t readU8(ConstBytes b, std::size_t o) { return readLe<std::uint8_t>(b, o); }
std::int8_t readI8(ConstBytes b, std::size_t o) { return readLe<std::int8_t>(b, o); }
std::uint16_t readU16(ConstBytes b, std::size_t o) { return readLe<std::uint16_t>(b, o); }
std::int16_t readI16(ConstBytes b, std::size_t o) { return readLe<std::int16_t>(b, o); }
std::uint32_t readU32(ConstBytes b, std::size_t o) { return readLe<std::uint32_t>(b, o); }
std::int32_t readI32(ConstBytes b, std::size_t o) { return readLe<std::int32_t>(b, o); }
std::uint64_t readU64(ConstBytes b, std::size_t o) { return readLe<std::uint64_t>(b, o); }
std::int64_t readI64(ConstBytes b, std::size_t o) { return readLe<std::int64_t>(b, o); }
// Floats reuse the integer readers and reinterpret the bits, so the stored layout is the float's
// bit pattern in little-endian byte order.
float readF32(ConstBytes b, std::size_t o) { return std::bit_cast<float>(readLe<std::uint32_t>(b, o)); }
double readF64(ConstBytes b, std::size_t o) { return std::bit_cast<double>(readLe<std::uint64_t>(b, o)); }

void writeU8(Bytes b, std::size_t o, std::uint8_t v) { writeLe(b, o, v); }
void writeI8(Bytes b, std::size_t o, std::int8_t v) { writeLe(b, o, v); }
void writeU16(Bytes b, std::size_t o, std::uint16_t v) { writeLe(b, o, v); }
void writeI16(Bytes b, std::size_t o, std::int16_t v) { writeLe(b, o, v); }
void writeU32(Bytes b, std::size_t o, std::uint32_t v) { writeLe(b, o, v); }
void writeI32(Bytes b, std::size_t o, std::int32_t v) { writeLe(b, o, v); }
void writeU64(Bytes b, std::size_t o, std::uint64_t v) { writeLe(b, o, v); }
void writeI64(Bytes b, std::size_t o, std::int64_t v) { writeLe(b, o, v); }
void writeF32(Bytes b, std::size_t o, float v) { writeLe(b, o, std::bit_cast<std::uint32_t>(v)); }
void writeF64(Bytes b, std::size_t o, double v) { writeLe(b, o, std::bit_cast<std::uint64_t>(v)); }

// ---- ByteReader / ByteWriter ----

void ByteReader::need(std::size_t n) const {
  // Every read checks remaining() first; a short table throws before offset_ moves, so a failed
  // read consumes nothing.
  if (n > remaining()) throw std::out_of_range("byte table ends early");
}

std::uint8_t ByteReader::u8() {
  need(1);
  return bytes_[offset_++];
}

std::uint16_t ByteReader::u16() {
  need(2);
  auto v = readU16(bytes_, offset_);
  offset_ += 2;
  return v;
}

// Signed reads reinterpret the unsigned value, so bytes 0xFF 0xFF give -1.
std::int16_t ByteReader::i16() { return static_cast<std::int16_t>(u16()); }

std::uint32_t ByteReader::u32() {
  need(4);
  auto v = readU32(bytes_, offset_);
  offset_ += 4;
  return v;
}

std::int32_t ByteReader::i32() { return static_cast<std::int32_t>(u32()); }

std::string ByteReader::pstring() {
  need(1);
  // The length byte is peeked, then 1+n is checked before anything is consumed, so a truncated
  // text leaves the offset at its length byte.
  const std::size_t n = bytes_[offset_];
  need(1 + n);
  ++offset_;
  return bytes(n);
}

std::string ByteReader::bytes(std::size_t n) {
  need(n);
  std::string out(reinterpret_cast<const char*>(bytes_.data() + offset_), n);
  offset_ += n;
  return out;
}

void ByteReader::skip(std::size_t n) {
  need(n);
  offset_ += n;
}

ByteWriter& ByteWriter::u8(std::uint8_t v) {
  // Writers append to out_ and return *this for chaining; multi-byte values go least significant
  // byte first, matching ByteReader.
  out_ += static_cast<char>(v);
  return *this;
}

ByteWriter& ByteWriter::u16(std::uint16_t v) {
  out_ += static_cast<char>(v & 0xFF);
  out_ += static_cast<char>(v >> 8);
  return *this;
}

ByteWriter& ByteWriter::i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }

ByteWriter& ByteWriter::u32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
  return *this;
}

ByteWriter& ByteWriter::i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }

ByteWriter& ByteWriter::pstring(std::string_view s) {
  // One length byte counts at most 255 bytes, so a longer text throws before anything is appended.
  if (s.size() > 255) throw std::length_error("a length-prefixed text holds at most 255 bytes");
  out_ += static_cast<char>(s.size());
  out_.append(s);
  return *this;
}

ByteWriter& ByteWriter::bytes(std::string_view s) {
  out_.append(s);
  return *this;
}

// ---- RecordBuffer ----

RecordBuffer::RecordBuffer(std::vector<FieldDesc> fields, std::size_t size) : fields_(std::move(fields)) {
  // end tracks the byte just past the farthest field.
  std::size_t end = 0;
  for (const FieldDesc& f : fields_) {
    const std::size_t n = fieldSize(f);
    // Rejects an offset whose sum with the field size would wrap around std::size_t.
    if (f.offset > std::numeric_limits<std::size_t>::max() - n)
      throw std::invalid_argument("field " + f.name + " lies outside the record");
    end = std::max(end, f.offset + n);
  }
  // A size of 0 fits the buffer to its fields; a given size must hold all of them, else
  // std::invalid_argument.
  if (size == 0) size = end;
  if (end > size) throw std::invalid_argument("a field lies outside the record");
  // Zeroed first, then clear() gives each field its empty value.
  bytes_.assign(size, 0);
  clear();
}

const FieldDesc* RecordBuffer::find(std::string_view name) const {
  // Names match with ASCII letters folded to lower case only; the first field in declaration order
  // wins when two names match.
  auto lowerAscii = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (const FieldDesc& f : fields_) {
    if (f.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < name.size(); ++i) same = lowerAscii(f.name[i]) == lowerAscii(name[i]);
    if (same) return &f;
  }
  return nullptr;
}

const FieldDesc& RecordBuffer::field(std::string_view name) const {
  const FieldDesc* f = find(name);
  // field() is the throwing form of find().
  if (!f) throw std::out_of_range("no field " + std::string(name) + " in the record");
  return *f;
}

void RecordBuffer::setImage(std::string_view image) {
  // Zeroes first, so a shorter image leaves the tail zero; a longer one is cut to the buffer's
  // size.
  std::fill(bytes_.begin(), bytes_.end(), std::uint8_t{0});
  const std::size_t n = std::min(image.size(), bytes_.size());
  if (n) std::memcpy(bytes_.data(), image.data(), n);
}

void RecordBuffer::clear() {
  std::fill(bytes_.begin(), bytes_.end(), std::uint8_t{0});
  // Non-group fields are cleared first, so a group over them ends up holding their empty values.
  for (const FieldDesc& f : fields_)
    if (f.type != FieldType::Group) clearField(bytes_, f);
  // A group's own bytes are its fields'; a group over nothing is blanked.
  for (const FieldDesc& f : fields_) {
    if (f.type != FieldType::Group) continue;
    bool covered = false;
    for (const FieldDesc& g : fields_)
      if (g.type != FieldType::Group && g.offset >= f.offset && g.offset < f.offset + fieldSize(f)) covered = true;
    if (!covered) clearField(bytes_, f);
  }
}

}  // namespace rt
