// Channel windows opened from the 4x8 screen's block buttons, and their writes reaching the
// virtual processor over loopback TCP.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QtTest>

#include "SimServer.h"
#include "controls/Fader.h"
#include "controls/NumEdit.h"
#include "controls/OutSelLine.h"
#include "controls/XPStyleButton.h"
#include "editors/ChannelPage.h"
#include "editors/ChannelWindows.h"
#include "editors/GainPage.h"
#include "editors/MixerPage.h"
#include "model/Payload.h"
#include "screens/ScreenController.h"
#include "screens/VQ2_4View.h"
#include "screens/VQ4_8View.h"

using namespace korvex;

Q_DECLARE_METATYPE(korvex::ScreenModel)

namespace {

constexpr int kLinkTimeoutMs = 20000;

// Input level writes the processor received for input `channel` (command, address 1, live
// slot, block 1, the channel, the levels parameter).
int LevelWrites(SimServer& sim, int channel, int param) {
  char header[32];
  std::snprintf(header, sizeof header, "A1 01 00 01 %02X %02X", channel, param);
  int count = 0;
  for (const std::string& line : sim.Log().Lines("rx")) {
    if (line.compare(6, std::strlen(header), header) == 0) {
      ++count;
    }
  }
  return count;
}

}  // namespace

class ChannelWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void blockButtonsOpenOneWindowPerSide();
  void closedWindowIsCreatedAgainAtItsPlace();
  void outputWindowFollowsTheConfiguration_data();
  void outputWindowFollowsTheConfiguration();
  void smallScreenWindowsFollowTheBlockClicked();
  void draggedFaderSendsItsLastLevelOncePerTick();
  void everyWindowOfEveryFamilyOpensAndCloses_data();
  void everyWindowOfEveryFamilyOpensAndCloses();

 private:
  std::unique_ptr<CVQ4_8View> view_;
  std::unique_ptr<ScreenController> controller_;
};

void ChannelWindowsTest::init() {
  view_ = std::make_unique<CVQ4_8View>();
  view_->move(30, 20);
  view_->show();
  controller_ = std::make_unique<ScreenController>(*view_);
  controller_->SetMessageFunction([](const QString&) {});
}

void ChannelWindowsTest::cleanup() {
  controller_.reset();
  view_.reset();
}

