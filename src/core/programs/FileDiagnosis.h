// Says why a program or bank file cannot be read or written, for the message's details: the
// file and the reason (not found, a directory, permission denied, empty, truncated at byte N of
// M, not a file of that kind, the other kind). Callers check a file this way before they start
// a transfer, so that a bad path fails at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "base/FailureReason.h"

namespace korvex {

enum class FileKind { kProgram, kBank };

struct FileProblem {
  FailureCause cause = FailureCause::kSystem;
  std::string detail;
};

class FileDiagnosis {
 public:
  // Why `path` cannot be loaded as a `kind` file; nothing when it can.
  [[nodiscard]] static std::optional<FileProblem> ReadProblem(const std::filesystem::path& path,
                                                              FileKind kind);
  // Why these bytes are not a `kind` file; nothing when they are one.
  [[nodiscard]] static std::optional<FileProblem> ContentProblem(
      std::span<const std::uint8_t> bytes, FileKind kind);
  // Why a file cannot be written at `path` (a directory there, a missing or unwritable
  // folder); nothing when writing looks possible.
  [[nodiscard]] static std::optional<FileProblem> WriteProblem(const std::filesystem::path& path);

  // "<path>: <reason>" for a problem.
  [[nodiscard]] static std::string Describe(const std::filesystem::path& path,
                                            const FileProblem& problem);
  // ReadProblem() described, or the bare path when the reason could not be found.
  [[nodiscard]] static std::string DescribeRead(const std::filesystem::path& path, FileKind kind);
  // The reason a write failed with `error` (errno); WriteProblem() first when it finds one.
  [[nodiscard]] static std::string DescribeWrite(const std::filesystem::path& path, int error);
};

}  // namespace korvex
