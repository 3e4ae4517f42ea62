// The editor-lock password and its file "sn.dia" (one archive string).
//
// The file never holds the password itself: its string is "$kvx1$" followed by a salted
// Argon2id hash in libsodium's text form. A file written by older versions that holds the
// password in the clear is accepted once and rewritten in the hashed form at once. The file is
// created with owner-only permissions and replaced atomically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

inline constexpr std::string_view kPasswordFileName = "sn.dia";
inline constexpr std::string_view kPasswordHashPrefix = "$kvx1$";

// Passed in by the application; none of these values is a secret compiled into the editor's
// behaviour beyond the documented first-use default.
struct PasswordSettings {
  // Password in force until the user sets one (a file is created holding its hash).
  std::string initialPassword = "0";
  // Accepted by the lock besides the stored password; empty means there is no master password.
  std::string masterPassword;
  // Argon2id cost; the defaults are libsodium's "interactive" limits.
  unsigned long long hashOpsLimit = 2;
  std::size_t hashMemLimit = 64u * 1024u * 1024u;
};

enum class PasswordLoadResult {
  kLoaded,      // the file held a hashed password
  kMigrated,    // the file held a clear password; it now holds its hash
  kCreated,     // no file: the initial password is in force and the file was created
  kNotWritten,  // no usable file and it could not be written; the initial password is in force
  kCorrupt      // the file could not be parsed; the initial password is in force, file kept
};

class PasswordFile {
 public:
  PasswordFile(std::filesystem::path path, PasswordSettings settings);

  // Reads the file when the screen opens (see PasswordLoadResult). No password is in force
  // before the first call.
  PasswordLoadResult LoadPassword();
  // Writes the text's hash to the file and makes it the current password. When the file cannot
  // be written the result is false and the old password stays in force, so the lock never
  // depends on a password that the next start would not know.
  [[nodiscard]] bool SetPassword(std::string_view text);
  // Takes the content of an existing password file as LoadPassword does, without writing:
  // after kMigrated the caller still has to write the hashed form back.
  PasswordLoadResult AdoptFileContent(std::span<const std::uint8_t> bytes);

  // True when the text is the current password (changing the password asks for this one).
  [[nodiscard]] bool Matches(std::string_view typed) const;
  // True when the text is the current password or the master password (unlocking).
  [[nodiscard]] bool Unlocks(std::string_view typed) const;

  const std::filesystem::path& path() const { return path_; }
  // "sn.dia" in the per-user application-data folder the application chose; the lock must not
  // depend on the folder the program was started from.
  static std::filesystem::path PathIn(const std::filesystem::path& appDataFolder) {
    return appDataFolder / kPasswordFileName;
  }

  // The archive form of the file: one string.
  static std::vector<std::uint8_t> EncodeFile(std::string_view text);
  static std::optional<std::string> DecodeFile(std::span<const std::uint8_t> bytes);

 private:
  std::string Hash(std::string_view text) const;
  bool IsWellFormedHash(std::string_view stored) const;
  static bool Verify(std::string_view stored, std::string_view typed);
  bool WriteStored() const;

  std::filesystem::path path_;
  PasswordSettings settings_;
  std::string stored_;  // the hashed form; empty before LoadPassword
};

}  // namespace korvex
