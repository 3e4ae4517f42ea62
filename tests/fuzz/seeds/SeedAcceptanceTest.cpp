// Every seed that fuzz_seed_writer makes for a file, text or payload parser must be taken by that
// parser as it stands: a seed the reader refuses would start the fuzzer at the shallow refusal
// paths again. The seed folder comes from the build (KORVEX_SEED_FOLDER).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "SimStateFile.h"
#include "base/ArchiveReader.h"
#include "filters/EqTextReader.h"
#include "link/ReadBackDecoder.h"
#include "model/Audio_Data.h"
#include "model/BankFile.h"
#include "model/KorvexLinkDoc.h"
#include "programs/DocumentFiles.h"
#include "programs/PasswordFile.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The password that fuzz_seed_writer stores in both forms of the password file.
constexpr std::string_view kSeedPassword = "1234";

// The file is read in binary mode so no bytes are translated; a file that cannot be opened gives
// an empty vector.
Bytes ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The seed files listed for a target, in the comma-separated form libFuzzer reads.
std::vector<fs::path> SeedList(const std::string& target) {
  // Entries are split on commas only and used as paths as written, so relative entries resolve
  // against the test's working directory; a missing list gives an empty vector.
  std::ifstream in(fs::path(KORVEX_SEED_FOLDER) / (target + ".seeds"));
  std::vector<fs::path> files;
  std::string file;
  while (std::getline(in, file, ',')) {
    files.emplace_back(file);
  }
  return files;
}

// Each check returns why the parser refused the seed, or nothing when it took it.
using Check = std::optional<std::string> (*)(const fs::path& name, std::span<const std::uint8_t>);

// A program seed only has to decode; leftover bytes are not checked here.
std::optional<std::string> ProgramTaken(const fs::path&, std::span<const std::uint8_t> bytes) {
  korvex::CKorvexLinkDoc document;
  if (!korvex::DocumentFiles::DecodeProgram(document, bytes)) {
    return "the program file reader refused it";
  }
  return std::nullopt;
}

// A data set seed must load and consume every byte.
std::optional<std::string> DataSetTaken(const fs::path&, std::span<const std::uint8_t> bytes) {
  korvex::CAudio_Data data;
  korvex::ArchiveReader reader(bytes);
  if (!data.Load(reader)) {
    return "the data set refused it";
  }
  if (!reader.AtEnd()) {
    return "the data set left bytes unread";
  }
  return std::nullopt;
}

// A bank seed is a whole bank (.bank) or the single program image a bank repeats (.image).
std::optional<std::string> BankTaken(const fs::path& name, std::span<const std::uint8_t> bytes) {
  // The file extension picks the reader, and a bank seed with any other extension counts as
  // refused and is reported by name.
  if (name.extension() == ".bank") {
    return korvex::BankFile::Decode(bytes)
               ? std::nullopt
               : std::optional<std::string>("the bank reader refused it");
  }
  if (name.extension() == ".image") {
    // A single image, like a data set, must leave no bytes unread.
    korvex::ArchiveReader reader(bytes);
    korvex::ProgramImage image;
    if (!korvex::BankFile::ReadImage(reader, image) || !reader.AtEnd()) {
      return "the program image reader refused it or left bytes unread";
    }
    return std::nullopt;
  }
  return "no reader for a bank seed named " + name.filename().string();
}

// These hash limits match the password fuzz target; the seed must load in its current or migrated
// form and must then unlock with kSeedPassword.
std::optional<std::string> PasswordTaken(const fs::path&, std::span<const std::uint8_t> bytes) {
  korvex::PasswordSettings settings;
  settings.hashOpsLimit = 1;
  settings.hashMemLimit = 8192;
  korvex::PasswordFile file("unused-sn.dia", settings);
  const auto result = file.AdoptFileContent(bytes);
  if (result != korvex::PasswordLoadResult::kLoaded &&
      result != korvex::PasswordLoadResult::kMigrated) {
    return "the password file reader refused it";
  }
  if (!file.Unlocks(kSeedPassword)) {
    return "the password it holds does not unlock";
  }
  return std::nullopt;
}

std::optional<std::string> StateTaken(const fs::path&, std::span<const std::uint8_t> bytes) {
  std::string error;
  const std::string text(bytes.begin(), bytes.end());
  if (!korvex::SimStateFile::FromJson(text, error)) {
    return "the state file reader refused it: " + error;
  }
  return std::nullopt;
}

// One refusal note is enough to fail, and the first is reported; text that yields no filter fails
// too.
std::optional<std::string> EqTextTaken(const fs::path&, std::span<const std::uint8_t> bytes) {
  const auto read = korvex::EqTextReader::Read(std::string(bytes.begin(), bytes.end()));
  if (!read.refusals.empty()) {
    return "the filter text reader refused " + korvex::NoteText(read.refusals.front());
  }
  if (read.filters.empty()) {
    return "the filter text reader found no filter in it";
  }
  return std::nullopt;
}

// Byte 0 names the direction (bit 7 input, bit 6 the model family) and the channel.
std::optional<std::string> ChannelTaken(const fs::path&, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    return "it is empty";
  }
  // Each seed gets a fresh decoder with the data set's default model type, and bit 5 is never
  // read, so every seed decodes with the first argument false.
  korvex::CAudio_Data readBack;
  korvex::ProgramImage image;
  korvex::ReadBackDecoder decoder(readBack, image);
  const bool input = (bytes[0] & 0x80) != 0;
  const int index = bytes[0] & 0x0F;
  const auto payload = bytes.subspan(1);
  const bool decoded = input ? decoder.DecodeInputChannel(false, index, payload)
                             : decoder.DecodeOutputChannel(false, index, payload);
  return decoded ? std::nullopt : std::optional<std::string>("the channel decoder refused it");
}

// `target` names both the seed list file and the test instance; PrintTo makes gtest show that name
// instead of raw bytes.
struct SeededParser {
  const char* target;
  Check check;

  friend void PrintTo(const SeededParser& parser, std::ostream* out) { *out << parser.target; }
};

class SeedAcceptance : public testing::TestWithParam<SeededParser> {};

// A missing seed file stops the run at once; refusals are only expected, so every refused seed is
// reported, with SCOPED_TRACE naming its file.
TEST_P(SeedAcceptance, EverySeedIsTakenByItsParser) {
  const auto& [target, check] = GetParam();
  const auto files = SeedList(target);
  ASSERT_FALSE(files.empty()) << "no seeds listed for " << target << " in " << KORVEX_SEED_FOLDER;
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    ASSERT_TRUE(fs::is_regular_file(file)) << "the listed seed is missing";
    const Bytes bytes = ReadBytes(file);
    const auto refusal = check(file, bytes);
    EXPECT_FALSE(refusal.has_value()) << refusal.value_or("");
  }
}

// Target names contain only letters and underscores, as gtest requires for instance names.
std::string TargetName(const testing::TestParamInfo<SeededParser>& info) {
  return info.param.target;
}

// Each entry's target name must match a .seeds list in KORVEX_SEED_FOLDER, or that instance fails
// on an empty list.
INSTANTIATE_TEST_SUITE_P(Parsers, SeedAcceptance,
                         testing::Values(SeededParser{"program_file", ProgramTaken},
                                         SeededParser{"data_set_load", DataSetTaken},
                                         SeededParser{"bank_file", BankTaken},
                                         SeededParser{"password_file", PasswordTaken},
                                         SeededParser{"sim_state_file", StateTaken},
                                         SeededParser{"eq_text", EqTextTaken},
                                         SeededParser{"read_back_decoder", ChannelTaken}),
                         TargetName);

}  // namespace
