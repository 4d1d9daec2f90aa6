// Record images: fields of fixed-layout records read and written byte for byte.
//
// A record is a span of bytes; a FieldDesc says where a field lies and what it
// holds. Numbers are little-endian, as on the original platform. Assigning to
// a field follows the runtime's assignment: integers wrap to the field's width
// (300 into a BYTE gives 44, -1 gives 255), reals going into integer fields
// are truncated toward zero, strings are cut or blank-padded, a CSTRING keeps
// room for its NUL, a PSTRING its length byte.
//
// Field types and their sizes (FieldDesc::size, in bytes; 0 means "the usual
// size" for the fixed-size types):
//   Byte 1 (unsigned), Short 2, UShort 2, Long 4, ULong 4, Real 8 (IEEE
//   double), SReal 4 (IEEE float);
//   Date 4 and Time 4: a signed 32-bit number, the standard date (days since
//     28 December 1800) or the standard time (hundredths of a second since
//     midnight, plus one), as the runtime's DATE and TIME values read;
//   String n: n bytes, blank padded; CString n: up to n-1 bytes then NUL;
//   PString n: a length byte then up to n-1 bytes;
//   Group n: n raw bytes (its text is the bytes as stored);
//   Decimal: packed BCD, size bytes holding 2*size-1 digits; the high nibble
//     of the first byte is the sign (0 positive, Fh negative), then the digits,
//     most significant first. FieldDesc::places is the number of those digits
//     after the decimal point. DECIMAL(d, p) takes size d/2+1.
//   PDecimal: packed BCD in the IBM layout: 2*size-1 digits, most significant
//     first, then the sign in the low nibble of the last byte (Ch positive,
//     Dh negative; Fh read as positive). `places` as for Decimal.
// Assigning a value with more decimals than `places` rounds half away from
// zero; a value with more integer digits than the field holds keeps its low
// digits (the high ones are lost), as integers wrap.
//
// Accessors throw std::out_of_range when the field does not lie inside the
// record, and std::invalid_argument for a size the type cannot have.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class FieldType {
  Byte,
  Short,
  UShort,
  Long,
  ULong,
  Real,
  SReal,
  Decimal,
  PDecimal,
  String,
  CString,
  PString,
  Date,
  Time,
  Group
};

struct FieldDesc {
  std::string name;
  FieldType type = FieldType::String;
  std::size_t offset = 0;
  std::size_t size = 0;
  int places = 0;
};

// The size a field really takes: `size`, or the type's own size when 0.
std::size_t fieldSize(const FieldDesc& f);
bool isNumericField(FieldType t);
bool isTextField(FieldType t);  // String, CString, PString, Group
// Byte size of DECIMAL(digits, places): digits/2 + 1.
inline std::size_t decimalSize(int digits) { return static_cast<std::size_t>(digits) / 2 + 1; }

using ConstBytes = std::span<const std::uint8_t>;
using Bytes = std::span<std::uint8_t>;

// ---- Field accessors ------------------------------------------------------

// The value as an integer: integer fields as stored, Real/SReal/Decimal
// truncated toward zero, text fields converted from their text (textToInteger).
std::int64_t getInt(ConstBytes rec, const FieldDesc& f);
void setInt(Bytes rec, const FieldDesc& f, std::int64_t value);

double getReal(ConstBytes rec, const FieldDesc& f);
void setReal(Bytes rec, const FieldDesc& f, double value);

// String and Group: the bytes as stored (full width); CString: up to the NUL;
// PString: its length-prefixed bytes; numbers: their decimal text (numText;
// a Decimal exactly, without trailing zeros).
std::string getText(ConstBytes rec, const FieldDesc& f);
// The text of a String, Group, CString or PString field without copying (the
// same bytes getText returns). Throws std::invalid_argument for a number.
std::string_view fieldText(ConstBytes rec, const FieldDesc& f);

// String and Group: cut or blank-padded; CString: cut to size-1, then NUL
// (the rest of the field is zeroed); PString: cut to size-1 (max 255) with its
// length byte; numbers: the text read as a number (textToNumber; not a number
// gives 0).
void setText(Bytes rec, const FieldDesc& f, std::string_view text);
// The bytes of text a text field keeps (what setText cuts to): its size for
// String and Group, size-1 for CString, size-1 and at most 255 for PString;
// 0 for a number.
std::size_t textCapacity(const FieldDesc& f);

// A key part that OPT leaves out: a text field that is all blanks (a NUL byte
// counts as blank: a never-written, zeroed field), an empty CString/PString,
// or a number equal to zero.
bool isBlankOrZero(ConstBytes rec, const FieldDesc& f);

// CLEAR of one field: blanks for String/Group, zero bytes otherwise.
void clearField(Bytes rec, const FieldDesc& f);

// Compares the field in two records as the runtime orders key values: numbers
// by value, String/Group/CString/PString as texts (compareFixed). With
// `noCase`, texts compare through the upper-case table (compareNoCase).
int compareField(ConstBytes a, ConstBytes b, const FieldDesc& f, bool noCase = false);

// ---- Little-endian helpers at an offset (for byte tables) -----------------
// All throw std::out_of_range when the value does not fit inside the bytes.

