// The "Signal Gen" dialog used the way a user plays with it while the screen is linked to the
// virtual processor: opened once the connect read-back is done, generator kinds and
// frequencies changed, applied with "Go" and "OK", dropped with "Cancel" and Escape, reopened,
// with the input and output editors opened in between, for many link-timer ticks. The processor
// must end up playing what was last applied, and the screen's input buttons must follow it.
#include <QDeadlineTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QtTest>

#include "DialogDriving.h"
#include "LinkedScreen.h"
#include "SimServer.h"
#include "controls/NumEdit.h"
#include "controls/XPStyleButton.h"
#include "editors/ChannelWindows.h"
#include "screens/ScreenController.h"
#include "screens/SettingsDialogs.h"
#include "settings/ModeDlg.h"

using namespace korvex;
using korvex::testing::Choose;
using korvex::testing::LinkedScreen;
using korvex::testing::TypeInto;

Q_DECLARE_METATYPE(korvex::ScreenModel)

namespace {

constexpr int kWriteTimeoutMs = 10000;
constexpr int kPlayTimeoutMs = 120000;

// Ways the user leaves the dialog.
enum class Leave { kGo, kOk, kCancel, kEscape, kCloseBox };

}  // namespace

class SignalGeneratorLinkTest : public QObject {
  Q_OBJECT

 private slots:
  void generatorPlayedWithWhileLinked_data();
  void generatorPlayedWithWhileLinked();
};

void SignalGeneratorLinkTest::generatorPlayedWithWhileLinked_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<int>("rounds");
  QTest::newRow("2x6") << ScreenModel::k2x6 << 30;
  QTest::newRow("2x4") << ScreenModel::k2x4 << 10;
  QTest::newRow("3x6") << ScreenModel::k3x6 << 10;
  QTest::newRow("4x8") << ScreenModel::k4x8 << 10;
}

void SignalGeneratorLinkTest::generatorPlayedWithWhileLinked() {
  QFETCH(ScreenModel, model);
  QFETCH(int, rounds);
  LinkedScreen linked(model);
  QVERIFY(linked.sim);
  ModelScreen& view = *linked.view;
  ScreenController& controller = *linked.controller;
  DeviceSession& session = controller.Session();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QVERIFY(linked.Connect());

  QRandomGenerator random(26);
  int appliedMode = session.Data().GetGenMode();
  QDeadlineTimer deadline(kPlayTimeoutMs);
  for (int round = 0; round < rounds; ++round) {
    // While the transfer box covers the screen nothing takes clicks: the link timer runs on.
    while (!view.isEnabled() && !deadline.hasExpired()) {
      QTest::qWait(20);
    }
    QVERIFY2(!deadline.hasExpired(), qPrintable(QStringLiteral("round %1").arg(round)));
    // Editors of the inputs and outputs, where their buttons take clicks.
    for (const ModelScreen::Strip* strip : {&view.InputStrip(0), &view.OutputStrip(1)}) {
      const auto editor =
          random.bounded(2) == 0 ? ScreenIntent::GainEditor : ScreenIntent::EqEditor;
      XPStyleButton* button = strip->editors.at(editor);
      if (button->isEnabled()) {
        QTest::mouseClick(button, Qt::LeftButton);
      }
    }
    // Only the 2x6 screen shows the button; the dialog is the same on every screen.
    XPStyleButton* open = view.DialogButton(ScreenIntent::SignalGen);
    if (open->isVisible()) {
      QVERIFY(open->isEnabled());
      QTest::mouseClick(open, Qt::LeftButton);
    } else {
      controller.Settings().Open(ScreenIntent::SignalGen);
    }
    QPointer<ModeDlg> dialog = qobject_cast<ModeDlg*>(controller.Settings().Current());
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    // Like the screen, the dialog takes no clicks while a transfer runs.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->ModeButton(ModeDlg::kNormal)->isEnabled(), kWriteTimeoutMs);
    const int steps = 1 + int(random.bounded(3));
    for (int step = 0; step < steps && dialog; ++step) {
      const int mode = int(random.bounded(3));
      Choose(dialog->ModeButton(mode));
      if (mode == ModeDlg::kTone) {
        TypeInto(dialog->FrequencyField(), QString::number(20 + random.bounded(30000)));
      }
      const auto leave = static_cast<Leave>(random.bounded(5));
      switch (leave) {
        case Leave::kGo:
          QTest::mouseClick(dialog->GoButton(), Qt::LeftButton);
          appliedMode = mode;
          break;
        case Leave::kOk:
          QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
          appliedMode = mode;
          break;
        case Leave::kCancel:
          QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
          break;
        case Leave::kEscape:
          QTest::keyClick(dialog.data(), Qt::Key_Escape);
          break;
        case Leave::kCloseBox:
          dialog->close();
          break;
      }
      QCOMPARE(session.Data().GetGenMode(), appliedMode);
      QTest::qWait(int(random.bounded(250)));
    }
    if (dialog) {
      dialog->close();
    }
    QTRY_VERIFY(controller.Settings().Current() == nullptr);
    // The inputs cannot be edited while the tone plays.
    const bool tone = session.Data().GetGenMode() == ModeDlg::kTone;
    QCOMPARE(view.InputStrip(0).editors.at(ScreenIntent::GainEditor)->isEnabledTo(&view), !tone);
    if (tone) {
      QVERIFY(controller.Windows().Window(Side::Input) == nullptr ||
              !controller.Windows().Window(Side::Input)->isVisible());
    }
  }

  QTRY_VERIFY_WITH_TIMEOUT(
      session.Linked() && session.OutstandingRequests() == 0 && !session.Data().AnyMarked(),
      kWriteTimeoutMs);
  QTRY_COMPARE_WITH_TIMEOUT(int{linked.sim->State().generatorMode}, session.Data().GetGenMode(),
                            kWriteTimeoutMs);
  if (session.Data().GetGenMode() == ModeDlg::kTone) {
    QCOMPARE(int{linked.sim->State().generatorFrequency}, session.Data().GetGenFrequency());
  }
  QVERIFY(linked.messages.isEmpty());
}

QTEST_MAIN(SignalGeneratorLinkTest)
#include "SignalGeneratorLinkTest.moc"
