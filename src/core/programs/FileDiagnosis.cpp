/*
 * Finds the first reason a program or bank file cannot be loaded or saved and turns it into a
 * FailureCause with optional detail text. Read checks run from the cheapest to the dearest: file
 * status, opening, size limit, whole read, the layout walk of both kinds, and finally a full
 * decode into a scratch document. Write checks only inspect the target and its folder and create
 * nothing. The Describe functions wrap these for messages and fall back to the bare path when no
 * reason is found.
 */
#include "programs/FileDiagnosis.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "model/BankFile.h"
#include "programs/DocumentFiles.h"
#include "base/FileAccess.h"

namespace korvex {

namespace {

FileProblem Problem(FailureCause cause, std::string detail = {}) {
  return FileProblem{cause, std::move(detail)};
}

FileProblem FromErrno(int error) {
  return Problem(FailureReason::FileCause(error), std::strerror(error));
}

LayoutCheck CheckLayout(std::span<const std::uint8_t> bytes, FileKind kind) {
  return kind == FileKind::kProgram ? DocumentFiles::CheckProgramLayout(bytes)
                                    : BankFile::CheckLayout(bytes);
}

// For example, size 100 and needed 480 give "100 of 480" when exact, or "100 of at least 480"
// otherwise.
std::string Truncation(const LayoutCheck& check) {
  return std::to_string(check.size) + (check.neededExact ? " of " : " of at least ") +
         std::to_string(check.needed);
}

}  // namespace

std::optional<FileProblem> FileDiagnosis::ContentProblem(std::span<const std::uint8_t> bytes,
                                                         FileKind kind) {
  if (bytes.empty()) {
    return Problem(FailureCause::kFileEmpty);
  }
  // The other kind is tried only when this kind's layout is not whole, so a bank file opened as a
  // program reports kIsBankFile instead of truncated or foreign.
  const FileKind other = kind == FileKind::kProgram ? FileKind::kBank : FileKind::kProgram;
  const LayoutCheck own = CheckLayout(bytes, kind);
  if (own.outcome != LayoutCheck::Outcome::kWhole &&
      CheckLayout(bytes, other).outcome == LayoutCheck::Outcome::kWhole) {
    return Problem(kind == FileKind::kProgram ? FailureCause::kIsBankFile
                                              : FailureCause::kIsProgramFile);
  }
  const FailureCause notThisKind =
      kind == FileKind::kProgram ? FailureCause::kNotProgramFile : FailureCause::kNotBankFile;
  switch (own.outcome) {
    case LayoutCheck::Outcome::kTruncated:
      return Problem(FailureCause::kFileTruncated, Truncation(own));
    case LayoutCheck::Outcome::kTrailing:
    case LayoutCheck::Outcome::kForeign:
      return Problem(notThisKind);
    case LayoutCheck::Outcome::kWhole:
      break;
  }
  // A whole layout can still hold content that fails to load, so a decode into a scratch document
  // decides last, leaving the caller's document untouched.
  CKorvexLinkDoc scratch;
  const bool decoded = kind == FileKind::kProgram ? DocumentFiles::DecodeProgram(scratch, bytes)
                                                  : DocumentFiles::DecodeBank(scratch, bytes);
  if (!decoded) {
    return Problem(notThisKind);
  }
  return std::nullopt;
}

std::optional<FileProblem> FileDiagnosis::ReadProblem(const std::filesystem::path& path,
                                                      FileKind kind) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  // A path whose status cannot be taken has no known type and so also counts as not found here.
  if (!std::filesystem::exists(status)) {
    return Problem(FailureCause::kFileNotFound);
  }
  if (std::filesystem::is_directory(status)) {
    return Problem(FailureCause::kIsDirectory);
  }
  if (!std::filesystem::is_regular_file(status)) {
    return Problem(FailureCause::kSystem, "not a regular file");
  }
  // Opened and closed only to learn the errno, such as permission denied, before the whole file is
  // read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return FromErrno(errno);
  }
  ::close(fd);
  if (std::filesystem::file_size(path, error) > kMaxArchiveFileSize) {
    return Problem(FailureCause::kFileTooLarge);
  }
  const auto bytes = ReadWholeFile(path);
  if (!bytes) {
    return Problem(FailureCause::kSystem, "the file could not be read");
  }
  return ContentProblem(*bytes, kind);
}

std::optional<FileProblem> FileDiagnosis::WriteProblem(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    return Problem(FailureCause::kIsDirectory);
  }
  const std::filesystem::path parent = path.parent_path();
  // A bare file name has an empty parent, so the current folder is checked.
  const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
  if (!std::filesystem::is_directory(folder, error)) {
    return Problem(FailureCause::kFolderMissing);
  }
  // The file is written next to the target and renamed over it: the folder must take files.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return FromErrno(errno);
  }
  return std::nullopt;
}

std::string FileDiagnosis::Describe(const std::filesystem::path& path, const FileProblem& problem) {
  return FailureReason::Describe(path.string(), problem.cause, problem.detail);
}

std::string FileDiagnosis::DescribeRead(const std::filesystem::path& path, FileKind kind) {
  const auto problem = ReadProblem(path, kind);
  return problem ? Describe(path, *problem) : path.string();
}

// WriteProblem's specific cause comes before the errno of the failed write; with no problem found
// and an error of 0, the bare path is returned.
std::string FileDiagnosis::DescribeWrite(const std::filesystem::path& path, int error) {
  if (const auto problem = WriteProblem(path)) {
    return Describe(path, *problem);
  }
  return error != 0 ? Describe(path, FromErrno(error)) : path.string();
}

}  // namespace korvex
