// The device-settings dialogs on their own: channel names, linkage, lock and password, device
// and system settings, signal generator. A session linked to a transport that never answers
// keeps every queued request in view, so each write can be checked with its payload.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "DialogDriving.h"
#include "GuardedWindow.h"
#include "app/KorvexLink.h"
#include "app/MainFrm.h"
#include "base/Frame.h"
#include "base/LinkTransport.h"
#include "controls/NumEdit.h"
#include "controls/PWEdit.h"
#include "controls/XPStyleButton.h"
#include "editors/ChannelWindows.h"
#include "filters/CFStatic.h"
#include "filters/EqPopup.h"
#include "filters/PopupPlacement.h"
#include "filters/XOverPopup.h"
#include "programs/PasswordFile.h"
#include "screens/EditorPopups.h"
#include "screens/ModelScreen.h"
#include "screens/ScreenController.h"
#include "screens/ScreenLayout.h"
#include "screens/SettingsDialogs.h"
#include "screens/VQ4_8View.h"
#include "session/DeviceSession.h"
#include "settings/CHSetupDlg.h"
#include "settings/DeviceDlg.h"
#include "settings/InterfaceDlg.h"
#include "settings/LinkageDlg.h"
#include "settings/ModeDlg.h"
#include "settings/PassWordDlg.h"

using namespace korvex;
using korvex::testing::Choose;
using korvex::testing::TypeInto;

// Drives the device-settings dialogs through real key presses and mouse clicks, then checks their
// widgets, the session's data set and the requests they queue. SilentTransport accepts every frame
// and never replies, so a session linked to it keeps its requests in the command engine's queue.
// SystemWritesFrom reads back the system-block writes queued after a saved count, which lets each
// test compare what it sent against a snapshot taken beforehand. Prompts stands in for the message
// boxes by recording their texts and answering every confirmation with a set value. The fixture
// builds a fresh unlinked 4x8 session before each test, and Linked replaces it with a linked one
// when a test needs writes queued. These three metatype declarations let the screen family, screen
// intent and side enums serve as columns in data-driven rows.
Q_DECLARE_METATYPE(korvex::ScreenModel)
Q_DECLARE_METATYPE(korvex::ScreenIntent)
Q_DECLARE_METATYPE(korvex::Side)

namespace {

// The byte just before this offset, index 8, holds the payload length, so a payload covers bytes 9
// through 8 + length; a one-byte backlight write, for example, occupies byte 9 alone.
constexpr int kPayloadStart = 9;  // start, command, address, slot, block, index, parameter,
                                  // flag, length

// Takes every frame and never answers: queued requests stay where a test can read them.
class SilentTransport : public LinkTransport {
 public:
  // Reporting success makes the session treat the frame as sent; because no reply ever arrives,
  // nothing is taken off the queue.
  bool SendFrame(std::span<const std::uint8_t> /*frame*/) override { return true; }
  // Nothing is queued inside the transport, so there is nothing to discard.
  void Purge() override {}
};

// One queued system write: the item taken from the frame's index byte, and a copy of its payload
// bytes.
struct SystemWrite {
  // Stays -1 only on a default-built value; SystemWritesFrom always sets it from the frame.
  int item = -1;
  std::vector<std::uint8_t> payload;
};

// The system writes queued after position `from`.
std::vector<SystemWrite> SystemWritesFrom(const DeviceSession& session, int from) {
  // Scans the engine's queue from `from` up to its current count, so writes queued before the
  // test's snapshot are skipped.
  std::vector<SystemWrite> writes;
  const Command& engine = session.Engine();
  for (int i = from; i < engine.QueueCount(); ++i) {
    const auto frame = engine.QueueAt(i).Data();
    // Byte 1 is the command and byte 4 the block; writes to any other block, and reads, are left
    // out.
    if (frame[1] == command::kWrite && frame[4] == block::kSystem) {
      // Byte 5 becomes the item, and the payload is copied using the length stored in byte 8.
      writes.push_back({frame[5], std::vector<std::uint8_t>(
                                      frame.begin() + kPayloadStart,
                                      frame.begin() + kPayloadStart + frame[kPayloadStart - 1])});
    }
  }
  return writes;
}

// Replaces the dialogs' message boxes: inform texts go into `informed` and confirm texts into
// `asked`, and every confirmation returns `answer`.
struct Prompts {
  QStringList informed;
  QStringList asked;
  // Tests that need a declined confirmation set this to false before they click.
  bool answer = true;
  // The lambdas capture `this`, so the prompts only work while this object exists; init assigns a
  // fresh Prompts to the fixture's member, which clears the record but keeps the address the
  // lambdas hold.
  DialogPrompts Make() {
    DialogPrompts prompts;
    prompts.inform = [this](QWidget*, const QString& text) { informed << text; };
    prompts.confirm = [this](QWidget*, const QString& text) {
      asked << text;
      return answer;
    };
    return prompts;
  }
};

// Records each channel-change notice as a pair of (isOutput, channel), in the order the session
// sends them.
struct ChannelSpy : SessionListener {
  void OnChannelChanged(bool isOutput, int channel) override {
    changed.emplace_back(isOutput, channel);
  }
  std::vector<std::pair<bool, int>> changed;
};

// The cheapest hash cost keeps the tests quick; the file format is the same.
PasswordSettings LockSettings() {
  // Initial password "7" and master password "135790"; the lock tests type these.
  PasswordSettings settings;
  settings.initialPassword = "7";
  settings.masterPassword = "135790";
  settings.hashOpsLimit = 1;
  settings.hashMemLimit = 8192;
  return settings;
}

// The families with the channels each shows.
void FamilyRows(bool with4x8) {
  // Each row lists a family with its visible input and output counts; the dialogs always own 4
  // input and 8 output widgets and hide the extra ones.
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<int>("inputs");
  QTest::addColumn<int>("outputs");
  QTest::newRow("2x4") << ScreenModel::k2x4 << 2 << 4;
  QTest::newRow("2x6") << ScreenModel::k2x6 << 2 << 6;
  QTest::newRow("3x6") << ScreenModel::k3x6 << 3 << 6;
  // The linkage rows leave out 4x8, as the comment at its call explains.
  if (with4x8) {
    QTest::newRow("4x8") << ScreenModel::k4x8 << 4 << 8;
  }
}

// A password dialog over a password file whose initial password is "7".
struct LockDialog {
  // Members are built in declaration order: the file first, then its load result, then the dialog
  // over the loaded file; putting `dialog` above `file` would hand the dialog an unbuilt file.
  LockDialog(const QString& path, Prompts& prompts)
      : file(path.toStdString(), LockSettings()),
        loaded(file.LoadPassword()),
        dialog(std::make_unique<PassWordDlg>(file)) {
    // The dialog's messages go into the test's Prompts instead of opening message boxes.
    dialog->SetPrompts(prompts.Make());
  }
  PasswordFile file;
  // Shows whether loading found, created or failed to write the file; one test expects kNotWritten
  // when the folder is missing.
  PasswordLoadResult loaded;
  std::unique_ptr<PassWordDlg> dialog;
};

}  // namespace

