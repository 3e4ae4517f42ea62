#include "link/Command.h"

#include <algorithm>
#include <stdexcept>

#include "base/Frame.h"
#include "model/Payload.h"

namespace korvex {

namespace {

constexpr int kOutputPayloadLength = 80;
constexpr int kNameReplyLength = 8;  // a name reply carries 14 bytes; only 8 are the name
constexpr int kTextLength = 20;
constexpr int kShortTextLength = 7;

// Level codes: 0..9 for the low range, 16..25 for the lamps' upper range.
int ClampLevel(std::uint8_t value) {
  return value < 16 ? std::min<int>(value, 9) : std::min<int>(value, 25);
}

int NormaliseConfiguration(int code) {
  return code == kConfig2x4 || code == kConfig2x6 ? code : kConfig4x8;
}

}  // namespace

Command::Command(LinkState& linkState, InputModes& inputModes)
    : linkState_(linkState), inputModes_(inputModes) {}

bool Command::OpenSerial(const std::string& portName, CommandListener* notifyWindow,
                         CSerialWnd::Destination destination) {
  const SerialOpenResult result = serial_.Open(portName, std::move(destination));
  if (result != SerialOpenResult::kOpened && notifyWindow != nullptr) {
    notifyWindow->OnOpenFailed(kOpenPortFailedMessage, serial_.Failure());
  }
  if (result != SerialOpenResult::kOpened) {
    return false;
  }
  listener_ = notifyWindow;
  transport_ = &serial_;
  assembler_.Reset();
  return true;
}

bool Command::CloseSerial() {
  if (!serial_.Close()) {
    return false;
  }
  listener_ = nullptr;
  if (transport_ == &serial_) {
    transport_ = nullptr;
  }
  return true;
}

void Command::OnSerialEvent(std::uint32_t wParam) {
  if (!serial_.IsOpen() || transport_ != &serial_) {
    return;  // a message still queued from a port that is closed by now
  }
  const unsigned events = wParam & 0xFFFFu;
  const unsigned faults = wParam >> 16;
  if ((events & serial_event::kReceive) != 0) {
    const std::span<const std::uint8_t> received = serial_.ReadReceived();
    if (!received.empty()) {
      FeedBytes(received);
    }
  }
  if ((faults & serial_fault::kHangUp) != 0 && !serial_.DeviceGone()) {
    // The listener saw the hang-up; a read confirms it and records the reason.
    (void)serial_.ReadReceived();
  }
  EndIfDeviceGone();
}

void Command::EndIfDeviceGone() {
  if (transport_ == &serial_ && serial_.DeviceGone()) {
    GiveUp(serial_.Failure());
  }
}

void Command::Enqueue(std::unique_ptr<SendData> request) {
  queue_.Append(std::move(request));
}

void Command::CompleteHead() {
  if (!queue_.Empty()) {
    queue_.RemoveAt(0);
  }
  Purge();
  assembler_.Reset();
}

void Command::ClearQueue() {
  queue_.RemoveAll();
  Purge();
  assembler_.Reset();
}

int Command::GetLevel(int i) const {
  if (i < 0 || i >= kLevelCount) {
    throw std::out_of_range("level index out of range");
  }
  return levels_[static_cast<std::size_t>(i)];
}

void Command::Tick() {
  if (linkState_.pauseMark) {
    if (++linkState_.pauseCount >= 2) {
      linkState_.pauseMark = false;
      linkState_.pauseCount = 0;
    }
    return;
  }
  if (queue_.Count() < 2 && changeScan_ != nullptr) {
    queue_.Append(changeScan_->NextRequest());
  }
  if (queue_.Empty()) {
    return;
  }
  SendStep();
  EndIfDeviceGone();
}

void Command::SendStep() {
  SendData& head = queue_.At(0);
  if (policy_.slowPause) {
    linkState_.pauseMark = head.Slow();
  }
  if (head.Pending()) {
    SendPending(head);
  } else {
    WaitForReply(head);
  }
}

void Command::SendPending(SendData& head) {
  Transmit(head);
  head.SetPending(false);
  if (head.CountsForProgress()) {
    linkState_.progressPosition = head.ProgressPosition();
    if (listener_ != nullptr) {
      listener_->OnProgress(head.ProgressPosition());
    }
  }
  if (head.EndsBulkTransfer()) {
    linkState_.busy = false;
  }
}

void Command::WaitForReply(SendData& head) {
  head.SetTickCount(head.TickCount() + 1);
  if (policy_.resendAt > 0 && head.TickCount() == policy_.resendAt) {
    Resend(head);
  }
  if (head.TickCount() > policy_.giveUpAfter) {
    GiveUp();
  }
}

void Command::Resend(SendData& head) {
  switch (policy_.resendMode) {
    case ResendMode::MarkPendingAndPurge:
      head.SetPending(true);
      Purge();
      assembler_.Reset();
      break;
    case ResendMode::SendNowAndReset:
      assembler_.Reset();
      Transmit(head);
      break;
    case ResendMode::SendNow:
      Transmit(head);
      break;
  }
}

void Command::GiveUp(const std::string& reason) {
  ClearQueue();
  linkState_.pauseMark = false;
  linkState_.pauseCount = 0;
  if (listener_ != nullptr) {
    listener_->OnGiveUp(policy_.giveUpMessage, reason);
  }
}

void Command::Transmit(const SendData& request) {
  if (transport_ != nullptr) {
    // A refused write is not fatal here: the request stays at the head and the retry counting
    // resends it or gives up.
    (void)transport_->SendFrame(request.Data());
  }
}

void Command::Purge() {
  // Only the serial port keeps buffers worth flushing; the TCP link has none.
  if (transport_ != nullptr && linkState_.mode == LinkMode::Serial) {
    transport_->Purge();
  }
}

void Command::CompleteSentHead() {
  if (!queue_.Empty() && !queue_.At(0).Pending()) {
    queue_.At(0).Answered();
    queue_.RemoveAt(0);
  }
  Purge();
  assembler_.Reset();
}

void Command::FeedBytes(std::span<const std::uint8_t> bytes) {
  // The processor sends some frames without a request (a configuration report); one can follow
  // a reply in the same chunk. Once a frame has been acted upon the receiver hunts again, so the
  // bytes behind it are fed again. A frame left unhandled keeps the receiver on it until the
  // retry resets it, and a link ended by the frame's notification takes nothing more.
  const LinkTransport* const link = transport_;
  while (const auto frame = assembler_.Feed(bytes)) {
    Dispatch(*frame);
    if (assembler_.Synchronised() || transport_ != link || frame->chunkUsed == 0) {
      return;
    }
    bytes = bytes.subspan(frame->chunkUsed);
  }
}

void Command::Dispatch(const ReceivedFrame& frame) {
  ++repliesReceived_;
  switch (frame.command) {
    case command::kAck:
    case command::kAckAlt:
      CompleteSentHead();
      return;
    case command::kDataReply:
      break;
    default:
      return;  // unknown command: left in the buffer until a retry resets the receiver
  }
  switch (frame.block) {
    case block::kInput:
      DispatchInput(frame);
      return;
    case block::kOutput:
      DispatchOutput(frame);
      return;
    case block::kSystem:
      DispatchSystem(frame);
      return;
    default:
      return;  // unknown block: no effect
  }
}

void Command::DispatchInput(const ReceivedFrame& frame) {
  const bool toImage = frame.parameter == kWholeChannel && frame.slot != 0;
  if (sink_ != nullptr) {
    sink_->OnInputChannel(toImage, frame.index, frame.payload);
  }
  // Completed even when the payload did not fit: the device answered.
  CompleteSentHead();
}

void Command::DispatchOutput(const ReceivedFrame& frame) {
  if (frame.payloadLength != kOutputPayloadLength) {
    return;  // the head stays and is resent
  }
  const bool toImage = frame.parameter == kWholeChannel && frame.slot != 0;
  if (sink_ != nullptr) {
    sink_->OnOutputChannel(toImage, frame.index, frame.payload);
  }
  CompleteSentHead();
  if (frame.index == outputCount_ - 1 && listener_ != nullptr) {
    if (toImage) {
      listener_->OnProgramImageComplete(frame.slot);
    } else {
      listener_->OnReadBackComplete();
    }
  }
}

void Command::DispatchSystem(const ReceivedFrame& frame) {
  const auto payload = frame.payload;
  const bool hasByte = !payload.empty();
  switch (frame.index) {
    case item::kProgramName:
      StoreProgramName(frame);
      break;
    case item::kInputMode:
      if (hasByte) {
        inputModes_.digitalAB = (payload[0] & 0x01) != 0;
        inputModes_.digitalCD = (payload[0] & 0x02) != 0;
      }
      break;
    case item::kLevels:
      StoreLevels(payload);
      break;
    case item::kProgramCount:
    case item::kBacklight:
    case item::kTemperature:
      if (hasByte && sink_ != nullptr) {
        sink_->OnSystemByte(frame.index, payload[0]);
      }
      if (frame.index == item::kTemperature && listener_ != nullptr) {
        listener_->OnSystemSettingsReceived();
      }
      break;
    case item::kInterfaceTexts:
    case item::kInfoTexts:
    case item::kShortText:
      StoreTexts(frame.index, payload);
      break;
    case item::kConfiguration:
      ReportConfiguration(payload);
      break;
    default:
      break;  // items 21, 89 and unknown items carry nothing the editor uses
  }
  CompleteSentHead();
}

void Command::StoreProgramName(const ReceivedFrame& frame) {
  const auto nameBytes = frame.payload.first(
      std::min<std::size_t>(frame.payload.size(), static_cast<std::size_t>(kNameReplyLength)));
  if (frame.slot >= kProgramSlots) {
    return;
  }
  lastProgramName_ = TrimRight(PrintableText(nameBytes));
  programNames_[static_cast<std::size_t>(frame.slot)] = lastProgramName_;
  if (frame.slot == 0 && sink_ != nullptr) {
    sink_->OnLiveProgramName(lastProgramName_);
  }
}

void Command::StoreLevels(std::span<const std::uint8_t> payload) {
  const std::size_t count = std::min<std::size_t>(payload.size(), kLevelCount);
  for (std::size_t i = 0; i < count; ++i) {
    levels_[i] = ClampLevel(payload[i]);
  }
  if (listener_ != nullptr) {
    listener_->OnLevelsUpdated();
  }
}

void Command::StoreTexts(int itemNumber, std::span<const std::uint8_t> payload) {
  if (sink_ == nullptr) {
    return;
  }
  if (itemNumber == item::kShortText) {
    const auto bytes = payload.first(std::min<std::size_t>(payload.size(), kShortTextLength));
    sink_->OnShortText(TrimRight(PrintableText(bytes)));
    return;
  }
  std::array<std::string, 4> texts;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::size_t offset = std::min(payload.size(), i * kTextLength);
    const std::size_t length = std::min<std::size_t>(payload.size() - offset, kTextLength);
    texts[i] = TrimBoth(PrintableText(payload.subspan(offset, length)));
  }
  sink_->OnSystemTexts(itemNumber, texts);
}

void Command::ReportConfiguration(std::span<const std::uint8_t> payload) {
  if (payload.empty()) {
    return;
  }
  const int code = NormaliseConfiguration(payload[0]);
  if (code != linkState_.configurationCode && listener_ != nullptr) {
    listener_->OnConfigurationReported(code);
  }
}

}  // namespace korvex
