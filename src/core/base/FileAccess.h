// Whole-file reads and atomic replacement of a file, for the editor's program, bank and
// password files. These are the only file-system calls of the programs folder; the write goes
// through POSIX so that the data reaches the disk before the old file is replaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace korvex {

// Files larger than this are not the editor's files (a bank file is a few kilobytes); reading
// one is refused instead of allocating its size.
inline constexpr std::uintmax_t kMaxArchiveFileSize = 16u * 1024u * 1024u;

inline constexpr std::filesystem::perms kDocumentFilePerms =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;
inline constexpr std::filesystem::perms kOwnerOnlyPerms =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// The whole content of a regular file, or nothing when it cannot be opened or read or is larger
// than kMaxArchiveFileSize.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadWholeFile(
    const std::filesystem::path& path);

// Writes the bytes to a new temporary file in the target's folder, flushes it to disk, gives it
// the permissions and renames it over the target. Returns false when any step fails (errno
// tells why); the previous file is then untouched and the temporary file removed.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& path,
                                       std::span<const std::uint8_t> bytes,
                                       std::filesystem::perms perms = kDocumentFilePerms);

}  // namespace korvex
