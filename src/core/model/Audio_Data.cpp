/*
 * Owns the four input and eight output channel records with their default names and colours, and
 * turns their change marks into write requests one at a time through NextRequest. It also builds
 * whole-channel, program-name and system-item requests from the current values and prunes channels
 * per model type. It copies or loads records from another set or a program image, and saves and
 * loads archives with trial reads, so a failed load leaves the records unchanged.
 */
#include "model/Audio_Data.h"

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "base/DataDefine.h"
#include "filters/Filter.h"
#include "model/ChannelPayload.h"
#include "model/ChannelRecordBytes.h"
#include "model/InputModes.h"
#include "model/LinkGroups.h"
#include "model/Payload.h"

namespace korvex {
namespace {

// Default name, screen colour and curve colour of one channel, indexed by channel number.
struct ChannelLook {
  const char* name;
  Rgb color;
  Argb curveColor;
};

constexpr std::array<ChannelLook, kInputChannels> kInputLooks = {{
    {"Box_A", {255, 0, 0}, {220, 255, 0, 0}},
    {"Box_B", {153, 0, 153}, {255, 153, 0, 153}},
    {"Box_C", {0, 255, 0}, {255, 0, 255, 0}},
    {"Box_D", {34, 188, 211}, {255, 34, 188, 211}},
}};

constexpr std::array<ChannelLook, kOutputChannels> kOutputLooks = {{
    {"Box_1", {6, 100, 221}, {255, 6, 0, 144}},
    {"Box_2", {255, 0, 255}, {255, 255, 0, 255}},
    {"Box_3", {34, 177, 76}, {255, 34, 177, 76}},
    {"Box_4", {255, 128, 128}, {255, 255, 128, 128}},
    {"Box_5", {128, 255, 255}, {255, 128, 255, 255}},
    {"Box_6", {183, 98, 57}, {255, 183, 98, 57}},
    {"Box_7", {255, 128, 192}, {255, 255, 128, 192}},
    {"Box_8", {255, 128, 64}, {255, 255, 128, 64}},
}};

constexpr int kProgramNameLength = 15;
constexpr int kTextFieldLength = 20;
constexpr int kShortTextLength = 7;

// Clears `mark` and reports whether it was set.
bool Take(int mark, auto clear) {
  // Only a nonzero mark runs clear; the caller builds its request after the mark is already
  // cleared.
  if (mark == 0) {
    return false;
  }
  clear();
  return true;
}

// Keeps the low 8 bits, so 300 becomes 44.
std::uint8_t Byte(int value) {
  return static_cast<std::uint8_t>(value);
}

// Whether the archive holds a program name and twelve records of the right sizes.
bool HasProgramShape(ArchiveReader& archive) {
  (void)archive.ReadString();
  // Only the string lengths and the fixed record sizes are walked; the content is not checked, and
  // the reader's ok() afterwards decides.
  for (int i = 0; i < kInputChannels; ++i) {
    (void)archive.ReadString();
    archive.Skip(kInputRecordBytesAfterName);
  }
  for (int i = 0; i < kOutputChannels; ++i) {
    (void)archive.ReadString();
    archive.Skip(kOutputRecordBytesAfterName);
  }
  return archive.ok();
}

}  // namespace

CAudio_Data::CAudio_Data() {
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    inputs_[i] = std::make_unique<CAudio_InData>();
    // Raw views into the owned records, handed to every record through AttachLinks.
    inputView_[i] = inputs_[i].get();
    CAudio_InData& in = *inputs_[i];
    in.SetIndex(Byte(static_cast<int>(i)));
    in.SetName(kInputLooks[i].name);
    // Set to 0 after SetName so that the default name starts unmarked.
    in.SetNameChanged(0);
    in.SetColor(kInputLooks[i].color);
    in.SetCurveColor(kInputLooks[i].curveColor);
  }
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    outputs_[i] = std::make_unique<CAudio_OutData>();
    outputView_[i] = outputs_[i].get();
    CAudio_OutData& out = *outputs_[i];
    out.SetIndex(Byte(static_cast<int>(i)));
    out.SetName(kOutputLooks[i].name);
    out.SetNameChanged(0);
    out.SetColor(kOutputLooks[i].color);
    out.SetCurveColor(kOutputLooks[i].curveColor);
  }
  // Runs after both loops because each record is given the complete view arrays; null means no
  // channel is shared.
  SetLinkGroups(nullptr);
}

