/*
 * Handle checks the slot, then sends each request by command and block to a read or write handler.
 * Reads answer with a data reply taken from the live program or a stored program. Writes store
 * bytes into the addressed channel or the device-wide settings and then acknowledge. Every handler
 * returns a SimOutcome, either from Ignore (no frame, just a reason) or from Reply. Slot 0 is the
 * live program and slots 1 to kSimStoredPrograms are stored programs, which Program maps. A meter
 * read advances the level walk, so two reads in a row can differ.
 */
#include "SimDevice.h"

#include <algorithm>

#include "model/Payload.h"

namespace korvex {

namespace {

// Single-parameter write numbers. Parameters below kLevelsParamIn (inputs) or kLevelsParamOut
// (outputs) each address one equalizer band, stored at parameter * kBandSize.
constexpr int kLevelsParamIn = 8;
constexpr int kCrossoverParamIn = 9;
constexpr int kGateParamIn = 10;
constexpr int kNameParamIn = 11;
constexpr int kLevelsParamOut = 6;
constexpr int kCrossoverParamOut = 7;
constexpr int kLimiterParamOut = 8;
constexpr int kNameParamOut = 9;
// An eight-byte payload sets one parameter. A payload as long as the whole channel replaces the
// channel instead.
constexpr int kSingleWriteLength = 8;
constexpr int kProgramNameWriteLength = 15;
// Four texts of twenty characters, so a text block write must carry exactly 80 bytes.
constexpr int kTextBlockLength = kSimTextCount * kSimTextWidth;
// Byte 7 of an input crossover write picks which of the two filters it sets.
constexpr std::uint8_t kHighPassType = 3;
constexpr std::uint8_t kLowPassType = 4;

// An unanswered outcome with no reply frame; only the reason tells why.
SimOutcome Ignore(std::string reason) {
  return {false, {}, std::move(reason)};
}

// The header is copied from the request, so address, block, index, slot and parameter match what
// was asked. Only the command changes, and the flag is cleared.
SimOutcome Reply(const SimRequest& request, std::uint8_t command,
                 std::span<const std::uint8_t> payload) {
  FrameHeader header = request.header;
  header.command = command;
  header.flag = 0;
  return {true, BuildFrame(header, payload), {}};
}

SimOutcome Acknowledge(const SimRequest& request) {
  return Reply(request, command::kAck, {});
}

// Callers choose offset and length so the bytes fit inside the channel array.
template <std::size_t N>
void Store(std::array<std::uint8_t, N>& channel, int offset, std::span<const std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), channel.begin() + offset);
}

// Takes bytes 0-1 (frequency) and byte 6 (slope) of the eight-byte write. The channel byte at
// offset + 2 keeps its value.
template <std::size_t N>
void StoreCrossover(std::array<std::uint8_t, N>& channel, int offset,
                    std::span<const std::uint8_t> band) {
  channel[static_cast<std::size_t>(offset)] = band[0];  // frequency, low byte
  channel[static_cast<std::size_t>(offset) + 1] = band[1];
  channel[static_cast<std::size_t>(offset) + 3] = band[6];  // slope
}

// A zero-filled buffer of exactly width bytes, with the text placed from the left.
std::vector<std::uint8_t> TextField(const std::string& text, int width) {
  std::vector<std::uint8_t> field(static_cast<std::size_t>(width));
  PutLeftText(field, text);
  return field;
}

// Each text becomes a kSimTextWidth field, so the block is always kTextBlockLength bytes, the
// length WriteSystem expects back.
std::vector<std::uint8_t> TextBlock(const std::array<std::string, kSimTextCount>& texts) {
  std::vector<std::uint8_t> block;
  for (const auto& text : texts) {
    const auto field = TextField(text, kSimTextWidth);
    block.insert(block.end(), field.begin(), field.end());
  }
  return block;
}

// The payload must hold at least kTextBlockLength bytes; WriteSystem checks this before calling.
std::array<std::string, kSimTextCount> SplitTexts(std::span<const std::uint8_t> payload) {
  std::array<std::string, kSimTextCount> texts;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i] = PrintableText(payload.subspan(i * kSimTextWidth, kSimTextWidth));
  }
  return texts;
}

}  // namespace

