/*
 * Checks how a document converts to and from its program and bank files, in both directions. A
 * program image assembled byte by byte, without the archive classes, pins the file layout.
 * Decoding it must set each channel field, and encoding the result must give back the same bytes.
 * Truncated, padded or damaged inputs must be refused and leave the document as it was. Each test
 * proves this by comparing the document's encoding before and after. Bank tests do the same for
 * every slot, and the last test ties the document's string form to the password file form.
 */
#include "programs/DocumentFiles.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "ImageFixtures.h"
#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "base/FileAccess.h"
#include "model/BankFile.h"
#include "programs/PasswordFile.h"
#include "support/TempFolder.h"

namespace korvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds program-file bytes by hand, independently of the archive classes.
class RawProgram {
 public:
  // Keeps only the low eight bits of v, so 300 would be stored as 44.
  void Byte(int v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
  // Writes low byte first, so 0x01020304 becomes 04 03 02 01. Going through uint32_t makes a
  // negative value shift as its two's-complement bits.
  void Int32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) {
      Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
  }
  // Copies the double's bit pattern and writes it low byte first, so special values such as NaN
  // reach the bytes unchanged.
  void Double(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
      Byte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
  }
  // One length byte, then the characters with no terminator, so "In0" takes 4 bytes. A string
  // longer than 255 would have its length wrap in Byte.
  void ShortString(const std::string& s) {
    Byte(static_cast<int>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
  }
  // Writes one 44-byte band: seven 4-byte integers and two 8-byte doubles, in the order the
  // decoder reads them. The fixed 20, 0, 1 and 2 must also come back unchanged when the document
  // is re-encoded.
  void Filter(int type, int frequency, double gain, double bandwidth, int band) {
    Int32(type);
    Int32(frequency);
    Int32(20);  // saved frequency
    Double(gain);
    Int32(0);  // flat
    Double(bandwidth);
    Int32(1);  // characteristic
    Int32(2);  // slope
    Int32(band);
  }
  Bytes& bytes() { return bytes_; }

 private:
  Bytes bytes_;
};

// A program with a 300-character name and every channel field set to its own value.
Bytes HandBuiltProgram() {
  RawProgram p;
  // A 0xFF byte, then the little-endian length 0x012C, which is 300, heads the program name. The
  // corruption test that writes 0xFF into bytes 1 and 2 relies on this position.
  p.Byte(0xFF);
  p.Byte(0x2C);
  p.Byte(0x01);
  for (int i = 0; i < 300; ++i) {
    // Cycles A to Z, so the name starts "ABC" and is too long for a one-byte length.
    p.Byte('A' + i % 26);
  }
  // Each of the four inputs takes a 4-byte name, 19 bytes of fields and ten 44-byte bands, 463
  // bytes in all.
  for (int i = 0; i < 4; ++i) {
    p.ShortString("In" + std::to_string(i));
    p.Byte(i == 1);     // on
    p.Byte(i == 2);     // polarity
    p.Int32(1000 + i);  // delay
    p.Int32(300 + i);   // level
    p.Byte(40 + i);     // reportedA
    p.Int32(50 + i);    // reportedB
    p.Byte(60 + i);     // gate threshold
    p.Byte(i == 3);     // gate disable
    p.Byte(70 + i);     // levels parameter number
    p.Byte(i);          // index
    for (int j = 0; j < 10; ++j) {
      // Bands 0 to 7 get type 0, band 8 type 3 and band 9 type 4. The checks below read band 8 as
      // the high-pass and band 9 as the low-pass, so input i's low-pass frequency is 100 * 10 + i.
      const int type = j < 8 ? 0 : j == 8 ? 3 : 4;
      p.Filter(type, 100 * (j + 1) + i, (j - 4) * 1.5, 0.25 + 0.05 * j, 2 + j);
    }
  }
  // Each of the eight outputs takes a 5-byte name, 45 bytes of fields and eight bands, 402 bytes
  // in all.
  for (int i = 0; i < 8; ++i) {
    p.ShortString("Out" + std::to_string(i));
    p.Int32(900 + i);       // reserved
    p.Byte(80 + i);         // name parameter number
    p.Byte(i & 1);          // on
    p.Int32(500 + i);       // level
    p.Byte((i >> 1) & 1);   // polarity
    p.Byte(1 << (i % 4));   // source bits
    p.Int32(2000 + i);      // delay
    p.Byte(90 + i);         // levels parameter number
    p.Int32(700 + i);       // reserved
    p.Int32(300 + i);       // threshold
    p.Byte(i);              // attack
    p.Byte(2 * i);          // release
    p.Int32(10 + i);        // clip limit
    p.Int32(i);             // ratio
    p.Int32(i & 1);         // compressor flag
    p.Int32((i >> 2) & 1);  // automatic flag
    p.Byte(100 + i);        // limiter parameter number
    p.Byte(i);              // index
    for (int j = 0; j < 8; ++j) {
      // As with the inputs, the last two bands carry types 3 and 4. The last band's number is 20 +
      // 7 = 27.
      const int type = j < 6 ? 0 : j == 6 ? 3 : 4;
      p.Filter(type, 200 * (j + 1) + i, (3 - j) * 2.0, 0.5 + 0.1 * j, 20 + j);
    }
  }
  return p.bytes();
}

// The name bytes: 3 header bytes plus 300 characters, then a length byte and 3 characters per
// input and a length byte and 4 characters per output, 359 in all.
constexpr std::size_t kStringBytes = 303 + 4 * (1 + 3) + 8 * (1 + 4);

TEST(ProgramFile, HandBuiltFixtureLayout) {
  const Bytes raw = HandBuiltProgram();
  // The rest must be 4 * 459 + 8 * 397 = 5012 bytes of fixed fields and bands. This confirms the
  // fixture's layout before any decoding is judged.
  ASSERT_EQ(raw.size() - kStringBytes, 4u * (19 + 440) + 8u * (45 + 352));

  CKorvexLinkDoc document;
  ASSERT_TRUE(DocumentFiles::DecodeProgram(document, raw));
  const CAudio_Data& data = document.Data();
  ASSERT_EQ(data.GetProgramName().size(), 300u);
  EXPECT_EQ(data.GetProgramName().substr(0, 3), "ABC");
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const CAudio_InData& in = data.GetInput(i);
    EXPECT_EQ(in.GetName(), "In" + std::to_string(i));
    EXPECT_EQ(in.GetOn(), i == 1);
    EXPECT_EQ(in.GetPolarity(), i == 2);
    EXPECT_EQ(in.GetDelay(), 1000 + i);
    // The field written as level is read back through GetGain.
    EXPECT_EQ(in.GetGain(), 300 + i);
    EXPECT_EQ(in.GetReportedA(), 40 + i);
    EXPECT_EQ(in.GetReportedB(), 50 + i);
    EXPECT_EQ(in.GetGateThreshold(), 60 + i);
    EXPECT_EQ(in.GetGateDisable(), i == 3);
    EXPECT_EQ(in.GetLevelsParam(), 70 + i);
    // Band 3 was written with frequency 100 * 4 + i and gain (3 - 4) * 1.5 = -1.5.
    EXPECT_EQ(in.GetFilter(3).GetFrequency(), 400 + i);
    EXPECT_EQ(in.GetFilter(3).GetGain(), -1.5);
    EXPECT_EQ(in.GetHighPass().GetType(), 3);
    EXPECT_EQ(in.GetLowPass().GetFrequency(), 1000 + i);
    // The tenth band was written with band number 2 + 9 = 11.
    EXPECT_EQ(in.GetLowPass().GetBandNumber(), 11);
  }
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const CAudio_OutData& out = data.GetOutput(i);
    EXPECT_EQ(out.GetName(), "Out" + std::to_string(i));
    EXPECT_EQ(out.GetGain(), 500 + i);
    EXPECT_EQ(out.GetDelay(), 2000 + i);
    EXPECT_EQ(out.GetSource(), 1 << (i % 4));
    EXPECT_EQ(out.GetThreshold(), 300 + i);
    EXPECT_EQ(out.GetRelease(), 2 * i);
    EXPECT_EQ(out.GetClipLimit(), 10 + i);
    EXPECT_EQ(out.GetLimiterParam(), 100 + i);
    EXPECT_EQ(out.GetFilter(5).GetFrequency(), 1200 + i);
    // The bandwidth 0.5 + 0.1 * 5 is computed in floating point, so it is compared within a few
    // ulps rather than exactly.
    EXPECT_DOUBLE_EQ(out.GetFilter(5).GetBandwidth(), 1.0);
    EXPECT_EQ(out.GetLowPass().GetBandNumber(), 27);
  }
  // The exact input must come back, so fillers, index bytes and every field pass through the
  // document unchanged.
  EXPECT_EQ(DocumentFiles::EncodeProgram(document), raw);
}

