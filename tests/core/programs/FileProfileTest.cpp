/*
 * Checks the per-screen file settings: each model's program and bank extensions, the program types
 * it opens, whether dialogs use a MusicFile subfolder, and its exact error texts, spacing
 * included. Also covers how a typed name gets its extension and how the music folder is created.
 */
#include "programs/FileProfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "support/TempFolder.h"

namespace korvex {
namespace {

TEST(FileProfile, ExtensionsFoldersAndMessagesPerScreen) {
  struct Case {
    ScreenModel model;
    std::string_view program;
    std::vector<std::string_view> loadTypes;
    std::string_view bank;
    bool music;
    std::string_view programRead, bankRead, programWrite, bankWrite;
  };
  const Case cases[] = {
      {ScreenModel::k2x4,
       ".dia24",
       {".dia24"},
       ".dat24",
       false,
       "  File read Error!  ",
       "  File read Error!  ",
       "MusicFile Write Error",
       "MusicFile Write Error"},
      {ScreenModel::k2x6,
       ".dia26",
       {".dia26"},
       ".dat26",
       false,
       "File read Error",
       "File read Error",
       "MusicFile Write Error",
       "MusicFile Write Error"},
      {ScreenModel::k3x6,
       ".dia36",
       {".dia36"},
       ".dat36",
       false,
       "File read Error",
       "File read Error",
       "MusicFile Write Error",
       "MusicFile Write Error"},
      {ScreenModel::k4x8,
       ".dia1",
       {".dia1", ".ad48"},
       ".add",
       true,
       "  File read Error!  ",
       "File read Error!",
       "MusicFile Write Error!",
       "File Write Error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const FileProfile& p = FileProfileFor(c.model);
    EXPECT_EQ(p.programExtension, c.program);
    // The load types are copied into a vector so the whole list, including its order, is compared.
    EXPECT_EQ(std::vector<std::string_view>(p.programLoadTypes.begin(), p.programLoadTypes.end()),
              c.loadTypes);
    EXPECT_EQ(p.bankExtension, c.bank);
    EXPECT_EQ(p.usesMusicFolder, c.music);
    EXPECT_EQ(p.programReadError, c.programRead);
    EXPECT_EQ(p.bankReadError, c.bankRead);
    EXPECT_EQ(p.programWriteError, c.programWrite);
    EXPECT_EQ(p.bankWriteError, c.bankWrite);
    // Only profiles that use the music folder put dialogs in a MusicFile subfolder under the given
    // base.
    EXPECT_EQ(DialogFolder(p, "/w"),
              c.music ? std::filesystem::path("/w/MusicFile") : std::filesystem::path("/w"));
  }
}

TEST(FileProfile, ExtensionAddedOnlyWhenNotContained) {
  struct Case {
    std::string typed;
    std::string_view extension;
    std::string expected;
  };
  // The extension is added unless the name already contains it anywhere, matched case-sensitively.
  // So "live.dia26.old" is kept, "live.DIA26" gains ".dia26", and an empty name becomes the bare
  // extension.
  const Case cases[] = {
      {"live", ".dia26", "live.dia26"},
      {"live.dia26", ".dia26", "live.dia26"},
      {"live.dia26.old", ".dia26", "live.dia26.old"},
      {"live.dia24", ".dia26", "live.dia24.dia26"},
      {"live.DIA26", ".dia26", "live.DIA26.dia26"},
      {"", ".add", ".add"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithExtension(c.typed, c.extension), c.expected) << c.typed;
  }
}

TEST(FileProfile, MusicFolderIsCreatedOnce) {
  TempFolder folder;
  EXPECT_TRUE(EnsureMusicFolder(folder.path()));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "MusicFile"));
  EXPECT_TRUE(EnsureMusicFolder(folder.path()));
  // A regular file named MusicFile makes creation fail rather than being replaced.
  std::filesystem::remove(folder / "MusicFile");
  { std::ofstream blocker(folder / "MusicFile"); }
  EXPECT_FALSE(EnsureMusicFolder(folder.path()));
}

}  // namespace
}  // namespace korvex