// Byte 0 is the start byte and bytes 1-7 are the header fields in order. Byte 8 is the payload
// length, and the payload starts at byte 9. Lengths are not checked here, so the frame must
// already be validated.
SimRequest SimRequest::FromFrame(std::span<const std::uint8_t> frame) {
  SimRequest request;
  request.header = {frame[1], frame[2], frame[3], frame[4], frame[5], frame[6], frame[7]};
  const auto payload = frame.subspan(9, frame[8]);
  request.payload.assign(payload.begin(), payload.end());
  return request;
}

SimDevice::SimDevice(SimDeviceState state, std::uint32_t seed)
    : state_(std::move(state)), meters_(seed) {}

SimOutcome SimDevice::Handle(const SimRequest& request) {
  // Program indexes programs[slot - 1], so a slot above kSimStoredPrograms is refused here, before
  // any handler runs.
  if (request.header.slot > kSimStoredPrograms) {
    return Ignore("program slot out of range");
  }
  switch (request.header.command) {
    case command::kRead:
      return Read(request);
    case command::kWrite:
      return Write(request);
    default:
      return Ignore("not a request");
  }
}

// The whole state is copied before handling and restored after. The reply is built as usual, but
// writes, and recalls made by reads, are undone. The meters and levels_ live outside state_, so
// they still advance.
SimOutcome SimDevice::HandleWithoutApplying(const SimRequest& request) {
  SimDeviceState kept = state_;
  SimOutcome outcome = Handle(request);
  state_ = std::move(kept);
  return outcome;
}

// Built without a request, so every header field not set here keeps FrameHeader's default.
std::vector<std::uint8_t> SimDevice::ConfigurationReport(std::uint8_t address) const {
  FrameHeader header;
  header.command = command::kDataReply;
  header.address = address;
  header.block = block::kSystem;
  header.index = item::kConfiguration;
  const std::array<std::uint8_t, 1> payload = {state_.configuration};
  return BuildFrame(header, payload);
}

// Slot 1 maps to programs[0]. The caller must keep slot within 0..kSimStoredPrograms.
SimProgram* SimDevice::Program(int slot) {
  return slot == 0 ? &state_.live : &state_.programs[static_cast<std::size_t>(slot - 1)];
}

SimOutcome SimDevice::Read(const SimRequest& request) {
  switch (request.header.block) {
    case block::kInput:
    case block::kOutput:
      return ReadChannel(request);
    case block::kSystem:
      return ReadSystem(request);
    default:
      return Ignore("unknown block");
  }
}

// The index is checked against kSimInputs or kSimOutputs, not against the configuration's channel
// count, so channels missing from the configuration can still be read.
SimOutcome SimDevice::ReadChannel(const SimRequest& request) {
  const int slot = request.header.slot;
  const int index = request.header.index;
  const bool input = request.header.block == block::kInput;
  if (index >= (input ? kSimInputs : kSimOutputs)) {
    return Ignore("channel index out of range");
  }
  // A stored program read with parameter 0 loads that program into the editor, so the device
  // recalls it: the channel becomes the live channel as well.
  if (slot != 0 && request.header.parameter == 0) {
    Recall(slot, request.header.block, index);
  }
  // After a recall, the stored slot and the live channel hold the same bytes, so reading the
  // stored slot gives the recalled data.
  const SimProgram& program = *Program(slot);
  const auto i = static_cast<std::size_t>(index);
  if (input) {
    return Reply(request, command::kDataReply, program.inputs[i]);
  }
  return Reply(request, command::kDataReply, program.outputs[i]);
}

// Only the addressed channel and the program name are copied into live; the other live channels
// keep their values.
void SimDevice::Recall(int slot, int block, int index) {
  const SimProgram& stored = *Program(slot);
  const auto i = static_cast<std::size_t>(index);
  if (block == block::kInput) {
    state_.live.inputs[i] = stored.inputs[i];
  } else {
    state_.live.outputs[i] = stored.outputs[i];
  }
  state_.live.name = stored.name;
}