// Each slot is a Qt Test case, and a slot ending in _data supplies the rows for the case of the
// same name.
class SettingsDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void channelSetupShowsTheConfigurationsChannels_data();
  void channelSetupShowsTheConfigurationsChannels();
  void channelSetupRenamesOnLeavingAChangedFieldOnly();
  void channelSetupClosingTakesTheFieldBeingEdited();

  void linkageBoxesPerFamily_data();
  void linkageBoxesPerFamily();
  void linkageBoxChangesTheListAtOnce();

  void passwordFieldsDiscardRestrictedCharacters();
  void lockIgnoresCloseAndEscapeUntilUnlocked_data();
  void lockIgnoresCloseAndEscapeUntilUnlocked();
  void wrongPasswordChangesNothing();
  void declinedLockOnlyEmptiesTheField();
  void modifyPassword_data();
  void modifyPassword();
  void passwordThatCannotBeSavedKeepsTheOldOne();
  void enterMovesFocusExceptOnTheOkButtons();
  void lockBlocksOtherWindowsAndQuitting();
  void applicationLockUsesTheUserFolderAndRefusesQuitting();

  void deviceDialogWritesBacklightAndTexts();
  void deviceDialogIgnoresEnterAndEscape();
  void deviceDialogUnlinkedKeepsChangesInTheDataSet();
  void systemDialogWritesBacklightAndTemperature();
  void systemDialogLimitsTextsAndNeedsALink();
  void systemDialogReportsAWriteThatWasNeverAnswered();
  void bothDialogsNameTheBacklightAlike();

  void generatorRules();
  void generatorFieldEditableOnlyForTheTone();
  void generatorCancelAppliesNothing();
  void generatorUnlinkedStoresOnlyTheMode();
  void toneDisablesTheInputButtonsOfTheScreen();
  void screenButtonsOpenTheirDialogs_data();
  void screenButtonsOpenTheirDialogs();
  void toneClosesTheInputChannelWindow_data();
  void toneClosesTheInputChannelWindow();
  void signalGenHidesTheInputEditors_data();
  void signalGenHidesTheInputEditors();
  void windowsAreKeptOnTheScreen_data();
  void windowsAreKeptOnTheScreen();
  void passwordDialogOpensAtItsPlaceOnTheScreen();

 private:
  // Replaces the fixture's session with a new one of `model` that is linked to transport_.
  DeviceSession& Linked(ScreenModel model = ScreenModel::k4x8);

  // Rebuilt by init before each test and dropped by cleanup after it.
  std::unique_ptr<DeviceSession> session_;
  // Outlives every session: members are destroyed in reverse order, so session_ would go after
  // transport_, and cleanup resets it first.
  SilentTransport transport_;
  // Holds the password files the lock tests create; it is removed along with the fixture.
  QTemporaryDir folder_;
  Prompts prompts_;
};

// Each test starts unlinked on a 4x8 session with empty prompt records that confirm by default.
void SettingsDialogsTest::init() {
  prompts_ = Prompts{};
  session_ = std::make_unique<DeviceSession>(ScreenModel::k4x8);
}

void SettingsDialogsTest::cleanup() {
  // Runs after every test, so no session or listener carries over to the next.
  session_.reset();
}

DeviceSession& SettingsDialogsTest::Linked(ScreenModel model) {
  // The earlier session is destroyed here and any reference to it becomes invalid.
  session_ = std::make_unique<DeviceSession>(model);
  // On failure QVERIFY returns from the function it is written in, which a function returning a
  // reference cannot do, so it runs inside a lambda; a failed link is recorded and the session is
  // still returned.
  [&] { QVERIFY(session_->ConnectTransport(transport_, 1)); }();
  return *session_;
}

// --- Channel setup ---------------------------------------------------------------------------

void SettingsDialogsTest::channelSetupShowsTheConfigurationsChannels_data() {
  // All four families, 4x8 included.
  FamilyRows(true);
}

void SettingsDialogsTest::channelSetupShowsTheConfigurationsChannels() {
  QFETCH(ScreenModel, model);
  QFETCH(int, inputs);
  QFETCH(int, outputs);
  DeviceSession session(model);
  // Output 1 gets a custom name so the test can tell the stored name apart from the default one.
  session.Data().GetOutput(1).SetName("Mid High");
  CHSetupDlg dialog(session);
  dialog.show();
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Ch Setup"));
  // For 3x6, say, input fields 0–2 are visible and field 3 is hidden; the object names always run
  // CHA to CHD.
  for (int i = 0; i < 4; ++i) {
    QCOMPARE(dialog.InputField(i)->isVisible(), i < inputs);
    QCOMPARE(dialog.InputField(i)->objectName(), QStringLiteral("CH") + QChar(u'A' + i));
  }
  // Every output field, hidden or not, takes at most 8 characters.
  for (int o = 0; o < 8; ++o) {
    QCOMPARE(dialog.OutputField(o)->isVisible(), o < outputs);
    QCOMPARE(dialog.OutputField(o)->maxLength(), 8);
  }
  // With no name set, input 0 shows its default text.
  QCOMPARE(dialog.InputField(0)->text(), QStringLiteral("Box_A"));
  QCOMPARE(dialog.OutputField(1)->text(), QStringLiteral("Mid High"));
}

void SettingsDialogsTest::channelSetupRenamesOnLeavingAChangedFieldOnly() {
  ChannelSpy spy;
  // The spy sees the rename notice; it is removed again at the end so the session does not point
  // at a destroyed spy.
  session_->SetListener(&spy);
  CHSetupDlg dialog(*session_);
  dialog.show();
  // The key clicks that follow need the dialog to be the active window, or focus changes would not
  // happen.
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  // Entering and leaving a field without typing changes nothing.
  dialog.OutputField(1)->setFocus();
  // Tab moves focus away, which is when a rename would commit; with the text unchanged, the
  // name-changed mark stays 0.
  QTest::keyClick(dialog.OutputField(1), Qt::Key_Tab);
  QCOMPARE(session_->Data().GetOutput(1).GetNameChanged(), 0);

  TypeInto(dialog.OutputField(2), QStringLiteral("Subwoofer1"));
  // The field's 8-character limit cuts the 10 typed characters to 8.
  QCOMPARE(dialog.OutputField(2)->text(), QStringLiteral("Subwoofe"));
  QCOMPARE(session_->Data().GetOutput(2).GetNameChanged(), 0);  // not yet left
  QTest::keyClick(dialog.OutputField(2), Qt::Key_Tab);
  QCOMPARE(session_->Data().GetOutput(2).GetName(), std::string("Subwoofe"));
  QCOMPARE(session_->Data().GetOutput(2).GetNameChanged(), 1);
  // The only notice is for output 2; output 1, left without a change, sent none.
  QCOMPARE(spy.changed, (std::vector<std::pair<bool, int>>{{true, 2}}));
  // The change scan sends the name once and clears the mark.
  const auto request = session_->Data().NextRequest();
  QCOMPARE(int(request->Data()[4]), int(block::kOutput));
  QCOMPARE(int(request->Data()[5]), 2);
  QCOMPARE(session_->Data().GetOutput(2).GetNameChanged(), 0);
  // After the one request, no channel is left marked, so a further scan would send nothing.
  QVERIFY(!session_->Data().AnyMarked());
  session_->SetListener(nullptr);
}

void SettingsDialogsTest::channelSetupClosingTakesTheFieldBeingEdited() {
  // Made on the heap with delete-on-close, so the Escape below destroys it; the pointer is not
  // used after that.
  auto* dialog = new CHSetupDlg(*session_);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  QVERIFY(QTest::qWaitForWindowActive(dialog));
  TypeInto(dialog->InputField(1), QStringLiteral("Vocal"));
  // Escape closes the dialog while the field still has focus, and the edit in progress is
  // committed on the way out.
  QTest::keyClick(dialog->InputField(1), Qt::Key_Escape);
  QCOMPARE(session_->Data().GetInput(1).GetName(), std::string("Vocal"));
  QCOMPARE(session_->Data().GetInput(1).GetNameChanged(), 1);
}

