/*
 * Tests the password file, which stores a hashed password string and creates itself with the
 * initial password when missing. A clear-text file is accepted once and rewritten in hashed form.
 * Each test uses its own temporary folder and the cheap hash settings. Failed writes and corrupt
 * files keep the password in memory and leave the file's bytes alone. A master password unlocks
 * without being the stored password.
 */
#include "programs/PasswordFile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/ArchiveWriter.h"
#include "base/FileAccess.h"
#include "support/TempFolder.h"

namespace korvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The cheapest Argon2id cost keeps the tests quick; the format is the same.
PasswordSettings CheapSettings(std::string master = "") {
  PasswordSettings settings;
  settings.initialPassword = "7";
  settings.masterPassword = std::move(master);
  settings.hashOpsLimit = 1;
  settings.hashMemLimit = 8192;
  return settings;
}

// Turns a read or decode failure into a marker text, so a failed check prints which step went
// wrong.
std::string FileString(const std::filesystem::path& path) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) {
    return "<unreadable>";
  }
  return PasswordFile::DecodeFile(*bytes).value_or("<undecodable>");
}

// A raw byte search, used to show that the clear text appears nowhere in the rewritten file.
bool Contains(const Bytes& bytes, std::string_view text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST(PasswordFile, MissingFileIsCreatedOwnerOnlyWithHashedInitialPassword) {
  TempFolder folder;
  PasswordFile file(folder / "sn.dia", CheapSettings());
  EXPECT_EQ(file.LoadPassword(), PasswordLoadResult::kCreated);
  EXPECT_TRUE(file.Matches("7"));
  EXPECT_FALSE(file.Matches("8"));
  EXPECT_FALSE(file.Matches(""));
  EXPECT_EQ(std::filesystem::status(folder / "sn.dia").permissions(), kOwnerOnlyPerms);
  const std::string stored = FileString(folder / "sn.dia");
  // The file holds a tagged hash string, not the password "7".
  EXPECT_TRUE(stored.starts_with("$kvx1$$argon2id$")) << stored;
}

TEST(PasswordFile, ClearTextFileIsAcceptedOnceAndRewrittenHashed) {
  TempFolder folder;
  const Bytes clear = PasswordFile::EncodeFile("Ab12cd34");
  // The clear form is one length byte followed by the characters.
  ASSERT_EQ(clear, (Bytes{8, 'A', 'b', '1', '2', 'c', 'd', '3', '4'}));
  ASSERT_TRUE(WriteFileAtomically(folder / "sn.dia", clear));

  PasswordFile file(folder / "sn.dia", CheapSettings());
  EXPECT_EQ(file.LoadPassword(), PasswordLoadResult::kMigrated);
  EXPECT_TRUE(file.Matches("Ab12cd34"));
  // Matching is case-sensitive.
  EXPECT_FALSE(file.Matches("ab12cd34"));
  const auto rewritten = ReadWholeFile(folder / "sn.dia");
  ASSERT_TRUE(rewritten);
  // Migration rewrites the file so the clear password is gone, and keeps it owner-only.
  EXPECT_FALSE(Contains(*rewritten, "Ab12cd34"));
  EXPECT_EQ(std::filesystem::status(folder / "sn.dia").permissions(), kOwnerOnlyPerms);

  PasswordFile again(folder / "sn.dia", CheapSettings());
  // The second load finds the hashed form and reports kLoaded, not another migration.
  EXPECT_EQ(again.LoadPassword(), PasswordLoadResult::kLoaded);
  EXPECT_TRUE(again.Matches("Ab12cd34"));
}

TEST(PasswordFile, SetPasswordPersistsAndReplacesTheOldOne) {
  TempFolder folder;
  PasswordFile file(folder / "sn.dia", CheapSettings());
  (void)file.LoadPassword();
  ASSERT_TRUE(file.SetPassword("Z9"));
  EXPECT_TRUE(file.Matches("Z9"));
  EXPECT_FALSE(file.Matches("7"));

  PasswordFile reopened(folder / "sn.dia", CheapSettings());
  EXPECT_EQ(reopened.LoadPassword(), PasswordLoadResult::kLoaded);
  EXPECT_TRUE(reopened.Matches("Z9"));
  EXPECT_FALSE(reopened.Matches("7"));
}

TEST(PasswordFile, UnwritableFileKeepsTheOldPassword) {
  TempFolder folder;
  PasswordFile file(folder / "no-such-folder" / "sn.dia", CheapSettings("135790"));
  // The file cannot be created, yet the initial password still works from memory.
  EXPECT_EQ(file.LoadPassword(), PasswordLoadResult::kNotWritten);
  EXPECT_TRUE(file.Matches("7"));
  EXPECT_FALSE(file.SetPassword("42"));
  EXPECT_TRUE(file.Matches("7"));
  EXPECT_FALSE(file.Matches("42"));
  EXPECT_FALSE(file.Unlocks("42"));
  // Unlocks accepts the master password even though nothing could be stored.
  EXPECT_TRUE(file.Unlocks("135790"));
}

TEST(PasswordFile, FileThatBecomesUnwritableKeepsTheStoredPassword) {
  TempFolder folder;
  const auto path = folder / "sn.dia";
  PasswordFile file(path, CheapSettings());
  (void)file.LoadPassword();
  ASSERT_TRUE(file.SetPassword("Old1"));
  // A directory in the file's place makes the atomic replace fail.
  std::filesystem::remove(path);
  // A directory in the file's place makes the replace fail, so the in-memory password must stay
  // the old one.
  std::filesystem::create_directory(path);
  EXPECT_FALSE(file.SetPassword("New2"));
  EXPECT_TRUE(file.Matches("Old1"));
  EXPECT_FALSE(file.Matches("New2"));
}

TEST(PasswordFile, CorruptFilesFallBackToInitialAndAreKept) {
  struct Case {
    const char* label;
    Bytes bytes;
  };
  ArchiveWriter garbageHash;
  // Uses the same string framing and tag as a real hash, but with no valid hash after it.
  garbageHash.WriteString("$kvx1$$argon2id$nonsense");
  Bytes trailing = PasswordFile::EncodeFile("1234");
  trailing.push_back(0);
  const Case cases[] = {
      {"empty file", {}},
      {"length beyond end", {5, '1', '2'}},
      {"trailing byte", trailing},
      {"malformed hash", garbageHash.Bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    ASSERT_TRUE(WriteFileAtomically(folder / "sn.dia", c.bytes));
    PasswordFile file(folder / "sn.dia", CheapSettings());
    EXPECT_EQ(file.LoadPassword(), PasswordLoadResult::kCorrupt);
    EXPECT_TRUE(file.Matches("7"));
    // The corrupt bytes are kept as they were, not overwritten by the fallback.
    EXPECT_EQ(ReadWholeFile(folder / "sn.dia"), c.bytes);
  }
}

TEST(PasswordFile, MasterPasswordUnlocksButIsNotThePassword) {
  struct Case {
    const char* label;
    std::string master;
    std::string typed;
    bool unlocks;
    bool matches;
  };
  // Unlocks accepts the stored or the master password, while Matches accepts only the stored one.
  // A prefix of the master fails, and an empty master does not let empty input unlock.
  const Case cases[] = {
      {"master typed", "246810", "246810", true, false},
      {"stored typed", "246810", "7", true, true},
      {"master prefix", "246810", "24681", false, false},
      {"wrong text", "246810", "135791", false, false},
      {"no master, empty typed", "", "", false, false},
      {"no master, stored typed", "", "7", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    PasswordFile file(folder / "sn.dia", CheapSettings(c.master));
    (void)file.LoadPassword();
    EXPECT_EQ(file.Unlocks(c.typed), c.unlocks);
    EXPECT_EQ(file.Matches(c.typed), c.matches);
  }
}

TEST(PasswordFile, NothingMatchesBeforeLoading) {
  TempFolder folder;
  PasswordFile file(folder / "sn.dia", CheapSettings());
  // Matches fails until LoadPassword has run, and the constructor creates no file.
  EXPECT_FALSE(file.Matches("7"));
  EXPECT_FALSE(std::filesystem::exists(folder / "sn.dia"));
}

}  // namespace
}  // namespace korvex