// An unknown system item still gets a one-byte zero reply, unlike an unknown block, which is
// ignored.
SimOutcome SimDevice::ReadSystem(const SimRequest& request) {
  switch (request.header.index) {
    case item::kProgramName:
      return Reply(request, command::kDataReply,
                   TextField(Program(request.header.slot)->name, kProgramNameLength));
    case item::kInputMode:
      return Reply(request, command::kDataReply, std::array{state_.inputMode});
    case item::kLevels:
      return Reply(request, command::kDataReply, StepLevels());
    case item::kProgramCount:
      return Reply(request, command::kDataReply, std::array{state_.programCount});
    case item::kInterfaceTexts:
      return Reply(request, command::kDataReply, TextBlock(state_.interfaceTexts));
    case item::kInfoTexts:
      return Reply(request, command::kDataReply, TextBlock(state_.infoTexts));
    case item::kShortText:
      return Reply(request, command::kDataReply, TextField(state_.shortText, kSimShortTextWidth));
    case item::kBacklight:
      return Reply(request, command::kDataReply, std::array{state_.backlight});
    case item::kTemperature:
      return Reply(request, command::kDataReply, std::array{state_.temperature});
    case item::kConfiguration:
      return Reply(request, command::kDataReply, std::array{state_.configuration});
    default:
      return Reply(request, command::kDataReply, std::array{std::uint8_t{0}});
  }
}

// A meter is active only if its channel exists in the configuration and the channel's on byte is
// nonzero. For example, with 2x4 (two inputs, four outputs), inputs C and D and outputs 5 to 8
// always read 0. The result is kept in levels_ for LastLevels.
std::array<std::uint8_t, kSimLevelCount> SimDevice::StepLevels() {
  std::array<bool, kSimLevelCount> active{};
  for (int i = 0; i < kSimInputs; ++i) {
    active[static_cast<std::size_t>(i)] =
        i < state_.InputCount() && state_.live.inputs[static_cast<std::size_t>(i)][layout::kInOn];
  }
  for (int i = 0; i < kSimOutputs; ++i) {
    active[static_cast<std::size_t>(kSimInputs + i)] =
        i < state_.OutputCount() &&
        state_.live.outputs[static_cast<std::size_t>(i)][layout::kOutOn];
  }
  levels_ = meters_.Step(active);
  return levels_;
}

// A write to a stored slot changes that stored program directly, not the live one. The index is
// checked against the program's array sizes.
SimOutcome SimDevice::Write(const SimRequest& request) {
  const auto index = static_cast<std::size_t>(request.header.index);
  SimProgram& program = *Program(request.header.slot);
  switch (request.header.block) {
    case block::kInput:
      if (index >= program.inputs.size()) {
        return Ignore("channel index out of range");
      }
      return WriteInput(request, program.inputs[index]);
    case block::kOutput:
      if (index >= program.outputs.size()) {
        return Ignore("channel index out of range");
      }
      return WriteOutput(request, program.outputs[index]);
    case block::kSystem:
      return WriteSystem(request);
    default:
      return Ignore("unknown block");
  }
}

// Input parameters: 0-7 are equalizer bands, 8 stores six level bytes from kInOn, 9 is a
// crossover, 10 stores two gate bytes, and 11 is the name.
SimOutcome SimDevice::WriteInput(const SimRequest& request, InputPayload& channel) {
  const std::span<const std::uint8_t> p = request.payload;
  if (p.size() == channel.size()) {
    Store(channel, 0, p);
    return Acknowledge(request);
  }
  if (p.size() != kSingleWriteLength) {
    return Ignore("input write of unexpected length");
  }
  const int parameter = request.header.parameter;
  if (parameter < kLevelsParamIn) {
    Store(channel, parameter * layout::kBandSize, p);
  } else if (parameter == kLevelsParamIn) {
    Store(channel, layout::kInOn, p.first(6));
  } else if (parameter == kCrossoverParamIn && (p[7] == kHighPassType || p[7] == kLowPassType)) {
    StoreCrossover(channel, p[7] == kHighPassType ? layout::kInHighPass : layout::kInLowPass, p);
  } else if (parameter == kGateParamIn) {
    Store(channel, layout::kInGate, p.first(2));
  } else if (parameter == kNameParamIn) {
    Store(channel, layout::kInName, p);
  } else {
    return Ignore("unknown input parameter");
  }
  return Acknowledge(request);
}

