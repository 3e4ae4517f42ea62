// korvexlink-cli diff on real program and bank files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "base/FileAccess.h"
#include "model/KorvexLinkDoc.h"
#include "programs/DocumentFiles.h"

namespace korvex {
namespace {

// Fixture that gives each test its own scratch folder and turns documents into program (.dia1) or
// bank (.add) files there, returning the path as a string ready to splice into a command line.
class CliDiffTest : public ::testing::Test {
 protected:
  // Joining an empty name gives the folder path with a trailing separator, which the usage cases
  // rely on so that "{dir}none.dia1" becomes a path inside the folder.
  std::filesystem::path Temp(const std::string& name) const { return scratch / name; }
  // A program file of `document`'s data set.
  std::string SaveProgram(const std::string& name, const CKorvexLinkDoc& document) const {
    const auto path = Temp(name);
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
    // void; a failed write is recorded and the path is still returned.
    EXPECT_TRUE(WriteFileAtomically(path, DocumentFiles::EncodeProgram(document)));
    return path.string();
  }
  std::string SaveBank(const std::string& name, CKorvexLinkDoc& document) const {
    const auto path = Temp(name);
    EXPECT_TRUE(WriteFileAtomically(path, DocumentFiles::EncodeBank(document)));
    return path.string();
  }

  // Holds every file one test writes, so tests never see each other's files.
  TempFolder scratch;
};

// Both documents share the name "Hall", so only the fields set differently can appear; the
// comparison prints one tab-separated row per difference (channel, parameter, value in A, value in
// B) and exits 1, while two equal files exit 0 with empty output.
TEST_F(CliDiffTest, ProgramFilesDifferLineByLineAndEqualFilesPrintNothing) {
  CKorvexLinkDoc a;
  a.Data().SetProgramName("Hall");
  // Output index 2 prints as CH3 and filter index 1 as EQ2; per the expected text, gain index 270
  // shows as -3.0dB and 330 as 3.0dB.
  a.Data().GetOutput(2).GetFilter(1).SetGainIndex(270);
  const std::string fileA = SaveProgram("a.dia1", a);
  CKorvexLinkDoc b;
  b.Data().SetProgramName("Hall");
  b.Data().GetOutput(2).GetFilter(1).SetGainIndex(330);
  // Input index 1 is CHB; polarity 1 prints Pol-, against a's default Pol+. The input row comes
  // before the output row in the expected text.
  b.Data().GetInput(1).SetPolarity(1);
  const std::string fileB = SaveProgram("b.dia1", b);

  RunResult result = RunCli("diff " + fileA + " " + fileB);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.out, "CHB\tPolarity\tPol+\tPol-\nCH3\tEQ2 Gain\t-3.0dB\t3.0dB\n");
  EXPECT_EQ(result.err, "");

  // A file compared with itself must give exit 0 and print nothing.
  result = RunCli("diff " + fileA + " " + fileA);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
}

// Bank slots are numbered from 1 here; outputs[0] is CH1, and the expected rows show level 420 as
// 2.0dB and 380 as -2.0dB.
TEST_F(CliDiffTest, BankSlotsCompareWithEachOtherAndWithAProgramFile) {
  CKorvexLinkDoc bank;
  bank.BankSlot(3).name = "Three";
  bank.BankSlot(3).outputs[0].level = 420;
  bank.BankSlot(4).name = "Four";
  bank.BankSlot(4).outputs[0].level = 420;
  const std::string bankA = SaveBank("a.add", bank);
  bank.BankSlot(3).outputs[0].level = 380;
  // bankB is saved after only slot 3's level changed, so the two banks differ in that one field.
  const std::string bankB = SaveBank("b.add", bank);
  CKorvexLinkDoc program;
  // The single program is built from slot 4's image, so it should equal slot 4 of bankA.
  program.Data().LoadFromImage(bank.BankSlot(4));
  const std::string single = SaveProgram("four.dia1", program);

  // Slot 3 of both banks.
  RunResult result = RunCli("diff " + bankA + " " + bankB + " --slot 3");
  // With no --slot-b, the --slot value serves both files; otherwise B, being a bank, would be
  // refused for lacking a slot.
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.out, "CH1\tGain\t2.0dB\t-2.0dB\n");
  // Slot 4 of A against slot 3 of B: the names and the level differ.
  result = RunCli("diff " + bankA + " " + bankB + " --slot 4 --slot-b 3");
  EXPECT_EQ(result.exitCode, 1) << result.err;
  // The program-name row comes first, under the channel label "Program".
  EXPECT_EQ(result.out, "Program\tName\tFour\tThree\nCH1\tGain\t2.0dB\t-2.0dB\n");
  // A program file against a bank slot holding the same program.
  result = RunCli("diff " + single + " " + bankA + " --slot-b 4");
  // Only B needs a slot, because A is a program file; stdout is streamed on failure to show any
  // unexpected rows.
  EXPECT_EQ(result.exitCode, 0) << result.err << result.out;
}