CAudio_Data::~CAudio_Data() = default;

// The groups are not owned; the pointer is kept for InputShared and OutputShared.
void CAudio_Data::SetLinkGroups(const LinkGroups* groups) {
  groups_ = groups;
  for (auto& in : inputs_) {
    in->AttachLinks(groups, inputView_);
  }
  for (auto& out : outputs_) {
    out->AttachLinks(groups, outputView_);
  }
}

// at() throws for an index outside the records.
CAudio_InData& CAudio_Data::GetInput(int i) {
  return *inputs_.at(static_cast<std::size_t>(i));
}

const CAudio_InData& CAudio_Data::GetInput(int i) const {
  return *inputs_.at(static_cast<std::size_t>(i));
}

CAudio_OutData& CAudio_Data::GetOutput(int i) {
  return *outputs_.at(static_cast<std::size_t>(i));
}

const CAudio_OutData& CAudio_Data::GetOutput(int i) const {
  return *outputs_.at(static_cast<std::size_t>(i));
}

// Any other model type returns false and changes nothing. Pruning comes first, then each record
// and each of its filters gets the new type.
bool CAudio_Data::SetModelType(int modelType) {
  if (modelType != model_type::k2x4 && modelType != model_type::k3x6 &&
      modelType != model_type::k4x8) {
    return false;
  }
  modelType_ = modelType;
  ApplyModelTypePruning(modelType);
  for (auto& in : inputs_) {
    in->SetModelType(modelType);
    for (int j = 0; j < in->GetFilterCount(); ++j) {
      in->GetFilter(j).SetScaleMode(modelType);
    }
  }
  for (auto& out : outputs_) {
    out->SetModelType(modelType);
    for (int j = 0; j < out->GetFilterCount(); ++j) {
      out->GetFilter(j).SetScaleMode(modelType);
    }
  }
  return true;
}

void CAudio_Data::ApplyModelTypePruning(int modelType) {
  // The defaults prune nothing (4x8). A 2x4 keeps inputs 0 to 1 and outputs 0 to 3; a 3x6 keeps
  // inputs 0 to 2 and outputs 0 to 5.
  int firstAbsentInput = kInputs;
  int firstAbsentOutput = kOutputs;
  if (modelType == model_type::k2x4) {
    firstAbsentInput = 2;
    firstAbsentOutput = 4;
  } else if (modelType == model_type::k3x6) {
    firstAbsentInput = 3;
    firstAbsentOutput = 6;
  }
  // Every record, present or not, has its show flags for the absent channels cleared; absent
  // records are also marked not present.
  auto prune = [&](auto& record) {
    for (int i = firstAbsentInput; i < kInputs; ++i) {
      record.SetShowInput(i, 0);
    }
    for (int i = firstAbsentOutput; i < kOutputs; ++i) {
      record.SetShowOutput(i, 0);
    }
  };
  for (int i = 0; i < kInputs; ++i) {
    prune(*inputs_[static_cast<std::size_t>(i)]);
    if (i >= firstAbsentInput) {
      inputs_[static_cast<std::size_t>(i)]->SetPresent(0);
    }
  }
  for (int i = 0; i < kOutputs; ++i) {
    prune(*outputs_[static_cast<std::size_t>(i)]);
    if (i >= firstAbsentOutput) {
      outputs_[static_cast<std::size_t>(i)]->SetPresent(0);
    }
  }
}

void CAudio_Data::SetGenFrequency(int hz) {
  genFrequency_ = ClampGeneratorFrequency(hz);
}

void CAudio_Data::SetInfoText(int i, std::string text) {
  infoText_.at(static_cast<std::size_t>(i)) = std::move(text);
}

const std::string& CAudio_Data::GetInfoText(int i) const {
  return infoText_.at(static_cast<std::size_t>(i));
}

void CAudio_Data::SetInterfaceText(int i, std::string text) {
  interfaceText_.at(static_cast<std::size_t>(i)) = std::move(text);
}

const std::string& CAudio_Data::GetInterfaceText(int i) const {
  return interfaceText_.at(static_cast<std::size_t>(i));
}

bool CAudio_Data::InputShared(int input) const {
  return groups_ != nullptr && groups_->InputShared(input);
}

