/*
 * Keeps the editor-lock password as a libsodium Argon2id string behind kPasswordHashPrefix, stored
 * as one archive string in the password file. LoadPassword reads the file and hands its bytes to
 * AdoptFileContent, which keeps a prefixed hash, rehashes a clear password, or falls back to the
 * hashed initial password; WriteStored then writes stored_ back atomically. Matches and Unlocks
 * check typed text against stored_ through Verify, and SodiumForm first copies the stored text
 * into the terminated buffer libsodium reads. The constructor initialises libsodium, so every
 * later hashing call runs on an initialised library.
 */
#include "programs/PasswordFile.h"

#include <sodium.h>

#include <array>
#include <stdexcept>
#include <utility>

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "base/FileAccess.h"

namespace korvex {

PasswordFile::PasswordFile(std::filesystem::path path, PasswordSettings settings)
    : path_(std::move(path)), settings_(std::move(settings)) {
  // sodium_init returns 1 when the library is already initialised, so only a negative result is a
  // failure and several PasswordFile objects can be constructed.
  if (sodium_init() < 0) {
    throw std::runtime_error("libsodium could not be initialised");
  }
}

std::vector<std::uint8_t> PasswordFile::EncodeFile(std::string_view text) {
  ArchiveWriter writer;
  writer.WriteString(text);
  return writer.TakeBytes();
}

std::optional<std::string> PasswordFile::DecodeFile(std::span<const std::uint8_t> bytes) {
  ArchiveReader reader(bytes);
  std::string text = reader.ReadString();
  // A read that failed partway or left bytes behind means the file is not exactly one archive
  // string, so nothing is taken from it, not even a readable prefix.
  if (!reader.ok() || !reader.AtEnd()) {
    return std::nullopt;
  }
  return text;
}

std::string PasswordFile::Hash(std::string_view text) const {
  // Zero-initialised, so the array is always terminated, and out.data() can be appended as a C
  // string.
  std::array<char, crypto_pwhash_STRBYTES> out{};
  if (crypto_pwhash_str(out.data(), text.data(), text.size(), settings_.hashOpsLimit,
                        settings_.hashMemLimit) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  // The prefix is what AdoptFileContent uses to tell a stored hash from a clear password written
  // in the old form.
  return std::string(kPasswordHashPrefix) + out.data();
}

namespace {

using HashBuffer = std::array<char, crypto_pwhash_STRBYTES>;

// libsodium reads a terminated string of at most crypto_pwhash_STRBYTES bytes; the stored text
// comes from a file, so it is copied into such a buffer first.
std::optional<HashBuffer> SodiumForm(std::string_view stored) {
  if (!stored.starts_with(kPasswordHashPrefix)) {
    return std::nullopt;
  }
  const std::string_view hash = stored.substr(kPasswordHashPrefix.size());
  HashBuffer buffer{};
  // At least one byte must stay free for the terminator: with STRBYTES bytes, at most STRBYTES - 1
  // characters fit. An embedded NUL would make libsodium read a shorter string than the one
  // stored.
  if (hash.size() >= buffer.size() || hash.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  hash.copy(buffer.data(), hash.size());
  return buffer;
}

}  // namespace

bool PasswordFile::IsWellFormedHash(std::string_view stored) const {
  const std::optional<HashBuffer> buffer = SodiumForm(stored);
  // needs_rehash returns -1 only for text that is not a valid hash string, so >= 0 also accepts
  // hashes made with other cost limits.
  return buffer && crypto_pwhash_str_needs_rehash(buffer->data(), settings_.hashOpsLimit,
                                                  settings_.hashMemLimit) >= 0;
}

bool PasswordFile::Verify(std::string_view stored, std::string_view typed) {
  const std::optional<HashBuffer> buffer = SodiumForm(stored);
  return buffer && crypto_pwhash_str_verify(buffer->data(), typed.data(), typed.size()) == 0;
}

bool PasswordFile::WriteStored() const {
  const std::vector<std::uint8_t> bytes = EncodeFile(stored_);
  return WriteFileAtomically(path_, bytes, kOwnerOnlyPerms);
}

PasswordLoadResult PasswordFile::LoadPassword() {
  std::error_code error;
  // An error while checking also makes exists return false, so that case is handled like a missing
  // file and a new file is written.
  if (!std::filesystem::exists(path_, error)) {
    stored_ = Hash(settings_.initialPassword);
    return WriteStored() ? PasswordLoadResult::kCreated : PasswordLoadResult::kNotWritten;
  }
  const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path_);
  if (!bytes) {
    // The unreadable file is left as it is; only the in-memory password falls back to the initial
    // one.
    stored_ = Hash(settings_.initialPassword);
    return PasswordLoadResult::kCorrupt;
  }
  const PasswordLoadResult result = AdoptFileContent(*bytes);
  // After migration the clear password must not stay on disk. If the write fails, stored_ still
  // holds the hash in memory, but the caller gets kNotWritten.
  if (result == PasswordLoadResult::kMigrated && !WriteStored()) {
    return PasswordLoadResult::kNotWritten;
  }
  return result;
}

PasswordLoadResult PasswordFile::AdoptFileContent(std::span<const std::uint8_t> bytes) {
  const std::optional<std::string> text = DecodeFile(bytes);
  // Prefixed text that is not a valid hash counts as corrupt instead of being migrated, so the
  // prefixed text itself never becomes the password.
  if (!text || (text->starts_with(kPasswordHashPrefix) && !IsWellFormedHash(*text))) {
    stored_ = Hash(settings_.initialPassword);
    return PasswordLoadResult::kCorrupt;
  }
  if (text->starts_with(kPasswordHashPrefix)) {
    stored_ = *text;
    return PasswordLoadResult::kLoaded;
  }
  // Any other decoded text, the empty string included, is taken as a clear password and hashed.
  stored_ = Hash(*text);
  return PasswordLoadResult::kMigrated;
}

bool PasswordFile::SetPassword(std::string_view text) {
  // exchange keeps the previous hash, so a failed write can put it back.
  std::string previous = std::exchange(stored_, Hash(text));
  if (WriteStored()) {
    return true;
  }
  stored_ = std::move(previous);
  return false;
}

bool PasswordFile::Matches(std::string_view typed) const {
  return Verify(stored_, typed);
}

bool PasswordFile::Unlocks(std::string_view typed) const {
  const std::string& master = settings_.masterPassword;
  // Lengths are compared first because sodium_memcmp compares a fixed count of bytes. An empty
  // master password never matches, not even empty typed text.
  const bool isMaster = !master.empty() && master.size() == typed.size() &&
                        sodium_memcmp(master.data(), typed.data(), typed.size()) == 0;
  return isMaster || Matches(typed);
}

}  // namespace korvex
