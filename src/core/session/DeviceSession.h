// The non-visual half of a model screen: the link to one processor, the document it edits and
// every screen operation that queues requests or applies what the processor sent. The GUI's
// model screens and the command-line tool are views over it. Time enters through Tick() (the
// link timer) and PollNetwork(); bytes through OnSerialEvent() and PollNetwork().
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Serial/SerialWnd.h"
#include "base/LinkState.h"
#include "link/Command.h"
#include "link/EngineReceiver.h"
#include "link/ReadBackDecoder.h"
#include "model/Audio_Data.h"
#include "model/InputModes.h"
#include "model/KorvexLinkDoc.h"
#include "net/ClientSocket.h"
#include "session/ModelProfile.h"
#include "session/SessionListener.h"
#include "session/WriteVerifier.h"

namespace korvex {

// What a channel copy achieved: written to the processor (queued while linked), changed only in
// the editor (unlinked), or nothing to change (the target already held those settings).
enum class CopyOutcome { kQueued, kChangedInEditor, kUnchanged };

class DeviceSession : private CommandListener {
 public:
  using Clock = ClientSocket::Clock;
  static constexpr int kProgramNameSlots = 31;

  explicit DeviceSession(ScreenModel model, NetworkSettings network = {});
  ~DeviceSession() override;
  DeviceSession(const DeviceSession&) = delete;
  DeviceSession& operator=(const DeviceSession&) = delete;

  void SetListener(SessionListener* listener) { listener_ = listener; }

  [[nodiscard]] const ModelProfile& Profile() const { return profile_; }
  [[nodiscard]] CKorvexLinkDoc& Document() { return document_; }
  [[nodiscard]] const CKorvexLinkDoc& Document() const { return document_; }
  [[nodiscard]] CAudio_Data& Data() { return document_.Data(); }
  [[nodiscard]] const CAudio_Data& Data() const { return document_.Data(); }
  [[nodiscard]] Command& Engine() { return engine_; }
  [[nodiscard]] const Command& Engine() const { return engine_; }
  [[nodiscard]] CAudio_Data& ReadBackData() { return readBack_; }
  [[nodiscard]] LinkState& State() { return linkState_; }
  [[nodiscard]] const LinkState& State() const { return linkState_; }
  [[nodiscard]] InputModes& Modes() { return inputModes_; }
  [[nodiscard]] const InputModes& Modes() const { return inputModes_; }

  // --- Link ---------------------------------------------------------------------------------
  // Opens the serial port and starts the connect reads and the read-back of the live settings.
  // `destination` receives the port's events on its listener thread; it must hand them to the
  // owner's thread, which then calls OnSerialEvent(). False when the port could not be opened
  // (the message has been reported).
  bool ConnectSerial(const std::string& portName, int deviceId,
                     CSerialWnd::Destination destination);
  // Starts connecting to the wireless module at `address` (dotted IPv4); PollNetwork() finishes
  // it. False when the connect failed at once (reported as "Unable to Open NetWork!").
  bool ConnectNetwork(const std::string& address, Clock::time_point now);
  // The same on another TCP port than the settings' one. `shownAs` is what the user typed (a
  // host name resolved to `address`), named in the messages; empty for the address itself.
  bool ConnectNetwork(const std::string& address, std::uint16_t port, Clock::time_point now,
                      const std::string& shownAs = {});
  // Opens the link over a transport the caller owns (an in-process virtual processor, a test
  // double); the caller hands received bytes to Engine().FeedBytes(). Serial timing applies.
  bool ConnectTransport(LinkTransport& transport, int deviceId);
  void Disconnect();
  [[nodiscard]] bool Linked() const { return linked_; }
  // The last link ended because the processor reported another channel configuration than the
  // screen's (2x4, 2x6 and 3x6 screens); cleared when a link opens.
  [[nodiscard]] bool DeviceMismatch() const { return deviceMismatch_; }
  [[nodiscard]] bool Connecting() const { return socket_.State() == ConnectState::kConnecting; }
  // The socket to watch while the TCP link is in use; -1 otherwise.
  [[nodiscard]] int NetworkDescriptor() const { return socket_.Descriptor(); }

  // --- Time and input -----------------------------------------------------------------------
  // One expiry of the link timer (Profile().timerMs while linked).
  void Tick();
  // The serial port's event message, on the owner's thread.
  // Pass the whole wParam: its high half carries the faults (a device that went away).
  void OnSerialEvent(std::uint32_t wParam) { engine_.OnSerialEvent(wParam); }
  // Finishes a pending TCP connect and takes what the socket received.
  void PollNetwork(Clock::time_point now);

