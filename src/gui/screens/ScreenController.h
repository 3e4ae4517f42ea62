// Connects a model screen to its device session: forwards the screen's intents to the session,
// drives the link timer and the link's input on the GUI thread, shows the transfer box and
// messages, and redraws the screen from the session's state. The screen itself stays a view.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "link/ConnectDlg.h"
#include "net/NetworkAddress.h"
#include "screens/ScreenState.h"
#include "session/DeviceSession.h"
#include "session/SessionListener.h"

class QSocketNotifier;

namespace korvex {

class CDisplayDlg;
class DataViewLauncher;
class DocumentHistory;
class EditorPopups;
class ChannelWindows;
class ModelScreen;
class ScreenPrograms;
class SettingsDialogs;
class SimServer;

class ScreenController : public QObject, private SessionListener {
  Q_OBJECT

 public:
  using MessageFunction = std::function<void(const QString& text)>;
  // `detail` names what failed and why (a device, an address or a file and the reason).
  using DetailedMessageFunction = std::function<void(const QString& text, const QString& detail)>;
  using ConnectFunction = std::function<bool(ConnectSettings& settings)>;

  explicit ScreenController(ModelScreen& view, QObject* parent = nullptr);
  ~ScreenController() override;

  [[nodiscard]] DeviceSession& Session() { return session_; }
  [[nodiscard]] CDisplayDlg& TransferBox() { return *transferBox_; }
  [[nodiscard]] DataViewLauncher& DataView() { return *dataView_; }
  [[nodiscard]] ChannelWindows& Windows() { return *channelWindows_; }
  // The program dialogs, the File menu commands and the unsaved-changes question.
  [[nodiscard]] ScreenPrograms& Programs() { return *programs_; }
  // The built-in virtual processor, once the user chose it; null before.
  [[nodiscard]] SimServer* VirtualProcessor() const { return virtualProcessor_.get(); }
  [[nodiscard]] bool LinkTimerActive() const { return linkTimer_.isActive(); }
  // The EQ and crossover popups of the screen.
  [[nodiscard]] EditorPopups* Popups() const { return popups_.get(); }
  [[nodiscard]] SettingsDialogs& Settings() { return *settings_; }
  // The undo history of the screen's document (its Edit menu actions and history window).
  [[nodiscard]] DocumentHistory& History() { return *history_; }

  // How messages reach the user (a message box with the detail as its informative text unless
  // replaced, e.g. by tests).
  void SetMessageFunction(MessageFunction show);
  void SetDetailedMessageFunction(DetailedMessageFunction show) { showMessage_ = std::move(show); }
  // How the link is chosen (the connect dialog unless replaced); false = cancelled.
  void SetConnectFunction(ConnectFunction choose) { chooseLink_ = std::move(choose); }

  // Opens the link described by `settings` (what the connect dialog returns). A host name is
  // looked up on a worker thread; the window stays usable meanwhile.
  void Connect(const ConnectSettings& settings);
  // True while a host name of a network link is being looked up.
  [[nodiscard]] bool Resolving() const { return resolving_; }

  // Where the last serial port and network address are remembered between runs.
  static constexpr const char* kLastPortKey = "Connect/Port";
  static constexpr const char* kLastAddressKey = "Connect/Address";
  // The start-up link and file: links as the connect dialog would (when `link` is set), then
  // opens `programFile` (when not empty) as File > Open does: at once without a link, after the
  // connect read-back with one, and unlinked when the link fails.
  void ConnectAndOpen(const std::optional<ConnectSettings>& link, const QString& programFile);

  // Asked before the screen closes (another family chosen, the close command, quitting); false
  // keeps the screen open. Unsaved changes are offered for saving first.
  [[nodiscard]] bool MayClose();

 signals:
  // The application title changes when the processor reports another configuration.
  void appTitleRequested(const QString& title);

 private:
  void OpenChannelWindowsFromBlocks();
  void OnConnection();
  void OnDialog(ScreenIntent dialog);
  bool ChooseLink(ConnectSettings& settings);
  void ConnectSerial(const QString& portName, int deviceId);
  void ConnectVirtualProcessor();
  void ConnectNetwork(const QString& typed);
  void ConnectResolved(const NetworkAddress& address, const ResolvedHost& resolved);
  void RememberLink();
  void DropSocketNotifier();
  void Show(const QString& text, const QString& detail);
  void OpenPendingFile();
  void StartNetworkPolling();
  void PollNetwork();
  void RefreshView();
  void RefreshGraph();
  void StartHistory();
  // A program file is now the document: one step, and the saved state.
  void ProgramFileOpened(const QString& path);

  // SessionListener
  void OnLinkChanged(bool linked) override;
  void OnTransferStarted(int range) override;
  void OnProgress(int position) override;
  void OnLevelsUpdated() override;
  void OnDocumentChanged() override;
  void OnDocumentReplaced() override;
  void OnChannelChanged(bool isOutput, int channel) override;
  void OnSystemSettingsReceived() override;
  void OnConfigurationChanged(int code) override;
  void OnTitleChanged(const std::string& title) override;
  void OnMessage(const std::string& text) override;
  void OnWriteVerified() override;

  ModelScreen& view_;
  DeviceSession session_;
  QTimer linkTimer_;
  QTimer networkTimer_;
  std::unique_ptr<QSocketNotifier> socketNotifier_;
  std::unique_ptr<CDisplayDlg> transferBox_;
  std::unique_ptr<SimServer> virtualProcessor_;
  std::unique_ptr<DataViewLauncher> dataView_;
  std::unique_ptr<EditorPopups> popups_;
  std::unique_ptr<ChannelWindows> channelWindows_;
  std::unique_ptr<ScreenPrograms> programs_;
  std::unique_ptr<SettingsDialogs> settings_;
  std::unique_ptr<DocumentHistory> history_;
  DetailedMessageFunction showMessage_;
  ConnectFunction chooseLink_;
  QString portName_;
  QString address_;
  bool resolving_ = false;
  // Bumped by every connect and disconnect: a lookup that finishes later than either is dropped.
  int connectAttempt_ = 0;
  QString pendingFile_;
};

}  // namespace korvex