// Edits made after decoding must survive a second decode, and encoding the re-decoded document
// must reproduce the same bytes.
TEST(ProgramFile, RichRoundTripIsByteIdentical) {
  CKorvexLinkDoc first;
  ASSERT_TRUE(DocumentFiles::DecodeProgram(first, HandBuiltProgram()));
  first.Data().GetInput(0).SetName("Kick");
  first.Data().GetOutput(6).SetAttack(9);
  first.Data().GetOutput(6).GetFilter(2).SetGain(7.25);
  const Bytes written = DocumentFiles::EncodeProgram(first);

  CKorvexLinkDoc second;
  ASSERT_TRUE(DocumentFiles::DecodeProgram(second, written));
  EXPECT_EQ(DocumentFiles::EncodeProgram(second), written);
  EXPECT_EQ(second.Data().GetInput(0).GetName(), "Kick");
  EXPECT_EQ(second.Data().GetOutput(6).GetFilter(2).GetGain(), 7.25);
  // A freshly decoded document reports no marked item.
  EXPECT_FALSE(second.Data().AnyMarked());
}

// Names are kept to their first eight characters, as the processor stores them.
TEST(ProgramFile, ChannelNamesLongerThanEightAreCut) {
  CKorvexLinkDoc document;
  document.Data().GetInput(1).SetName("Overheads");
  const Bytes bytes = DocumentFiles::EncodeProgram(document);
  CKorvexLinkDoc read;
  ASSERT_TRUE(DocumentFiles::DecodeProgram(read, bytes));
  EXPECT_EQ(read.Data().GetInput(1).GetName(), "Overhead");
}

