// File names, folders and failure messages of program and bank files for each model screen.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace korvex {

enum class ScreenModel { k2x4, k2x6, k3x6, k4x8 };

// Where the files live. The application picks a per-user folder (a documents folder of its
// own, never the working directory) and hands it in as `userFolder`; the 4x8 screen's files are
// in the folder "MusicFile" below it, the name the screens' messages quote.
inline constexpr std::string_view kMusicFolderName = "MusicFile";

struct FileProfile {
  std::string_view programExtension;                   // added when saving a program
  std::span<const std::string_view> programLoadTypes;  // offered when loading a program
  std::string_view bankExtension;
  bool usesMusicFolder;  // dialogs open in "MusicFile" instead of the working directory
  std::string_view programReadError;
  std::string_view bankReadError;
  std::string_view programWriteError;
  std::string_view bankWriteError;
};

const FileProfile& FileProfileFor(ScreenModel model);

// The folder the screen's file dialogs open in.
std::filesystem::path DialogFolder(const FileProfile& profile,
                                   const std::filesystem::path& userFolder);

// The chosen name with the extension appended, unless the name already contains the extension
// anywhere (also in the middle, followed by more text).
std::string WithExtension(std::string name, std::string_view extension);

// Creates "MusicFile" (and the user folder above it) when it is missing; false when it cannot.
[[nodiscard]] bool EnsureMusicFolder(const std::filesystem::path& userFolder);

}  // namespace korvex
