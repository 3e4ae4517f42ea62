/*
 * Turns a failure cause and an optional detail into the text the user reads. Text looks the cause
 * up in the fixed pattern table and Fill puts the detail into each "{}" blank. Describe puts the
 * target and ": " in front of that text. FileCause and NetworkCause map an errno value to the
 * nearest cause. DescribeFileError and DescribeNetworkError chain the two steps: errno to cause,
 * then cause to text, with the system's own text or the time limit as the detail.
 */
#include "base/FailureReason.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace korvex {

namespace {

// "{}" marks where the detail goes.
constexpr std::array<std::pair<FailureCause, std::string_view>, 32> kReasons = {{
    {FailureCause::kFileNotFound, "no such file"},
    {FailureCause::kIsDirectory, "is a directory, not a file"},
    {FailureCause::kPermissionDenied, "permission denied"},
    {FailureCause::kFileEmpty, "the file is empty"},
    {FailureCause::kFileTruncated, "truncated at byte {}"},
    {FailureCause::kNotProgramFile, "not a program file"},
    {FailureCause::kNotBankFile, "not a bank file"},
    {FailureCause::kIsBankFile, "a bank file, not a program file"},
    {FailureCause::kBankNeedsSlot, "a bank file: choose one of its programs with --slot N"},
    {FailureCause::kIsProgramFile, "a program file, not a bank file"},
    {FailureCause::kProgramGivenSlot, "a program file, not a bank file: leave out --slot"},
    {FailureCause::kFolderMissing, "the folder does not exist"},
    {FailureCause::kFileTooLarge, "too large for a program or bank file"},
    {FailureCause::kDiskFull, "no space left on the disk"},
    {FailureCause::kReadOnlyFileSystem, "the disk is read-only"},
    {FailureCause::kBadAddress, "not an address: type ADDRESS or ADDRESS:PORT (port 1 to 65535)"},
    {FailureCause::kHostNotFound, "host not found"},
    {FailureCause::kConnectionRefused, "connection refused (nothing listens on that port)"},
    {FailureCause::kConnectTimeout, "no answer within the connect limit of {} s"},
    {FailureCause::kNetworkUnreachable, "the network or host is unreachable"},
    {FailureCause::kClosedByProcessor, "the connection was closed by the processor"},
    {FailureCause::kNeverAnswered, "connected, but the processor never answered"},
    {FailureCause::kStoppedAnswering, "the processor stopped answering"},
    {FailureCause::kNotADevicePath,
     "not a serial device: give a device path such as /dev/ttyUSB0 or a name such as ttyUSB0"},
    {FailureCause::kDeviceNotFound, "no such device"},
    {FailureCause::kDevicePermission, "permission denied"},
    {FailureCause::kDevicePermissionGroup,
     "permission denied: join the group '{}' that owns the device (sudo usermod -aG {} $USER) "
     "and log in again"},
    {FailureCause::kDeviceInUse, "in use by another program"},
    {FailureCause::kNotATerminal, "not a terminal, so not a serial port"},
    {FailureCause::kDeviceSettingsRefused, "the device refused the line settings (57600 8N1)"},
    {FailureCause::kDeviceGone, "the device went away (unplugged or closed)"},
    {FailureCause::kSystem, "{}"},
}};

// Copies the pattern piece by piece and puts the detail into every blank, so a pattern with two
// blanks (the device-group one) gets the detail twice. Example: "truncated at byte {}" with "12 of
// 40" gives "truncated at byte 12 of 40".
std::string Fill(std::string_view pattern, std::string_view detail) {
  std::string text;
  for (std::size_t at = 0;;) {
    const std::size_t blank = pattern.find("{}", at);
    // When no blank is left, blank is npos and blank - at is huge, but substr clamps the length,
    // so the rest of the pattern is still appended before the return.
    text.append(pattern.substr(at, blank - at));
    if (blank == std::string_view::npos) {
      return text;
    }
    text.append(detail);
    // Resumes after the two blank characters; the detail is never scanned again, so a "{}" inside
    // the detail stays as it is.
    at = blank + 2;
  }
}

}  // namespace

// Linear search of the table, which lists each cause once; a pattern without a blank ignores the
// detail.
std::string FailureReason::Text(FailureCause cause, std::string_view detail) {
  for (const auto& [known, pattern] : kReasons) {
    if (known == cause) {
      return Fill(pattern, detail);
    }
  }
  // A cause not in the table falls back to the bare detail, which is empty when none was given.
  return std::string(detail);
}

// Example: target "bank.kbx" with kFileEmpty gives "bank.kbx: the file is empty".
std::string FailureReason::Describe(std::string_view target, FailureCause cause,
                                    std::string_view detail) {
  std::string text(target);
  text += ": ";
  text += Text(cause, detail);
  return text;
}

FailureCause FailureReason::FileCause(int error) {
  // Several errno values share one cause (EACCES and EPERM, ENOSPC and EDQUOT). Any value not
  // listed becomes kSystem, whose pattern is just the detail.
  switch (error) {
    case ENOENT:
      return FailureCause::kFileNotFound;
    case EISDIR:
      return FailureCause::kIsDirectory;
    case EACCES:
    case EPERM:
      return FailureCause::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
      return FailureCause::kDiskFull;
    case EROFS:
      return FailureCause::kReadOnlyFileSystem;
    case ENOTDIR:
      return FailureCause::kFolderMissing;
    case EFBIG:
      return FailureCause::kFileTooLarge;
    default:
      return FailureCause::kSystem;
  }
}

FailureCause FailureReason::NetworkCause(int error) {
  // EINVAL from a socket call is taken as a malformed address. ECONNRESET and EPIPE mean the other
  // end dropped the link.
  switch (error) {
    case ECONNREFUSED:
      return FailureCause::kConnectionRefused;
    case ETIMEDOUT:
      return FailureCause::kConnectTimeout;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN:
      return FailureCause::kNetworkUnreachable;
    case ECONNRESET:
    case EPIPE:
      return FailureCause::kClosedByProcessor;
    case EINVAL:
      return FailureCause::kBadAddress;
    default:
      return FailureCause::kSystem;
  }
}

std::string FailureReason::DescribeFileError(std::string_view target, int error) {
  // No cause that FileCause returns, other than kSystem, has a blank. So the strerror text appears
  // only for an unmapped errno, such as EIO, giving "target: " followed by the system's own
  // message.
  return Describe(target, FileCause(error), std::strerror(error));
}

std::string FailureReason::DescribeNetworkError(std::string_view target, int error,
                                                std::string_view limitSeconds) {
  const FailureCause cause = NetworkCause(error);
  // A timeout's blank takes limitSeconds ("5" gives "no answer within the connect limit of 5 s").
  // The other mapped network causes have no blank, so strerror shows only for kSystem.
  return Describe(target, cause,
                  cause == FailureCause::kConnectTimeout ? limitSeconds : std::strerror(error));
}

}  // namespace korvex