// --- Linkage ---------------------------------------------------------------------------------

void SettingsDialogsTest::linkageBoxesPerFamily_data() {
  // The other three families each show a linkage dialog.
  FamilyRows(false);  // the 4x8 screen links through its link row instead
}

void SettingsDialogsTest::linkageBoxesPerFamily() {
  QFETCH(ScreenModel, model);
  QFETCH(int, inputs);
  QFETCH(int, outputs);
  DeviceSession session(model);
  // The first argument is isOutput: input 1 and output 3 start linked, so exactly those two boxes
  // start checked.
  session.Document().LinkList().SetLinked(false, 1, true);
  session.Document().LinkList().SetLinked(true, 3, true);
  LinkageDlg dialog(session);
  dialog.show();
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Linkage"));
  for (int i = 0; i < 4; ++i) {
    QCOMPARE(dialog.InputBox(i)->isVisible(), i < inputs);
    QCOMPARE(dialog.InputBox(i)->isChecked(), i == 1);
  }
  for (int o = 0; o < 8; ++o) {
    QCOMPARE(dialog.OutputBox(o)->isVisible(), o < outputs);
    QCOMPARE(dialog.OutputBox(o)->isChecked(), o == 3);
    // The output boxes are labelled from CH1 to CH8 whether they are visible or not.
    QCOMPARE(dialog.OutputBox(o)->text(), QStringLiteral("CH%1").arg(o + 1));
  }
}

void SettingsDialogsTest::linkageBoxChangesTheListAtOnce() {
  DeviceSession session(ScreenModel::k2x4);
  LinkageDlg dialog(session);
  dialog.show();
  // A const reference to the live lists, so every later check sees the state after each click with
  // no further step.
  const LinkLists& lists = session.Document().LinkList();
  // Two clicks link outputs 0 and 2, and each becomes the other's only peer.
  QTest::mouseClick(dialog.OutputBox(0), Qt::LeftButton);
  QTest::mouseClick(dialog.OutputBox(2), Qt::LeftButton);
  QVERIFY(lists.Linked(true, 0));
  QCOMPARE(lists.LinkedPeers(true, 0), std::vector<int>{2});
  // Unchecking output 0 removes both it and its peer link from output 2; the input list stays
  // empty throughout.
  QTest::mouseClick(dialog.OutputBox(0), Qt::LeftButton);
  QVERIFY(!lists.Linked(true, 0));
  QVERIFY(lists.LinkedPeers(true, 2).empty());
  QVERIFY(!lists.Linked(false, 0));
}

// --- Lock and password -----------------------------------------------------------------------

void SettingsDialogsTest::passwordFieldsDiscardRestrictedCharacters() {
  PWEdit field;
  field.setMaxLength(8);
  field.show();
  QCOMPARE(field.echoMode(), QLineEdit::Password);
  // The filter drops '#', the space and '!', so 7 typed characters leave "abc9".
  QTest::keyClicks(&field, QStringLiteral("a#b c!9"));
  QCOMPARE(field.text(), QStringLiteral("abc9"));
  QTest::keyClick(&field, Qt::Key_Backspace);
  QCOMPARE(field.text(), QStringLiteral("abc"));
  // Paste goes through the same filter: "x#y$z-Q1.2%3" becomes "xyzQ123", and "abc" plus those 7
  // is 10 characters, cut to the field's 8.
  QGuiApplication::clipboard()->setText(QStringLiteral("x#y$z-Q1.2%3"));
  QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(field.text(), QStringLiteral("abcxyzQ1"));  // filtered first, then cut to 8
  // Text set by a program goes through the same filter.
  field.clear();
  // The leading non-ASCII character and the '#' are dropped, leaving the 5 letters and digit
  // shown.
  field.insert(QStringLiteral("\xE4pfel#7"));
  QCOMPARE(field.text(), QStringLiteral("pfel7"));
}

void SettingsDialogsTest::lockIgnoresCloseAndEscapeUntilUnlocked_data() {
  QTest::addColumn<QString>("unlockWith");
  // Either the file's password or the master password must unlock.
  QTest::newRow("the password") << QStringLiteral("7");
  QTest::newRow("the master password") << QStringLiteral("135790");
}

void SettingsDialogsTest::lockIgnoresCloseAndEscapeUntilUnlocked() {
  QFETCH(QString, unlockWith);
  // Each test gets its own temporary folder, so every run starts from a new file whose password is
  // "7".
  LockDialog lock(folder_.filePath("sn.dia"), prompts_);
  PassWordDlg& dialog = *lock.dialog;
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  QCOMPARE(dialog.windowTitle(), QStringLiteral("PassWord"));
  QVERIFY(!dialog.ModifyShown());
  // The dialog opens narrow, with its modify section hidden.
  QCOMPARE(dialog.width(), PassWordDlg::kNarrowWidth);

  QTest::keyClicks(dialog.PasswordField(), QStringLiteral("7"));
  // Locking needs the right password and then a yes to the confirmation; once locked, the group
  // title flips and the field is emptied ready for the unlock.
  QTest::mouseClick(dialog.LockButton(), Qt::LeftButton);
  QCOMPARE(prompts_.asked, QStringList{"Do you want to LockUp KorvexLink?"});
  QVERIFY(dialog.Locked());
  QCOMPARE(dialog.LockGroup()->title(), QStringLiteral("UnLockUp"));
  QVERIFY(dialog.PasswordField()->text().isEmpty());

  // While locked, close() is refused, and Escape does nothing whether sent to the field or to the
  // dialog.
  QVERIFY(!dialog.close());
  QTest::keyClick(dialog.PasswordField(), Qt::Key_Escape);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  QVERIFY(dialog.isVisible());

  QTest::keyClicks(dialog.PasswordField(), unlockWith);
  // Unlocking hides the dialog with Accepted and shows no message.
  QTest::mouseClick(dialog.LockButton(), Qt::LeftButton);
  QVERIFY(!dialog.Locked());
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QVERIFY(prompts_.informed.isEmpty());
}

void SettingsDialogsTest::wrongPasswordChangesNothing() {
  LockDialog lock(folder_.filePath("sn.dia"), prompts_);
  PasswordFile& file = lock.file;
  PassWordDlg& dialog = *lock.dialog;
  dialog.show();
  // "77" is a wrong password: only the error is shown, no confirmation is asked, and the typed
  // text stays in the field.
  QTest::keyClicks(dialog.PasswordField(), QStringLiteral("77"));
  QTest::mouseClick(dialog.LockButton(), Qt::LeftButton);
  QCOMPARE(prompts_.informed, QStringList{"PassWord error!"});
  QVERIFY(prompts_.asked.isEmpty());
  QVERIFY(!dialog.Locked());
  QCOMPARE(dialog.PasswordField()->text(), QStringLiteral("77"));
  // Unlocking needs the exact text: case matters.
  QVERIFY(!file.Unlocks("1357900"));
}

