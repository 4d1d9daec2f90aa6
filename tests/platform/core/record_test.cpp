// Record images: field accessors, little-endian layout, truncation, byte tables.
#include "platform/core/record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rt::FieldDesc;
using rt::FieldType;

// Each int is cast to its low 8 bits.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> v) {
  std::vector<std::uint8_t> out;
  for (int b : v) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

TEST(Record, IntegersAreLittleEndianAtTheirOffsets) {
  // 0xEE marks bytes no field owns, so a write that strays past a field shows up.
  std::vector<std::uint8_t> rec(16, 0xEE);
  struct Case {
    FieldType type;
    std::size_t offset;
    std::int64_t value;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {FieldType::Byte, 3, 0xAB, bytesOf({0xAB})},
      {FieldType::Short, 1, -2, bytesOf({0xFE, 0xFF})},
      {FieldType::UShort, 5, 0x1234, bytesOf({0x34, 0x12})},
      {FieldType::Long, 7, 0x01020304, bytesOf({4, 3, 2, 1})},
      {FieldType::Long, 2, -1, bytesOf({0xFF, 0xFF, 0xFF, 0xFF})},
      {FieldType::ULong, 9, 0xFFFFFFFE, bytesOf({0xFE, 0xFF, 0xFF, 0xFF})},
      {FieldType::Date, 0, 80000, bytesOf({0x80, 0x38, 0x01, 0x00})},
  };
  for (const auto& c : cases) {
    std::fill(rec.begin(), rec.end(), 0xEE);
    // Fixed-width types are given size 0 here and take their width from the type.
    FieldDesc f{"F", c.type, c.offset, 0};
    rt::setInt(rec, f, c.value);
    // Expected bytes run least significant first: the Date case 80000 is 0x00013880, stored 80 38
    // 01 00.
    for (std::size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(rec[c.offset + i], c.bytes[i]) << i;
    // Neighbours untouched.
    if (c.offset > 0) {
      EXPECT_EQ(rec[c.offset - 1], 0xEE);
    }
    // The byte just past the field must keep 0xEE; every case's field ends before byte 15, leaving
    // room for it.
    EXPECT_EQ(rec[c.offset + c.bytes.size()], 0xEE);
    EXPECT_EQ(rt::getInt(rec, f), c.value);
  }
}

TEST(Record, AssignmentTruncatesLikeTheRuntime) {
  std::vector<std::uint8_t> rec(8, 0);
  struct Case {
    FieldType type;
    std::int64_t assigned, read;
  } cases[] = {
      {FieldType::Byte, 300, 44},           {FieldType::Byte, -1, 255},           {FieldType::Short, 40000, -25536},
      {FieldType::UShort, -1, 65535},       {FieldType::UShort, 70000, 4464},     {FieldType::Long, 0x1'0000'0005LL, 5},
      {FieldType::Long, 0xFFFF'FFFFLL, -1}, {FieldType::ULong, -1, 4294967295LL},
  };
  // Assignment keeps only the low bytes and reads them back by the type's sign: Byte 300 is
  // 300-256 = 44, Short 40000 is 40000-65536 = -25536, UShort 70000 is 4464, Long 0x1'0000'0005
  // keeps 5.
  for (const auto& c : cases) {
    FieldDesc f{"F", c.type, 0, 0};
    rt::setInt(rec, f, c.assigned);
    EXPECT_EQ(rt::getInt(rec, f), c.read) << c.assigned;
  }
  FieldDesc l{"L", FieldType::Long, 0, 0};
  // A real assigned to an integer field is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
  rt::setReal(rec, l, 2.9);
  EXPECT_EQ(rt::getInt(rec, l), 2);
  rt::setReal(rec, l, -2.9);
  EXPECT_EQ(rt::getInt(rec, l), -2);
  // Text is read as a number: the leading blank is skipped, the fraction dropped, and text with no
  // number gives 0.
  rt::setText(rec, l, " 12.7");
  EXPECT_EQ(rt::getInt(rec, l), 12);
  rt::setText(rec, l, "abc");
  EXPECT_EQ(rt::getInt(rec, l), 0);
  rt::setText(rec, l, "-5");
  EXPECT_EQ(rt::getText(rec, l), "-5");
}

TEST(Record, Reals) {
  std::vector<std::uint8_t> rec(12, 0);
  // Real is given its width 8 and SReal 0; both forms are accepted, and SReal must fit in bytes 8
  // to 11.
  FieldDesc r{"R", FieldType::Real, 0, 8};
  FieldDesc s{"S", FieldType::SReal, 8, 0};
  rt::setReal(rec, r, 1.0);
  EXPECT_EQ(rec[7], 0x3F);  // 3FF0000000000000 little-endian
  EXPECT_EQ(rec[6], 0xF0);
  EXPECT_EQ(rec[0], 0x00);
  rt::setReal(rec, r, 0.1);
  // getText gives 0.1 for both the 8-byte and the 4-byte real, though the float nearest 0.1,
  // widened to a double, differs from the double nearest 0.1.
  EXPECT_EQ(rt::getText(rec, r), "0.1");
  rt::setReal(rec, s, 0.1);
  EXPECT_EQ(rt::getText(rec, s), "0.1");
  EXPECT_FLOAT_EQ(static_cast<float>(rt::getReal(rec, s)), 0.1f);
  rt::setText(rec, r, "-3.25");
  EXPECT_EQ(rt::getReal(rec, r), -3.25);
  // getInt cuts -3.25 toward zero.
  EXPECT_EQ(rt::getInt(rec, r), -3);
}

TEST(Record, TextFields) {
  std::vector<std::uint8_t> rec(32, 'x');
  FieldDesc str{"S", FieldType::String, 2, 5};
  FieldDesc cstr{"C", FieldType::CString, 10, 5};
  FieldDesc pstr{"P", FieldType::PString, 20, 5};

  rt::setText(rec, str, "ab");
  // A String is blank-padded to all 5 bytes, offsets 2 to 6; bytes 1 and 7 lie just outside it.
  EXPECT_EQ(rt::getText(rec, str), "ab   ");
  EXPECT_EQ(rec[1], 'x');
  EXPECT_EQ(rec[7], 'x');
  rt::setText(rec, str, "abcdefgh");
  EXPECT_EQ(rt::getText(rec, str), "abcde");

  rt::setText(rec, cstr, "abcdefgh");
  // A CString keeps one byte for its NUL, so 5 bytes hold 4 characters with the NUL at 14; byte 15
  // is past the field.
  EXPECT_EQ(rt::getText(rec, cstr), "abcd");
  EXPECT_EQ(rec[14], 0);
  EXPECT_EQ(rec[15], 'x');
  rt::setText(rec, cstr, "a");
  EXPECT_EQ(rt::getText(rec, cstr), "a");

  EXPECT_EQ(rt::fieldText(rec, cstr), "a");
  EXPECT_EQ(rt::fieldText(rec, str), "abcde");
  // fieldText takes only text types; a Long is refused with invalid_argument.
  EXPECT_THROW(rt::fieldText(rec, FieldDesc{"N", FieldType::Long, 0, 0}), std::invalid_argument);

  rt::setText(rec, pstr, "hello world");
  // A PString spends its first byte on the length, so 5 bytes hold 4 characters and the length
  // byte is 4.
  EXPECT_EQ(rec[20], 4);
  EXPECT_EQ(rt::getText(rec, pstr), "hell");
  // A corrupt length byte never reads past the field.
  rec[20] = 200;
  EXPECT_EQ(rt::getText(rec, pstr), "hell");

  // Numbers into and out of strings.
  rt::setInt(rec, str, 42);
  // An integer stored in a String is written as text and padded like any text.
  EXPECT_EQ(rt::getText(rec, str), "42   ");
  EXPECT_EQ(rt::getInt(rec, str), 42);
  rt::setReal(rec, str, 1.5);
  EXPECT_EQ(rt::getReal(rec, str), 1.5);
}

TEST(Record, Decimals) {
  std::vector<std::uint8_t> rec(8, 0);
  FieldDesc d{"D", FieldType::Decimal, 0, rt::decimalSize(5), 2};  // DECIMAL(5,2): 3 bytes
  ASSERT_EQ(d.size, 3u);
  struct Case {
    const char* assigned;
    const char* text;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"123.45", "123.45", bytesOf({0x01, 0x23, 0x45})},
      {"-1.5", "-1.5", bytesOf({0xF0, 0x01, 0x50})},
      {"0.005", "0.01", bytesOf({0x00, 0x00, 0x01})},        // rounded half away from zero
      {"-0.004", "0", bytesOf({0x00, 0x00, 0x00})},          // no negative zero
      {"12345.678", "345.68", bytesOf({0x03, 0x45, 0x68})},  // high digits lost
      {"", "0", bytesOf({0x00, 0x00, 0x00})},
      {"2e2", "200", bytesOf({0x02, 0x00, 0x00})},
  };
  // Bytes are packed decimal, a sign nibble first (0 positive, F negative), then five digit
  // nibbles with two after the point: -1.5 is F,0,0,1,5,0, and 12345.678 rounds to 12345.68 and
  // keeps its last five digits, 34568.
  for (const auto& c : cases) {
    rt::setText(rec, d, c.assigned);
    EXPECT_EQ(rt::getText(rec, d), c.text) << c.assigned;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(rec[i], c.bytes[i]) << c.assigned << " byte " << i;
  }
  // The double nearest 2.675 lies just below it, yet the stored value rounds up to 2.68.
  rt::setReal(rec, d, 2.675);
  EXPECT_EQ(rt::getText(rec, d), "2.68");
  rt::setReal(rec, d, 7.25);
  EXPECT_EQ(rt::getReal(rec, d), 7.25);
  EXPECT_EQ(rt::getInt(rec, d), 7);
  rt::setInt(rec, d, -12);
  EXPECT_EQ(rt::getText(rec, d), "-12");

  // PDecimal puts the sign in the last nibble instead: five digits with one after the point, then
  // D for negative or C for positive, so -123.4 is 0,1,2,3,4,D.
  FieldDesc p{"P", FieldType::PDecimal, 4, 3, 1};
  rt::setText(rec, p, "-123.4");
  EXPECT_EQ(rec[4], 0x01);
  EXPECT_EQ(rec[5], 0x23);
  EXPECT_EQ(rec[6], 0x4D);  // sign in the last nibble
  EXPECT_EQ(rt::getText(rec, p), "-123.4");
  rt::setText(rec, p, "7");
  // 7 is 7.0, digits 0,0,0,7,0 then C, so the last byte is 0C.
  EXPECT_EQ(rec[6], 0x0C);
  rec[6] = 0x0F;  // unsigned positive
  EXPECT_EQ(rt::getText(rec, p), "7");
}

TEST(Record, BlankOrZeroClearAndCompare) {
  // The buffer owns a 24-byte image and finds fields by name; R at 15 ends at 22, so byte 23
  // belongs to no field.
  rt::RecordBuffer rec({{"NAME", FieldType::String, 0, 4},
                        {"N", FieldType::Long, 4, 0},
                        {"AMOUNT", FieldType::Decimal, 8, 3, 2},
                        {"C", FieldType::CString, 11, 4},
                        {"R", FieldType::Real, 15, 0}},
                       24);
  EXPECT_EQ(rec.size(), 24u);
  EXPECT_EQ(rec.getText("NAME"), "    ");
  for (const auto& f : rec.fields()) EXPECT_TRUE(rt::isBlankOrZero(rec.bytes(), f)) << f.name;
  // The name is matched without regard to case: this sets NAME, as the comparisons below show.
  rec.setText("name", " a");
  rec.setInt("N", 3);
  rec.setText("AMOUNT", "0.01");
  rec.setText("C", "x");
  rec.setReal("R", -0.5);
  for (const auto& f : rec.fields()) EXPECT_FALSE(rt::isBlankOrZero(rec.bytes(), f)) << f.name;
  // A zeroed, never written text counts as blank.
  std::vector<std::uint8_t> zeros(4, 0);
  EXPECT_TRUE(rt::isBlankOrZero(zeros, FieldDesc{"Z", FieldType::String, 0, 4}));

  rt::RecordBuffer other = rec;
  EXPECT_TRUE(other == rec);
  other.setText("NAME", " B");
  EXPECT_EQ(rt::compareField(rec.bytes(), other.bytes(), rec.field("NAME")), 1);         // 'a' > 'B' as bytes
  EXPECT_EQ(rt::compareField(rec.bytes(), other.bytes(), rec.field("NAME"), true), -1);  // A < B without case
  other.setText("NAME", " A");
  EXPECT_EQ(rt::compareField(rec.bytes(), other.bytes(), rec.field("NAME"), true), 0);
  other.setText("AMOUNT", "-5");
  // Decimals compare by value: 0.01 beats -5, though the bytes of -5 begin with the F sign nibble
  // and would sort higher as bytes.
  EXPECT_GT(rt::compareField(rec.bytes(), other.bytes(), rec.field("AMOUNT")), 0);
  other.setInt("N", -1);
  // Longs compare by value too: 3 beats -1, whose little-endian bytes are all FF.
  EXPECT_GT(rt::compareField(rec.bytes(), other.bytes(), rec.field("N")), 0);

  // clear puts back the blank-or-zero state of a new buffer, bytes outside every field included.
  rec.clear();
  EXPECT_EQ(rec.getText("NAME"), "    ");
  EXPECT_EQ(rec.getInt("N"), 0);
  EXPECT_EQ(rec.getText("AMOUNT"), "0");
  EXPECT_EQ(rec.getText("C"), "");
  EXPECT_EQ(rec.bytes()[23], 0);  // outside every field
  // find reports a missing name with nullptr; the typed getters throw out_of_range instead.
  EXPECT_EQ(rec.find("missing"), nullptr);
  EXPECT_THROW(rec.getInt("missing"), std::out_of_range);
}

TEST(Record, BadLayoutsAreRefused) {
  std::vector<std::uint8_t> rec(4, 0);
  // A field that runs past the image is out_of_range; a width the type does not allow, or a text
  // field of size 0, is invalid_argument.
  EXPECT_THROW(rt::getInt(rec, FieldDesc{"L", FieldType::Long, 1, 0}), std::out_of_range);
  EXPECT_THROW(rt::setText(rec, FieldDesc{"S", FieldType::String, 2, 3}, "x"), std::out_of_range);
  EXPECT_THROW(rt::getInt(rec, FieldDesc{"L", FieldType::Long, 0, 2}), std::invalid_argument);
  EXPECT_THROW(rt::getText(rec, FieldDesc{"S", FieldType::String, 0, 0}), std::invalid_argument);
  // An offset at the top of size_t, where adding the width would wrap to a small number, is still
  // caught.
  EXPECT_THROW(rt::getInt(rec, FieldDesc{"B", FieldType::Byte, static_cast<std::size_t>(-1), 0}), std::out_of_range);
  // RecordBuffer checks its layout when built, and there a field past the size or an offset that
  // wraps throws invalid_argument.
  EXPECT_THROW(rt::RecordBuffer({{"S", FieldType::String, 0, 10}}, 5), std::invalid_argument);
  EXPECT_THROW(rt::RecordBuffer({{"S", FieldType::String, static_cast<std::size_t>(-2), 4}}), std::invalid_argument);
}

TEST(Record, ByteTablesReadAndWrite) {
  // A count, then rows of (USHORT id, BYTE kind, length-prefixed text).
  std::string table = rt::ByteWriter().u16(2).u16(3009).u8(1).pstring("Open").u16(0xFFFF).u8(2).pstring("").str();
  EXPECT_EQ(table.size(), 2u + 2 + 1 + 5 + 2 + 1 + 1);
  // 3009 is written low byte first.
  EXPECT_EQ(static_cast<unsigned char>(table[2]), 3009 & 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(table[3]), 3009 >> 8);
  rt::ByteReader r(table);
  ASSERT_EQ(r.u16(), 2);
  EXPECT_EQ(r.u16(), 3009);
  EXPECT_EQ(r.u8(), 1);
  EXPECT_EQ(r.pstring(), "Open");
  // The 0xFFFF written as u16 reads back as -1 through i16.
  EXPECT_EQ(r.i16(), -1);
  EXPECT_EQ(r.u8(), 2);
  EXPECT_EQ(r.pstring(), "");
  EXPECT_TRUE(r.atEnd());
  // Reading past the end throws.
  EXPECT_THROW(r.u8(), std::out_of_range);

  // A length byte that runs past the end is refused, not read beyond.
  const std::string shortTable(
      "\x05"
      "ab",
      3);
  // The literal is split because \x05ab would be read as a single hex escape; the explicit length
  // 3 keeps the bytes 05, a, b, and the length 5 then asks for more than the 2 bytes left.
  rt::ByteReader bad(shortTable);
  EXPECT_THROW(bad.pstring(), std::out_of_range);
  // One length byte holds at most 255, so 256 characters are refused with length_error.
  EXPECT_THROW(rt::ByteWriter().pstring(std::string(256, 'x')), std::length_error);

  std::vector<std::uint8_t> raw(10, 0);
  rt::writeI32(raw, 2, -2);
  // Writes and reads are raw little-endian: -2 written as I32 reads back through U32 as
  // 0xFFFFFFFE.
  EXPECT_EQ(rt::readU32(raw, 2), 0xFFFFFFFEu);
  rt::writeF64(raw, 2, 2.0);
  EXPECT_EQ(rt::readF64(raw, 2), 2.0);
  rt::writeU16(raw, 8, 0xBEEF);
  EXPECT_EQ(raw[8], 0xEF);
  EXPECT_EQ(raw[9], 0xBE);
  // In 10 bytes a u16 at 9 and a u32 at 7 each need one byte past the end.
  EXPECT_THROW(rt::readU16(raw, 9), std::out_of_range);
  EXPECT_THROW(rt::writeU32(raw, 7, 1), std::out_of_range);
}

}  // namespace