  // --- Screen operations --------------------------------------------------------------------
  void ReadBack(int slot);
  void SendWholeDevice(int slot);
  // The thirty bank programs to the processor's program slots. False (with "Please Link!") when
  // not linked.
  bool WriteAllPrograms();
  // Reads the thirty stored programs into the bank and stores the bank file at `bankFile`
  // when the last one has arrived.
  bool ReadAllPrograms(const std::filesystem::path& bankFile);
  bool WriteAllProgramsFromFile(const std::filesystem::path& bankFile);
  // With verification on, every whole-program write (SendWholeDevice, WriteAllPrograms, and
  // what calls them) reads back what it wrote, in the same transfer, and compares it with what
  // was sent parameter by parameter. The document is not changed by those reads; the listener
  // learns the outcome from OnWriteVerified.
  void SetVerifyWrites(bool verify) { verifyWrites_ = verify; }
  [[nodiscard]] bool VerifyWrites() const { return verifyWrites_; }
  // A check is waiting for its reads.
  [[nodiscard]] bool Verifying() const { return verifier_.Active(); }
  // The outcome of the last check that finished; empty before the first.
  [[nodiscard]] const std::optional<WriteVerification>& LastVerification() const {
    return lastVerification_;
  }
  // Deletes stored program `slot` in the processor.
  void QueueProgramOperation(int slot);
  // The program dialog's user-program actions. On the 4x8 screen they need a link ("Please
  // Link!") and talk to the processor; on the others they change only the editor's state.
  bool RecallProgram(int slot);
  // Refuses an empty or blank name with "Program Name is not empty!".
  bool StoreProgram(int slot, const std::string& name);
  bool DeleteProgram(int slot);
  // Copies one channel's settings onto another; while linked the target is written.
  CopyOutcome CopyChannel(int source, int destination, bool isOutput);
  void SelectLinkGroup(bool isOutput, int channel, int group);
  // Writes system item 0 (live program name), 1, 16, 17, 18, 20 or 22 while linked. True when
  // the write was queued; `answered`, when given, learns whether the processor acknowledged it
  // (it is not called when nothing was queued).
  bool SendSystemItem(int item, SendData::AnswerHandler answered = {});
  // The channel setup dialog's rename: the record keeps the first eight characters and marks
  // its name, so the change scan sends one name write; the views redraw the channel.
  void RenameChannel(bool isOutput, int channel, std::string_view name);
  // The signal generator's mode (0 normal, 1 pink noise, 2 tone): stored in the data set and,
  // while linked, written as system item 1 with the stored frequency.
  void SetSignalMode(int mode);
  // The generator dialog's apply step: a tone frequency is taken only while linked (clamped to
  // 20..20000 Hz), then the mode is set as SetSignalMode does.
  void ApplyGenerator(int mode, int frequency);
  // Analog (false) or digital (true) for inputs A/B (pair 0) or C/D (pair 1).
  void SetInputMode(int pair, bool digital);
  void ToggleMute(bool isOutput, int channel);
  void TogglePolarity(bool isOutput, int channel);
  // The 4x8 screen's device menu: show configuration 0x24, 0x26 or 0x48.
  void SetConfiguration(int code);

  // --- Files --------------------------------------------------------------------------------
  // Loads a program file into the document (sending it to the live settings while linked).
  bool LoadProgramFile(const std::filesystem::path& path);
  // The same without sending anything. A file that cannot be read whole leaves the document
  // unchanged and reports the screen's read error.
  bool ReadProgramFile(const std::filesystem::path& path);
  bool SaveProgramFile(const std::filesystem::path& path);
  bool LoadBankFile(const std::filesystem::path& path);
  bool SaveBankFile(const std::filesystem::path& path);

  // --- Unsaved changes ----------------------------------------------------------------------
  // Whether the program (name and channels, what a program file holds) differs from what it was
  // when it was last loaded, saved or read back from the processor.
  [[nodiscard]] bool IsModified() const;
  // The current program becomes the unchanged state.
  void MarkClean();
  // The program file the document was loaded from or saved to; empty when it has none (new, or
  // replaced by the processor's settings).
  [[nodiscard]] const std::filesystem::path& DocumentPath() const { return documentPath_; }
  // The file name, or the program name while the document has no file.
  [[nodiscard]] std::string DocumentName() const;

