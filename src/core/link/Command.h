// The command engine: one conversation with one processor.
//
// Strictly one request at a time. The request at the head of the queue is sent; the next valid
// acknowledgement or data reply completes it (replies are matched by order, not by content).
// Time enters only through Tick(), received bytes only through FeedBytes(); bytes leave through
// the LinkTransport, events through the CommandListener.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "Serial/SerialLink.h"
#include "base/ChangeScan.h"
#include "base/LinkState.h"
#include "base/LinkTransport.h"
#include "link/CommandListener.h"
#include "link/FrameAssembler.h"
#include "link/ReplySink.h"
#include "link/SendDataQueue.h"
#include "link/SendPolicy.h"
#include "model/InputModes.h"

namespace korvex {

class Command {
 public:
  static constexpr int kLevelCount = 12;
  static constexpr int kProgramSlots = 31;  // slot 0 = live, 1..30 = stored

  Command(LinkState& linkState, InputModes& inputModes);

  // Collaborators; all optional and non-owning. Without a transport nothing is sent, without a
  // change scan the tick only works off the queue.
  void SetNotifyWindow(CommandListener* listener) { listener_ = listener; }
  void SetTransport(LinkTransport* transport) { transport_ = transport; }
  void SetChangeScan(ChangeScan* scan) { changeScan_ = scan; }
  void SetReplySink(ReplySink* sink) { sink_ = sink; }
  void SetPolicy(SendPolicy policy) { policy_ = std::move(policy); }
  [[nodiscard]] const SendPolicy& Policy() const { return policy_; }

  static constexpr const char* kOpenPortFailedMessage = "Unable to open COM-port!";

  // Opens and configures the serial port `portName` and makes it the transport; on success
  // `notifyWindow` becomes the listener. A port that cannot be opened or refuses its settings is
  // reported to `notifyWindow` with the device and the reason. `destination` receives the
  // port's event messages on the listener thread.
  [[nodiscard]] bool OpenSerial(const std::string& portName, CommandListener* notifyWindow,
                                CSerialWnd::Destination destination);
  // Closes the serial port and forgets the listener; false when the port was not open.
  bool CloseSerial();
  // The serial port's event message (wParam: events low, faults high), on the owner's thread: on
  // a receive event, reads what arrived (up to 300 bytes, at most 180 ms) and feeds it to the
  // receiver. A device that went away ends the link at once through the give-up path.
  void OnSerialEvent(std::uint32_t wParam);
  // The serial link's device path (the open or last tried one).
  [[nodiscard]] const std::string& SerialDevicePath() const { return serial_.DevicePath(); }
  // Valid replies handled since the engine was made; an owner compares counts to tell a
  // processor that never answered from one that stopped.
  [[nodiscard]] long RepliesReceived() const { return repliesReceived_; }

  void Enqueue(std::unique_ptr<SendData> request);
  [[nodiscard]] int QueueCount() const { return queue_.Count(); }
  // The head request; the queue must not be empty.
  [[nodiscard]] SendData& Head() const { return queue_.At(0); }
  [[nodiscard]] const SendData& QueueAt(int position) const { return queue_.At(position); }
  // The newest request; the queue must not be empty.
  [[nodiscard]] SendData& Tail() const { return queue_.At(queue_.Count() - 1); }
  // Deletes the head (if any), purges the serial port and resets the receiver.
  void CompleteHead();
  // Deletes every request, purges and resets as CompleteHead does.
  void ClearQueue();
  // Back to hunting for a frame, without purging.
  void ResetReceiver() { assembler_.Reset(); }

  // One expiry of the link timer.
  void Tick();
  // A chunk received from the link; every frame in it is acted upon in order.
  void FeedBytes(std::span<const std::uint8_t> bytes);

  [[nodiscard]] int GetLevel(int i) const;
  [[nodiscard]] const std::array<std::string, kProgramSlots>& ProgramNames() const {
    return programNames_;
  }
  [[nodiscard]] const std::string& LastProgramName() const { return lastProgramName_; }

  void SetModelType(int type) { modelType_ = type; }
  [[nodiscard]] int ModelType() const { return modelType_; }
  void SetOutputCount(int count) { outputCount_ = count; }
  [[nodiscard]] int OutputCount() const { return outputCount_; }

  [[nodiscard]] const FrameAssembler& Assembler() const { return assembler_; }

 private:
  void SendStep();
  void SendPending(SendData& head);
  void WaitForReply(SendData& head);
  void Resend(SendData& head);
  void GiveUp(const std::string& reason = {});
  // Ends the link when the serial device went away during the last read or write.
  void EndIfDeviceGone();
  void Transmit(const SendData& request);
  void Purge();
  // Removes the head only when it has actually been sent: a reply that arrives before that (an
  // unsolicited report, or a late duplicate after a resend) must not swallow an unsent request.
  void CompleteSentHead();

  void Dispatch(const ReceivedFrame& frame);
  void DispatchInput(const ReceivedFrame& frame);
  void DispatchOutput(const ReceivedFrame& frame);
  void DispatchSystem(const ReceivedFrame& frame);
  void StoreProgramName(const ReceivedFrame& frame);
  void StoreLevels(std::span<const std::uint8_t> payload);
  void StoreTexts(int item, std::span<const std::uint8_t> payload);
  void ReportConfiguration(std::span<const std::uint8_t> payload);

  LinkState& linkState_;
  InputModes& inputModes_;
  CommandListener* listener_ = nullptr;
  LinkTransport* transport_ = nullptr;
  ChangeScan* changeScan_ = nullptr;
  ReplySink* sink_ = nullptr;
  SendPolicy policy_;

  SerialLink serial_;
  SendDataQueue queue_;
  FrameAssembler assembler_;
  std::array<int, kLevelCount> levels_{};
  std::array<std::string, kProgramSlots> programNames_;
  std::string lastProgramName_;
  int outputCount_ = 8;
  int modelType_ = 3;
  long repliesReceived_ = 0;
};

}  // namespace korvex