std::uint8_t readU8(ConstBytes b, std::size_t offset);
std::int8_t readI8(ConstBytes b, std::size_t offset);
std::uint16_t readU16(ConstBytes b, std::size_t offset);
std::int16_t readI16(ConstBytes b, std::size_t offset);
std::uint32_t readU32(ConstBytes b, std::size_t offset);
std::int32_t readI32(ConstBytes b, std::size_t offset);
std::uint64_t readU64(ConstBytes b, std::size_t offset);
std::int64_t readI64(ConstBytes b, std::size_t offset);
float readF32(ConstBytes b, std::size_t offset);
double readF64(ConstBytes b, std::size_t offset);

void writeU8(Bytes b, std::size_t offset, std::uint8_t v);
void writeI8(Bytes b, std::size_t offset, std::int8_t v);
void writeU16(Bytes b, std::size_t offset, std::uint16_t v);
void writeI16(Bytes b, std::size_t offset, std::int16_t v);
void writeU32(Bytes b, std::size_t offset, std::uint32_t v);
void writeI32(Bytes b, std::size_t offset, std::int32_t v);
void writeU64(Bytes b, std::size_t offset, std::uint64_t v);
void writeI64(Bytes b, std::size_t offset, std::int64_t v);
void writeF32(Bytes b, std::size_t offset, float v);
void writeF64(Bytes b, std::size_t offset, double v);

// A byte string (std::string holding bytes) seen as bytes.
inline ConstBytes asBytes(std::string_view s) {
  return ConstBytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}
inline Bytes asWritableBytes(std::string& s) { return Bytes(reinterpret_cast<std::uint8_t*>(s.data()), s.size()); }

// Reads a byte table front to back: counts, little-endian numbers,
// length-prefixed and fixed-width texts. Every read checks the bounds and
// throws std::out_of_range past the end.
class ByteReader {
 public:
  explicit ByteReader(ConstBytes bytes) : bytes_(bytes) {}
  explicit ByteReader(std::string_view bytes) : bytes_(asBytes(bytes)) {}
  // The reader only views the bytes: a temporary string would be gone.
  explicit ByteReader(std::string&&) = delete;

  std::uint8_t u8();
  std::uint16_t u16();
  std::int16_t i16();
  std::uint32_t u32();
  std::int32_t i32();
  // A length byte, then that many bytes.
  std::string pstring();
  // n bytes as they are.
  std::string bytes(std::size_t n);
  void skip(std::size_t n);

  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return bytes_.size() - offset_; }
  bool atEnd() const { return offset_ >= bytes_.size(); }

 private:
  void need(std::size_t n) const;
  ConstBytes bytes_;
  std::size_t offset_ = 0;
};

// Builds a byte table: the mirror of ByteReader.
class ByteWriter {
 public:
  ByteWriter& u8(std::uint8_t v);
  ByteWriter& u16(std::uint16_t v);
  ByteWriter& i16(std::int16_t v);
  ByteWriter& u32(std::uint32_t v);
  ByteWriter& i32(std::int32_t v);
  // A length byte then the bytes; throws std::length_error past 255 bytes.
  ByteWriter& pstring(std::string_view s);
  ByteWriter& bytes(std::string_view s);
  const std::string& str() const { return out_; }

 private:
  std::string out_;
};

// ---- Record buffer --------------------------------------------------------

// A record image with its layout: the bytes plus the field list.
class RecordBuffer {
 public:
  RecordBuffer() = default;
  // `size` 0 takes the end of the last field. Throws std::invalid_argument
  // when a field lies outside the record.
  RecordBuffer(std::vector<FieldDesc> fields, std::size_t size = 0);

  std::size_t size() const { return bytes_.size(); }
  const std::vector<FieldDesc>& fields() const { return fields_; }
  // By name (without regard to ASCII case); nullptr when there is none.
  const FieldDesc* find(std::string_view name) const;
  // Same, throwing std::out_of_range when there is none.
  const FieldDesc& field(std::string_view name) const;

  Bytes bytes() { return bytes_; }
  ConstBytes bytes() const { return bytes_; }
  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  // The image as a byte string, and back (cut or zero-padded to the size).
  std::string image() const { return std::string(bytes_.begin(), bytes_.end()); }
  void setImage(std::string_view image);

  // CLEAR(record): strings blank, numbers zero; bytes outside every field zero.
  void clear();

  std::int64_t getInt(std::string_view name) const { return rt::getInt(bytes_, field(name)); }
  double getReal(std::string_view name) const { return rt::getReal(bytes_, field(name)); }
  std::string getText(std::string_view name) const { return rt::getText(bytes_, field(name)); }
  void setInt(std::string_view name, std::int64_t v) { rt::setInt(bytes_, field(name), v); }
  void setReal(std::string_view name, double v) { rt::setReal(bytes_, field(name), v); }
  void setText(std::string_view name, std::string_view v) { rt::setText(bytes_, field(name), v); }

  friend bool operator==(const RecordBuffer& a, const RecordBuffer& b) { return a.bytes_ == b.bytes_; }

 private:
  std::vector<FieldDesc> fields_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace rt