bool CAudio_Data::OutputShared(int output) const {
  return groups_ != nullptr && groups_->OutputShared(output);
}

std::unique_ptr<SendData> CAudio_Data::Write(int block, int index, int parameter,
                                             std::span<const std::uint8_t> payload, int flag,
                                             int slot) const {
  // Header fields in frame order: command, device address, slot, block, index, parameter, flag,
  // each cut to one byte.
  const FrameHeader header{command::kWrite, deviceAddress_,  Byte(slot), Byte(block),
                           Byte(index),     Byte(parameter), Byte(flag)};
  return MakeRequest(header, payload);
}

// Builds at most one request per call, checking name, levels, gate and then each filter in that
// order. The first set mark is cleared and its write returned, so the other marks wait for later
// calls. A band write is flagged slow when the input is shared.
std::unique_ptr<SendData> CAudio_Data::ScanInput(CAudio_InData& in) {
  const int i = in.GetIndex();
  if (Take(in.GetNameChanged(), [&] { in.SetNameChanged(0); })) {
    return Write(block::kInput, i, in.GetNameParam(), NamePayload(in.NameBytes()));
  }
  if (Take(in.GetLevelsChanged(), [&] { in.SetLevelsChanged(0); })) {
    return Write(block::kInput, i, in.GetLevelsParam(), InputLevelsPayload(in));
  }
  if (Take(in.GetGateChanged(), [&] { in.SetGateChanged(0); })) {
    return Write(block::kInput, i, in.GetGateParam(), InputGatePayload(in));
  }
  for (int j = 0; j < in.GetFilterCount(); ++j) {
    CFilter& filter = in.GetFilter(j);
    if (Take(filter.GetChanged(), [&] { filter.ClearChanged(); })) {
      auto request =
          Write(block::kInput, i, filter.GetBandNumber(), BandPayload(filter, in.GetModelType()));
      request->SetSlow(InputShared(i));
      return request;
    }
  }
  return nullptr;
}

std::unique_ptr<SendData> CAudio_Data::ScanOutput(CAudio_OutData& out) {
  const int i = out.GetIndex();
  // For a shared output, a band write carries flag 1 and is slow, like the crossover write.
  const bool shared = OutputShared(i);
  if (Take(out.GetNameChanged(), [&] { out.SetNameChanged(0); })) {
    return Write(block::kOutput, i, out.GetNameParam(), NamePayload(out.NameBytes()));
  }
  if (Take(out.GetLevelsChanged(), [&] { out.SetLevelsChanged(0); })) {
    return Write(block::kOutput, i, out.GetLevelsParam(), OutputLevelsPayload(out));
  }
  for (int j = 0; j < kOutputBands; ++j) {
    CFilter& band = out.GetFilter(j);
    if (Take(band.GetChanged(), [&] { band.ClearChanged(); })) {
      auto request = Write(block::kOutput, i, band.GetBandNumber(),
                           BandPayload(band, out.GetModelType()), shared ? 1 : 0);
      request->SetSlow(shared);
      return request;
    }
  }
  CFilter& highPass = out.GetHighPass();
  CFilter& lowPass = out.GetLowPass();
  // One payload holds both crossover filters and is sent with the high-pass band number. With both
  // marked, || stops at the high-pass mark, so the low-pass mark stays set and causes a second
  // crossover write on a later call.
  if (Take(highPass.GetChanged(), [&] { highPass.ClearChanged(); }) ||
      Take(lowPass.GetChanged(), [&] { lowPass.ClearChanged(); })) {
    auto request = Write(block::kOutput, i, highPass.GetBandNumber(), OutputCrossoverPayload(out));
    request->SetSlow(shared);
    return request;
  }
  if (Take(out.GetLimiterChanged(), [&] { out.SetLimiterChanged(0); })) {
    return Write(block::kOutput, i, out.GetLimiterParam(), OutputLimiterPayload(out));
  }
  return nullptr;
}

// Inputs come before outputs, each in index order. With nothing marked, it falls back to a read
// request for the levels item in slot 0.
std::unique_ptr<SendData> CAudio_Data::NextRequest() {
  for (auto& in : inputs_) {
    if (auto request = ScanInput(*in)) {
      return request;
    }
  }
  for (auto& out : outputs_) {
    if (auto request = ScanOutput(*out)) {
      return request;
    }
  }
  return ReadSystemItem(item::kLevels, 0);
}

