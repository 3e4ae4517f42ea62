/*
 * Ties one screen's editing document to a link with a processor and to program and bank files. The
 * Connect methods choose a transport and send policy; StartLink then queues program-name and
 * system reads and a live read-back. The engine later calls the On methods, which copy what was
 * read into the document, the program bank or the write verifier. Screen operations queue requests
 * through QueueMarked, which numbers them for the progress display, and close each batch with
 * MarkLastQueued and BeginTransfer. Unsaved changes are found by comparing the encoded program
 * with the snapshot MarkClean took. The listener is optional, and every call to it checks it for
 * null.
 */
#include "session/DeviceSession.h"

#include <algorithm>
#include <cerrno>

#include "base/FailureReason.h"
#include "programs/DocumentFiles.h"
#include "programs/FileDiagnosis.h"

namespace korvex {

namespace {

// Stored programs are slots 1 to 30; slot 0 stands for the live settings in the reads and writes
// below.
constexpr int kStoredPrograms = 30;
// The signal generator shares system item 1 with the input modes; the payload tells them apart.
constexpr int kSignalGeneratorItem = item::kInputMode;
constexpr int kGeneratorTone = 2;
// StoreProgram drops leading spaces and then keeps at most this many characters of the typed name.
constexpr std::size_t kProgramNameLength = 8;

// Runs `apply` on input or output record `channel`.
template <typename Apply>
void ForChannel(CAudio_Data& data, bool isOutput, int channel, Apply apply) {
  // Lets one generic lambda work on both the input and the output record type.
  if (isOutput) {
    apply(data.GetOutput(channel));
  } else {
    apply(data.GetInput(channel));
  }
}

// A channel's settings onto another of the same side; `keepIdentity` keeps the target's name,
// mute state (and routing).
template <typename Record>
void CopyRecord(Record& to, const Record& from, bool keepIdentity) {
  if (keepIdentity) {
    to.CopySettingsFrom(from);
  } else {
    to.CopyFrom(from);
  }
  // The curve is recomputed after either kind of copy, since the copied settings feed it.
  to.RecomputeCurve();
}

// The whole-channel write payload of one channel: equal bytes, equal settings.
std::vector<std::uint8_t> ChannelBytes(const CAudio_Data& data, bool isOutput, int channel) {
  // Builds the slot 0 write request only for its bytes. CopyChannel compares these before and
  // after a copy to learn whether anything changed.
  const auto request =
      isOutput ? data.BuildOutputChannel(0, channel) : data.BuildInputChannel(0, channel);
  return {request->Data().begin(), request->Data().end()};
}

bool IsMeterPoll(std::span<const std::uint8_t> frame) {
  // The size check guarantees that index 5 exists. Meter polls are left out of
  // OutstandingRequests, so the count reflects only user transfers.
  return frame.size() > 5 && frame[1] == command::kRead && frame[4] == block::kSystem &&
         frame[5] == item::kLevels;
}

}  // namespace

DeviceSession::DeviceSession(ScreenModel model, NetworkSettings network)
    : profile_(ProfileFor(model)),
      decoder_(readBack_, image_),
      engine_(linkState_, inputModes_),
      socket_(std::move(network)),
      receiver_(engine_) {
  Data().SetInputModes(&inputModes_);
  // The model type is set on the document, the read-back copy and the blank template together, so
  // copies between them stay within one model.
  if (profile_.modelType != Data().GetModelType()) {
    Data().SetModelType(profile_.modelType);
    readBack_.SetModelType(profile_.modelType);
    blank_.SetModelType(profile_.modelType);
  }
  // Replies go to decoder_, which fills readBack_ and image_; the On methods below then take the
  // data from there.
  engine_.SetReplySink(&decoder_);
  engine_.SetChangeScan(&Data());
  engine_.SetOutputCount(profile_.engineOutputCount);
  engine_.SetModelType(profile_.modelType);
  engine_.SetPolicy(profile_.serialPolicy);
  socket_.SetEngine(&receiver_);
  linkState_.configurationCode = profile_.configurationCode;
  title_ = Data().GetProgramName();
  RefreshScreen();
  // Taken last, so the document as first shown counts as unmodified.
  MarkClean();
}

DeviceSession::~DeviceSession() {
  // Closing the link stops the engine and the transport while the session's members still exist.
  if (linked_) {
    CloseLink();
  }
}

// --- Link ---------------------------------------------------------------------------------------

bool DeviceSession::ConnectSerial(const std::string& portName, int deviceId,
                                  CSerialWnd::Destination destination) {
  // A second connect while linked or still connecting is refused, and the running link is left
  // untouched.
  if (linked_ || Connecting()) {
    return false;
  }
  // The pause state is reset so nothing from a previous link carries over.
  linkState_.pauseMark = false;
  linkState_.pauseCount = 0;
  linkState_.mode = LinkMode::Serial;
  engine_.SetPolicy(profile_.serialPolicy);
  if (!engine_.OpenSerial(portName, this, std::move(destination))) {
    return false;
  }
  // linkTarget_ is the name used in later failure messages.
  linkTarget_ = engine_.SerialDevicePath();
  StartLink(deviceId);
  return true;
}

bool DeviceSession::ConnectNetwork(const std::string& address, std::uint16_t port,
                                   Clock::time_point now, const std::string& shownAs) {
  if (linked_ || Connecting()) {
    return false;
  }
  socket_.SetPort(port);
  // An empty display name falls back to the address.
  return StartNetworkLink(address, now, shownAs.empty() ? address : shownAs);
}

bool DeviceSession::ConnectNetwork(const std::string& address, Clock::time_point now) {
  if (linked_ || Connecting()) {
    return false;
  }
  return StartNetworkLink(address, now, address);
}

bool DeviceSession::StartNetworkLink(const std::string& address, Clock::time_point now,
                                     const std::string& shownAs) {
  // The target is built before the model check, so even the refusal names it; for example, "mixer"
  // on port 4000 becomes "mixer:4000".
  linkTarget_ = shownAs + ":" + std::to_string(socket_.Settings().port);
  if (!profile_.networkLink) {
    Report(message::kNetworkFailed, linkTarget_ + ": only the 4x8 screen links over the network");
    return false;
  }
  linkState_.pauseMark = false;
  linkState_.pauseCount = 0;
  linkState_.mode = LinkMode::Network;
  engine_.SetPolicy(SendPolicy::Network4x8());
  engine_.SetNotifyWindow(this);
  engine_.SetTransport(&socket_);
  // StartConnect only begins the connection; PollNetwork completes it. An immediate failure closes
  // the socket at once.
  if (!socket_.StartConnect(address, now)) {
    socket_.Close();
    ReportNetworkFailure();
    return false;
  }
  return true;
}

void DeviceSession::ReportNetworkFailure() {
  // The timeout is cut to whole seconds for the message; for example, 2500 ms is shown as 2.
  const auto limit =
      std::chrono::duration_cast<std::chrono::seconds>(socket_.Settings().connectTimeout);
  Report(message::kNetworkFailed,
         FailureReason::DescribeNetworkError(linkTarget_, socket_.LastError(),
                                             std::to_string(limit.count())));
}

bool DeviceSession::ConnectTransport(LinkTransport& transport, int deviceId) {
  if (linked_ || Connecting()) {
    return false;
  }
  linkState_.pauseMark = false;
  linkState_.pauseCount = 0;
  linkState_.mode = LinkMode::Serial;
  engine_.SetPolicy(profile_.serialPolicy);
  engine_.SetNotifyWindow(this);
  engine_.SetTransport(&transport);
  // Marks the link as using a borrowed transport, which CloseLink only detaches instead of
  // closing.
  externalTransport_ = &transport;
  StartLink(deviceId);
  return true;
}

void DeviceSession::PollNetwork(Clock::time_point now) {
  // Must be called repeatedly. A finished connect starts the link with device id 1, and a failed
  // one is reported once.
  if (Connecting()) {
    const ConnectState state = socket_.PollConnect(now);
    if (state == ConnectState::kConnected) {
      StartLink(1);
    } else if (state == ConnectState::kFailed) {
      socket_.Close();
      ReportNetworkFailure();
      return;
    }
  }
  // Data is received only after StartLink has run and while the socket is still connected.
  if (linked_ && socket_.State() == ConnectState::kConnected) {
    const ReceiveResult received = socket_.OnReceive();
    if (received != ReceiveResult::kOk) {
      // The module went away: nothing more will arrive, so the link ends now with the give-up
      // message instead of after the retries.
      EndLinkLost(FailureReason::DescribeNetworkError(linkTarget_, socket_.LastError(), ""));
    }
  }
}

void DeviceSession::StartLink(int deviceId) {
  linked_ = true;
  deviceMismatch_ = false;
  repliesAtLinkStart_ = engine_.RepliesReceived();
  // The id is kept within 1 to 250: 0 becomes 1 and 300 becomes 250.
  Data().SetDeviceAddress(static_cast<std::uint8_t>(std::clamp(deviceId, 1, 250)));
  Data().ClearAllMarks();
  // The receiver is reset before anything is queued, so a reply left over from earlier cannot be
  // taken for one of the new reads.
  engine_.ResetReceiver();
  QueueConnectReads();
  if (listener_ != nullptr) {
    listener_->OnLinkChanged(true);
  }
  // The live read is queued after the name and system reads, and its positions continue the
  // numbering they began.
  ReadBack(0);
}

void DeviceSession::QueueConnectReads() {
  queuePosition_ = 0;
  // With nameReadsShowProgress set, each name read takes the next progress position. The system
  // items after them never take one.
  for (int slot = 0; slot < kProgramNameSlots; ++slot) {
    auto request = Data().ReadSystemItem(item::kProgramName, slot);
    if (profile_.nameReadsShowProgress) {
      request->MarkProgress(queuePosition_++);
    }
    engine_.Enqueue(std::move(request));
  }
  for (int systemItem : profile_.connectItems) {
    engine_.Enqueue(Data().ReadSystemItem(systemItem, 0));
  }
  if (profile_.nameReadsShowProgress) {
    // Reserves one more position, so with N name slots the first live channel read gets position N
    // + 1.
    ++queuePosition_;
  }
}

void DeviceSession::Disconnect() {
  // While connecting there is no link yet, so only the socket is dropped and the transport
  // detached.
  if (Connecting()) {
    socket_.Close();
    engine_.SetTransport(nullptr);
    return;
  }
  CloseLink();
}

void DeviceSession::CloseLink() {
  if (!linked_) {
    return;
  }
  if (externalTransport_ != nullptr) {
    engine_.SetTransport(nullptr);
    externalTransport_ = nullptr;
  } else if (linkState_.mode == LinkMode::Serial) {
    // When the serial port will not close, the method returns with linked_ still true;
    // EndLinkOnMismatch checks for exactly this.
    if (!engine_.CloseSerial()) {
      return;
    }
  } else {
    socket_.Close();
    engine_.SetTransport(nullptr);
  }
  // The state is cleared only after the transport is gone, and progress is set to 0 before the
  // listener hears that the link ended.
  linked_ = false;
  verifier_.Cancel();
  engine_.ClearQueue();
  linkState_.busy = false;
  linkState_.pauseMark = false;
  linkState_.pauseCount = 0;
  linkState_.progressPosition = 0;
  if (listener_ != nullptr) {
    listener_->OnProgress(0);
    listener_->OnLinkChanged(false);
  }
}

void DeviceSession::Tick() {
  if (linked_) {
    engine_.Tick();
  }
}

// --- Engine notifications ----------------------------------------------------------------------

void DeviceSession::OnReadBackComplete() {
  // A pending check of slot 0 compares readBack_ with what was written and leaves the document
  // alone.
  if (verifier_.Expects(0)) {
    FinishVerification(0, readBack_);  // a check leaves the document as the user has it
    return;
  }
  for (int i = 0; i < CAudio_Data::kInputs; ++i) {
    Data().GetInput(i).CopyFrom(readBack_.GetInput(i));
  }
  for (int i = 0; i < CAudio_Data::kOutputs; ++i) {
    Data().GetOutput(i).CopyFrom(readBack_.GetOutput(i));
  }
  // The document is now the processor's program, not the file it may have come from.
  AdoptDocument({});
  SetTitle(Data().GetProgramName());
  RefreshScreen();
  Data().ClearAllMarks();
  NotifyReplaced();
}

void DeviceSession::OnProgramImageComplete(int slot) {
  if (slot < 1 || slot > kStoredPrograms) {
    return;
  }
  if (verifier_.Expects(slot)) {
    // A fresh object of the session's model holds the read image, so the comparison does not touch
    // the document.
    CAudio_Data stored;
    if (stored.GetModelType() != profile_.modelType) {
      stored.SetModelType(profile_.modelType);
    }
    stored.LoadFromImage(image_);
    stored.SetProgramName(engine_.ProgramNames()[static_cast<std::size_t>(slot)]);
    FinishVerification(slot, stored);
    return;
  }
  // The image takes the name held for that slot in programNames_ before it is copied into the
  // bank.
  image_.name = programNames_[static_cast<std::size_t>(slot)];
  CopyImage(document_.BankSlot(slot), image_);
  if (listener_ != nullptr) {
    listener_->OnProgramImageStored(slot);
  }
  // When all programs are read, slot 30 arrives last, so the bank file is saved once the whole
  // bank is in. The path is cleared before saving, so the pending save is gone whatever
  // SaveBankFile returns.
  if (slot == kStoredPrograms && bankFileForUpload_) {
    const auto path = *bankFileForUpload_;
    bankFileForUpload_.reset();
    (void)SaveBankFile(path);
  }
}

void DeviceSession::OnSystemSettingsReceived() {
  CAudio_Data& data = Data();
  // Four interface texts and four info texts are copied from the read-back.
  for (int i = 0; i < 4; ++i) {
    data.SetInterfaceText(i, readBack_.GetInterfaceText(i));
    data.SetInfoText(i, readBack_.GetInfoText(i));
  }
  data.SetShortText(readBack_.GetShortText());
  data.SetBacklight(readBack_.GetBacklight());
  data.SetTemperature(readBack_.GetTemperature());
  data.SetProgramCount(readBack_.GetProgramCount());
  data.SetProgramName(readBack_.GetProgramName());
  programNames_ = engine_.ProgramNames();
  if (listener_ != nullptr) {
    listener_->OnSystemSettingsReceived();
  }
}

void DeviceSession::OnConfigurationReported(int code) {
  // The profile decides whether a configuration the device reports ends the link or is applied.
  if (profile_.configurationReportEndsLink) {
    EndLinkOnMismatch();
    return;
  }
  ApplyConfiguration(code);
}

void DeviceSession::EndLinkOnMismatch() {
  if (!linked_) {
    return;
  }
  // The flag is set before closing and cleared again when the link goes on, so it is left set only
  // when the link really ended.
  deviceMismatch_ = true;
  CloseLink();
  if (linked_) {
    deviceMismatch_ = false;  // the port would not close: the link goes on
    return;
  }
  Report(message::kDeviceError);
}

void DeviceSession::OnLevelsUpdated() {
  if (listener_ != nullptr) {
    listener_->OnLevelsUpdated();
  }
}

void DeviceSession::OnProgress(int position) {
  if (listener_ != nullptr) {
    listener_->OnProgress(position);
  }
}

void DeviceSession::OnGiveUp(const std::string& text, const std::string& reason) {
  // If the reply count has not moved since StartLink, the device never answered; otherwise it
  // stopped answering.
  const bool answered = engine_.RepliesReceived() != repliesAtLinkStart_;
  CloseLink();
  // An explicit reason takes precedence; only an empty one gets a cause chosen from the reply
  // count.
  Report(text, !reason.empty()
                   ? reason
                   : FailureReason::Describe(linkTarget_, answered ? FailureCause::kStoppedAnswering
                                                                   : FailureCause::kNeverAnswered));
}

void DeviceSession::EndLinkLost(const std::string& reason) {
  // The policy's give-up text is taken before closing, so a lost module gets the same message as
  // running out of retries.
  const std::string text = engine_.Policy().giveUpMessage;
  CloseLink();
  Report(text, reason);
}

void DeviceSession::OnOpenFailed(const std::string& text, const std::string& reason) {
  // Opening failed before linkTarget_ was set, so the serial device path is taken here for the
  // message.
  linkTarget_ = engine_.SerialDevicePath();
  Report(text, reason);
}

// --- Screen operations -------------------------------------------------------------------------

void DeviceSession::ReadBack(int slot) {
  if (!linked_) {
    return;
  }
  // Link groups are reset on every read, since the channels read may no longer match them.
  document_.Links().Reset();
  // A read of slot 0 continues the numbering left by QueueConnectReads; a read of another slot
  // starts again at 0.
  if (slot != 0) {
    queuePosition_ = 0;
  }
  // A stored slot is read with parameter 0, the form that recalls that program into the live
  // settings. A live read uses whole channels only when the profile asks for it.
  const int parameter = profile_.liveReadUsesWholeChannel && slot == 0 ? kWholeChannel : 0;
  QueueChannelReads(slot, parameter);
  MarkLastQueued(/*lastOfRead=*/true);
  BeginTransfer();
}

void DeviceSession::QueueChannelReads(int slot, int parameter) {
  for (int i = 0; i < profile_.inputs; ++i) {
    QueueMarked(Data().ReadChannel(slot, block::kInput, i, parameter));
  }
  for (int i = 0; i < profile_.outputs; ++i) {
    QueueMarked(Data().ReadChannel(slot, block::kOutput, i, parameter));
  }
}

void DeviceSession::QueueVerifyReads(int slot) {
  QueueMarked(Data().ReadSystemItem(item::kProgramName, slot));
  // Stored programs are read whole into the program image: a read with parameter 0 would
  // recall the program into the live settings.
  const bool whole = slot != 0 || profile_.liveReadUsesWholeChannel;
  QueueChannelReads(slot, whole ? kWholeChannel : 0);
}

void DeviceSession::FinishVerification(int slot, const CAudio_Data& readBack) {
  // The result is stored, and the listener told, only when Compare returns true.
  if (verifier_.Compare(slot, readBack)) {
    lastVerification_ = verifier_.Result();
    if (listener_ != nullptr) {
      listener_->OnWriteVerified();
    }
  }
}

ProgramScope DeviceSession::WrittenScope() const {
  return {profile_.inputs, profile_.outputs, true};
}

void DeviceSession::QueueMarked(std::unique_ptr<SendData> request) {
  // Each queued request gets the next position; BeginTransfer takes the final count as the
  // progress range.
  request->MarkProgress(queuePosition_++);
  engine_.Enqueue(std::move(request));
}

void DeviceSession::MarkLastQueued(bool lastOfRead) {
  // Batches are queued in one go, so the newest request is the queue's last one.
  SendData& last = engine_.Tail();
  if (lastOfRead) {
    last.SetLastOfRead(true);
  } else {
    last.SetLastOfWrite(true);
  }
}

void DeviceSession::BeginTransfer() {
  // With 4 inputs and 8 outputs read, for example, the positions run 0 to 11 and the range is 12.
  progressRange_ = queuePosition_;
  linkState_.busy = true;
  if (listener_ != nullptr) {
    listener_->OnTransferStarted(progressRange_);
  }
}

void DeviceSession::SendWholeDevice(int slot) {
  if (!linked_) {
    return;
  }
  SetTitle(Data().GetProgramName());
  // The name write is not marked, so it does not count toward progress.
  engine_.Enqueue(Data().BuildProgramName(slot));
  queuePosition_ = 0;
  // A live write switches each input off and sends its levels before the outputs are written. The
  // on states are restored in the document before the input writes, so those writes carry the
  // original states.
  const bool muteInputs = profile_.muteInputsDuringLiveWrite && slot == 0;
  std::array<std::uint8_t, CAudio_Data::kInputs> wasOn{};
  if (muteInputs) {
    for (int i = 0; i < profile_.inputs; ++i) {
      CAudio_InData& in = Data().GetInput(i);
      wasOn[static_cast<std::size_t>(i)] = in.GetOn();
      in.SetOn(0);
      engine_.Enqueue(Data().BuildInputLevels(i));
    }
  }
  QueueOutputWrites(Data(), slot);
  if (muteInputs) {
    for (int i = 0; i < profile_.inputs; ++i) {
      Data().GetInput(i).SetOn(wasOn[static_cast<std::size_t>(i)]);
    }
  }
  QueueInputWrites(Data(), slot);
  // The check reads go into the same batch after the writes, so they read back what was just
  // written.
  if (verifyWrites_) {
    verifier_.Begin(WrittenScope());
    verifier_.Expect(slot, Data());
    QueueVerifyReads(slot);
  }
  // The last request ends the transfer: a read when checking, otherwise a write.
  MarkLastQueued(/*lastOfRead=*/verifyWrites_);
  BeginTransfer();
}

void DeviceSession::QueueOutputWrites(const CAudio_Data& data, int slot) {
  for (int i = 0; i < profile_.outputs; ++i) {
    QueueMarked(data.BuildOutputChannel(slot, i));
  }
}

void DeviceSession::QueueInputWrites(const CAudio_Data& data, int slot) {
  for (int i = 0; i < profile_.inputs; ++i) {
    QueueMarked(data.BuildInputChannel(slot, i));
  }
}

bool DeviceSession::WriteAllPrograms() {
  if (!RequireLink()) {
    return false;
  }
  // One scratch program of the session's model, carrying the document's device address, is loaded
  // with each bank slot in turn.
  CAudio_Data program;
  if (profile_.modelType != program.GetModelType()) {
    program.SetModelType(profile_.modelType);
  }
  program.SetDeviceAddress(Data().GetDeviceAddress());
  queuePosition_ = 0;
  if (verifyWrites_) {
    verifier_.Begin(WrittenScope());
  }
  for (int slot = 1; slot <= kStoredPrograms; ++slot) {
    const ProgramImage& image = document_.BankSlot(slot);
    program.LoadFromImage(image);
    // The bank's names are stored in programNames_ as they are written.
    programNames_[static_cast<std::size_t>(slot)] = image.name;
    engine_.Enqueue(program.BuildProgramName(slot));
    QueueOutputWrites(program, slot);
    QueueInputWrites(program, slot);
    if (verifyWrites_) {
      verifier_.Expect(slot, program);
    }
  }
  if (verifyWrites_) {
    // All check reads come after all writes, so no read runs before its slot has been written.
    for (int slot = 1; slot <= kStoredPrograms; ++slot) {
      QueueVerifyReads(slot);
    }
  }
  // Only the very last request ends the transfer: the box and the busy state stay until it is
  // sent.
  MarkLastQueued(/*lastOfRead=*/verifyWrites_);
  BeginTransfer();
  return true;
}

bool DeviceSession::ReadAllPrograms(const std::filesystem::path& bankFile) {
  if (!RequireLink()) {
    return false;
  }
  // OnProgramImageComplete saves this file once slot 30 has arrived.
  bankFileForUpload_ = bankFile;
  queuePosition_ = 0;
  for (int slot = 1; slot <= kStoredPrograms; ++slot) {
    QueueChannelReads(slot, kWholeChannel);
  }
  MarkLastQueued(/*lastOfRead=*/true);
  BeginTransfer();
  return true;
}

bool DeviceSession::WriteAllProgramsFromFile(const std::filesystem::path& bankFile) {
  if (!RequireLink()) {
    return false;
  }
  // Nothing is sent if the bank file cannot be loaded.
  return LoadBankFile(bankFile) && WriteAllPrograms();
}

void DeviceSession::QueueProgramOperation(int slot) {
  if (linked_) {
    // Without a link the delete is not sent; only the local name is cleared.
    engine_.Enqueue(Data().BuildDeleteProgram(slot));
  }
}

bool DeviceSession::RecallProgram(int slot) {
  // A link is required only when the profile ties program operations to the device; otherwise only
  // local state changes.
  if (!IsStoredSlot(slot) || (profile_.programOperationsNeedLink && !RequireLink())) {
    return false;
  }
  currentUserProgram_ = slot;
  if (profile_.programOperationsNeedLink) {
    ReadBack(slot);
  }
  return true;
}

bool DeviceSession::StoreProgram(int slot, const std::string& typedName) {
  if (!IsStoredSlot(slot) || (profile_.programOperationsNeedLink && !RequireLink())) {
    return false;
  }
  std::string name = typedName;
  // An all-space name has no such position, so npos erases everything and the empty-name message
  // follows. For example, "  Live Show" becomes "Live Sho".
  name.erase(0, name.find_first_not_of(' '));
  name = name.substr(0, kProgramNameLength);
  if (name.empty()) {
    Report(message::kProgramNameEmpty);
    return false;
  }
  Data().SetProgramName(name);
  SetProgramName(slot, name);
  currentUserProgram_ = slot;
  if (profile_.programOperationsNeedLink) {
    SendWholeDevice(slot);
  }
  return true;
}

bool DeviceSession::DeleteProgram(int slot) {
  if (!IsStoredSlot(slot) || (profile_.programOperationsNeedLink && !RequireLink())) {
    return false;
  }
  // Deleting the current program also clears the current selection.
  if (slot == currentUserProgram_) {
    currentUserProgram_ = 0;
  }
  SetProgramName(slot, "");
  QueueProgramOperation(slot);
  return true;
}

void DeviceSession::SetProgramName(int slot, const std::string& name) {
  // Slots outside the name list are ignored.
  if (slot >= 0 && slot < kProgramNameSlots) {
    programNames_[static_cast<std::size_t>(slot)] = name;
  }
}

CopyOutcome DeviceSession::CopyChannel(int source, int destination, bool isOutput) {
  const bool keepIdentity = profile_.copyKeepsIdentity;
  const std::vector<std::uint8_t> before = ChannelBytes(Data(), isOutput, destination);
  if (isOutput) {
    CopyRecord(Data().GetOutput(destination), Data().GetOutput(source), keepIdentity);
  } else {
    CopyRecord(Data().GetInput(destination), Data().GetInput(source), keepIdentity);
  }
  QueueChannelWrite(isOutput, destination);
  NotifyChannel(isOutput, destination);
  // While linked the write has only been queued, so no before-and-after comparison is made.
  if (linked_) {
    return CopyOutcome::kQueued;
  }
  return ChannelBytes(Data(), isOutput, destination) == before ? CopyOutcome::kUnchanged
                                                               : CopyOutcome::kChangedInEditor;
}

void DeviceSession::SelectLinkGroup(bool isOutput, int channel, int group) {
  LinkGroups& links = document_.Links();
  // When the group already has another member, the channel takes that member's settings but keeps
  // its own name and mute state.
  const int other = isOutput ? links.FirstOtherOutputInGroup(channel, group)
                             : links.FirstOtherInputInGroup(channel, group);
  if (other >= 0) {
    if (isOutput) {
      CopyRecord(Data().GetOutput(channel), Data().GetOutput(other), true);
    } else {
      CopyRecord(Data().GetInput(channel), Data().GetInput(other), true);
    }
    QueueChannelWrite(isOutput, channel);
  }
  // The group is set even when no other member was found.
  isOutput ? links.SetOutputGroup(channel, group) : links.SetInputGroup(channel, group);
  NotifyChannel(isOutput, channel);
}

void DeviceSession::QueueChannelWrite(bool isOutput, int channel) {
  if (linked_) {
    engine_.Enqueue(isOutput ? Data().BuildOutputChannel(0, channel)
                             : Data().BuildInputChannel(0, channel));
  }
}

void DeviceSession::NotifyChannel(bool isOutput, int channel) {
  if (listener_ != nullptr) {
    listener_->OnChannelChanged(isOutput, channel);
  }
}

bool DeviceSession::SendSystemItem(int systemItem, SendData::AnswerHandler answered) {
  if (!linked_) {
    return false;
  }
  // The program name goes out as slot 0's name; any other item may fail to build, which returns
  // false.
  auto request = systemItem == item::kProgramName ? Data().BuildProgramName(0)
                                                  : Data().BuildSystemItem(systemItem);
  if (!request) {
    return false;
  }
  request->SetAnswerHandler(std::move(answered));
  engine_.Enqueue(std::move(request));
  return true;
}

void DeviceSession::RenameChannel(bool isOutput, int channel, std::string_view name) {
  ForChannel(Data(), isOutput, channel, [name](auto& record) { record.SetName(name); });
  NotifyChannel(isOutput, channel);
}

void DeviceSession::SetSignalMode(int mode) {
  Data().SetGenMode(mode);
  // The return value is ignored: without a link nothing is sent, but the mode is still stored in
  // the document.
  SendSystemItem(kSignalGeneratorItem);
  if (listener_ != nullptr) {
    listener_->OnDocumentChanged();
  }
}

void DeviceSession::ApplyGenerator(int mode, int frequency) {
  // The frequency is stored only for tone mode while linked.
  if (mode == kGeneratorTone && linked_) {
    Data().SetGenFrequency(frequency);
  }
  SetSignalMode(mode);
}

void DeviceSession::SetInputMode(int pair, bool digital) {
  (pair == 0 ? inputModes_.digitalAB : inputModes_.digitalCD) = digital;
  if (linked_) {
    engine_.Enqueue(Data().BuildInputMode());
  }
}

void DeviceSession::ToggleMute(bool isOutput, int channel) {
  ForChannel(Data(), isOutput, channel,
             [](auto& record) { record.SetOn(record.GetOn() != 0 ? 0 : 1); });
  NotifyChannel(isOutput, channel);
}

void DeviceSession::TogglePolarity(bool isOutput, int channel) {
  ForChannel(Data(), isOutput, channel,
             [](auto& record) { record.SetPolarity(record.GetPolarity() != 0 ? 0 : 1); });
  NotifyChannel(isOutput, channel);
}

void DeviceSession::SetConfiguration(int code) {
  if (code == linkState_.configurationCode) {
    return;
  }
  // A new configuration drops the link and replaces the document with the blank template.
  if (linked_ || linkState_.busy) {
    Disconnect();
  }
  Data().CopyFrom(blank_);
  AdoptDocument({});
  SetTitle(Data().GetProgramName());
  Data().ClearAllMarks();
  // The configuration is applied after the document is replaced, so the present flags are set on
  // the blank channels.
  ApplyConfiguration(code);
  RefreshScreen();
  NotifyReplaced();
}

void DeviceSession::NotifyReplaced() {
  if (listener_ != nullptr) {
    listener_->OnDocumentReplaced();
  }
}

void DeviceSession::ApplyConfiguration(int code) {
  // This check also stops repeated reports of the current code from the device.
  if (code == linkState_.configurationCode) {
    return;
  }
  linkState_.configurationCode = code;
  ApplyPresentFlags();
  if (listener_ != nullptr) {
    listener_->OnConfigurationChanged(code);
  }
}

void DeviceSession::RefreshScreen() {
  document_.Links().Reset();
  ApplyPresentFlags();
  if (listener_ != nullptr) {
    listener_->OnDocumentChanged();
  }
}

void DeviceSession::ApplyPresentFlags() {
  for (int i = 0; i < CAudio_Data::kInputs; ++i) {
    // Channels beyond the count are marked absent; for example, with 2 inputs only inputs 0 and 1
    // are present.
    Data().GetInput(i).SetPresent(i < InputCount() ? 1 : 0);
  }
  for (int i = 0; i < CAudio_Data::kOutputs; ++i) {
    Data().GetOutput(i).SetPresent(i < OutputCount() ? 1 : 0);
  }
}

int DeviceSession::InputCount() const {
  // Only the 4x8 screen takes its channel counts from the configuration code.
  return profile_.model == ScreenModel::k4x8 ? ConfigurationInputs(ConfigurationCode())
                                             : profile_.inputs;
}

int DeviceSession::OutputCount() const {
  return profile_.model == ScreenModel::k4x8 ? ConfigurationOutputs(ConfigurationCode())
                                             : profile_.outputs;
}

// --- Files --------------------------------------------------------------------------------------

bool DeviceSession::LoadProgramFile(const std::filesystem::path& path) {
  if (!ReadProgramFile(path)) {
    return false;
  }
  // The loaded program is sent to the live settings; without a link SendWholeDevice returns at
  // once.
  SendWholeDevice(0);
  return true;
}

bool DeviceSession::ReadProgramFile(const std::filesystem::path& path) {
  if (!DocumentFiles::LoadProgram(document_, path)) {
    Report(std::string(profile_.Files().programReadError),
           FileDiagnosis::DescribeRead(path, FileKind::kProgram));
    return false;
  }
  AdoptDocument(path);
  SetTitle(path.filename().string());
  RefreshScreen();
  return true;
}

bool DeviceSession::SaveProgramFile(const std::filesystem::path& path) {
  if (!DocumentFiles::SaveProgram(document_, path)) {
    // errno is read right after the failed save, before other calls can change it.
    Report(std::string(profile_.Files().programWriteError),
           FileDiagnosis::DescribeWrite(path, errno));
    return false;
  }
  AdoptDocument(path);
  return true;
}

bool DeviceSession::LoadBankFile(const std::filesystem::path& path) {
  if (!DocumentFiles::LoadBank(document_, path)) {
    Report(std::string(profile_.Files().bankReadError),
           FileDiagnosis::DescribeRead(path, FileKind::kBank));
    return false;
  }
  // Loading a bank changes neither the document path nor the clean snapshot.
  return true;
}

bool DeviceSession::SaveBankFile(const std::filesystem::path& path) {
  if (!DocumentFiles::SaveBank(document_, path)) {
    Report(std::string(profile_.Files().bankWriteError), FileDiagnosis::DescribeWrite(path, errno));
    return false;
  }
  return true;
}

// --- Unsaved changes ---------------------------------------------------------------------------

bool DeviceSession::IsModified() const {
  // Because this compares encoded bytes, undoing an edit by hand makes the document count as
  // unmodified again.
  return DocumentFiles::EncodeProgram(document_) != cleanProgram_;
}

void DeviceSession::MarkClean() {
  cleanProgram_ = DocumentFiles::EncodeProgram(document_);
}

void DeviceSession::AdoptDocument(const std::filesystem::path& path) {
  documentPath_ = path;
  MarkClean();
}

std::string DeviceSession::DocumentName() const {
  return documentPath_.empty() ? Data().GetProgramName() : documentPath_.filename().string();
}

// --- Helpers ------------------------------------------------------------------------------------

bool DeviceSession::IsStoredSlot(int slot) {
  // Slot 0, the live settings, is not a stored slot.
  return slot >= 1 && slot <= kStoredPrograms;
}

bool DeviceSession::RequireLink() {
  if (!linked_) {
    Report(message::kPleaseLink);
  }
  return linked_;
}

void DeviceSession::Report(const std::string& text, const std::string& detail) {
  // The last message and its detail are kept even when no listener is set.
  lastMessage_ = text;
  lastDetail_ = detail;
  if (listener_ != nullptr) {
    listener_->OnMessage(text);
  }
}

void DeviceSession::SetTitle(const std::string& title) {
  title_ = title;
  if (listener_ != nullptr) {
    listener_->OnTitleChanged(title);
  }
}

int DeviceSession::OutstandingRequests() const {
  int count = 0;
  // Counts queued requests other than meter polls.
  for (int i = 0; i < engine_.QueueCount(); ++i) {
    if (!IsMeterPoll(engine_.QueueAt(i).Data())) {
      ++count;
    }
  }
  return count;
}

}  // namespace korvex