void SettingsDialogsTest::declinedLockOnlyEmptiesTheField() {
  LockDialog lock(folder_.filePath("sn.dia"), prompts_);
  PassWordDlg& dialog = *lock.dialog;
  // The user answers no to the lock confirmation.
  prompts_.answer = false;
  dialog.show();
  QTest::keyClicks(dialog.PasswordField(), QStringLiteral("7"));
  QTest::mouseClick(dialog.LockButton(), Qt::LeftButton);
  // The password was right, so the question was asked once; declining leaves the dialog unlocked
  // and open to close.
  QCOMPARE(prompts_.asked.size(), 1);
  QVERIFY(!dialog.Locked());
  QVERIFY(dialog.PasswordField()->text().isEmpty());
  QCOMPARE(dialog.LockGroup()->title(), QStringLiteral("LockUp"));
  QVERIFY(dialog.close());
}

void SettingsDialogsTest::modifyPassword_data() {
  QTest::addColumn<QString>("oldText");
  QTest::addColumn<QString>("newText");
  QTest::addColumn<QString>("confirmText");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("inForce");   // the password afterwards
  // Which fields are emptied afterwards: 0 empties only the old field, 1 only the confirm field,
  // and 2 empties all three and hides the modify section.
  QTest::addColumn<int>("emptiedField");  // 0 old, 1 confirm, 2 all three
  QTest::newRow("changed") << "7"
                           << "Ab12"
                           << "Ab12"
                           << ""
                           << "Ab12" << 2;
  QTest::newRow("wrong old password") << "8"
                                      << "Ab12"
                                      << "Ab12"
                                      << "Old_PassWord is error!"
                                      << "7" << 0;
  // The master password unlocks but does not count as the old password when changing it.
  QTest::newRow("master password is not the old one") << "135790"
                                                      << "Ab12"
                                                      << "Ab12"
                                                      << "Old_PassWord is error!"
                                                      << "7" << 0;
  QTest::newRow("mismatched confirmation") << "7"
                                           << "Ab12"
                                           << "Ab13"
                                           << "Confirm_PassWord is error!"
                                           << "7" << 1;
}

void SettingsDialogsTest::modifyPassword() {
  QFETCH(QString, oldText);
  QFETCH(QString, newText);
  QFETCH(QString, confirmText);
  QFETCH(QString, message);
  QFETCH(QString, inForce);
  QFETCH(int, emptiedField);
  const auto path = std::filesystem::path(folder_.filePath("sn.dia").toStdString());
  // Removed before each row so every row starts from the initial "7"; otherwise the "changed" row
  // would leave "Ab12" for the rows after it.
  std::filesystem::remove(path);
  LockDialog lock(folder_.filePath("sn.dia"), prompts_);
  PasswordFile& file = lock.file;
  PassWordDlg& dialog = *lock.dialog;
  dialog.show();
  // Opening the modify section widens the dialog.
  QTest::mouseClick(dialog.ModifyButton(), Qt::LeftButton);
  QVERIFY(dialog.ModifyShown());
  QCOMPARE(dialog.width(), PassWordDlg::kWideWidth);
  QTest::keyClicks(dialog.OldField(), oldText);
  QTest::keyClicks(dialog.NewField(), newText);
  QTest::keyClicks(dialog.ConfirmField(), confirmText);
  // The old password is checked first and the confirmation second; a row with both wrong would
  // report only the first.
  QTest::mouseClick(dialog.ModifyOkButton(), Qt::LeftButton);

  QCOMPARE(prompts_.informed, message.isEmpty() ? QStringList{} : QStringList{message});
  QVERIFY(file.Matches(inForce.toStdString()));
  // A second PasswordFile over the same path shows which password was written to disk, not only
  // the one held in memory.
  PasswordFile reopened(path, LockSettings());
  QCOMPARE(reopened.LoadPassword(), PasswordLoadResult::kLoaded);
  QVERIFY(reopened.Matches(inForce.toStdString()));
  // For the "changed" row (2), all three fields are emptied and the section closes; for
  // "mismatched confirmation" (1), only the confirm field is emptied and the old text stays.
  QCOMPARE(dialog.OldField()->text().isEmpty(), emptiedField != 1);
  QCOMPARE(dialog.NewField()->text().isEmpty(), emptiedField == 2);
  QCOMPARE(dialog.ConfirmField()->text().isEmpty(), emptiedField >= 1);
  QCOMPARE(dialog.ModifyShown(), emptiedField != 2);
}

void SettingsDialogsTest::passwordThatCannotBeSavedKeepsTheOldOne() {
  // The file's folder does not exist: nothing can be written there.
  LockDialog lock(folder_.filePath("gone/sn.dia"), prompts_);
  PasswordFile& file = lock.file;
  PassWordDlg& dialog = *lock.dialog;
  // Loading cannot create the file in a missing folder and reports that instead of failing.
  QCOMPARE(lock.loaded, PasswordLoadResult::kNotWritten);
  dialog.show();
  QTest::mouseClick(dialog.ModifyButton(), Qt::LeftButton);
  QTest::keyClicks(dialog.OldField(), QStringLiteral("7"));
  QTest::keyClicks(dialog.NewField(), QStringLiteral("New1"));
  QTest::keyClicks(dialog.ConfirmField(), QStringLiteral("New1"));
  QTest::mouseClick(dialog.ModifyOkButton(), Qt::LeftButton);
  // Exactly one message appears, and it names the path that could not be written.
  QCOMPARE(prompts_.informed.size(), 1);
  QVERIFY2(prompts_.informed[0].startsWith("The password could not be saved to "),
           qPrintable(prompts_.informed[0]));
  QVERIFY(prompts_.informed[0].contains(folder_.filePath("gone/sn.dia")));
  // The change is not applied in memory either: "7" still matches and "New1" does not unlock.
  QVERIFY(file.Matches("7"));
  QVERIFY(!file.Unlocks("New1"));
  QVERIFY(dialog.ModifyShown());
}

void SettingsDialogsTest::enterMovesFocusExceptOnTheOkButtons() {
  LockDialog lock(folder_.filePath("sn.dia"), prompts_);
  PassWordDlg& dialog = *lock.dialog;
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  dialog.PasswordField()->setFocus();
  QTest::keyClicks(dialog.PasswordField(), QStringLiteral("7"));
  // Return in the password field moves focus to the lock button without pressing it.
  QTest::keyClick(dialog.PasswordField(), Qt::Key_Return);
  QVERIFY(prompts_.asked.isEmpty());  // Enter in the field does not press OK
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.LockButton()));
  // Return on the focused lock button presses it, which asks the confirmation and locks.
  QTest::keyClick(dialog.LockButton(), Qt::Key_Return);
  QCOMPARE(prompts_.asked.size(), 1);
  QVERIFY(dialog.Locked());

  QTest::keyClick(dialog.PasswordField(), Qt::Key_Escape);
  QVERIFY(dialog.isVisible());
  dialog.PasswordField()->setFocus();
  QTest::keyClicks(dialog.PasswordField(), QStringLiteral("7"));
  // The keypad Enter in the field also only moves focus, so the dialog stays locked until the
  // button gets Enter.
  QTest::keyClick(dialog.PasswordField(), Qt::Key_Enter);
  QVERIFY(dialog.Locked());
  dialog.LockButton()->setFocus();
  QTest::keyClick(dialog.LockButton(), Qt::Key_Enter);
  QVERIFY(!dialog.Locked());
  QVERIFY(!dialog.isVisible());
}

