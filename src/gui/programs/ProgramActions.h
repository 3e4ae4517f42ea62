// What the program dialogs ask of their screen. The dialogs only collect the user's choice;
// the screen runs the operation, shows its messages and says whether it went through.
#pragma once

#include <QString>

namespace korvex {

// The "PC Program" choices of the program dialog, in the order of its radio buttons.
enum class PcAction {
  LoadProgram = 0,
  StoreProgram = 1,
  LoadAllPrograms = 2,
  StoreAllPrograms = 3
};

class ProgramActions {
 public:
  virtual ~ProgramActions() = default;
  // Stored program `slot` (1..30) becomes the current settings.
  virtual bool RecallProgram(int slot) = 0;
  // The current settings become stored program `slot` under `name`.
  virtual bool StoreProgram(int slot, const QString& name) = 0;
  // Asks the user to confirm, then deletes stored program `slot`.
  virtual bool DeleteProgram(int slot) = 0;
  virtual bool RunFileAction(PcAction action) = 0;
  // The all-programs dialog: a bank file to the processor, the processor's programs to a file.
  virtual bool DownloadAllPrograms() = 0;
  virtual bool UploadAllPrograms() = 0;
  // A transfer is still being sent.
  [[nodiscard]] virtual bool TransferBusy() const = 0;
  // "Verify after writing": every program written to the processor is read back and compared
  // with what was sent. A setting of the user's, remembered between runs.
  [[nodiscard]] virtual bool VerifyAfterWriting() const = 0;
  virtual void SetVerifyAfterWriting(bool verify) = 0;
};

}  // namespace korvex