// Every prefix of a valid file, from empty to one byte short, must be refused. The encoding is
// compared only after all attempts, so a partial change left by any one of them would show.
TEST(ProgramFile, EveryTruncationIsRefusedAndLeavesTheDocument) {
  const Bytes raw = HandBuiltProgram();
  CKorvexLinkDoc document;
  document.Data().SetProgramName("Keep");
  const Bytes before = DocumentFiles::EncodeProgram(document);
  for (std::size_t length = 0; length < raw.size(); ++length) {
    ASSERT_FALSE(DocumentFiles::DecodeProgram(document, std::span(raw.data(), length)))
        << "length " << length;
  }
  EXPECT_EQ(DocumentFiles::EncodeProgram(document), before);
}

TEST(ProgramFile, CorruptionIsRefusedAndLeavesTheDocument) {
  const Bytes raw = HandBuiltProgram();
  // Input 0 starts right after the 303 name bytes.
  const std::size_t input0 = 303;
  // Input 1 starts 4 + 19 + 440 = 463 bytes later, at 766.
  const std::size_t input1 = input0 + 4 + 19 + 440;
  // Skips input 1's 4-byte name and the 18 field bytes before its index byte, which holds 1.
  const std::size_t indexOfInput1 = input1 + 4 + 18;
  ASSERT_EQ(raw[indexOfInput1], 1);
  // Skips input 0's name and fields, then the first band's type, frequency and saved frequency (12
  // bytes), to reach its gain double.
  const std::size_t gainOfFirstBand = input0 + 4 + 19 + 12;
  struct Case {
    const char* label;
    std::function<void(Bytes&)> corrupt;
  };
  // Each case damages its own copy. A trailing byte or zero padding shows that the exact length is
  // required. Zeroing input 1's index shows that each record's position is checked. A whole bank
  // file must not pass as a program.
  const Case cases[] = {
      {"trailing byte", [](Bytes& b) { b.push_back(0); }},
      {"bank-sized garbage after the program", [](Bytes& b) { b.resize(b.size() + 27510, 0); }},
      {"record at the wrong position", [&](Bytes& b) { b[indexOfInput1] = 0; }},
      {"name length beyond the end",
       [](Bytes& b) {
         // Turns the name length into 0xFFFF, 65535 characters, far more than the file holds.
         b[1] = 0xFF;
         b[2] = 0xFF;
       }},
      {"gain not a number",
       [&](Bytes& b) {
         // Writes a quiet NaN over the gain, low byte first, as RawProgram writes doubles.
         const auto nan = std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN());
         for (int k = 0; k < 8; ++k) {
           b[gainOfFirstBand + static_cast<std::size_t>(k)] =
               static_cast<std::uint8_t>(nan >> (8 * k));
         }
       }},
      {"bank file offered as a program", [](Bytes& b) { b = BankFile::Encode(ProgramBank{}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes bad = raw;
    c.corrupt(bad);
    CKorvexLinkDoc document;
    // A fresh document that is not all defaults, so a partial change from a refused decode would
    // alter its encoding.
    document.Data().SetProgramName("Keep");
    document.Data().GetOutput(3).SetThreshold(123);
    const Bytes before = DocumentFiles::EncodeProgram(document);
    EXPECT_FALSE(DocumentFiles::DecodeProgram(document, bad));
    EXPECT_EQ(DocumentFiles::EncodeProgram(document), before);
  }
}

// A program saved from the 2x4 screen still holds all twelve channels; the 4x8 screen loads them.
TEST(ProgramFile, SmallScreenFileFillsEveryChannel) {
  TempFolder folder;
  CKorvexLinkDoc small;
  // The document accepts model type 0 before anything is edited or saved.
  ASSERT_TRUE(small.Data().SetModelType(0));
  small.Data().GetOutput(7).SetName("Sub R");
  small.Data().GetInput(3).SetDelay(77);
  ASSERT_TRUE(DocumentFiles::SaveProgram(small, folder / "live.dia24"));

  CKorvexLinkDoc large;
  ASSERT_TRUE(DocumentFiles::LoadProgram(large, folder / "live.dia24"));
  EXPECT_EQ(large.Data().GetOutput(7).GetName(), "Sub R");
  EXPECT_EQ(large.Data().GetInput(3).GetDelay(), 77);
  // After loading, the document reports model type 3 rather than the saver's 0, yet its encoding
  // equals the saved file byte for byte.
  EXPECT_EQ(large.Data().GetModelType(), 3);
  EXPECT_EQ(ReadWholeFile(folder / "live.dia24"), DocumentFiles::EncodeProgram(large));
}

TEST(ProgramFile, FailedLoadsAndSavesKeepDocumentAndFile) {
  TempFolder folder;
  CKorvexLinkDoc document;
  document.Data().SetProgramName("Saved");
  ASSERT_TRUE(DocumentFiles::SaveProgram(document, folder / "p.dia1"));
  const Bytes saved = DocumentFiles::EncodeProgram(document);

  document.Data().SetProgramName("Edited");
  EXPECT_FALSE(DocumentFiles::LoadProgram(document, folder / "absent.dia1"));
  // A directory is refused like a missing file, and neither failure touches the edited name.
  EXPECT_FALSE(DocumentFiles::LoadProgram(document, folder.path()));
  EXPECT_EQ(document.Data().GetProgramName(), "Edited");
  // Saving into a missing subfolder fails and leaves the earlier p.dia1 as it was.
  EXPECT_FALSE(DocumentFiles::SaveProgram(document, folder / "no" / "p.dia1"));
  EXPECT_EQ(ReadWholeFile(folder / "p.dia1"), saved);
  EXPECT_TRUE(DocumentFiles::LoadProgram(document, folder / "p.dia1"));
  EXPECT_EQ(document.Data().GetProgramName(), "Saved");
}

// Each slot gets its own seed, so a swapped or shifted slot changes the bank.
CKorvexLinkDoc::Bank RichBank() {
  CKorvexLinkDoc::Bank bank{};
  for (int s = 0; s < kProgramSlots; ++s) {
    bank[static_cast<std::size_t>(s)] = DistinctImage(40 + s);
  }
  return bank;
}

TEST(BankFileDocument, StoringPassesEverySlotThroughTheWorkingImage) {
  CKorvexLinkDoc document;
  document.ProgramBank() = RichBank();
  const Bytes bytes = DocumentFiles::EncodeBank(document);
  EXPECT_EQ(bytes, BankFile::Encode(RichBank()));
  // The bytes match BankFile::Encode of the plain bank, so routing each slot through the working
  // image alters none of them. Afterwards the working image equals slot 30.
  EXPECT_EQ(document.WorkingImage(), document.BankSlot(30));
}

TEST(BankFileDocument, RichRoundTripIsByteIdenticalAndReplacesAllThirtySlots) {
  CKorvexLinkDoc source;
  source.ProgramBank() = RichBank();
  const Bytes written = DocumentFiles::EncodeBank(source);

  CKorvexLinkDoc target;
  // A slot set before loading must be overwritten, since the whole bank comes from the file.
  target.BankSlot(7).name = "Old";
  ASSERT_TRUE(DocumentFiles::DecodeBank(target, written));
  EXPECT_EQ(target.ProgramBank(), RichBank());
  EXPECT_EQ(target.WorkingImage(), target.BankSlot(30));
  EXPECT_EQ(DocumentFiles::EncodeBank(target), written);
}

TEST(BankFileDocument, RefusedBanksLeaveTheSlots) {
  const Bytes good = BankFile::Encode(RichBank());
  // One byte short, half the file, one byte over, and empty. Each must leave every slot as it was.
  const Bytes cases[] = {
      Bytes(good.begin(), good.end() - 1),
      Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
      [&] {
        Bytes b = good;
        b.push_back(0);
        return b;
      }(),
      {},
  };
  for (const Bytes& bad : cases) {
    SCOPED_TRACE(bad.size());
    CKorvexLinkDoc document;
    document.BankSlot(1).name = "Mine";
    const auto before = document.ProgramBank();
    EXPECT_FALSE(DocumentFiles::DecodeBank(document, bad));
    EXPECT_EQ(document.ProgramBank(), before);
  }
}

TEST(BankFileDocument, EveryTruncationLeavesTheSlots) {
  const Bytes good = BankFile::Encode(RichBank());
  CKorvexLinkDoc document;
  document.BankSlot(30).name = "Mine";
  const auto before = document.ProgramBank();
  for (std::size_t length = 0; length < good.size(); ++length) {
    // Every prefix of a valid bank file is refused, and the slots are compared once after all
    // attempts.
    ASSERT_FALSE(DocumentFiles::DecodeBank(document, std::span(good.data(), length)))
        << "length " << length;
  }
  EXPECT_EQ(document.ProgramBank(), before);
}

TEST(BankFileDocument, SaveAndLoadThroughFiles) {
  TempFolder folder;
  CKorvexLinkDoc source;
  source.ProgramBank() = RichBank();
  ASSERT_TRUE(DocumentFiles::SaveBank(source, folder / "all.add"));
  CKorvexLinkDoc target;
  // A failed load leaves the default, all-empty bank in place.
  EXPECT_FALSE(DocumentFiles::LoadBank(target, folder / "none.add"));
  EXPECT_EQ(target.ProgramBank(), CKorvexLinkDoc::Bank{});
  ASSERT_TRUE(DocumentFiles::LoadBank(target, folder / "all.add"));
  EXPECT_EQ(target.ProgramBank(), RichBank());
}

TEST(PasswordString, DocumentStringIsThePasswordFileForm) {
  // Lengths 0, 1 and 300. A length of 300 cannot fit in one byte, so the longer length encoding is
  // exercised as well.
  const std::string texts[] = {"", "0", std::string(300, 'x')};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    ArchiveWriter writer;
    CKorvexLinkDoc::SerializeString(writer, text);
    EXPECT_EQ(writer.Bytes(), PasswordFile::EncodeFile(text));
    ArchiveReader reader(writer.Bytes());
    EXPECT_EQ(CKorvexLinkDoc::LoadString(reader), text);
  }
  // The length byte claims four characters but only two follow, so loading yields no string.
  const Bytes cut = {4, '1', '2'};
  ArchiveReader reader(cut);
  EXPECT_FALSE(CKorvexLinkDoc::LoadString(reader));
}

}  // namespace
}  // namespace korvex
