// What distinguishes the four processor families. Every screen and command-line operation runs
// the same code; the differences are these numbers and texts.
#pragma once

#include <string>
#include <vector>

#include "link/SendPolicy.h"
#include "programs/FileProfile.h"

namespace korvex {

struct ModelProfile {
  ScreenModel model = ScreenModel::k4x8;
  std::string viewName;  // the screen class, e.g. "CVQ4_8View"
  int inputs = 4;
  int outputs = 8;
  int engineOutputCount = 8;
  int modelType = 3;  // value scales: 0 coarse with the 2x4 offsets, 3 fine
  // The channel configuration the screen starts with; a report of another one is a mismatch on
  // the small families and a layout change on the 4x8 screen.
  int configurationCode = 0x48;
  int timerId = 2;
  int timerMs = 30;
  SendPolicy serialPolicy;
  bool networkLink = false;  // only the 4x8 family talks to the wireless module
  // System items read after the thirty-one program names when the link opens.
  std::vector<int> connectItems;
  // The 4x8 screen shows the name reads on the progress bar.
  bool nameReadsShowProgress = false;
  // The 4x8 screen reads the live settings with the whole-channel parameter (119); the others
  // always read with parameter 0.
  bool liveReadUsesWholeChannel = false;
  // The small families treat a reported configuration as a device mismatch and drop the link;
  // the 4x8 screen adopts the reported configuration.
  bool configurationReportEndsLink = true;
  // The 2x4 family mutes its inputs while the outputs of a live program write go out.
  bool muteInputsDuringLiveWrite = false;
  // Channel copy on the 4x8 screen keeps the target's name, mute state and routing.
  bool copyKeepsIdentity = false;
  // Program operations (recall, store, delete, bank transfers) need a link on the 4x8 screen.
  bool programOperationsNeedLink = false;
  // The program dialog's "PC Program" group (program and bank files) is the 4x8 screen's; the
  // other screens reach their files through the File menu and the all-programs dialog.
  bool programDialogFileGroup = false;
  [[nodiscard]] const FileProfile& Files() const { return FileProfileFor(model); }
};

[[nodiscard]] const ModelProfile& ProfileFor(ScreenModel model);
// "24", "26", "36", "48" (as typed on the command line) to the model; false when unknown.
[[nodiscard]] bool ModelFromText(const std::string& text, ScreenModel& model);

// Texts shown by the screens and the command-line tool.
namespace message {
inline constexpr const char* kPleaseLink = "       Please Link!       ";
inline constexpr const char* kDeviceError = "    Device is error!    ";
inline constexpr const char* kNetworkFailed = "Unable to Open NetWork!";
inline constexpr const char* kSerialOpenFailed = "Unable to open COM-port!";
inline constexpr const char* kProgramNameEmpty = "Program Name is not empty!";
inline constexpr const char* kCopyDone = "Copy data successfully!";
inline constexpr const char* kCopyInEditorOnly =
    "Copied in the editor only: not linked, nothing was written to the processor. It reaches "
    "the processor with the next program write.";
inline constexpr const char* kCopyUnchanged =
    "Nothing to copy: the channel already has these settings.";
inline constexpr const char* kCopyNotWritten =
    "The copy was not written to the processor: the link ended before it was sent.";
}  // namespace message

}  // namespace korvex