// Output parameters: 0-5 are bands, 6 stores seven level bytes, 7 writes the crossover whole, 8 is
// the limiter and 9 the name. The default branch handles the bands, so only parameters above 9 are
// ignored.
SimOutcome SimDevice::WriteOutput(const SimRequest& request, OutputPayload& channel) {
  const std::span<const std::uint8_t> p = request.payload;
  if (p.size() == channel.size()) {
    Store(channel, 0, p);
    return Acknowledge(request);
  }
  if (p.size() != kSingleWriteLength) {
    return Ignore("output write of unexpected length");
  }
  switch (const int parameter = request.header.parameter; parameter) {
    case kLevelsParamOut:
      Store(channel, layout::kOutOn, p.first(7));
      break;
    case kCrossoverParamOut:
      Store(channel, layout::kOutHighPass, p);
      break;
    case kLimiterParamOut:
      Store(channel, layout::kOutLimiter, p);
      break;
    case kNameParamOut:
      Store(channel, layout::kOutName, p);
      break;
    default:
      if (parameter >= kLevelsParamOut) {
        return Ignore("unknown output parameter");
      }
      Store(channel, parameter * layout::kBandSize, p);
  }
  return Acknowledge(request);
}

// Program name and input mode have their own handlers. Every other item needs an exact payload
// length, and a wrong length is ignored rather than cut.
SimOutcome SimDevice::WriteSystem(const SimRequest& request) {
  const std::span<const std::uint8_t> p = request.payload;
  const int item = request.header.index;
  if (item == item::kProgramName) {
    return WriteProgramName(request);
  }
  if (item == item::kInputMode) {
    return WriteItem1(request);
  }
  if ((item == item::kInterfaceTexts || item == item::kInfoTexts) && p.size() == kTextBlockLength) {
    (item == item::kInterfaceTexts ? state_.interfaceTexts : state_.infoTexts) = SplitTexts(p);
  } else if (item == item::kShortText && p.size() == kSimShortTextWidth) {
    state_.shortText = PrintableText(p);
  } else if (item == item::kBacklight && p.size() == 1) {
    state_.backlight = p[0];
  } else if (item == item::kTemperature && p.size() == 1) {
    state_.temperature = p[0];
  } else {
    return Ignore("system write not understood");
  }
  return Acknowledge(request);
}

// An all-zero name deletes a stored program by resetting it to an unnamed default; the live
// program cannot be deleted. Any other name is made printable, trimmed on the right and cut to
// kProgramNameLength.
SimOutcome SimDevice::WriteProgramName(const SimRequest& request) {
  const std::span<const std::uint8_t> p = request.payload;
  if (p.size() != kProgramNameWriteLength) {
    return Ignore("program name write of unexpected length");
  }
  const int slot = request.header.slot;
  const bool erase = std::all_of(p.begin(), p.end(), [](std::uint8_t b) { return b == 0; });
  if (erase) {
    if (slot == 0) {
      return Ignore("the live settings cannot be deleted");
    }
    *Program(slot) = SimProgram::Default("");
    return Acknowledge(request);
  }
  std::string name = TrimRight(PrintableText(p));
  name.resize(std::min<std::size_t>(name.size(), kProgramNameLength));
  Program(slot)->name = std::move(name);
  return Acknowledge(request);
}

SimOutcome SimDevice::WriteItem1(const SimRequest& request) {
  const std::span<const std::uint8_t> p = request.payload;
  if (p.size() != kSingleWriteLength) {
    return Ignore("item 1 write of unexpected length");
  }
  // The input-mode write repeats one byte eight times; the signal generator write carries a
  // frequency of at least 20 Hz in bytes 1-2 and zeros behind it, so it never does.
  if (std::all_of(p.begin(), p.end(), [&](std::uint8_t b) { return b == p[0]; })) {
    // Only the two low bits are kept: the digital flags for inputs A/B and C/D.
    state_.inputMode = p[0] & 0x03;
  } else {
    state_.generatorMode = p[0];
    // Only the mode byte and the frequency in bytes 1-2 are stored; the remaining bytes are
    // dropped.
    state_.generatorFrequency = GetU16(p.subspan(1, 2));
  }
  return Acknowledge(request);
}

}  // namespace korvex