void SettingsDialogsTest::lockBlocksOtherWindowsAndQuitting() {
  QWidget other;
  auto* button = new QPushButton(QStringLiteral("Other"), &other);
  button->resize(120, 40);
  other.resize(200, 100);
  other.show();
  QVERIFY(QTest::qWaitForWindowExposed(&other));
  QSignalSpy clicks(button, &QPushButton::clicked);

  LockDialog lock(folder_.filePath("sn.dia"), prompts_);
  PassWordDlg& dialog = *lock.dialog;
  // Application-modal, so input to every other window is blocked while the dialog is open.
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QTest::keyClicks(dialog.PasswordField(), QStringLiteral("7"));
  QTest::mouseClick(dialog.LockButton(), Qt::LeftButton);
  QVERIFY(dialog.Locked());

  // Clicks reach the other window through the platform, as the user's would.
  auto clickOther = [&] {
    // Sent to the native window handle at the button's centre, so the click passes through Qt's
    // modality check instead of going straight to the widget.
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
  };
  QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(&dialog));
  clickOther();
  QCOMPARE(clicks.count(), 0);
  // Closing through the widget, the native window or closeAllWindows all fail to close either
  // window while the lock holds.
  QVERIFY(!other.close());
  other.windowHandle()->close();
  QApplication::closeAllWindows();
  QVERIFY(other.isVisible());
  QVERIFY(dialog.isVisible());

  QTest::keyClicks(dialog.PasswordField(), QStringLiteral("7"));
  QTest::mouseClick(dialog.LockButton(), Qt::LeftButton);
  QVERIFY(!dialog.isVisible());
  // After unlocking, the same click reaches the button and the other window can close.
  clickOther();
  QCOMPARE(clicks.count(), 1);
  QVERIFY(other.close());
}

void SettingsDialogsTest::applicationLockUsesTheUserFolderAndRefusesQuitting() {
  QTemporaryDir documents;
  QTemporaryDir appData;
  CKorvexLinkApp app;
  // Documents and application data point at temporary folders, so the test never touches real user
  // folders.
  app.Start(UserFolders{QDir(documents.path()), QDir(appData.path())});
  ScreenController* controller = app.Controller();
  QVERIFY(controller != nullptr);
  controller->Settings().SetPrompts(prompts_.Make());
  // The controller opens the dialog; the test only takes it as the current dialog.
  controller->Settings().Open(ScreenIntent::Password);
  auto* dialog = qobject_cast<PassWordDlg*>(controller->Settings().Current());
  QVERIFY(dialog != nullptr);
  // The lock reads its file from the application-data folder, never the working folder.
  QVERIFY(QFileInfo::exists(appData.filePath("sn.dia")));
  QVERIFY(!QFileInfo::exists(QDir::current().filePath("sn.dia")));

  // The application's lock uses its own settings, whose initial password is the one typed here.
  QTest::keyClicks(dialog->PasswordField(), QStringLiteral("0"));  // the initial password
  QTest::mouseClick(dialog->LockButton(), Qt::LeftButton);
  QVERIFY(dialog->Locked());
  // While locked, the main frame refuses to close.
  QVERIFY(!app.MainFrame().close());
  QApplication::closeAllWindows();
  QVERIFY(app.MainFrame().isVisible());
  QVERIFY(dialog->isVisible());

  QTest::keyClicks(dialog->PasswordField(), QStringLiteral("0"));
  QTest::mouseClick(dialog->LockButton(), Qt::LeftButton);
  // Polls until the controller no longer reports an open dialog, after which the main frame closes
  // normally.
  QTRY_VERIFY(controller->Settings().Current() == nullptr);
  QVERIFY(app.MainFrame().close());
}

// --- Device and system settings --------------------------------------------------------------

void SettingsDialogsTest::deviceDialogWritesBacklightAndTexts() {
  // Linked, so the dialog's changes are queued as writes the test can read back.
  DeviceSession& session = Linked(ScreenModel::k2x6);
  session.Data().SetInterfaceText(2, "Stage");
  DeviceDlg dialog(session);
  dialog.show();
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Device"));
  QCOMPARE(dialog.InterfaceField(2)->text(), QStringLiteral("Stage"));
  // Writes queued by linking are counted here and left out of the check.
  const int before = session.Engine().QueueCount();

  // The second call leaves the index unchanged, so only one backlight write is queued.
  dialog.BacklightChooser()->setCurrentIndex(1);  // "25s"
  dialog.BacklightChooser()->setCurrentIndex(1);  // no change: nothing more
  // The field shows all 25 characters; the cut to 20 happens when the texts are sent.
  TypeInto(dialog.InterfaceField(0), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  // Each OK press sends the interface texts, so two presses give two identical text writes, and
  // the dialog stays open.
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  QVERIFY(dialog.isVisible());

  const auto writes = SystemWritesFrom(session, before);
  // In order: one backlight write followed by the two text writes.
  QCOMPARE(writes.size(), size_t(3));
  QCOMPARE(writes[0].item, item::kBacklight);
  // The backlight payload is the chooser index, 1 for "25s", and the data set holds the same
  // value.
  QCOMPARE(writes[0].payload, std::vector<std::uint8_t>{1});
  QCOMPARE(session.Data().GetBacklight(), 1);
  for (int k : {1, 2}) {
    QCOMPARE(writes[k].item, item::kInterfaceTexts);
    QCOMPARE(writes[k].payload.size(), size_t(80));
    // The 25 typed characters go out as their first 20.
    QCOMPARE(std::string(writes[k].payload.begin(), writes[k].payload.begin() + 20),
             std::string("ABCDEFGHIJKLMNOPQRST"));
  }
  QCOMPARE(writes[1].payload, writes[2].payload);
}

void SettingsDialogsTest::deviceDialogIgnoresEnterAndEscape() {
  DeviceDlg dialog(*session_);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  dialog.InterfaceField(1)->setFocus();
  // None of these keys closes the dialog; after each, focus sits on the dialog itself rather than
  // the field.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    dialog.InterfaceField(1)->setFocus();
    QTest::keyClick(dialog.InterfaceField(1), key);
    QVERIFY(dialog.isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&dialog));
  }
  QVERIFY(dialog.close());
}

void SettingsDialogsTest::deviceDialogUnlinkedKeepsChangesInTheDataSet() {
  DeviceDlg dialog(*session_);
  dialog.show();
  // Unlinked: the changes are stored in the data set and no request is queued.
  dialog.BacklightChooser()->setCurrentIndex(1);
  TypeInto(dialog.InterfaceField(3), QStringLiteral("Balcony"));
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  QCOMPARE(session_->Data().GetBacklight(), 1);
  QCOMPARE(session_->Data().GetInterfaceText(3), std::string("Balcony"));
  QCOMPARE(session_->Engine().QueueCount(), 0);
}