// Clears the marks of every record without building any request.
void CAudio_Data::ClearAllMarks() {
  for (auto& in : inputs_) {
    in->SetNameChanged(0);
    in->SetLevelsChanged(0);
    in->SetGateChanged(0);
    for (int j = 0; j < in->GetFilterCount(); ++j) {
      in->GetFilter(j).ClearChanged();
    }
  }
  for (auto& out : outputs_) {
    out->SetNameChanged(0);
    out->SetLevelsChanged(0);
    out->SetLimiterChanged(0);
    for (int j = 0; j < out->GetFilterCount(); ++j) {
      out->GetFilter(j).ClearChanged();
    }
  }
}

// Stops at the first mark found; filters are walked through GetFilterCount for both channel kinds.
bool CAudio_Data::AnyMarked() const {
  for (const auto& in : inputs_) {
    if (in->GetNameChanged() || in->GetLevelsChanged() || in->GetGateChanged()) {
      return true;
    }
    for (int j = 0; j < in->GetFilterCount(); ++j) {
      if (in->GetFilter(j).GetChanged()) {
        return true;
      }
    }
  }
  for (const auto& out : outputs_) {
    if (out->GetNameChanged() || out->GetLevelsChanged() || out->GetLimiterChanged()) {
      return true;
    }
    for (int j = 0; j < out->GetFilterCount(); ++j) {
      if (out->GetFilter(j).GetChanged()) {
        return true;
      }
    }
  }
  return false;
}

// Copies only the program name and the channel records; model type, link groups, texts and device
// settings stay as they are.
void CAudio_Data::CopyFrom(const CAudio_Data& other) {
  if (&other == this) {
    return;
  }
  programName_ = other.programName_;
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    inputs_[i]->CopyFrom(*other.inputs_[i]);
  }
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    outputs_[i]->CopyFrom(*other.outputs_[i]);
  }
}

// Replaces the program name and each record from the image block with the same index.
void CAudio_Data::LoadFromImage(const ProgramImage& image) {
  programName_ = image.name;
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    inputs_[i]->LoadFromImage(image.inputs[i]);
  }
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    outputs_[i]->LoadFromImage(image.outputs[i]);
  }
}

void CAudio_Data::SetPlotRect(const PlotRect& plot) {
  for (auto& in : inputs_) {
    in->SetPlotRect(plot);
  }
  for (auto& out : outputs_) {
    out->SetPlotRect(plot);
  }
}

std::string CAudio_Data::InputModeText(int input) const {
  // Without input modes, every input reports Analog.
  const bool digital = inputModes_ != nullptr && inputModes_->Digital(input);
  return digital ? "Digital" : "Analog";
}

// Program name, then inputs, then outputs: the order that ReadRecords and HasProgramShape expect.
void CAudio_Data::Serialize(ArchiveWriter& archive) const {
  archive.WriteString(programName_);
  for (const auto& in : inputs_) {
    in->Serialize(archive);
  }
  for (const auto& out : outputs_) {
    out->Serialize(archive);
  }
}

// On a failed pass the caller's reader is replaced by the failed copy, so its position and ok()
// show the failure. This object changes only in the final ReadRecords.
bool CAudio_Data::Load(ArchiveReader& archive) {
  // A trial read into a scratch data set first, so that a failing archive changes nothing. The
  // cheap shape check spares building the scratch for short or garbled archives.
  ArchiveReader trial = archive;
  if (!HasProgramShape(trial)) {
    archive = trial;
    return false;
  }
  trial = archive;
  if (!CAudio_Data().ReadRecords(trial)) {
    archive = trial;
    return false;
  }
  return ReadRecords(archive);
}

bool CAudio_Data::ReadRecords(ArchiveReader& archive) {
  std::string name = archive.ReadString();
  bool ok = archive.ok();
  for (auto& in : inputs_) {
    // Load runs before && so every record is read even after a failure. The name is assigned
    // whatever the outcome; Load only gets here after a successful trial.
    ok = in->Load(archive) && ok;
  }
  for (auto& out : outputs_) {
    ok = out->Load(archive) && ok;
  }
  programName_ = std::move(name);
  return ok && archive.ok();
}

