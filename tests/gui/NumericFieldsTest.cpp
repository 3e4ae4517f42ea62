// The numeric entry field, its up-down arrows and the name field, driven by real key, mouse and
// wheel events: what typing, pasting, Enter, leaving the field, the wheel and the arrows do to
// the code and to what the owner is told.
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include "controls/CharEdit.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"

using namespace korvex;

namespace {

// A window with a numeric field, its arrows and a second field to move the focus to.
struct Page {
  // The window owns the three child widgets created in the constructor, so they are destroyed with
  // the Page.
  QWidget window;
  NumEdit* field = nullptr;
  NumSpin* spin = nullptr;
  QLineEdit* other = nullptr;

  Page() {
    auto* layout = new QVBoxLayout(&window);
    field = new NumEdit(&window);
    spin = new NumSpin(&window);
    other = new QLineEdit(&window);
    layout->addWidget(field);
    layout->addWidget(spin);
    layout->addWidget(other);
    // Links the arrows to the field: the tests set values through spin and read them from field,
    // and the other way round.
    spin->SetBuddy(field);
    window.show();
    window.activateWindow();
    // Records whether the window got the focus. Each test checks this first, because the clicks
    // that move the focus, and the commit when the field loses it, only work in an active window.
    active = QTest::qWaitForWindowActive(&window);
  }
  bool active = false;
  // Sets step, offset, range and mode first and the value last, through the arrows. Because of the
  // buddy link, the field then shows and reports that value.
  void Configure(int mode, int minimum, int maximum, double step, double offset, int value) {
    field->SetStep(step);
    field->SetOffset(offset);
    spin->SetRange(minimum, maximum);
    field->SetMode(mode);
    spin->SetValue(value);
  }
  // The click gives the field the focus, and selectAll makes the typed keys replace the shown
  // text. Afterwards the text holds only the typed keys the field accepted.
  void TypeInto(const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  // Clicking the other line edit takes the focus from field. This is the "leaving" that commits
  // pending typing.
  void LeaveField() { QTest::mouseClick(other, Qt::LeftButton); }
};

// Sends one wheel event at the widget's centre, with a vertical angle delta and no pixel delta.
// sendEvent delivers it at once, so the result can be checked on the next line. In Qt, one notch
// is 120.
void Wheel(QWidget* widget, int delta) {
  const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
  QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

class NumericFieldsTest : public QObject {
  Q_OBJECT

 private slots:
  void typingCommitsOnLeavingTheField_data();
  void typingCommitsOnLeavingTheField();
  void enterCommitsAndKeepsTheFocus();
  void lettersAndForeignPasteAreRefused();
  void readingWithTypingPendingIgnoresOutOfRange();
  void wheelStepsOnePerNotchAndAlwaysNotifies();
  void temperatureFieldCannotBeTyped();
  void arrowClickStepsAndNotifiesOnRelease();
  void heldArrowThrottlesNotifications();
  void charEditRefusesDoubleByteCharacters();
};

void NumericFieldsTest::typingCommitsOnLeavingTheField_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<double>("step");
  QTest::addColumn<double>("offset");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("shown");
  // The level rows fit shown = code × step − offset. For example, 313 × 0.1 − 36 = −4.7, and the
  // maximum 560 gives 20.0. Typed 25 and −40 fall outside that range and end at 560 and 0.
  QTest::newRow("level above range") << 10 << 560 << 0.1 << 36.0 << "25" << 560 << "20.0";
  QTest::newRow("level below range") << 10 << 560 << 0.1 << 36.0 << "-40" << 0 << "-36.0";
  QTest::newRow("level shown value") << 10 << 560 << 0.1 << 36.0 << "-4.7" << 313 << "-4.7";
  QTest::newRow("coarse delay") << 12 << 1465 << 0.0 << 0.0 << "10.5" << 476 << "10.0";
  QTest::newRow("fine delay max") << 0 << 52800 << 0.0 << 0.0 << "1000.5" << 52800 << "1000.0000";
  QTest::newRow("attack") << 5 << 106 << 0.0 << 0.0 << "0.6" << 3 << "0.6";
  QTest::newRow("fine Q") << 11 << 295 << 0.0 << 0.0 << "1.414" << 95 << "1.414";
  // "-" is not a number, so the code stays at the configured 100, shown as 10.0 − 36 = −26.0.
  // Leaving still sends one notification, carrying that kept value.
  QTest::newRow("garbage") << 10 << 560 << 0.1 << 36.0 << "-" << 100 << "-26.0";
}

void NumericFieldsTest::typingCommitsOnLeavingTheField() {
  QFETCH(int, mode);
  QFETCH(int, maximum);
  QFETCH(double, step);
  QFETCH(double, offset);
  QFETCH(QString, typed);
  QFETCH(int, code);
  QFETCH(QString, shown);
  Page page;
  QVERIFY(page.active);
  page.Configure(mode, 0, maximum, step, offset, 100);
  QSignalSpy changed(page.field, &NumEdit::valueChanged);
  page.TypeInto(typed);
  // Until the field is left, the typing is only pending and the owner has been told nothing.
  QVERIFY(page.field->IsPending());
  QCOMPARE(changed.count(), 0);
  page.LeaveField();
  QCOMPARE(page.field->GetValue(), code);
  QCOMPARE(page.field->text(), shown);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(changed.at(0).at(0).toInt(), code);
  QVERIFY(!page.field->IsPending());
}

void NumericFieldsTest::enterCommitsAndKeepsTheFocus() {
  Page page;
  QVERIFY(page.active);
  page.Configure(4, 20, 20000, 0, 0, 1000);
  QSignalSpy changed(page.field, &NumEdit::valueChanged);
  page.TypeInto(QStringLiteral("2500"));
  // Return commits at once, without leaving the field.
  QTest::keyClick(page.field, Qt::Key_Return);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(page.field->GetValue(), 2500);
  // After the commit the cursor goes back to the start.
  QCOMPARE(page.field->cursorPosition(), 0);
  QVERIFY(page.field->hasFocus());
  // Nothing typed since: leaving the field commits nothing more.
  page.LeaveField();
  QCOMPARE(changed.count(), 1);
}

void NumericFieldsTest::lettersAndForeignPasteAreRefused() {
  Page page;
  QVERIFY(page.active);
  page.Configure(4, 20, 20000, 0, 0, 1000);
  page.TypeInto(QStringLiteral("1a2b"));
  // Refused characters are dropped key by key, so only the digits of "1a2b" remain.
  QCOMPARE(page.field->text(), QStringLiteral("12"));
  QApplication::clipboard()->setText(QStringLiteral("3x4"));
  page.field->selectAll();
  QTest::keySequence(page.field, QKeySequence::Paste);
  // A paste with any refused character is dropped as a whole, not filtered: "3x4" leaves "12" in
  // place, not "34".
  QCOMPARE(page.field->text(), QStringLiteral("12"));
  QApplication::clipboard()->setText(QStringLiteral("345"));
  page.field->selectAll();
  QTest::keySequence(page.field, QKeySequence::Paste);
  QCOMPARE(page.field->text(), QStringLiteral("345"));
  // Never more than nine characters.
  page.TypeInto(QStringLiteral("12345678901"));
  QCOMPARE(page.field->text().size(), NumEdit::kMaxLength);
}

void NumericFieldsTest::readingWithTypingPendingIgnoresOutOfRange() {
  Page page;
  QVERIFY(page.active);
  page.Configure(10, 0, 560, 0.1, 36, 100);
  QSignalSpy changed(page.field, &NumEdit::valueChanged);
  page.TypeInto(QStringLiteral("25"));
  // Reading the value while out-of-range typing is pending throws that typing away. Typed 25 is
  // beyond 20.0 at these settings, so the value stays 100 and nothing is pending afterwards.
  QCOMPARE(page.spin->GetValue(), 100);
  QVERIFY(!page.field->IsPending());
  page.TypeInto(QStringLiteral("-20"));
  // In-range pending typing is read as its code: (−20 + 36) / 0.1 = 160. Reading does not commit,
  // so there is no notification and the typed text stays.
  QCOMPARE(page.field->GetValue(), 160);
  QCOMPARE(changed.count(), 0);
  QCOMPARE(page.field->text(), QStringLiteral("-20"));
}

void NumericFieldsTest::wheelStepsOnePerNotchAndAlwaysNotifies() {
  Page page;
  QVERIFY(page.active);
  page.Configure(4, 0, 10, 0, 0, 9);
  QSignalSpy changed(page.field, &NumEdit::valueChanged);
  Wheel(page.field, 60);
  // Half a notch (60) does not step. The next 60 completes the notch and moves 9 to 10.
  QCOMPARE(page.field->GetValue(), 9);
  Wheel(page.field, 60);
  QCOMPARE(page.field->GetValue(), 10);
  QCOMPARE(page.field->text(), QStringLiteral("10"));
  Wheel(page.field, 120);  // at the maximum: no step, still a notification
  QCOMPARE(page.field->GetValue(), 10);
  Wheel(page.field, -240);  // held within one notch: a single step down
  QCOMPARE(page.field->GetValue(), 9);
  // Four wheel events give four notifications, including the half notch and the one at the
  // maximum.
  QCOMPARE(changed.count(), 4);
}

void NumericFieldsTest::temperatureFieldCannotBeTyped() {
  Page page;
  QVERIFY(page.active);
  page.Configure(50, 0, 50, 0, 0, 0);
  // Mode 50 shows Celsius with Fahrenheit in brackets, F = C × 9/5 + 32, so 50 becomes 122.
  QCOMPARE(page.field->text(), QStringLiteral("0C(32F)"));
  page.spin->SetValue(50);
  QCOMPARE(page.field->text(), QStringLiteral("50C(122F)"));
  QSignalSpy changed(page.field, &NumEdit::valueChanged);
  page.TypeInto(QStringLiteral("30"));
  page.LeaveField();
  // In this mode typing changes nothing: after leaving, the value, text and notification count are
  // as before.
  QCOMPARE(page.field->GetValue(), 50);
  QCOMPARE(page.field->text(), QStringLiteral("50C(122F)"));
  QCOMPARE(changed.count(), 0);
}

void NumericFieldsTest::arrowClickStepsAndNotifiesOnRelease() {
  Page page;
  QVERIFY(page.active);
  page.Configure(4, 20, 20000, 0, 0, 20000);
  QSignalSpy changed(page.spin, &NumSpin::valueChanged);
  // A press near the top edge hits the up arrow; one near the bottom edge hits the down arrow.
  const QPoint up(page.spin->width() / 2, 2);
  const QPoint down(page.spin->width() / 2, page.spin->height() - 2);
  // At the maximum: unchanged, and a click that changed nothing tells nothing.
  QTest::mouseClick(page.spin, Qt::LeftButton, {}, up);
  QCOMPARE(changed.count(), 0);
  QCOMPARE(page.spin->GetValue(), 20000);
  QTest::mouseClick(page.spin, Qt::LeftButton, {}, down);
  QTest::mouseClick(page.spin, Qt::LeftButton, {}, down);
  QCOMPARE(changed.count(), 2);  // each on release
  QCOMPARE(changed.last().at(0).toInt(), 19998);
  QCOMPARE(page.field->text(), QStringLiteral("19998"));
  // Typing pending in the field is the base of the next step.
  page.TypeInto(QStringLiteral("500"));
  QTest::mouseClick(page.spin, Qt::LeftButton, {}, up);
  // The pending 500 is the base of the step, so up gives 501, and the release notifies with 501.
  QCOMPARE(page.field->text(), QStringLiteral("501"));
  QCOMPARE(changed.last().at(0).toInt(), 501);
}

void NumericFieldsTest::heldArrowThrottlesNotifications() {
  Page page;
  QVERIFY(page.active);
  page.Configure(4, 0, 1000, 0, 0, 100);
  QSignalSpy changed(page.spin, &NumSpin::valueChanged);
  const QPoint up(page.spin->width() / 2, 2);
  // Press only, with no release, so the arrow stays held and repeats.
  QTest::mousePress(page.spin, Qt::LeftButton, {}, up);
  // The first step of a press is already throttled: shown at once, told later.
  QCOMPARE(page.field->text(), QStringLiteral("101"));
  QCOMPARE(changed.count(), 0);
  // While the arrow is held, repeated steps produce at least two throttled notifications within 3
  // s.
  QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 2, 3000);
  const int whileHeld = changed.count();
  // Waits until the value has moved past the last notified one, so the release has something new
  // to report.
  QTRY_VERIFY_WITH_TIMEOUT(page.spin->GetValue() > changed.last().at(0).toInt(), 3000);
  QTest::mouseRelease(page.spin, Qt::LeftButton, {}, up);
  // The release adds exactly one notification, and it carries the final value.
  QCOMPARE(changed.count(), whileHeld + 1);
  QCOMPARE(changed.last().at(0).toInt(), page.spin->GetValue());
  QVERIFY(page.spin->GetValue() > 102);
  // Released: no more steps.
  const int released = page.spin->GetValue();
  // Waits longer than the first-repeat delay plus two repeat intervals; a repeat still running
  // would have stepped in that time.
  QTest::qWait(NumSpin::kRepeatDelayMs + 2 * NumSpin::kRepeatMs);
  QCOMPARE(page.spin->GetValue(), released);
}

void NumericFieldsTest::charEditRefusesDoubleByteCharacters() {
  QWidget window;
  auto* name = new CharEdit(&window);
  window.show();
  // The keys go straight to the edit, with no wait for window activation.
  QTest::keyClicks(name, QStringLiteral("Sub L"));
  // Characters beyond Latin-1 arrive as key events carrying their text.
  QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString::fromUtf8("\xe4\xb8\xad"),
                      Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString::fromUtf8("\xc3\xa9"),
                      Qt::NoModifier);  // é fits one byte
  // The character beyond Latin-1 is missing from the result, while é is kept after the typed text.
  QCOMPARE(name->text(), QString::fromUtf8("Sub L\xc3\xa9"));
}

QTEST_MAIN(NumericFieldsTest)
#include "NumericFieldsTest.moc"
