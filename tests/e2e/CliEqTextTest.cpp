// korvexlink-cli import-eq and export-eq on real program and bank files: the command lines a
// user types, what the files hold afterwards, and the failures that leave a file untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CliRun.h"
#include "base/DataDefine.h"
#include "base/FileAccess.h"
#include "filters/FilterResponse.h"
#include "model/KorvexLinkDoc.h"
#include "programs/DocumentFiles.h"
#include "support/FilterTextSamples.h"

namespace korvex {
namespace {

using test::kApoText;

// Fixture for import-eq/export-eq: it writes filter texts and default programs into a scratch
// folder, reads programs back for field checks and takes raw bytes to prove a file unchanged.
class CliEqTextTest : public ::testing::Test {
 protected:
  std::filesystem::path Temp(const std::string& name) const { return scratch / name; }

  // Binary mode writes the text bytes exactly as given.
  std::filesystem::path WriteText(const std::string& name, const std::string& text) const {
    const auto path = Temp(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // A default document named "Hall", so a test can check that import keeps the program name.
  std::filesystem::path WriteProgram(const std::string& name) const {
    const auto path = Temp(name);
    CKorvexLinkDoc document;
    document.Data().SetProgramName("Hall");
    EXPECT_TRUE(DocumentFiles::SaveProgram(document, path));
    return path;
  }

  // EXPECT, not ASSERT, because the function returns a value; a failed load still returns the
  // document.
  static std::unique_ptr<CKorvexLinkDoc> LoadProgram(const std::filesystem::path& path) {
    auto document = std::make_unique<CKorvexLinkDoc>();
    EXPECT_TRUE(DocumentFiles::LoadProgram(*document, path)) << path;
    return document;
  }

  static std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
    // A missing file yields an empty vector, so byte comparisons still run instead of throwing.
    return ReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
  }

  TempFolder scratch;
};

// CHB has 8 bands: per the expected output, the text's 3 switched-on filters fill bands 1 to 3,
// the other 5 are set to Bypass, the Preamp line sets the level and the switched-off filter 2 is
// reported as a note.
TEST_F(CliEqTextTest, ImportChangesTheChannelInPlaceAndPrintsTheFit) {
  const auto program = WriteProgram("hall.dia1");
  const auto text = WriteText("left.txt", kApoText);
  const RunResult result =
      RunCli("import-eq " + program.string() + " --channel CHB --from " + text.string());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 5u) << result.out;
  EXPECT_EQ(lines[0], "CHB: 3 filters imported into bands 1 .. 3");
  EXPECT_EQ(lines[1], "CHB: level -6.0dB (Preamp)");
  EXPECT_EQ(lines[2], "note: line 4: filter 2 is off");
  EXPECT_EQ(lines[3], "note: bands 4 .. 8 are set to Bypass");
  ASSERT_EQ(lines[4].rfind("fit: ", 0), 0u);
  // stod reads the leading number after "fit: "; it must be positive and below 15 dB.
  const double fit = std::stod(lines[4].substr(5));
  EXPECT_GT(fit, 0.0);
  EXPECT_LT(fit, 15.0);
  EXPECT_NE(lines[4].find(" dB (largest difference from the filters, 20 Hz .. 20 kHz)"),
            std::string::npos);

