/*
 * Tests BankFile, which writes each ProgramImage through ArchiveWriter as its name followed by
 * four input blocks and eight output blocks. A bank is thirty such images with nothing before or
 * after. Decode gives no bank when the bytes end early, hold a malformed string prefix, or carry
 * bytes after the last image. A decoded bank encodes back to the same bytes. HandBuiltImage and
 * the byte constants pin one image field by field, and DistinctImage fills the other tests.
 */
#include "model/BankFile.h"

#include <gtest/gtest.h>

#include <functional>

#include "ImageFixtures.h"

namespace korvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// Appends part the given number of times; a count of zero gives an empty result.
Bytes Repeat(const Bytes& part, int times) {
  Bytes all;
  for (int i = 0; i < times; ++i) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// The values differ field by field and include negatives, a step of -1 and a level of -5. Any
// swapped or sign-mangled field therefore shows in the bytes.
ProgramImage HandBuiltImage() {
  ProgramImage image;
  image.name = "Bank1";
  for (InputBlock& in : image.inputs) {
    in.bands[0] = {20, 450, -1, 1, 2};
    in.bands[1] = {20000, 0, 295, 3, 4};
    in.on = 0;
    in.polarity = 1;
    in.delay = 0x1234;
    in.level = -5;
    in.reportedA = 0x0A;
    in.reportedB = 0x0B;
    in.highPass = {25, 3, 4};
    in.lowPass = {30000, 5, 6};
    in.gateThreshold = 0x21;
    in.gateDisable = 1;
    in.name = "In";
  }
  for (OutputBlock& out : image.outputs) {
    out.bands[0] = {100, 1, 7, 8, 9};
    out.on = 1;
    out.polarity = 0;
    out.delay = 500;
    out.level = 401;
    out.source = 0x0F;
    out.spare = 0x55;
    out.lowPass = {30000, 2, 1};
    out.threshold = 600;
    out.attack = 3;
    out.release = 4;
    out.clipLimit = 5;
    out.ratio = 6;
    out.compressor = 1;
    out.autoTime = 1;
  }
  return image;
}

// Band entries: gain index first, then frequency, step, slope, type.
const Bytes kDefaultBand = {0x2C, 0x01, 0xE8, 0x03, 0x00, 0x00, 0x00, 0x00};
// BandEntry holds frequency before gain, yet the bytes put the gain index first: {20, 450, ...}
// becomes 0xC2 0x01 (450) and then 0x14 0x00 (20). The step -1 is written 0xFF 0xFF. The 82 fixed
// bytes are followed by the name with its one-byte length.
const Bytes kInputBlock = Concat({
    {0xC2, 0x01, 0x14, 0x00, 0xFF, 0xFF, 0x01, 0x02},  // band 0
    {0x00, 0x00, 0x20, 0x4E, 0x27, 0x01, 0x03, 0x04},  // band 1
    Repeat(kDefaultBand, 6),
    {0x00, 0x01},              // on, polarity
    {0x34, 0x12, 0xFB, 0xFF},  // delay, level
    {0x0A, 0x0B},              // reportedA, reportedB
    {0x19, 0x00, 0x03, 0x04},  // high-pass
    {0x30, 0x75, 0x05, 0x06},  // low-pass
    {0x21, 0x01},              // gate threshold, gate disable
    {0x02, 'I', 'n'},
});
// The 72 fixed bytes of an output block end with attack, release, clip limit, ratio, compressor
// and auto time. An empty name follows as the single byte 0.
const Bytes kOutputBlock = Concat({
    {0x01, 0x00, 0x64, 0x00, 0x07, 0x00, 0x08, 0x09},  // band 0
    Repeat(kDefaultBand, 5),
    {0x01, 0x00},              // on, polarity
    {0xF4, 0x01, 0x91, 0x01},  // delay, level
    {0x0F, 0x55},              // source bits, block byte 55
    {0x0A, 0x00, 0x02, 0x00},  // high-pass
    {0x30, 0x75, 0x02, 0x01},  // low-pass
    {0x58, 0x02},              // threshold
    {0x03, 0x04, 0x05, 0x06, 0x01, 0x01},
    {0x00},  // empty name
});

TEST(BankFile, ImageBytesOnHandBuiltFixture) {
  ASSERT_EQ(kInputBlock.size(), 82u + 3u);
  ASSERT_EQ(kOutputBlock.size(), 72u + 1u);
  const Bytes expected =
      Concat({{0x05, 'B', 'a', 'n', 'k', '1'}, Repeat(kInputBlock, 4), Repeat(kOutputBlock, 8)});
  ArchiveWriter writer;
  BankFile::WriteImage(writer, HandBuiltImage());
  EXPECT_EQ(writer.Bytes(), expected);

  ArchiveReader reader(expected);
  ProgramImage read;
  ASSERT_TRUE(BankFile::ReadImage(reader, read));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(read, HandBuiltImage());
}

// Each default slot is 917 bytes: one byte for the empty name, four input blocks of 83 bytes and
// eight output blocks of 73 bytes (1 + 332 + 584). Level 400 appears as 0x90 0x01.
TEST(BankFile, DefaultBankIsThirtyDefaultImages) {
  const Bytes defaultInput = Concat({Repeat(kDefaultBand, 8),
                                     {1, 1, 0, 0, 0x90, 0x01, 0, 0},
                                     {0, 0, 0, 0, 0, 0, 0, 0},
                                     {0, 0},
                                     {0}});
  const Bytes defaultOutput = Concat({Repeat(kDefaultBand, 6),
                                      {1, 1, 0, 0, 0x90, 0x01, 1, 0},
                                      {0x0A, 0x00, 2, 0, 0x30, 0x75, 2, 0},
                                      {0x50, 0x00, 0, 0, 0, 0, 0, 0},
                                      {0}});
  const Bytes slot = Concat({{0}, Repeat(defaultInput, 4), Repeat(defaultOutput, 8)});
  ASSERT_EQ(slot.size(), 917u);
  const Bytes encoded = BankFile::Encode(ProgramBank{});
  EXPECT_EQ(encoded, Repeat(slot, 30));
}

// A 300-character name needs the three-byte 0xFF length form. Encoding the decoded bank again must
// give the same bytes.
TEST(BankFile, RichBankRoundTripIsByteIdentical) {
  ProgramBank bank;
  for (int s = 0; s < kProgramSlots; ++s) {
    bank[static_cast<std::size_t>(s)] = DistinctImage(s + 1);
  }
  bank[29].name = std::string(300, 'N');
  const Bytes first = BankFile::Encode(bank);
  const std::optional<ProgramBank> read = BankFile::Decode(first);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, bank);
  EXPECT_EQ(BankFile::Encode(*read), first);
}

