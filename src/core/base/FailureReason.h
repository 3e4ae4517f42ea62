// Why an operation failed, in the words the user reads under a message: the command-line tool's
// error line and a message box's details. The screens' own message texts stay as they are; these
// texts add what failed (a file, a device, an address) and why, worded the same in every view.
#pragma once

#include <string>
#include <string_view>

namespace korvex {

enum class FailureCause {
  // Files
  kFileNotFound,
  kIsDirectory,
  kPermissionDenied,
  kFileEmpty,
  kFileTruncated,  // detail: "N of M" / "N of at least M"
  kNotProgramFile,
  kNotBankFile,
  kIsBankFile,        // a bank file where a program file was asked for
  kBankNeedsSlot,     // the same on the command line, which picks a program with --slot
  kIsProgramFile,     // a program file where a bank file was asked for
  kProgramGivenSlot,  // the same on the command line, given with --slot
  kFolderMissing,
  kFileTooLarge,
  kDiskFull,
  kReadOnlyFileSystem,
  // Network
  kBadAddress,
  kHostNotFound,
  kConnectionRefused,
  kConnectTimeout,  // detail: the limit in seconds
  kNetworkUnreachable,
  kClosedByProcessor,
  kNeverAnswered,  // connected, but not one reply came
  kStoppedAnswering,
  // Serial port
  kNotADevicePath,
  kDeviceNotFound,
  kDevicePermission,
  kDevicePermissionGroup,  // detail: the group that owns the device node
  kDeviceInUse,
  kNotATerminal,
  kDeviceSettingsRefused,
  kDeviceGone,
  // Anything else: detail is the operating system's own text
  kSystem,
};

class FailureReason {
 public:
  // "<target>: <reason>", the reason's blank filled with `detail`.
  [[nodiscard]] static std::string Describe(std::string_view target, FailureCause cause,
                                            std::string_view detail = {});
  // The reason alone.
  [[nodiscard]] static std::string Text(FailureCause cause, std::string_view detail = {});
  // "<target>: <reason>" for a failed call's errno, through the nearest cause (the system's own
  // text when none fits). A connect that ran out of time names `limitSeconds`.
  [[nodiscard]] static std::string DescribeFileError(std::string_view target, int error);
  [[nodiscard]] static std::string DescribeNetworkError(std::string_view target, int error,
                                                        std::string_view limitSeconds);

  // The nearest cause of a failed file or socket call; kSystem when none fits.
  [[nodiscard]] static FailureCause FileCause(int error);
  [[nodiscard]] static FailureCause NetworkCause(int error);
};

}  // namespace korvex