void SettingsDialogsTest::systemDialogWritesBacklightAndTemperature() {
  DeviceSession& session = Linked();
  // The chooser must open at the stored value, 25.
  session.Data().SetTemperature(25);
  InterfaceDlg dialog(session);
  dialog.SetPrompts(prompts_.Make());
  dialog.show();
  QCOMPARE(dialog.windowTitle(), QStringLiteral("System"));
  // 51 entries, 0 through 50, where each index equals its degree value, as item 37 showing "37C"
  // confirms.
  QCOMPARE(dialog.TemperatureChooser()->count(), 51);
  QCOMPARE(dialog.TemperatureChooser()->itemText(37), QStringLiteral("37C"));
  QCOMPARE(dialog.TemperatureChooser()->currentText(), QStringLiteral("25C"));
  QCOMPARE(dialog.palette().color(QPalette::Window), QColor(48, 54, 68));
  const int before = session.Engine().QueueCount();

  // Each chooser change is written at once, with no Update press: backlight first, then
  // temperature.
  dialog.BacklightChooser()->setCurrentIndex(1);
  dialog.TemperatureChooser()->setCurrentIndex(37);
  const auto writes = SystemWritesFrom(session, before);
  QCOMPARE(writes.size(), size_t(2));
  QCOMPARE(writes[0].item, item::kBacklight);
  QCOMPARE(writes[0].payload, std::vector<std::uint8_t>{1});
  QCOMPARE(writes[1].item, item::kTemperature);
  // The temperature payload is the degree value itself, 37.
  QCOMPARE(writes[1].payload, std::vector<std::uint8_t>{37});
  QCOMPARE(session.Data().GetTemperature(), 37);
  QVERIFY(prompts_.informed.isEmpty());
}

void SettingsDialogsTest::systemDialogLimitsTextsAndNeedsALink() {
  InterfaceDlg dialog(*session_);
  dialog.SetPrompts(prompts_.Make());
  dialog.show();
  QTest::keyClicks(dialog.InterfaceField(0), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
  // This field stops typing at 20 characters, unlike the device dialog, which cuts only when
  // sending.
  QCOMPARE(dialog.InterfaceField(0)->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
  // Without a link, a chooser change is stored without any message.
  dialog.TemperatureChooser()->setCurrentIndex(3);  // unlinked: stored silently
  QVERIFY(prompts_.informed.isEmpty());
  QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
  // Update needs a link: it reports that, leaves the dialog open and queues nothing, while the
  // text and temperature stay stored.
  QCOMPARE(prompts_.informed, QStringList{"       Please Link!       "});
  QVERIFY(dialog.isVisible());
  QCOMPARE(session_->Data().GetInterfaceText(0), std::string("ABCDEFGHIJKLMNOPQRST"));
  QCOMPARE(session_->Data().GetTemperature(), 3);
  QCOMPARE(session_->Engine().QueueCount(), 0);
}

void SettingsDialogsTest::systemDialogReportsAWriteThatWasNeverAnswered() {
  DeviceSession& session = Linked();
  InterfaceDlg dialog(session);
  dialog.SetPrompts(prompts_.Make());
  dialog.show();
  const int before = session.Engine().QueueCount();
  TypeInto(dialog.InterfaceField(1), QStringLiteral("Lobby"));
  QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
  // One write is queued for the updated texts.
  QCOMPARE(SystemWritesFrom(session, before).size(), size_t(1));
  // Queued is not done: no success before the processor answers.
  QCoreApplication::processEvents();
  QVERIFY(prompts_.informed.isEmpty());
  // The button stays disabled while the write waits for a reply.
  QVERIFY(!dialog.UpdateButton()->isEnabled());
  // Disconnecting ends the wait with no answer; the dialog then reports the unanswered write and
  // enables the button again.
  session.Disconnect();
  QTRY_COMPARE(prompts_.informed, QStringList{InterfaceDlg::kNotAnswered});
  QVERIFY(dialog.isVisible());
  QVERIFY(dialog.UpdateButton()->isEnabled());
}

void SettingsDialogsTest::bothDialogsNameTheBacklightAlike() {
  session_->Data().SetBacklight(1);
  DeviceDlg device(*session_);
  InterfaceDlg system(*session_);
  // Both choosers have the same two items and start at the data set's backlight value, 1.
  for (QComboBox* chooser : {device.BacklightChooser(), system.BacklightChooser()}) {
    QCOMPARE(chooser->count(), 2);
    QCOMPARE(chooser->itemText(0), QStringLiteral("Keep On"));
    QCOMPARE(chooser->itemText(1), QStringLiteral("25s"));
    QCOMPARE(chooser->currentIndex(), 1);
  }
}

// --- Signal generator ------------------------------------------------------------------------

void SettingsDialogsTest::generatorRules() {
  DeviceSession& session = Linked(ScreenModel::k2x6);
  ModeDlg dialog(session);
  dialog.show();
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Signal Gen"));
  // The mode buttons are indexed by ModeDlg's constants; Normal starts checked, with the stored
  // frequency 1000.
  QCOMPARE(dialog.ModeButton(ModeDlg::kTone)->text(), QString::fromUtf8("Tones\xEF\xBC\x9A"));
  QVERIFY(dialog.ModeButton(ModeDlg::kNormal)->isChecked());
  QCOMPARE(dialog.FrequencyField()->text(), QStringLiteral("1000"));
  const int before = session.Engine().QueueCount();
  // Collects the payloads queued since `before`: byte 0 is the mode and bytes 1–2 the frequency,
  // low byte first.
  auto generatorWrites = [&] {
    std::vector<std::vector<std::uint8_t>> payloads;
    for (const auto& write : SystemWritesFrom(session, before)) {
      payloads.push_back(write.payload);
    }
    return payloads;
  };

  // Pink noise: the stored frequency goes out, not the typed one.
  Choose(dialog.ModeButton(ModeDlg::kPinkNoise));
  QTest::mouseClick(dialog.GoButton(), Qt::LeftButton);
  // Same mode and frequency as the stored ones, so the second Go queues nothing.
  QTest::mouseClick(dialog.GoButton(), Qt::LeftButton);  // no change: no second write
  QCOMPARE(generatorWrites().size(), size_t(1));
  QCOMPARE(generatorWrites()[0][0], std::uint8_t{1});
  // `<<` binds tighter than `|`, so this reads low | (high << 8): 1000 is sent as bytes 232 and 3.
  QCOMPARE(generatorWrites()[0][1] | generatorWrites()[0][2] << 8, 1000);
  QCOMPARE(session.Data().GetGenMode(), 1);

  // A tone above the range is stored and sent as 20000 Hz.
  Choose(dialog.ModeButton(ModeDlg::kTone));
  // 50000 lies above the range and is clamped to 20000, which goes out as bytes 32 and 78, i.e. 32
  // | 78 << 8.
  TypeInto(dialog.FrequencyField(), QStringLiteral("50000"));
  // OK applies the change like Go and also closes the dialog.
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  QVERIFY(!dialog.isVisible());
  QCOMPARE(generatorWrites().size(), size_t(2));
  QCOMPARE(generatorWrites()[1][0], std::uint8_t{2});
  QCOMPARE(generatorWrites()[1][1] | generatorWrites()[1][2] << 8, 20000);
  QCOMPARE(session.Data().GetGenFrequency(), 20000);
  QCOMPARE(session.Data().GetGenMode(), 2);
}

void SettingsDialogsTest::generatorFieldEditableOnlyForTheTone() {
  ModeDlg dialog(*session_);
  dialog.show();
  // Outside Tone mode the field is read-only, so typing "5" leaves the 1000.
  QVERIFY(dialog.FrequencyField()->isReadOnly());
  QTest::keyClicks(dialog.FrequencyField(), QStringLiteral("5"));
  QCOMPARE(dialog.FrequencyField()->text(), QStringLiteral("1000"));
  Choose(dialog.ModeButton(ModeDlg::kTone));
  QVERIFY(!dialog.FrequencyField()->isReadOnly());
  // The field accepts only digits: the 'x' is dropped from "44x0".
  TypeInto(dialog.FrequencyField(), QStringLiteral("44x0"));
  QCOMPARE(dialog.FrequencyField()->text(), QStringLiteral("440"));
  Choose(dialog.ModeButton(ModeDlg::kPinkNoise));
  QVERIFY(dialog.FrequencyField()->isReadOnly());
}

void SettingsDialogsTest::generatorCancelAppliesNothing() {
  DeviceSession& session = Linked(ScreenModel::k2x6);
  const int before = session.Engine().QueueCount();
  ModeDlg dialog(session);
  dialog.show();
  Choose(dialog.ModeButton(ModeDlg::kTone));
  TypeInto(dialog.FrequencyField(), QStringLiteral("440"));
  // Cancel closes without applying the mode or frequency typed, and queues nothing.
  QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
  QVERIFY(!dialog.isVisible());
  QCOMPARE(session.Engine().QueueCount(), before);
  QCOMPARE(session.Data().GetGenMode(), 0);
  QCOMPARE(session.Data().GetGenFrequency(), 1000);
}

void SettingsDialogsTest::generatorUnlinkedStoresOnlyTheMode() {
  ModeDlg dialog(*session_);
  dialog.show();
  Choose(dialog.ModeButton(ModeDlg::kTone));
  TypeInto(dialog.FrequencyField(), QStringLiteral("440"));
  // Unlinked, Go stores the Tone mode but keeps the frequency at 1000 and leaves the dialog open.
  QTest::mouseClick(dialog.GoButton(), Qt::LeftButton);
  QCOMPARE(session_->Data().GetGenMode(), 2);
  QCOMPARE(session_->Data().GetGenFrequency(), 1000);
  QCOMPARE(session_->Engine().QueueCount(), 0);
  QVERIFY(dialog.isVisible());
}

void SettingsDialogsTest::toneDisablesTheInputButtonsOfTheScreen() {
  CVQ4_8View view;
  view.show();
  ScreenController controller(view);
  // The controller opens the signal generator as an application-modal dialog.
  controller.Settings().Open(ScreenIntent::SignalGen);
  auto* dialog = qobject_cast<ModeDlg*>(controller.Settings().Current());
  QVERIFY(dialog != nullptr);
  QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
  Choose(dialog->ModeButton(ModeDlg::kTone));
  QTest::mouseClick(dialog->GoButton(), Qt::LeftButton);
  const auto& strip = view.InputStrip(0);
  // In Tone mode, input strip 0's mute, polarity, select and gain-editor buttons are disabled,
  // while the output strips stay usable.
  for (QWidget* button : {static_cast<QWidget*>(strip.mute), static_cast<QWidget*>(strip.polarity),
                          static_cast<QWidget*>(strip.select),
                          static_cast<QWidget*>(strip.editors.at(ScreenIntent::GainEditor))}) {
    QVERIFY(!button->isEnabled());
  }
  QVERIFY(view.OutputStrip(0).mute->isEnabled());
  // Normal with OK enables the inputs again, and the dialog is deleted on close.
  Choose(dialog->ModeButton(ModeDlg::kNormal));
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  QVERIFY(strip.mute->isEnabled());
  QTRY_VERIFY(controller.Settings().Current() == nullptr);  // deleted on close
}

void SettingsDialogsTest::screenButtonsOpenTheirDialogs_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<QStringList>("titles");  // of the dialogs the screen's buttons open
  // Titles appear in the order SettingsDialogs::Intents() lists the intents; only 2x6 shows the
  // lock and generator buttons.
  QTest::newRow("2x4") << ScreenModel::k2x4 << QStringList{"Ch Setup", "Device"};
  QTest::newRow("2x6") << ScreenModel::k2x6
                       << QStringList{"Ch Setup", "PassWord", "Device", "Signal Gen"};
  QTest::newRow("3x6") << ScreenModel::k3x6 << QStringList{"Ch Setup", "Device"};
  QTest::newRow("4x8") << ScreenModel::k4x8 << QStringList{"Ch Setup", "System"};
}

void SettingsDialogsTest::screenButtonsOpenTheirDialogs() {
  QFETCH(ScreenModel, model);
  QFETCH(QStringList, titles);
  ModelScreen view(ScreenLayoutFor(model));
  view.show();
  ScreenController controller(view);
  controller.Settings().SetPasswordFile(folder_.filePath("sn.dia").toStdString(), LockSettings());
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QStringList opened;
  // Each intent must be known to the screen; an intent with no visible button is skipped, which is
  // why the families list different titles.
  for (ScreenIntent intent : SettingsDialogs::Intents()) {
    QVERIFY(view.Available(intent));
    XPStyleButton* button = view.DialogButton(intent);
    if (button == nullptr || !button->isVisible()) {
      continue;
    }
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QDialog* dialog = controller.Settings().Current();
    QVERIFY(dialog != nullptr);
    opened << dialog->windowTitle();
    QVERIFY(dialog->isVisible());
    // Each dialog opens modal and visible, and is gone from the controller once closed, before the
    // next button is tried.
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(dialog));
    dialog->close();
    QTRY_VERIFY(controller.Settings().Current() == nullptr);
  }
  QCOMPARE(opened, titles);
}