// A whole-channel write to the given slot, with parameter 0 and flag 0.
std::unique_ptr<SendData> CAudio_Data::BuildInputChannel(int slot, int input) const {
  const CAudio_InData& in = GetInput(input);
  return Write(block::kInput, in.GetIndex(), 0, WholeInputPayload(in), 0, slot);
}

std::unique_ptr<SendData> CAudio_Data::BuildOutputChannel(int slot, int output) const {
  const CAudio_OutData& out = GetOutput(output);
  return Write(block::kOutput, out.GetIndex(), 0, WholeOutputPayload(out), 0, slot);
}

std::unique_ptr<SendData> CAudio_Data::BuildInputLevels(int input) const {
  const CAudio_InData& in = GetInput(input);
  return Write(block::kInput, in.GetIndex(), in.GetLevelsParam(), InputLevelsPayload(in));
}

std::unique_ptr<SendData> CAudio_Data::BuildProgramName(int slot) const {
  // The name is left-aligned in a 15-byte field.
  std::array<std::uint8_t, kProgramNameLength> payload{};
  PutLeftText(payload, programName_);
  return Write(block::kSystem, item::kProgramName, 0, payload, 0, slot);
}

std::unique_ptr<SendData> CAudio_Data::BuildDeleteProgram(int slot) const {
  // The same request as BuildProgramName, but with a zero-filled name field.
  const std::array<std::uint8_t, kProgramNameLength> payload{};
  return Write(block::kSystem, item::kProgramName, 0, payload, 0, slot);
}

std::unique_ptr<SendData> CAudio_Data::InterfaceTexts(
    int item, const std::array<std::string, 4>& texts) const {
  // Four 20-byte fields, each text centred in its own field: text 2 fills bytes 40 to 59.
  std::array<std::uint8_t, 4 * kTextFieldLength> payload{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    PutCentredText(std::span(payload).subspan(i * kTextFieldLength, kTextFieldLength), texts[i]);
  }
  return Write(block::kSystem, item, 0, payload);
}

std::unique_ptr<SendData> CAudio_Data::BuildSystemItem(int item) const {
  switch (item) {
    case item::kInputMode: {  // the signal generator shares item 1 with the input mode
      ParameterPayload payload{};
      // Generator mode goes in byte 0 and its frequency as 16 bits from byte 1.
      payload[0] = Byte(genMode_);
      PutU16(std::span(payload).subspan(1), genFrequency_);
      return Write(block::kSystem, item, 0, payload);
    }
    case item::kInterfaceTexts:
      return InterfaceTexts(item, interfaceText_);
    case item::kInfoTexts:
      return InterfaceTexts(item, infoText_);
    case item::kShortText: {
      std::array<std::uint8_t, kShortTextLength> payload{};
      PutLeftText(payload, shortText_);
      return Write(block::kSystem, item, 0, payload);
    }
    case item::kBacklight:
      return Write(block::kSystem, item, 0, std::array<std::uint8_t, 1>{Byte(backlight_)});
    case item::kTemperature:
      return Write(block::kSystem, item, 0, std::array<std::uint8_t, 1>{Byte(temperature_)});
    // Items without a case give nullptr.
    default:
      return nullptr;
  }
}

std::unique_ptr<SendData> CAudio_Data::BuildInputMode() const {
  int bits = 0;
  if (inputModes_ != nullptr) {
    // Bit 0 is the A/B pair and bit 1 the C/D pair, so both digital gives 3. Every payload byte
    // carries the same value.
    bits = (inputModes_->digitalAB ? 1 : 0) | (inputModes_->digitalCD ? 2 : 0);
  }
  ParameterPayload payload{};
  payload.fill(Byte(bits));
  return Write(block::kSystem, item::kInputMode, 0, payload);
}

std::unique_ptr<SendData> CAudio_Data::ReadSystemItem(int item, int slot) const {
  return ReadChannel(slot, block::kSystem, item, 0);
}

// A read carries a zero-filled payload of ParameterPayload size and flag 0.
std::unique_ptr<SendData> CAudio_Data::ReadChannel(int slot, int block, int index,
                                                   int parameter) const {
  const ParameterPayload zeros{};
  const FrameHeader header{command::kRead, deviceAddress_,  Byte(slot), Byte(block),
                           Byte(index),    Byte(parameter), 0};
  return MakeRequest(header, zeros);
}

}  // namespace korvex