TEST(BankFile, EveryTruncationIsRefused) {
  ProgramBank bank;
  bank[0] = DistinctImage(3);
  bank[29] = DistinctImage(4);
  const Bytes full = BankFile::Encode(bank);
  ASSERT_TRUE(BankFile::Decode(full));
  // Every prefix shorter than the full encoding must be refused, down to no bytes at all.
  for (std::size_t length = 0; length < full.size(); ++length) {
    const std::span<const std::uint8_t> cut(full.data(), length);
    ASSERT_FALSE(BankFile::Decode(cut)) << "length " << length;
  }
}

TEST(BankFile, CorruptionIsRefused) {
  const Bytes good = BankFile::Encode(ProgramBank{});
  // Offset 83 is one byte of empty slot name plus the 82 fixed bytes of the first input block.
  ASSERT_EQ(good[83], 0x00);  // slot 1, input 0: name prefix after its 82 fixed bytes
  struct Case {
    const char* label;
    std::function<void(Bytes&)> corrupt;
  };
  // The first inserted prefix is the wide-character marker. The second, completed by the zero
  // prefix byte that follows it, is a 32-bit length of 65536, far past the end. A trailing byte
  // would start a thirty-first image, and a removed byte shifts everything after it.
  const Case cases[] = {
      {"slot name longer than the file", [](Bytes& b) { b[0] = 0xFE; }},
      {"channel name in the wide-character form",
       [](Bytes& b) {
         b.insert(b.begin() + 83, {0xFF, 0xFE, 0xFF});
       }},
      {"channel name with a 32-bit length past the end",
       [](Bytes& b) {
         b.insert(b.begin() + 83, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01});
       }},
      {"a thirty-first program follows", [](Bytes& b) { b.push_back(0); }},
      {"one byte missing in the middle", [](Bytes& b) { b.erase(b.begin() + 5000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes bad = good;
    c.corrupt(bad);
    EXPECT_FALSE(BankFile::Decode(bad));
  }
}

}  // namespace
}  // namespace korvex