void SettingsDialogsTest::toneClosesTheInputChannelWindow_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("inputWindowStays");
  QTest::newRow("tone") << ModeDlg::kTone << false;
  QTest::newRow("pink noise") << ModeDlg::kPinkNoise << true;
}

void SettingsDialogsTest::toneClosesTheInputChannelWindow() {
  QFETCH(int, mode);
  QFETCH(bool, inputWindowStays);
  // The 2x6 screen has the "Signal Gen" button.
  ModelScreen view(ScreenLayoutFor(ScreenModel::k2x6));
  view.show();
  ScreenController controller(view);
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // Opens the input channel window from input 1's delay editor and the output window from output
  // 0's gain editor.
  QTest::mouseClick(view.InputStrip(1).editors.at(ScreenIntent::DelayEditor), Qt::LeftButton);
  QTest::mouseClick(view.OutputStrip(0).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  // QPointer turns null when the window is deleted, so a closed and destroyed window can be told
  // apart from a hidden one.
  QPointer<ChannelWindow> inputs = controller.Windows().Window(Side::Input);
  QPointer<ChannelWindow> outputs = controller.Windows().Window(Side::Output);
  QVERIFY(inputs && outputs);

  QTest::mouseClick(view.DialogButton(ScreenIntent::SignalGen), Qt::LeftButton);
  auto* dialog = qobject_cast<ModeDlg*>(controller.Settings().Current());
  QVERIFY(dialog != nullptr);
  Choose(dialog->ModeButton(mode));
  // Go with Tone deletes the input window and the controller forgets it; Pink Noise keeps it open.
  QTest::mouseClick(dialog->GoButton(), Qt::LeftButton);
  QCOMPARE(controller.Session().Data().GetGenMode(), mode);
  QCOMPARE(!inputs.isNull(), inputWindowStays);
  QCOMPARE(controller.Windows().Window(Side::Input) != nullptr, inputWindowStays);
  // the outputs are not touched by the generator
  QVERIFY(testing::ExistsAndShown(outputs));

  // Back to "Normal": the input buttons open the window again.
  Choose(dialog->ModeButton(ModeDlg::kNormal));
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  QTRY_VERIFY(controller.Settings().Current() == nullptr);
  // With the generator back on Normal, input 0's gain button opens an input window again, a new
  // one after Tone.
  QTest::mouseClick(view.InputStrip(0).editors.at(ScreenIntent::GainEditor), Qt::LeftButton);
  QVERIFY(controller.Windows().Window(Side::Input) != nullptr);
  QVERIFY(controller.Windows().Window(Side::Input)->isVisible());
}

void SettingsDialogsTest::signalGenHidesTheInputEditors_data() {
  QTest::addColumn<Side>("side");
  QTest::addColumn<ScreenIntent>("editor");
  QTest::addColumn<bool>("stays");  // shown beside the generator dialog
  // Opening the generator dialog alone hides every input editor but leaves the output editors
  // shown.
  QTest::newRow("input window") << Side::Input << ScreenIntent::DelayEditor << false;
  QTest::newRow("input EQ") << Side::Input << ScreenIntent::EqEditor << false;
  QTest::newRow("output window") << Side::Output << ScreenIntent::GainEditor << true;
  QTest::newRow("output EQ") << Side::Output << ScreenIntent::EqEditor << true;
  QTest::newRow("crossover") << Side::Output << ScreenIntent::XoverEditor << true;
}

void SettingsDialogsTest::signalGenHidesTheInputEditors() {
  QFETCH(Side, side);
  QFETCH(ScreenIntent, editor);
  QFETCH(bool, stays);
  // The 2x6 screen has the "Signal Gen" button.
  ModelScreen view(ScreenLayoutFor(ScreenModel::k2x6));
  view.show();
  ScreenController controller(view);
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // Input strip 1 or output strip 2, chosen by the row's side.
  const ModelScreen::Strip& strip = side == Side::Input ? view.InputStrip(1) : view.OutputStrip(2);
  XPStyleButton* editorButton = strip.editors.at(editor);
  QVERIFY(editorButton != nullptr && editorButton->isEnabled());
  QTest::mouseClick(editorButton, Qt::LeftButton);
  // The editor is either a channel window, when ChannelWindows handles it for 2x6, or one of the
  // EQ or crossover popups.
  const auto shownEditor = [&]() -> QWidget* {
    if (ChannelWindows::Handles(ScreenModel::k2x6, editor)) {
      return controller.Windows().Window(side);
    }
    const EditorPopups& popups = *controller.Popups();
    if (editor == ScreenIntent::XoverEditor) {
      return popups.OutputXover();
    }
    return side == Side::Input ? static_cast<QWidget*>(popups.InputEq()) : popups.OutputEq();
  };
  QPointer<QWidget> opened = shownEditor();
  QVERIFY(korvex::testing::ExistsAndShown(opened));
  CFStatic* graph = view.Graph();
  // The graph's owner is noted so the test can check it is unchanged when the editor stays shown.
  const QObject* graphOwner = graph->Owner();

  QTest::mouseClick(view.DialogButton(ScreenIntent::SignalGen), Qt::LeftButton);
  auto* dialog = qobject_cast<ModeDlg*>(controller.Settings().Current());
  QVERIFY(dialog != nullptr && dialog->isVisible());
  // Hidden or still shown, never gone.
  QVERIFY(stays ? korvex::testing::ExistsAndShown(opened)
                : korvex::testing::ExistsAndHidden(opened));
  if (stays) {
    QCOMPARE(graph->Owner(), graphOwner);
  } else {
    // A hidden editor gives the graph back.
    QVERIFY(graph->Owner() == nullptr);
    QCOMPARE(graph->GetMode(), int(CFStatic::kOverview));
  }
  // Cancel keeps the generator on Normal (mode 0).
  QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
  QTRY_VERIFY(controller.Settings().Current() == nullptr);
  QCOMPARE(controller.Session().Data().GetGenMode(), 0);

  // Its button brings the same editor back.
  QTest::mouseClick(editorButton, Qt::LeftButton);
  // The button brings back the very same object that was hidden, not a new one.
  QCOMPARE(shownEditor(), opened.data());
  QVERIFY(korvex::testing::ExistsAndShown(opened));
}

void SettingsDialogsTest::windowsAreKeptOnTheScreen_data() {
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QRect>("visible");
  QTest::addColumn<QPoint>("placed");
  // 1040 high, so the full-HD rows leave room for the task bar.
  const QRect fullHd(0, 0, 1920, 1040);
  QTest::newRow("fits") << QPoint(150, 450) << QSize(318, 345) << fullHd << QPoint(150, 450);
  // 600 pixels high: the bottom edge may end on line 599.
  QTest::newRow("too low") << QPoint(150, 450) << QSize(318, 345) << QRect(0, 0, 800, 600)
                           << QPoint(150, 255);
  // Right edge 700 + 318 = 1018 passes 800, so the left moves to 800 − 318 = 482.
  QTest::newRow("too far right") << QPoint(700, 10) << QSize(318, 345) << QRect(0, 0, 800, 600)
                                 << QPoint(482, 10);
  // Negative coordinates are pulled up to the visible area's corner.
  QTest::newRow("above and left") << QPoint(-40, -5) << QSize(100, 100) << fullHd << QPoint(0, 0);
  // A window larger than the area in both directions goes to the area's top-left corner.
  QTest::newRow("larger than the screen")
      << QPoint(150, 450) << QSize(1000, 700) << QRect(0, 0, 800, 600) << QPoint(0, 0);
  // On a screen starting at x 1920, a window that fits keeps its place, so the check uses that
  // screen's rectangle, not the origin.
  QTest::newRow("second screen") << QPoint(1920 + 150, 450) << QSize(318, 345)
                                 << QRect(1920, 0, 1280, 1024) << QPoint(1920 + 150, 450);
}

void SettingsDialogsTest::windowsAreKeptOnTheScreen() {
  QFETCH(QPoint, at);
  QFETCH(QSize, size);
  QFETCH(QRect, visible);
  QFETCH(QPoint, placed);
  // KeepOnScreen is a pure function of the place, size and visible area.
  QCOMPARE(KeepOnScreen(at, size, visible), placed);
}

void SettingsDialogsTest::passwordDialogOpensAtItsPlaceOnTheScreen() {
  ModelScreen view(ScreenLayoutFor(ScreenModel::k2x6));
  view.move(300, 40);  // the place is on the screen, not beside the main window
  view.show();
  ScreenController controller(view);
  // Sets the lock file to the temporary folder before the lock button is clicked.
  controller.Settings().SetPasswordFile(folder_.filePath("sn.dia").toStdString(), LockSettings());
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QTest::mouseClick(view.DialogButton(ScreenIntent::Password), Qt::LeftButton);
  auto* dialog = qobject_cast<PassWordDlg*>(controller.Settings().Current());
  QVERIFY(dialog != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(dialog));
  const QScreen* screen = view.screen();
  const QRect visible = screen->availableGeometry();
  // Frame geometry includes the window decoration, which is the rectangle compared with the
  // available area.
  const QRect frame = dialog->frameGeometry();
  // 150 pixels from the screen's left edge, 450 down, or as far down as the screen allows.
  QCOMPARE(frame.left(), screen->geometry().left() + 150);
  // For example, with the screen at top 0, an available bottom of 1039 and a frame 345 high, the
  // top is min(450, 1040 − 345 = 695) = 450.
  QCOMPARE(frame.top(),
           std::min(screen->geometry().top() + 450, visible.bottom() + 1 - frame.height()));
  QVERIFY(visible.contains(frame));
  dialog->close();
  QTRY_VERIFY(controller.Settings().Current() == nullptr);
}

// Builds the main function, which creates the QApplication the widget tests need.
QTEST_MAIN(SettingsDialogsTest)
#include "SettingsDialogsTest.moc"
