// The editor's picture of one processor: the current program's name, four input and eight
// output channel records, the device-wide settings and the model type that selects the value
// scales. It is also where requests are built: the change scan returns the request for the first
// changed parameter, and the other builders produce whole-channel, system and read requests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/ChangeScan.h"
#include "base/Frame.h"
#include "base/SendData.h"
#include "filters/PlotTypes.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/ProgramImage.h"

namespace korvex {

class ArchiveReader;
class ArchiveWriter;
class LinkGroups;
struct InputModes;

class CAudio_Data : public ChangeScan {
 public:
  static constexpr int kInputs = kInputChannels;
  static constexpr int kOutputs = kOutputChannels;

  CAudio_Data();
  ~CAudio_Data() override;
  CAudio_Data(const CAudio_Data&) = delete;
  CAudio_Data& operator=(const CAudio_Data&) = delete;

  // The document's groups; without them (the read-back data set) no channel is linked.
  void SetLinkGroups(const LinkGroups* groups);
  [[nodiscard]] const LinkGroups* GetLinkGroups() const { return groups_; }
  // The session's input-mode flags, read by InputModeText and BuildInputMode.
  void SetInputModes(const InputModes* modes) { inputModes_ = modes; }

  [[nodiscard]] CAudio_InData& GetInput(int i);
  [[nodiscard]] const CAudio_InData& GetInput(int i) const;
  [[nodiscard]] CAudio_OutData& GetOutput(int i);
  [[nodiscard]] const CAudio_OutData& GetOutput(int i) const;
  [[nodiscard]] int GetInputCount() const { return kInputs; }
  [[nodiscard]] int GetOutputCount() const { return kOutputs; }

  // Model types 0 (2x4), 2 (3x6) and 3 (4x8); other values are refused.
  bool SetModelType(int modelType);
  [[nodiscard]] int GetModelType() const { return modelType_; }

  void SetGenFrequency(int hz);
  [[nodiscard]] int GetGenFrequency() const { return genFrequency_; }
  void SetGenMode(int mode) { genMode_ = mode; }
  [[nodiscard]] int GetGenMode() const { return genMode_; }
  void SetTemperature(int celsius) { temperature_ = celsius; }
  [[nodiscard]] int GetTemperature() const { return temperature_; }
  void SetInfoText(int i, std::string text);
  [[nodiscard]] const std::string& GetInfoText(int i) const;
  void SetInterfaceText(int i, std::string text);
  [[nodiscard]] const std::string& GetInterfaceText(int i) const;
  void SetShortText(std::string text) { shortText_ = std::move(text); }
  [[nodiscard]] const std::string& GetShortText() const { return shortText_; }
  void SetBacklight(int backlight) { backlight_ = backlight; }
  [[nodiscard]] int GetBacklight() const { return backlight_; }
  void SetProgramCount(int count) { programCount_ = count; }
  [[nodiscard]] int GetProgramCount() const { return programCount_; }
  void SetProgramName(std::string name) { programName_ = std::move(name); }
  [[nodiscard]] const std::string& GetProgramName() const { return programName_; }
  void SetDeviceAddress(std::uint8_t address) { deviceAddress_ = address; }
  [[nodiscard]] std::uint8_t GetDeviceAddress() const { return deviceAddress_; }

  // The change scan: the request of the first marked parameter (clearing only that mark), or the
  // level-meter poll when nothing is marked. Never null.
  std::unique_ptr<SendData> NextRequest() override;
  void ClearAllMarks();
  [[nodiscard]] bool AnyMarked() const;

  // Copies the program name and every record (CopyFrom of the records); marks are not copied.
  void CopyFrom(const CAudio_Data& other);
  void LoadFromImage(const ProgramImage& image);
  void SetPlotRect(const PlotRect& plot);
  // "Digital" or "Analog" for input 0..3.
  [[nodiscard]] std::string InputModeText(int input) const;

  // Program file form: program name, the four inputs, the eight outputs.
  void Serialize(ArchiveWriter& archive) const;
  // Reads a program into this data set only when the whole program can be read: a short or
  // corrupt archive leaves the data set as it was and the reader failed. Sets no marks.
  bool Load(ArchiveReader& archive);

  // Whole-channel writes for program slot `slot` (0 = live settings).
  [[nodiscard]] std::unique_ptr<SendData> BuildInputChannel(int slot, int input) const;
  [[nodiscard]] std::unique_ptr<SendData> BuildOutputChannel(int slot, int output) const;
  // The live levels write (level, polarity, on, delay) of one input, as the change scan sends it.
  [[nodiscard]] std::unique_ptr<SendData> BuildInputLevels(int input) const;
  // System writes.
  [[nodiscard]] std::unique_ptr<SendData> BuildProgramName(int slot) const;
  [[nodiscard]] std::unique_ptr<SendData> BuildDeleteProgram(int slot) const;
  // Item 1 (signal generator), 16, 17, 18, 20 or 22; null for any other item.
  [[nodiscard]] std::unique_ptr<SendData> BuildSystemItem(int item) const;
  [[nodiscard]] std::unique_ptr<SendData> BuildInputMode() const;
  // Reads.
  [[nodiscard]] std::unique_ptr<SendData> ReadSystemItem(int item, int slot) const;
  [[nodiscard]] std::unique_ptr<SendData> ReadChannel(int slot, int block, int index,
                                                      int parameter) const;

 private:
  void ApplyModelTypePruning(int modelType);
  bool ReadRecords(ArchiveReader& archive);
  [[nodiscard]] std::unique_ptr<SendData> ScanInput(CAudio_InData& in);
  [[nodiscard]] std::unique_ptr<SendData> ScanOutput(CAudio_OutData& out);
  [[nodiscard]] std::unique_ptr<SendData> Write(int block, int index, int parameter,
                                                std::span<const std::uint8_t> payload, int flag = 0,
                                                int slot = 0) const;
  [[nodiscard]] std::unique_ptr<SendData> InterfaceTexts(
      int item, const std::array<std::string, 4>& texts) const;
  [[nodiscard]] bool InputShared(int input) const;
  [[nodiscard]] bool OutputShared(int output) const;

  int modelType_ = 3;
  int genFrequency_ = 1000;
  int genMode_ = 0;
  int temperature_ = 25;
  std::array<std::string, 4> infoText_;
  std::array<std::string, 4> interfaceText_;
  std::string shortText_;
  int backlight_ = 0;
  int programCount_ = 30;
  std::string programName_ = "NewProgram";
  std::array<std::unique_ptr<CAudio_InData>, kInputs> inputs_;
  std::array<std::unique_ptr<CAudio_OutData>, kOutputs> outputs_;
  std::array<CAudio_InData*, kInputs> inputView_{};
  std::array<CAudio_OutData*, kOutputs> outputView_{};
  std::uint8_t deviceAddress_ = 0;
  const LinkGroups* groups_ = nullptr;
  const InputModes* inputModes_ = nullptr;
};

}  // namespace korvex
