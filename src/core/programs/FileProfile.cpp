/*
 * Per-screen-model file settings: a fixed table with one profile per model holding file
 * extensions, a flag for using the music folder, and the read and write error texts. Helpers pick
 * a model's profile, choose the folder for file dialogs, append an extension to a name, and create
 * the music folder.
 */
#include "programs/FileProfile.h"

#include <array>
#include <system_error>

namespace korvex {
namespace {

constexpr std::array<std::string_view, 1> k24Types = {".dia24"};
constexpr std::array<std::string_view, 1> k26Types = {".dia26"};
constexpr std::array<std::string_view, 1> k36Types = {".dia36"};
constexpr std::array<std::string_view, 2> k48Types = {".dia1", ".ad48"};

// Row order must follow the ScreenModel enumerators, because FileProfileFor uses the model's
// integer value as the row index.
const FileProfile kProfiles[] = {
    {".dia24", k24Types, ".dat24", false, "  File read Error!  ", "  File read Error!  ",
     "MusicFile Write Error", "MusicFile Write Error"},
    {".dia26", k26Types, ".dat26", false, "File read Error", "File read Error",
     "MusicFile Write Error", "MusicFile Write Error"},
    {".dia36", k36Types, ".dat36", false, "File read Error", "File read Error",
     "MusicFile Write Error", "MusicFile Write Error"},
    {".dia1", k48Types, ".add", true, "  File read Error!  ", "File read Error!",
     "MusicFile Write Error!", "File Write Error!"},
};

}  // namespace

const FileProfile& FileProfileFor(ScreenModel model) {
  return kProfiles[static_cast<int>(model)];
}

std::filesystem::path DialogFolder(const FileProfile& profile,
                                   const std::filesystem::path& userFolder) {
  return profile.usesMusicFolder ? userFolder / kMusicFolderName : userFolder;
}

// The extension is added only when the name does not already contain it anywhere: "show" becomes
// "show.dia24", and "show.dia24" is kept as it is.
std::string WithExtension(std::string name, std::string_view extension) {
  if (name.find(extension) == std::string::npos) {
    name += extension;
  }
  return name;
}

bool EnsureMusicFolder(const std::filesystem::path& userFolder) {
  const std::filesystem::path folder = userFolder / kMusicFolderName;
  std::error_code error;
  // An existing folder is no error; the result comes from is_directory afterwards, so it is true
  // whether the folder was made now or was already there.
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

}  // namespace korvex