  // --- Observable state ---------------------------------------------------------------------
  [[nodiscard]] int ProgressRange() const { return progressRange_; }
  [[nodiscard]] int ConfigurationCode() const { return linkState_.configurationCode; }
  [[nodiscard]] int InputCount() const;
  [[nodiscard]] int OutputCount() const;
  [[nodiscard]] const std::array<std::string, kProgramNameSlots>& ProgramNames() const {
    return programNames_;
  }
  [[nodiscard]] int CurrentUserProgram() const { return currentUserProgram_; }
  void SetCurrentUserProgram(int slot) { currentUserProgram_ = slot; }
  void SetProgramName(int slot, const std::string& name);
  [[nodiscard]] const std::string& LastMessage() const { return lastMessage_; }
  // What failed and why, for the last message (the device, address or file and the reason);
  // empty when the message says it all. Views show it beside the message.
  [[nodiscard]] const std::string& LastMessageDetail() const { return lastDetail_; }
  // The device path or "address:port" of the current or last link.
  [[nodiscard]] const std::string& LinkTarget() const { return linkTarget_; }
  [[nodiscard]] const std::string& Title() const { return title_; }
  // Queued requests other than level-meter polls: what an operation still waits for.
  [[nodiscard]] int OutstandingRequests() const;

 private:
  // CommandListener
  void OnReadBackComplete() override;
  void OnProgramImageComplete(int slot) override;
  void OnSystemSettingsReceived() override;
  void OnConfigurationReported(int code) override;
  void OnLevelsUpdated() override;
  void OnProgress(int position) override;
  void OnGiveUp(const std::string& message, const std::string& reason) override;
  void OnOpenFailed(const std::string& message, const std::string& reason) override;
  // Ends the link at once with the link's give-up message and `reason`.
  void EndLinkLost(const std::string& reason);

  bool StartNetworkLink(const std::string& address, Clock::time_point now,
                        const std::string& shownAs);
  void ReportNetworkFailure();
  void StartLink(int deviceId);
  void QueueConnectReads();
  void CloseLink();
  void EndLinkOnMismatch();
  void RefreshScreen();
  void NotifyReplaced();
  void ApplyConfiguration(int code);
  void ApplyPresentFlags();
  void BeginTransfer();
  // Queues with the next progress position; MarkLastQueued() gives the last of a batch its mark.
  void QueueMarked(std::unique_ptr<SendData> request);
  void MarkLastQueued(bool lastOfRead);
  void QueueChannelReads(int slot, int parameter);
  // The reads of a verified write: the slot's program name, then its channels.
  void QueueVerifyReads(int slot);
  void FinishVerification(int slot, const CAudio_Data& readBack);
  [[nodiscard]] ProgramScope WrittenScope() const;
  void QueueOutputWrites(const CAudio_Data& data, int slot);
  void QueueInputWrites(const CAudio_Data& data, int slot);
  void QueueChannelWrite(bool isOutput, int channel);
  void NotifyChannel(bool isOutput, int channel);
  void Report(const std::string& text, const std::string& detail = {});
  void SetTitle(const std::string& title);
  [[nodiscard]] bool RequireLink();
  [[nodiscard]] static bool IsStoredSlot(int slot);
  void AdoptDocument(const std::filesystem::path& path);

  const ModelProfile& profile_;
  LinkState linkState_;
  InputModes inputModes_;
  CKorvexLinkDoc document_;
  CAudio_Data readBack_;
  ProgramImage image_;
  ReadBackDecoder decoder_;
  Command engine_;
  ClientSocket socket_;
  EngineReceiver receiver_;
  CAudio_Data blank_;
  SessionListener* listener_ = nullptr;

  bool linked_ = false;
  bool deviceMismatch_ = false;
  LinkTransport* externalTransport_ = nullptr;
  int queuePosition_ = 0;
  int progressRange_ = 0;
  std::array<std::string, kProgramNameSlots> programNames_;
  int currentUserProgram_ = 0;
  std::optional<std::filesystem::path> bankFileForUpload_;
  bool verifyWrites_ = false;
  WriteVerifier verifier_;
  std::optional<WriteVerification> lastVerification_;
  std::string lastMessage_;
  std::string lastDetail_;
  std::string linkTarget_;
  long repliesAtLinkStart_ = 0;
  std::string title_;
  std::vector<std::uint8_t> cleanProgram_;
  std::filesystem::path documentPath_;
};

}  // namespace korvex