// Both names carry characters that break JSON or line-based text unless handled: quotes, a
// backslash, a tab, a newline, a control byte 0x01 and a byte 0xff that is not valid UTF-8.
TEST_F(CliDiffTest, JsonIsWellFormedWithNamesThatNeedEscaping) {
  CKorvexLinkDoc a;
  a.Data().SetProgramName("Say \"hi\"\\");
  a.Data().GetInput(0).SetName(std::string("A\tb\n\x01\xff", 6));
  const std::string fileA = SaveProgram("quoted.dia1", a);
  CKorvexLinkDoc b;
  const std::string fileB = SaveProgram("plain.dia1", b);

  const RunResult result = RunCli("diff " + fileA + " " + fileB + " --format json");
  EXPECT_EQ(result.exitCode, 1) << result.err;
  // nlohmann's parse throws on malformed input, so reaching the checks below already proves the
  // output is well formed.
  const auto json = nlohmann::json::parse(result.out);
  EXPECT_EQ(json["a"]["file"], fileA);
  EXPECT_EQ(json["b"]["file"], fileB);
  // A program file's entry has no "slot" key; only bank sides carry one.
  EXPECT_FALSE(json["a"].contains("slot"));
  EXPECT_EQ(json["equal"], false);
  // Exactly two rows: the program name against the default "NewProgram", and CHA's name against
  // the default.
  ASSERT_EQ(json["differences"].size(), 2U);
  EXPECT_EQ(json["differences"][0]["channel"], "Program");
  EXPECT_EQ(json["differences"][0]["a"], "Say \"hi\"\\");
  EXPECT_EQ(json["differences"][0]["b"], "NewProgram");
  EXPECT_EQ(json["differences"][1]["channel"], "CHA");
  EXPECT_EQ(json["differences"][1]["parameter"], "Name");
  // The byte that is not UTF-8 is replaced; the rest survives escaped.
  EXPECT_EQ(json["differences"][1]["a"], "A\tb\n\x01\xEF\xBF\xBD");

  // The parameter list in JSON takes the same care.
  const RunResult shown = RunCli("show " + fileA + " --format json");
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  const auto list = nlohmann::json::parse(shown.out);
  EXPECT_EQ(list["program"], "Say \"hi\"\\");
  EXPECT_EQ(list["rows"][0][1], "A\tb\n\x01\xEF\xBF\xBD");

  // In text each difference stays on its own line.
  const RunResult text = RunCli("diff " + fileA + " " + fileB);
  // Two lines only, so the tab and newline inside the name did not split the record.
  const auto lines = Lines(text.out);
  ASSERT_EQ(lines.size(), 2U);
  // In text, the tab, the newline and the 0x01 byte each become a space, while the 0xff byte
  // passes through unchanged; B's side shows the default name Box_A.
  EXPECT_EQ(lines[1], "CHA\tName\tA b  \xff\tBox_A");
}

// One usage case: name becomes the test-name suffix, and both text fields hold placeholders filled
// in per run.
struct DiffUsageCase {
  const char* name;
  std::string arguments;  // "{a}" a program file, "{bank}" a bank file, "{dir}" the folder
  std::string err;        // what stderr starts with
};

// gtest calls this overload to print a parameter in failure messages; it shows the argument
// template before the placeholders are replaced.
void PrintTo(const DiffUsageCase& c, std::ostream* os) {
  *os << c.arguments;
}

class CliDiffUsageTest : public CliDiffTest, public ::testing::WithParamInterface<DiffUsageCase> {};

// A default document is saved once as a program and once as a bank. The placeholders are then
// filled in, and each case must exit 2 with nothing on stdout.
TEST_P(CliDiffUsageTest, TroubleExitsTwoNamingWhatFailed) {
  CKorvexLinkDoc document;
  const std::string program = SaveProgram("u.dia1", document);
  const std::string bank = SaveBank("u.add", document);
  const std::string dir = Temp("").string();
  std::string arguments = GetParam().arguments;
  std::string expected = GetParam().err;
  // The expected message goes through the same replacement as the command, because the messages
  // quote the paths.
  for (std::string* text : {&arguments, &expected}) {
    for (const auto& [key, value] :
         {std::pair<std::string, std::string>{"{a}", program}, {"{bank}", bank}, {"{dir}", dir}}) {
      // The search restarts from the beginning after each replacement, so every occurrence of the
      // key is replaced.
      for (auto at = text->find(key); at != std::string::npos; at = text->find(key)) {
        text->replace(at, key.size(), value);
      }
    }
  }
  const RunResult result = RunCli(arguments);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  // Only a prefix is compared: the "oneFile" message has no newline, so any text after it is
  // accepted. An err shorter than expected cannot match, because substr then returns all of it.
  EXPECT_EQ(result.err.substr(0, expected.size()), expected) << result.err;
}

// Slot numbers outside 1 to 30 are refused for both --slot (31) and --slot-b (0); the lambda names
// each instance after the case's name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliDiffUsageTest,
    ::testing::Values(
        DiffUsageCase{"missingA", "diff {dir}none.dia1 {a}",
                      "korvexlink-cli: File read Error! - {dir}none.dia1: no such file\n"},
        DiffUsageCase{"missingB", "diff {a} {dir}gone.dia1",
                      "korvexlink-cli: File read Error! - {dir}gone.dia1: no such file\n"},
        DiffUsageCase{"bankWithoutSlot", "diff {a} {bank}",
                      "korvexlink-cli: File read Error! - {bank}: a bank file: choose one of its "
                      "programs with --slot N\n"},
        DiffUsageCase{"oneFile", "diff {a}", "korvexlink-cli: B is required"},
        DiffUsageCase{"slotOutOfRange", "diff {bank} {bank} --slot 31",
                      "korvexlink-cli: --slot must be 1 to 30\n"},
        DiffUsageCase{"slotBOutOfRange", "diff {a} {bank} --slot-b 0",
                      "korvexlink-cli: --slot-b must be 1 to 30\n"},
        DiffUsageCase{"csv", "diff {a} {a} --format csv",
                      "korvexlink-cli: --format must be text or json\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace korvex
