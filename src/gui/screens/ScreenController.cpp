#include "screens/ScreenController.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QSocketNotifier>
#include <QThread>
#include <filesystem>
#include <memory>
#include <utility>

#include "Serial/SerialPortEnumerator.h"
#include "SimServer.h"
#include "app/KorvexLink.h"
#include "base/FailureReason.h"
#include "editors/ChannelWindows.h"
#include "filters/CFStatic.h"
#include "link/DisplayDlg.h"
#include "net/NetworkSettings.h"
#include "programs/ScreenPrograms.h"
#include "screens/DataViewLauncher.h"
#include "screens/DocumentHistory.h"
#include "screens/EditorPopups.h"
#include "screens/ModelScreen.h"
#include "screens/ScreenStateBuilder.h"
#include "screens/SettingsDialogs.h"

namespace korvex {

namespace {

constexpr int kNetworkPollMs = 10;
constexpr const char* kVirtualProcessorFailed = "The virtual processor could not be started: ";

// The virtual processor's channel configuration for a screen. It knows no 3-input/6-output
// configuration; its 4x8 one serves the three inputs and six outputs with live meters.
std::uint8_t VirtualConfiguration(ScreenModel model) {
  switch (model) {
    case ScreenModel::k2x4:
      return configuration::k2x4;
    case ScreenModel::k2x6:
      return configuration::k2x6;
    case ScreenModel::k3x6:
    case ScreenModel::k4x8:
      break;
  }
  return configuration::k4x8;
}

QSettings LinkSettings() {
  return QSettings(QString::fromLatin1(CKorvexLinkApp::kSettingsKey), QStringLiteral("KorvexLink"));
}

}  // namespace

ScreenController::ScreenController(ModelScreen& view, QObject* parent)
    : QObject(parent),
      view_(view),
      session_(view.Model()),
      transferBox_(std::make_unique<CDisplayDlg>(&view, [this] { return session_.State().busy; })) {
  session_.SetListener(this);
  showMessage_ = [this](const QString& text, const QString& detail) {
    QMessageBox box(QMessageBox::Warning, view_.window()->windowTitle(), text, QMessageBox::Ok,
                    &view_);
    box.setInformativeText(detail);
    box.exec();
  };
  chooseLink_ = [this](ConnectSettings& settings) { return ChooseLink(settings); };
  const QSettings remembered = LinkSettings();
  portName_ = remembered.value(QLatin1String(kLastPortKey)).toString();
  address_ =
      remembered
          .value(QLatin1String(kLastAddressKey), QString::fromStdString(NetworkSettings{}.address))
          .toString();

  linkTimer_.setTimerType(Qt::PreciseTimer);
  connect(&linkTimer_, &QTimer::timeout, this, [this] {
    session_.Tick();
    OpenPendingFile();
  });
  connect(&networkTimer_, &QTimer::timeout, this, &ScreenController::PollNetwork);

  for (ScreenIntent intent : {ScreenIntent::Connection, ScreenIntent::ChannelSelect,
                              ScreenIntent::Mute, ScreenIntent::Polarity, ScreenIntent::InputMode,
                              ScreenIntent::LinkGroup, ScreenIntent::Configuration}) {
    view_.SetAvailable(intent, true);
  }
  connect(&view_, &ModelScreen::connectionRequested, this, &ScreenController::OnConnection);
  connect(&view_, &ModelScreen::muteRequested, this,
          [this](Side side, int channel) { session_.ToggleMute(side == Side::Output, channel); });
  connect(&view_, &ModelScreen::polarityRequested, this, [this](Side side, int channel) {
    session_.TogglePolarity(side == Side::Output, channel);
  });
  connect(&view_, &ModelScreen::channelSelectRequested, this, [this](Side side, int channel) {
    if (popups_->EqEdits(side, channel) || channelWindows_->FiltersEdited(side, channel)) {
      return;  // the channel being edited stays shown
    }
    if (side == Side::Output) {
      auto& record = session_.Data().GetOutput(channel);
      record.SetPresent(record.GetPresent() != 0 ? 0 : 1);
    } else {
      auto& record = session_.Data().GetInput(channel);
      record.SetPresent(record.GetPresent() != 0 ? 0 : 1);
    }
    RefreshView();
    RefreshGraph();
  });
  connect(&view_, &ModelScreen::linkGroupRequested, this,
          [this](Side side, int channel, int group) {
            session_.SelectLinkGroup(side == Side::Output, channel, group);
          });
  connect(&view_, &ModelScreen::inputModeRequested, this,
          [this](int pair, int mode) { session_.SetInputMode(pair, mode != 0); });
  connect(&view_, &ModelScreen::configurationRequested, this, [this](int code) {
    // Another configuration starts from a blank program.
    if (code != session_.ConfigurationCode() && !programs_->MaySaveChanges()) {
      return;
    }
    session_.SetConfiguration(code);
  });

  programs_ = std::make_unique<ScreenPrograms>(
      session_, view_, [this](const QString& text) { Show(text, QString()); });
  for (ScreenIntent intent :
       {ScreenIntent::Program, ScreenIntent::Copy, ScreenIntent::AllProgram}) {
    view_.SetAvailable(intent, true);
  }
  connect(&view_, &ModelScreen::dialogRequested, this, &ScreenController::OnDialog);

  dataView_ = std::make_unique<DataViewLauncher>(view_, session_);
  settings_ = std::make_unique<SettingsDialogs>(view_, session_);

  OpenChannelWindowsFromBlocks();
  view_.Graph()->Attach(&session_.Data());
  view_.Graph()->Setup();
  popups_ = std::make_unique<EditorPopups>(view_, session_);
  // A crossover edit may change the automatic attack the limiter page shows.
  connect(popups_.get(), &EditorPopups::channelEdited, this, [this](bool isOutput, int channel) {
    if (isOutput) {
      channelWindows_->HighPassChanged(channel);
    }
  });
  StartHistory();
  RefreshView();
  RefreshGraph();
}

ScreenController::~ScreenController() {
  history_.reset();
  popups_.reset();
  channelWindows_.reset();
  programs_.reset();
  view_.Graph()->Attach(nullptr);
  session_.SetListener(nullptr);
  linkTimer_.stop();
  networkTimer_.stop();
  DropSocketNotifier();
  session_.Disconnect();
  if (virtualProcessor_) {
    virtualProcessor_->Stop();
  }
}

void ScreenController::StartHistory() {
  history_ = std::make_unique<DocumentHistory>(session_.Document(), view_);
  connect(history_.get(), &DocumentHistory::documentRestored, this, [this] {
    RefreshView();
    RefreshGraph();
    channelWindows_->Reload();
  });
  connect(programs_.get(), &ScreenPrograms::programOpened, this,
          &ScreenController::ProgramFileOpened);
  connect(programs_.get(), &ScreenPrograms::programSaved, history_.get(),
          &DocumentHistory::MarkSaved);
  // The title's unsaved-changes mark follows undo and redo.
  connect(&history_->Stack(), &QUndoStack::indexChanged, this,
          [this] { programs_->UpdateDocumentState(); });
}

void ScreenController::ProgramFileOpened(const QString& path) {
  history_->Commit(QStringLiteral("Open %1").arg(QFileInfo(path).fileName()));
  history_->MarkSaved();
}

void ScreenController::OpenChannelWindowsFromBlocks() {
  channelWindows_ =
      std::make_unique<ChannelWindows>(session_, view_, view_.Graph(), view_.Routing());
  channelWindows_->SetScreenChanged([this] { RefreshView(); });
  for (int i = 0; i < kScreenIntentCount; ++i) {
    const auto intent = static_cast<ScreenIntent>(i);
    if (ChannelWindows::Handles(session_.Profile().model, intent)) {
      view_.SetAvailable(intent, true);
    }
  }
  // A channel window hides the EQ and crossover popups (not the other channel window); an EQ or
  // crossover popup hides the channel windows. So one editor at a time works with the graph.
  connect(&view_, &ModelScreen::editorRequested, this,
          [this](Side side, int channel, ScreenIntent editor) {
            if (ChannelWindows::Handles(session_.Profile().model, editor)) {
              popups_->HideAll();
              channelWindows_->Open(side, channel, editor);
            } else if (editor == ScreenIntent::EqEditor || editor == ScreenIntent::XoverEditor) {
              channelWindows_->HideAll();
            }
          });
}

// --- Connecting ------------------------------------------------------------------------------

void ScreenController::SetMessageFunction(MessageFunction show) {
  showMessage_ = [show = std::move(show)](const QString& text, const QString&) { show(text); };
}

void ScreenController::Show(const QString& text, const QString& detail) {
  showMessage_(text, detail);
}

void ScreenController::OnConnection() {
  ++connectAttempt_;
  if (resolving_) {
    resolving_ = false;  // the lookup's answer will be dropped
    RefreshView();
    return;
  }
  if (session_.Linked() || session_.Connecting()) {
    session_.Disconnect();
    networkTimer_.stop();
    return;
  }
  // The link replaces the program with the processor's.
  if (!programs_->MaySaveChanges()) {
    return;
  }
  ConnectSettings settings;
  if (chooseLink_(settings)) {
    Connect(settings);
  }
}

bool ScreenController::ChooseLink(ConnectSettings& settings) {
  CConnectDlg dialog(CConnectDlg::ListPorts(SerialPortEnumerator()), portName_, address_, &view_);
  if (!session_.Profile().networkLink) {
    dialog.HideNetwork();
  }
  if (dialog.exec() != QDialog::Accepted) {
    return false;
  }
  settings = dialog.Result();
  return true;
}

void ScreenController::Connect(const ConnectSettings& settings) {
  ++connectAttempt_;
  switch (settings.choice) {
    case ConnectChoice::Serial:
      portName_ = settings.portName;
      RememberLink();
      ConnectSerial(portName_, settings.deviceId);
      return;
    case ConnectChoice::Network:
      ConnectNetwork(settings.address);
      return;
    case ConnectChoice::VirtualProcessor:
      ConnectVirtualProcessor();
      return;
  }
}

void ScreenController::ConnectAndOpen(const std::optional<ConnectSettings>& link,
                                      const QString& programFile) {
  pendingFile_ = programFile;
  if (link) {
    Connect(*link);
  }
  OpenPendingFile();
}

void ScreenController::OpenPendingFile() {
  if (pendingFile_.isEmpty() || resolving_ || session_.Connecting() ||
      (session_.Linked() && session_.OutstandingRequests() > 0)) {
    return;
  }
  const QString path = std::exchange(pendingFile_, {});
  // A file that cannot be read is reported through the session's message.
  if (session_.LoadProgramFile(std::filesystem::path(path.toStdString()))) {
    ProgramFileOpened(path);
  }
}

void ScreenController::ConnectSerial(const QString& portName, int deviceId) {
  // The port's listener thread only hands the event to the GUI thread.
  auto destination = [this](const SerialMessage& message) {
    const std::uint32_t wParam = message.wParam;
    QMetaObject::invokeMethod(
        this, [this, wParam] { session_.OnSerialEvent(wParam); }, Qt::QueuedConnection);
  };
  session_.ConnectSerial(portName.toStdString(), deviceId, destination);
}

// The 4x8 screen reaches the virtual processor over loopback TCP, as it would the wireless
// module; the other screens link over serial only and open its pseudo-terminal.
void ScreenController::ConnectVirtualProcessor() {
  const bool network = session_.Profile().networkLink;
  if (!virtualProcessor_) {
    SimServerOptions options;
    options.tcp = network;
    options.pty = !network;
    options.port = 0;
    SimDeviceState state;
    state.configuration = VirtualConfiguration(session_.Profile().model);
    virtualProcessor_ = std::make_unique<SimServer>(options, std::move(state));
    if (!virtualProcessor_->Start()) {
      const QString why = QString::fromStdString(virtualProcessor_->Error());
      virtualProcessor_.reset();
      Show(kVirtualProcessorFailed + why, QString());
      return;
    }
  }
  if (!network) {
    ConnectSerial(QString::fromStdString(virtualProcessor_->PtyPath()), 1);
    return;
  }
  if (session_.ConnectNetwork("127.0.0.1", static_cast<std::uint16_t>(virtualProcessor_->Port()),
                              DeviceSession::Clock::now())) {
    StartNetworkPolling();
  }
}

void ScreenController::ConnectNetwork(const QString& typed) {
  // "ADDRESS" or "ADDRESS:PORT"; the module's own port unless one is given.
  const auto address = NetworkAddress::Parse(typed.toStdString(), NetworkSettings{}.port);
  if (!address) {
    Show(QString::fromLatin1(message::kNetworkFailed),
         QString::fromStdString(
             FailureReason::Describe(typed.toStdString(), FailureCause::kBadAddress)));
    return;
  }
  address_ = typed;
  RememberLink();
  if (address->IsNumeric()) {
    ConnectResolved(*address, ResolvedHost{address->host, {}});
    return;
  }
  // The lookup may take as long as the system's resolver does: it runs on a thread of its own
  // and hands its answer back to this thread.
  resolving_ = true;
  RefreshView();
  const int attempt = connectAttempt_;
  auto resolved = std::make_shared<ResolvedHost>();
  auto* lookup =
      QThread::create([resolved, host = address->host] { *resolved = ResolveIpv4(host); });
  // Delivered on this thread; dropped with the controller when the screen closed meanwhile.
  connect(lookup, &QThread::finished, this, [this, attempt, name = *address, resolved] {
    if (attempt != connectAttempt_ || !resolving_) {
      return;  // cancelled, or overtaken by another connect
    }
    resolving_ = false;
    ConnectResolved(name, *resolved);
    OpenPendingFile();
  });
  connect(lookup, &QThread::finished, lookup, &QObject::deleteLater);
  lookup->start();
}

void ScreenController::ConnectResolved(const NetworkAddress& address,
                                       const ResolvedHost& resolved) {
  if (resolved.ipv4.empty()) {
    Show(
        QString::fromLatin1(message::kNetworkFailed),
        QString::fromStdString(FailureReason::Describe(address.host, FailureCause::kHostNotFound)));
    RefreshView();
    return;
  }
  if (session_.ConnectNetwork(resolved.ipv4, address.port, DeviceSession::Clock::now(),
                              address.host)) {
    StartNetworkPolling();
  }
}

void ScreenController::RememberLink() {
  QSettings remembered = LinkSettings();
  remembered.setValue(QLatin1String(kLastPortKey), portName_);
  remembered.setValue(QLatin1String(kLastAddressKey), address_);
}

void ScreenController::StartNetworkPolling() {
  networkTimer_.start(kNetworkPollMs);
}

void ScreenController::PollNetwork() {
  session_.PollNetwork(DeviceSession::Clock::now());
  if (!session_.Connecting()) {
    networkTimer_.stop();
    OpenPendingFile();
  }
}

bool ScreenController::MayClose() {
  return programs_->MaySaveChanges();
}

void ScreenController::OnDialog(ScreenIntent dialog) {
  switch (dialog) {
    case ScreenIntent::Program:
      programs_->ShowProgramDialog();
      break;
    case ScreenIntent::AllProgram:
      programs_->ShowAllProgramDialog();
      break;
    case ScreenIntent::Copy:
      programs_->ShowCopyDialog();
      break;
    case ScreenIntent::SignalGen:
      // The generator replaces the inputs: their editors go out of the way before its dialog
      // opens (the settings dialogs open it), the outputs' editors stay.
      channelWindows_->Hide(Side::Input);
      popups_->HideInputEq();
      break;
    default:
      break;
  }
}

// --- Session events --------------------------------------------------------------------------

void ScreenController::DropSocketNotifier() {
  // This may run inside the notifier's own signal, after the socket was closed: stop watching
  // the descriptor now, delete the notifier once its signal has returned.
  if (socketNotifier_) {
    socketNotifier_->setEnabled(false);
    socketNotifier_.release()->deleteLater();
  }
}

void ScreenController::OnLinkChanged(bool linked) {
  DropSocketNotifier();
  if (linked) {
    linkTimer_.start(session_.Profile().timerMs);
    const int fd = session_.NetworkDescriptor();
    if (fd >= 0) {
      socketNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      connect(socketNotifier_.get(), &QSocketNotifier::activated, this,
              [this] { session_.PollNetwork(DeviceSession::Clock::now()); });
    }
  } else {
    linkTimer_.stop();
    networkTimer_.stop();
    // Nothing more will be sent: the screen must not stay covered.
    transferBox_->ShowTransfer(CDisplayDlg::kHide);
    // A start-up file waiting for a link that ended opens unlinked, once the session is done.
    QTimer::singleShot(0, this, &ScreenController::OpenPendingFile);
  }
  RefreshView();
}

void ScreenController::OnTransferStarted(int /*range*/) {
  RefreshView();
  transferBox_->ShowTransfer(CDisplayDlg::kShow);
}

void ScreenController::OnProgress(int /*position*/) {
  RefreshView();
}

void ScreenController::OnLevelsUpdated() {
  RefreshView();
}

void ScreenController::OnDocumentChanged() {
  RefreshView();
  RefreshGraph();
  // While the generator plays its tone the inputs cannot be edited: their buttons are disabled
  // and their channel window goes.
  if (view_.State().generatorTone) {
    channelWindows_->Close(Side::Input);
  }
}

void ScreenController::OnDocumentReplaced() {
  if (history_) {
    history_->Clear();
  }
}

void ScreenController::OnChannelChanged(bool /*isOutput*/, int /*channel*/) {
  RefreshView();
  RefreshGraph();
}

void ScreenController::OnSystemSettingsReceived() {
  RefreshView();
}

void ScreenController::OnConfigurationChanged(int /*code*/) {
  RefreshView();
  RefreshGraph();
  emit appTitleRequested(QStringLiteral("Sonvale Tonarix"));
}

void ScreenController::OnTitleChanged(const std::string& title) {
  view_.setWindowTitle(QString::fromStdString(title));
}

void ScreenController::OnMessage(const std::string& text) {
  // Shown after the session has finished what it was doing: a message box runs its own event
  // loop, and the link timer must not tick into the middle of a closing link.
  QTimer::singleShot(
      0, this,
      [this, message = QString::fromStdString(text),
       detail = QString::fromStdString(session_.LastMessageDetail())] { Show(message, detail); });
}

void ScreenController::OnWriteVerified() {
  // Like a message: shown once the session has finished handling the reply.
  QTimer::singleShot(0, this, [this] { programs_->ShowVerification(); });
}

// --- Drawing ---------------------------------------------------------------------------------

void ScreenController::RefreshView() {
  view_.Refresh(BuildScreenState(session_));
  if (programs_) {
    programs_->UpdateDocumentState();
  }
}

void ScreenController::RefreshGraph() {
  view_.Graph()->Redraw();
  popups_->Reload();
  channelWindows_->ReloadFilterPages();
}

}  // namespace korvex
