/*
 * Tests ArchiveWriter and ArchiveReader, which store scalars and strings back to back with no
 * headers. Integers go low byte first, doubles as their eight IEEE bytes, and strings as a length
 * prefix followed by raw bytes. The reader records the first error as an ArchiveError and stays at
 * that position. Every later read then returns zero or empty. ScalarCases feeds both the
 * exact-bytes round trip and the truncation test, and the string tests cover each prefix form and
 * malformed prefixes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"

namespace korvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One scalar write: a label for the trace, the call that writes it, its exact bytes, and a check
// that reads it back and compares.
struct ScalarCase {
  const char* label;
  std::function<void(ArchiveWriter&)> write;
  Bytes expected;
  std::function<bool(ArchiveReader&)> readsBack;
};

const std::vector<ScalarCase>& ScalarCases() {
  // Static, so the cases and their lambdas are built once and shared by both tests below.
  static const std::vector<ScalarCase> cases = {
      {"byte 0xA5",
       [](ArchiveWriter& w) { w.WriteByte(0xA5); },
       {0xA5},
       [](ArchiveReader& r) { return r.ReadByte() == 0xA5; }},
      {"int16 -2",
       [](ArchiveWriter& w) { w.WriteInt16(-2); },
       {0xFE, 0xFF},
       [](ArchiveReader& r) { return r.ReadInt16() == -2; }},
      {"int16 1000",
       [](ArchiveWriter& w) { w.WriteInt16(1000); },
       {0xE8, 0x03},
       [](ArchiveReader& r) { return r.ReadInt16() == 1000; }},
      {"uint16 30000",
       [](ArchiveWriter& w) { w.WriteUInt16(30000); },
       {0x30, 0x75},
       [](ArchiveReader& r) { return r.ReadUInt16() == 30000; }},
      {"int32 0x12345678",
       [](ArchiveWriter& w) { w.WriteInt32(0x12345678); },
       {0x78, 0x56, 0x34, 0x12},
       [](ArchiveReader& r) { return r.ReadInt32() == 0x12345678; }},
      {"int32 -1",
       [](ArchiveWriter& w) { w.WriteInt32(-1); },
       {0xFF, 0xFF, 0xFF, 0xFF},
       [](ArchiveReader& r) { return r.ReadInt32() == -1; }},
      {"int32 min",
       [](ArchiveWriter& w) { w.WriteInt32(std::numeric_limits<std::int32_t>::min()); },
       {0x00, 0x00, 0x00, 0x80},
       [](ArchiveReader& r) { return r.ReadInt32() == std::numeric_limits<std::int32_t>::min(); }},
      {"double 1.0",
       [](ArchiveWriter& w) { w.WriteDouble(1.0); },
       {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F},
       [](ArchiveReader& r) { return r.ReadDouble() == 1.0; }},
      {"double -2.5",
       [](ArchiveWriter& w) { w.WriteDouble(-2.5); },
       {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0},
       [](ArchiveReader& r) { return r.ReadDouble() == -2.5; }},
      {"double 0.1",
       [](ArchiveWriter& w) { w.WriteDouble(0.1); },
       {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F},
       [](ArchiveReader& r) { return r.ReadDouble() == 0.1; }},
      {"empty string",
       [](ArchiveWriter& w) { w.WriteString(""); },
       {0x00},
       [](ArchiveReader& r) { return r.ReadString().empty(); }},
      {"string Box_A",
       [](ArchiveWriter& w) { w.WriteString("Box_A"); },
       {0x05, 'B', 'o', 'x', '_', 'A'},
       [](ArchiveReader& r) { return r.ReadString() == "Box_A"; }},
  };
  return cases;
}

TEST(Archive, ScalarsHaveExactBytesAndReadBack) {
  for (const ScalarCase& c : ScalarCases()) {
    SCOPED_TRACE(c.label);
    ArchiveWriter writer;
    c.write(writer);
    EXPECT_EQ(writer.Bytes(), c.expected);
    ArchiveReader reader(writer.Bytes());
    EXPECT_TRUE(c.readsBack(reader));
    EXPECT_TRUE(reader.ok());
    // AtEnd shows the read consumed exactly the bytes that were written.
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(Archive, EveryScalarTruncatedByOneByteFails) {
  for (const ScalarCase& c : ScalarCases()) {
    SCOPED_TRACE(c.label);
    ArchiveWriter writer;
    c.write(writer);
    Bytes shortened = writer.Bytes();
    // Every case writes at least one byte, so pop_back has something to remove. The empty string
    // loses its only byte, the prefix.
    shortened.pop_back();
    ArchiveReader reader(shortened);
    (void)c.readsBack(reader);
    EXPECT_TRUE(reader.failed());
  }
}

// The length prefix switches form at 255 and again at 65534.
TEST(Archive, StringLengthPrefixForms) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  // Below 255 the length is one byte. From 255 it is 0xFF plus a 16-bit length, so 300 gives 0xFF
  // 0x2C 0x01. From 65534 it is 0xFF 0xFF 0xFF plus a 32-bit length, with 70000 written as
  // 0x00011170. 0xFFFE and 0xFFFF in the 16-bit slot act as markers, which is why those lengths
  // need the longest form.
  const Case cases[] = {
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0x2C, 0x01}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'x');
    ArchiveWriter writer;
    writer.WriteString(text);
    const Bytes& bytes = writer.Bytes();
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    // The size is cast to a signed type for the iterator offset.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);
    ArchiveReader reader(bytes);
    EXPECT_EQ(reader.ReadString(), text);
    EXPECT_TRUE(reader.ok());
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(Archive, CharactersAreRawBytes) {
  // The length argument keeps the embedded zero byte, where a C string would end.
  const std::string text = std::string("A\0\xFF\x80z", 5);
  ArchiveWriter writer;
  writer.WriteString(text);
  EXPECT_EQ(writer.Bytes(), (Bytes{0x05, 'A', 0x00, 0xFF, 0x80, 'z'}));
  ArchiveReader reader(writer.Bytes());
  EXPECT_EQ(reader.ReadString(), text);
}

// A length the buffer cannot hold is corruption; the 16-bit form with a small length (which
// this editor never writes) is still accepted.
TEST(Archive, StringPrefixesFromOutside) {
  struct Case {
    const char* label;
    Bytes bytes;
    ArchiveError error;
    std::string text;
  };
  // A 16-bit length of 0xFFFE marks wide characters, and a 32-bit length of 0xFFFFFFFF marks a
  // 64-bit form; both are refused as unsupported. A 32-bit length of 0x7FFFFFFE cannot fit in the
  // buffer, so it is a bad length. Each failure returns an empty string.
  const Case cases[] = {
      {"length beyond end", {0x03, 'a', 'b'}, ArchiveError::kBadStringLength, ""},
      {"16-bit length beyond end", {0xFF, 0x00, 0x01, 'a'}, ArchiveError::kBadStringLength, ""},
      {"huge 32-bit length",
       {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F, 'a'},
       ArchiveError::kBadStringLength,
       ""},
      {"wide-character marker",
       {0xFF, 0xFE, 0xFF, 0x01, 'a', 0x00},
       ArchiveError::kUnsupportedString,
       ""},
      {"64-bit length form",
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0},
       ArchiveError::kUnsupportedString,
       ""},
      {"prefix cut after 0xFF", {0xFF, 0x05}, ArchiveError::kTruncated, ""},
      {"no prefix at all", {}, ArchiveError::kTruncated, ""},
      {"long form, short length", {0xFF, 0x02, 0x00, 'o', 'k'}, ArchiveError::kNone, "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ArchiveReader reader(c.bytes);
    EXPECT_EQ(reader.ReadString(), c.text);
    EXPECT_EQ(reader.error(), c.error);
  }
}

// The 32-bit read needs four bytes but only two remain. It returns 0 without moving the position,
// and after that even the byte still there is not read.
TEST(Archive, FailureIsStickyAndConsumesNothingMore) {
  const Bytes bytes = {0x01, 0x02, 0x03};
  ArchiveReader reader(bytes);
  EXPECT_EQ(reader.ReadByte(), 0x01);
  EXPECT_EQ(reader.ReadInt32(), 0);
  EXPECT_EQ(reader.error(), ArchiveError::kTruncated);
  EXPECT_EQ(reader.Position(), 1u);
  EXPECT_EQ(reader.ReadByte(), 0);  // a byte remains, but the reader has failed
  EXPECT_EQ(reader.Position(), 1u);
  EXPECT_TRUE(reader.failed());
}

// Skip checks the remaining length like a read does. Skipping nothing at the end is fine, but
// skipping one byte past it fails without moving.
TEST(Archive, SkipIsBoundedLikeARead) {
  const Bytes bytes = {1, 2, 3, 4};
  ArchiveReader reader(bytes);
  reader.Skip(3);
  EXPECT_EQ(reader.ReadByte(), 4);
  EXPECT_TRUE(reader.AtEnd());
  reader.Skip(0);
  EXPECT_TRUE(reader.ok());
  reader.Skip(1);
  EXPECT_EQ(reader.error(), ArchiveError::kTruncated);
  EXPECT_EQ(reader.Position(), 4u);
}

TEST(Archive, MixedSequenceHasNoHeadersOrPadding) {
  ArchiveWriter writer;
  writer.WriteString("P1");
  writer.WriteByte(1);
  writer.WriteInt32(400);
  writer.WriteInt16(-300);
  // 400 is 0x190, and -300 is 0xFED4 in 16 bits, written as 0xD4 0xFE.
  const Bytes expected = {0x02, 'P', '1', 0x01, 0x90, 0x01, 0x00, 0x00, 0xD4, 0xFE};
  EXPECT_EQ(writer.Bytes(), expected);

  ArchiveReader reader(expected);
  EXPECT_EQ(reader.ReadString(), "P1");
  EXPECT_EQ(reader.ReadByte(), 1);
  EXPECT_EQ(reader.ReadInt32(), 400);
  EXPECT_EQ(reader.ReadInt16(), -300);
  EXPECT_TRUE(reader.ok());
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace korvex