  const auto loaded = LoadProgram(program);
  // Input index 1 is CHB; level 340 is what the Preamp -6.0 dB became.
  const CAudio_InData& b = loaded->Data().GetInput(1);
  EXPECT_EQ(b.GetFilter(0).GetFrequency(), 63);
  EXPECT_EQ(b.GetFilter(0).GetGainIndex(), 250);
  EXPECT_EQ(b.GetFilter(1).GetType(), filter_type::kLowShelf);
  EXPECT_EQ(b.GetFilter(1).GetSlope(), 1);
  EXPECT_EQ(b.GetFilter(2).GetBandwidthIndex(), 95);
  EXPECT_EQ(b.GetGain(), 340);
  EXPECT_EQ(loaded->Data().GetProgramName(), "Hall");
  // The other channels are as they were.
  const CKorvexLinkDoc fresh;
  EXPECT_EQ(loaded->Data().GetInput(0).GetFilter(0).GetGainIndex(),
            fresh.Data().GetInput(0).GetFilter(0).GetGainIndex());
  EXPECT_EQ(loaded->Data().GetInput(0).GetGain(), fresh.Data().GetInput(0).GetGain());
}

TEST_F(CliEqTextTest, ImportWithOutLeavesTheProgramAndWritesTheNewFile) {
  const auto program = WriteProgram("source.dia1");
  const auto before = Bytes(program);
  const auto out = Temp("changed.dia1");
  const auto text = WriteText("out.txt", kApoText);
  const RunResult result = RunCli("import-eq " + program.string() + " --channel CH8 --from " +
                                  text.string() + " --out " + out.string());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // With --out, the source file keeps every byte, and the change appears only in the new file, on
  // output index 7 (CH8).
  EXPECT_EQ(Bytes(program), before);
  EXPECT_EQ(LoadProgram(out)->Data().GetOutput(7).GetFilter(0).GetFrequency(), 63);
}

TEST_F(CliEqTextTest, ImportAndExportAStoredProgramOfABankFile) {
  const auto bank = Temp("club.add");
  {
    CKorvexLinkDoc document;
    ASSERT_TRUE(DocumentFiles::SaveBank(document, bank));
  }
  // Loading the saved bank back gives the baseline for every slot.
  CKorvexLinkDoc before;
  ASSERT_TRUE(DocumentFiles::LoadBank(before, bank));
  const auto text = WriteText("slot.txt", kApoText);
  const RunResult result =
      RunCli("import-eq " + bank.string() + " --slot 4 --channel CH2 --from " + text.string());
  ASSERT_EQ(result.exitCode, 0) << result.err;

  CKorvexLinkDoc after;
  ASSERT_TRUE(DocumentFiles::LoadBank(after, bank));
  // Every slot other than 4 must compare equal to before the import.
  for (int slot = 1; slot <= kProgramSlots; ++slot) {
    if (slot != 4) {
      EXPECT_EQ(after.BankSlot(slot), before.BankSlot(slot)) << slot;
    }
  }
  // CH2 is outputs[1]; bands, type and level carry the imported values.
  const OutputBlock& changed = after.BankSlot(4).outputs[1];
  EXPECT_EQ(changed.bands[0].frequency, 63);
  EXPECT_EQ(changed.bands[0].gainIndex, 250);
  EXPECT_EQ(changed.bands[1].type, filter_type::kLowShelf);
  EXPECT_EQ(changed.level, 340);
  EXPECT_EQ(after.BankSlot(4).outputs[0], before.BankSlot(4).outputs[0]);

  const RunResult exported =
      RunCli("export-eq " + bank.string() + " --slot 4 --channel CH2 --format apo");
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const auto lines = Lines(exported.out);
  ASSERT_EQ(lines.size(), 8u) << exported.out;  // a comment, the level and six bands
  EXPECT_EQ(lines[1], "Preamp: -6.0 dB");       // the level the import took from the text
  // The imported gain index 250 exports as -5.0 dB, the Q is left unchecked, and band 6 keeps gain
  // 0.0 dB.
  EXPECT_EQ(lines[2].rfind("Filter 1: ON PK Fc 63 Hz Gain -5.0 dB Q ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "Filter 2: ON LS 12dB Fc 80 Hz Gain 3.0 dB");
  EXPECT_EQ(lines[7].rfind("Filter 6: ON PK", 0), 0u);
  EXPECT_NE(lines[7].find(" Gain 0.0 dB "), std::string::npos) << lines[7];
}

// Import into CH5, export in each format, import that text into a fresh copy and compare band by
// band, so a value lost in either direction would show.
TEST_F(CliEqTextTest, ExportedTextImportsBackToTheSameBands) {
  const auto program = WriteProgram("rich.dia1");
  const auto text = WriteText("rich.txt", kApoText);
  ASSERT_EQ(
      RunCli("import-eq " + program.string() + " --channel CH5 --from " + text.string()).exitCode,
      0);
  for (const std::string format : {"rew", "apo"}) {
    SCOPED_TRACE(format);
    const RunResult exported =
        RunCli("export-eq " + program.string() + " --channel CH5 --format " + format);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const auto copy = WriteProgram("copy-" + format + ".dia1");
    const auto exportedText = WriteText("exported-" + format + ".txt", exported.out);
    const RunResult imported =
        RunCli("import-eq " + copy.string() + " --channel CH5 --from " + exportedText.string());
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const auto original = LoadProgram(program);
    const auto copied = LoadProgram(copy);
    // The level travels as the Preamp line.
    EXPECT_EQ(copied->Data().GetOutput(4).GetGain(), original->Data().GetOutput(4).GetGain());
    // CH5 is compared over its six bands; parametric bands carry a bandwidth, the other types a
    // slope.
    for (int band = 0; band < 6; ++band) {
      const CFilter& a = original->Data().GetOutput(4).GetFilter(band);
      const CFilter& b = copied->Data().GetOutput(4).GetFilter(band);
      EXPECT_EQ(a.GetType(), b.GetType()) << band;
      EXPECT_EQ(a.GetFrequency(), b.GetFrequency()) << band;
      EXPECT_EQ(a.GetGainIndex(), b.GetGainIndex()) << band;
      if (a.GetType() == filter_type::kParametric) {
        EXPECT_EQ(a.GetBandwidthIndex(), b.GetBandwidthIndex()) << band;
      } else {
        EXPECT_EQ(a.GetSlope(), b.GetSlope()) << band;
      }
    }
  }
  // Without --format the export is the rew form, which starts with this title line.
  const RunResult rew = RunCli("export-eq " + program.string() + " --channel CH5");
  EXPECT_EQ(rew.out.rfind("Filter Settings file\n", 0), 0u) << rew.out;
}

// Each failing command must exit 2 for bad usage or 1 for bad input, print the given text in
// stderr and leave both the program and the bank byte for byte as before.
TEST_F(CliEqTextTest, FailuresExitWithAReasonAndLeaveTheFileUntouched) {
  const auto program = WriteProgram("keep.dia1");
  const auto bank = Temp("keep.add");
  {
    CKorvexLinkDoc document;
    ASSERT_TRUE(DocumentFiles::SaveBank(document, bank));
  }
  const auto good = WriteText("good.txt", kApoText);
  const auto unknown =
      WriteText("unknown.txt", "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 2\nFilter 2: ON XY Fc 1\n");
  std::string nine;
  for (int i = 1; i <= 9; ++i) {
    nine += "Filter " + std::to_string(i) + ": ON PK Fc 100 Hz Gain 1 dB Q 2\n";
  }
  const auto tooMany = WriteText("nine.txt", nine);
  const auto empty = WriteText("empty.txt", "");
  const std::string p = program.string();
  struct Case {
    std::string arguments;
    int exitCode;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"import-eq " + p + " --channel CH9 --from " + good.string(), 2, "--channel must be"},
      {"--model 24 import-eq " + p + " --channel CHC --from " + good.string(), 2,
       "the 2x4 family (--model 24) has no channel CHC"},
      {"import-eq " + p + " --channel CHA --from " + Temp("missing.txt").string(), 1,
       "cannot read the filter text - " + Temp("missing.txt").string()},
      {"import-eq " + p + " --channel CHA --from " + scratch.path().string(), 1,
       "cannot read the filter text"},
      {"import-eq " + p + " --channel CHA --from " + unknown.string(), 1,
       unknown.string() + ": line 2: unknown filter type 'XY'\nkorvexlink-cli: nothing imported; " +
           p + " is unchanged"},
      {"import-eq " + p + " --channel CHA --from " + tooMany.string(), 1,
       "line 9: CHA has 8 EQ bands, but the text has 9 filters that are on; this is the 9th"},
      {"import-eq " + p + " --channel CH1 --from " + empty.string(), 1,
       "no filter that is switched on was found"},
      {"import-eq " + p + " --channel CHA --from " + good.string() + " --slot 31", 2,
       "--slot must be 1 to 30"},
      {"import-eq " + bank.string() + " --channel CHA --from " + good.string(), 1, "--slot"},
      {"import-eq " + p + " --channel CHA --from " + good.string() + " --out " +
           Temp("no-such-folder/x.dia1").string(),
       1, "no-such-folder"},
      {"import-eq " + p + " --channel CHA", 2, "--from"},
      {"export-eq " + p + " --channel CHA --format csv", 2, "--format must be rew or apo"},
      {"export-eq " + Temp("missing.dia1").string() + " --channel CHA", 1, "missing.dia1"},
  };
  // Bytes taken once before all cases, so any change from any case fails every later comparison.
  const auto programBytes = Bytes(program);
  const auto bankBytes = Bytes(bank);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult result = RunCli(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(Bytes(program), programBytes);
    EXPECT_EQ(Bytes(bank), bankBytes);
  }
}

}  // namespace
}  // namespace korvex