void ChannelWindowsTest::blockButtonsOpenOneWindowPerSide() {
  ChannelWindows& windows = controller_->Windows();
  XPStyleButton* delayB = view_->InputStrip(1).editors.at(ScreenIntent::DelayEditor);
  QVERIFY(delayB->isEnabled());
  QTest::mouseClick(delayB, Qt::LeftButton);
  ChannelWindow* window = windows.Window(Side::Input);
  QVERIFY(window != nullptr);
  QVERIFY(window->isVisible());
  QCOMPARE(window->Row().module, std::string_view("Dsp48InPutDlg"));
  QCOMPARE(window->Tabs()->tabText(window->ShownPage()), QStringLiteral("Delay"));
  QCOMPARE(window->Page(window->ShownPage())->Highlighted(), 1);

  QTest::mouseClick(view_->InputStrip(0).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  QCOMPARE(windows.Window(Side::Input), window);
  QCOMPARE(window->Tabs()->tabText(window->ShownPage()), QStringLiteral("Gain"));
  QCOMPARE(window->Page(window->ShownPage())->Highlighted(), 0);
  QCOMPARE(windows.CurrentSelection().page, 0);

  // A tab picked by the user becomes the selection's page.
  window->Tabs()->setCurrentIndex(1);
  QCOMPARE(windows.CurrentSelection().page, 1);

  QTest::mouseClick(view_->OutputStrip(3).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  ChannelWindow* outputs = windows.Window(Side::Output);
  QVERIFY(outputs != nullptr && outputs != window);
  QCOMPARE(outputs->Row().module, std::string_view("Dsp48OutPutDlg"));
  QCOMPARE(outputs->Page(outputs->ShownPage())->Module(), std::string_view("Dsp48OutGainDlg"));
  QCOMPARE(outputs->Page(outputs->ShownPage())->Highlighted(), 3);
}

void ChannelWindowsTest::closedWindowIsCreatedAgainAtItsPlace() {
  ChannelWindows& windows = controller_->Windows();
  XPStyleButton* gain = view_->OutputStrip(0).editors.at(ScreenIntent::GainEditor);
  QTest::mouseClick(gain, Qt::LeftButton);
  QPointer<ChannelWindow> first = windows.Window(Side::Output);
  QVERIFY(first);
  const QPoint placed = first->pos();
  QCOMPARE(placed, QPoint(view_->window()->geometry().left() + 100, 400));
  first->move(placed + QPoint(50, 60));
  QVERIFY(first->close());
  QTRY_VERIFY(first.isNull());  // destroyed, not hidden
  QVERIFY(windows.Window(Side::Output) == nullptr);

  QTest::mouseClick(gain, Qt::LeftButton);
  ChannelWindow* second = windows.Window(Side::Output);
  QVERIFY(second != nullptr);
  QCOMPARE(second->pos(), placed);
}

void ChannelWindowsTest::outputWindowFollowsTheConfiguration_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<int>("outputs");
  QTest::addColumn<QSize>("size");
  QTest::newRow("0x24") << 0x24 << 4 << QSize(528, 300);
  QTest::newRow("0x26") << 0x26 << 6 << QSize(752, 300);
  QTest::newRow("0x48") << 0x48 << 8 << QSize();
}

void ChannelWindowsTest::outputWindowFollowsTheConfiguration() {
  QFETCH(int, code);
  QFETCH(int, outputs);
  QFETCH(QSize, size);
  controller_->Session().SetConfiguration(code);
  QTest::mouseClick(view_->OutputStrip(0).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  ChannelWindow* window = controller_->Windows().Window(Side::Output);
  QVERIFY(window != nullptr);
  if (size.isValid()) {
    QCOMPARE(window->size(), size);
  }
  auto* page = qobject_cast<GainPage*>(window->PageOf(PageKind::kGain));
  for (int o = 0; o < 8; ++o) {
    QCOMPARE(page->FaderOf(o)->isVisible(), o < outputs);
  }
}

void ChannelWindowsTest::smallScreenWindowsFollowTheBlockClicked() {
  CVQ2_4View screen;
  screen.show();
  ScreenController controller(screen);
  ChannelWindows& windows = controller.Windows();
  QTest::mouseClick(screen.InputStrip(1).editors.at(ScreenIntent::DelayEditor), Qt::LeftButton);
  ChannelWindow* inputs = windows.Window(Side::Input);
  QVERIFY(inputs != nullptr);
  QCOMPARE(inputs->Row().module, std::string_view("Dsp24InPutDlg"));
  QCOMPARE(inputs->Page(inputs->ShownPage())->Module(), std::string_view("Dsp24DelayDlg"));
  QCOMPARE(inputs->Page(inputs->ShownPage())->Highlighted(), 1);
  QCOMPARE(inputs->pos(), QPoint(200, 450));
  QTest::mouseClick(screen.InputStrip(0).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  QCOMPARE(windows.Window(Side::Input), inputs);
  QCOMPARE(inputs->Page(inputs->ShownPage())->Module(), std::string_view("Dsp24GainDlg"));
  QCOMPARE(inputs->Page(inputs->ShownPage())->Highlighted(), 0);

  // The mixer of output 1: input B in, then input A out; the routing shows B to 1 only.
  QTest::mouseClick(screen.OutputStrip(0).editors.at(ScreenIntent::SourceEditor), Qt::LeftButton);
  ChannelWindow* outputs = windows.Window(Side::Output);
  QCOMPARE(outputs->Row().module, std::string_view("Dsp24OutPutDlg"));
  QCOMPARE(outputs->pos(), QPoint(10, 450));
  auto* mixer = qobject_cast<MixerPage*>(outputs->Page(outputs->ShownPage()));
  QVERIFY(mixer != nullptr);
  QTest::mouseClick(mixer->BoxOf(0, 1), Qt::LeftButton);
  QTest::mouseClick(mixer->BoxOf(0, 0), Qt::LeftButton);
  QCOMPARE(int(controller.Session().Data().GetOutput(0).GetSource()), 2);
  QCOMPARE(screen.State().outputs[0].sources, 2u);
  QVERIFY(!screen.Routing()->Connection(0, 0));
  QVERIFY(screen.Routing()->Connection(1, 0));
}

void ChannelWindowsTest::draggedFaderSendsItsLastLevelOncePerTick() {
  SimServer sim(SimServerOptions{});
  QVERIFY2(sim.Start(), sim.Error().c_str());
  const QString address = QStringLiteral("127.0.0.1:%1").arg(sim.Port());
  controller_->SetConnectFunction([address](ConnectSettings& settings) {
    settings.choice = ConnectChoice::Network;
    settings.address = address;
    return true;
  });
  QTest::mouseClick(view_->ConnectionButton(), Qt::LeftButton);
  DeviceSession& session = controller_->Session();
  QTRY_VERIFY_WITH_TIMEOUT(session.Linked() && session.OutstandingRequests() == 0, kLinkTimeoutMs);
  QTRY_VERIFY(view_->isEnabled());

  QTest::mouseClick(view_->InputStrip(0).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  auto* page =
      qobject_cast<GainPage*>(controller_->Windows().Window(Side::Input)->PageOf(PageKind::kGain));
  QVERIFY(page != nullptr);
  Fader* fader = page->FaderOf(0);
  QVERIFY(QTest::qWaitForWindowExposed(fader->window()));
  const int param = session.Data().GetInput(0).GetLevelsParam();
  const int before = LevelWrites(sim, 0, param);

  // Drag the handle from its place to the bottom end, one pixel at a time, letting the link
  // timer run between moves now and then.
  QStyleOptionSlider option;
  option.initFrom(fader);
  option.orientation = Qt::Vertical;
  option.minimum = fader->minimum();
  option.maximum = fader->maximum();
  option.sliderPosition = fader->value();
  option.sliderValue = fader->value();
  option.upsideDown = true;  // a vertical slider's maximum is at the top
  const QPoint handle =
      fader->style()
          ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, fader)
          .center();
  QElapsedTimer clock;
  clock.start();
  QTest::mousePress(fader, Qt::LeftButton, {}, handle);
  int moves = 0;
  for (int y = handle.y(); y <= fader->height() + 5; ++y, ++moves) {
    QTest::mouseMove(fader, QPoint(handle.x(), y));
    if (moves % 8 == 0) {
      QTest::qWait(5);
    }
  }
  QTest::mouseRelease(fader, Qt::LeftButton, {}, QPoint(handle.x(), fader->height() + 5));
  const int last = session.Data().GetInput(0).GetGain();
  QCOMPARE(last, 0);  // dragged past the bottom end
  QCOMPARE(fader->Code(), 0);

  // The last level reaches the processor...
  QTRY_COMPARE_WITH_TIMEOUT(
      GetU16(std::span(sim.State().live.inputs[0]).subspan(layout::kInOn + 2, 2)),
      GainToWire(last, model_type::k4x8), 5000);
  const qint64 elapsed = clock.elapsed();
  QTest::qWait(200);  // and nothing more follows
  const int writes = LevelWrites(sim, 0, param) - before;
  // ... in fewer writes than moves, and never more than one per tick of the 30 ms link timer.
  QVERIFY2(writes >= 1 && writes < moves, qPrintable(QString::number(writes)));
  QVERIFY2(writes <= elapsed / session.Profile().timerMs + 1,
           qPrintable(QStringLiteral("%1 writes in %2 ms").arg(writes).arg(elapsed)));
  controller_.reset();
  sim.Stop();
}

void ChannelWindowsTest::everyWindowOfEveryFamilyOpensAndCloses_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::newRow("2x4") << ScreenModel::k2x4;
  QTest::newRow("2x6") << ScreenModel::k2x6;
  QTest::newRow("3x6") << ScreenModel::k3x6;
  QTest::newRow("4x8") << ScreenModel::k4x8;
}

void ChannelWindowsTest::everyWindowOfEveryFamilyOpensAndCloses() {
  QFETCH(ScreenModel, model);
  DeviceSession session(model);
  QWidget screen;
  screen.show();
  auto windows = std::make_unique<ChannelWindows>(session, screen, nullptr, nullptr);
  int opened = 0;
  for (Side side : {Side::Input, Side::Output}) {
    for (int i = 0; i < kScreenIntentCount; ++i) {
      const auto editor = static_cast<ScreenIntent>(i);
      if (!ChannelWindows::Handles(model, editor)) {
        continue;
      }
      windows->Open(side, 1, editor);
      ChannelWindow* window = windows->Window(side);
      if (window == nullptr) {
        continue;  // this side has no such page
      }
      ++opened;
      QVERIFY(window->isVisible());
      const ChannelPage* page = window->Page(window->ShownPage());
      // Dsp24OutDelayDlg highlights a channel only when it is clicked.
      QCOMPARE(page->Highlighted(), page->Module() == "Dsp24OutDelayDlg" ? -1 : 1);
      QPointer<ChannelWindow> watched = window;
      QVERIFY(window->close());
      QTRY_VERIFY(watched.isNull());
    }
  }
  QVERIFY(opened >= 4);
  // Windows left open go with their owner.
  windows->Open(Side::Input, 0, ScreenIntent::GainEditor);
  QPointer<ChannelWindow> open = windows->Window(Side::Input);
  windows.reset();
  QVERIFY(open.isNull());
}

QTEST_MAIN(ChannelWindowsTest)
#include "ChannelWindowsTest.moc"
