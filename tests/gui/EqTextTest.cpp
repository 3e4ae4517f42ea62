// "Import EQ..." and "Export EQ..." of the 4x8 screen's EQ popups against the virtual processor
// over loopback TCP: what the user sees before an import, what reaches the processor after it,
// and the files an export writes.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <fstream>

#include "../support/FilterTextSamples.h"
#include "LinkedScreen.h"
#include "base/FileAccess.h"
#include "controls/NumEdit.h"
#include "controls/XPStyleButton.h"
#include "editors/ChannelWindow.h"
#include "editors/ChannelWindows.h"
#include "editors/EqPage.h"
#include "filters/EQDlg.h"
#include "filters/EqImportDlg.h"
#include "filters/EqPopup.h"
#include "filters/EqTextActions.h"
#include "filters/FilterResponse.h"
#include "model/Audio_Data.h"
#include "model/EqImport.h"
#include "programs/DocumentFiles.h"
#include "screens/EditorPopups.h"
#include "screens/ScreenController.h"

using namespace korvex;
using korvex::testing::LinkedScreen;

namespace {

using korvex::test::kApoText;

// The band values compared between the data set and a read-back or re-import; `step` holds the
// bandwidth index. The defaulted == lets vectors of these values be compared with ==.
struct BandView {
  int type;
  int frequency;
  int gainIndex;
  int step;
  bool operator==(const BandView&) const = default;
};

// One entry per band of the chain, in band order.
std::vector<BandView> Bands(const CEQ& chain) {
  std::vector<BandView> bands;
  for (int b = 0; b < chain.BandCount(); ++b) {
    const CFilter& f = chain.GetAt(b);
    bands.push_back({f.GetType(), f.GetFrequency(), f.GetGainIndex(), f.GetBandwidthIndex()});
  }
  return bands;
}

}  // namespace

class EqTextTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void importShowsTheResultFirstAndTheProcessorGetsItOnImport();
  void aRefusedTextCannotBeImported();
  void aFileThatCannotBeReadIsReported();
  void exportWritesTheChosenFormat();
  void theChannelWindowsEqPageImportsToo();

 private:
  EqPopup* OpenInputEq(int channel);
  QString WriteText(const QString& name, const std::string& text);
  void WaitIdle();

  QTemporaryDir folder_;
  std::unique_ptr<LinkedScreen> linked_;
  // The text and detail of every message the text actions raise, collected by the message function
  // that OpenInputEq installs.
  QStringList messages_;
};

void EqTextTest::init() {
  QVERIFY(folder_.isValid());
  // Cleared here because the test object, and this list with it, lives on across all slots.
  messages_.clear();
  linked_ = std::make_unique<LinkedScreen>(ScreenModel::k4x8);
  QVERIFY(linked_->sim);
  QVERIFY(linked_->Connect());
}

void EqTextTest::cleanup() {
  if (linked_) {
    // Any message the linked screen collected fails the test, and all of them are listed.
    QVERIFY2(linked_->messages.isEmpty(), qPrintable(linked_->messages.join(QLatin1Char('\n'))));
  }
  linked_.reset();
}

// The screen's "EQ" button of input `channel`; null when no popup opened.
EqPopup* EqTextTest::OpenInputEq(int channel) {
  QTest::mouseClick(linked_->view->InputStrip(channel).editors.at(ScreenIntent::EqEditor),
                    Qt::LeftButton);
  EqPopup* popup = linked_->controller->Popups()->InputEq();
  // Also null when the popup is hidden or edits another channel, so a non-null result is always on
  // `channel`.
  if (popup == nullptr || !popup->isVisible() || popup->Channel() != channel) {
    return nullptr;
  }
  // Each message is stored as its text, a space and its detail, which is the form the
  // unreadable-file test matches.
  popup->TextActions().SetMessageFunction(
      [this](const QString& text, const QString& detail) { messages_ << text + " " + detail; });
  return popup;
}

QString EqTextTest::WriteText(const QString& name, const std::string& text) {
  const QString path = folder_.filePath(name);
  // Binary mode writes the text byte for byte, with no newline translation.
  std::ofstream(path.toStdString(), std::ios::binary) << text;
  return path;
}

void EqTextTest::WaitIdle() {
  DeviceSession& session = linked_->controller->Session();
  QTRY_VERIFY_WITH_TIMEOUT(!session.Data().AnyMarked() && session.OutstandingRequests() == 0, 5000);
}

void EqTextTest::importShowsTheResultFirstAndTheProcessorGetsItOnImport() {
  EqPopup* opened = OpenInputEq(1);
  QVERIFY(opened != nullptr);
  EqPopup& popup = *opened;
  const QString path = WriteText(QStringLiteral("left.txt"), kApoText);
  std::vector<EqTextActions::FileRequest> asked;
  // The chooser records each request and answers with the file and filter index 1, without any
  // file dialog.
  popup.TextActions().SetChooser([&](const EqTextActions::FileRequest& request) {
    asked.push_back(request);
    return std::optional(EqTextActions::ChosenFile{path, 1});
  });
  CAudio_Data& data = linked_->controller->Session().Data();
  // The encoded program before the import; it must still match while the dialog is open.
  const auto before = DocumentFiles::EncodeProgram(linked_->controller->Session().Document());
  QTest::mouseClick(popup.ImportButton(), Qt::LeftButton);
  QCOMPARE(asked.size(), 1u);
  QVERIFY(!asked[0].saving);
  // Input 1 appears as CHB in the caption.
  QCOMPARE(asked[0].caption, QStringLiteral("Import EQ into CHB"));

  // Polled, because the dialog may open after the click returns.
  QTRY_VERIFY(popup.TextActions().OpenImport() != nullptr);
  EqImportDlg* dialog = popup.TextActions().OpenImport();
  QVERIFY(dialog != nullptr);
  QTRY_VERIFY(dialog->isVisible());
  QCOMPARE(dialog->windowTitle(), QStringLiteral("Import EQ"));
  const QStringList details = dialog->Details().split(QLatin1Char('\n'));
  QCOMPARE(details.value(0), QStringLiteral("Band 1: PEQ 63 Hz -5.0 dB 0.36 Oct (Q 3.997)"));
  QCOMPARE(details.value(1), QStringLiteral("Band 2: Lo_Shf 80 Hz +3.0 dB 12 dB/Oct"));
  QCOMPARE(details.value(3), QStringLiteral("Band 4: Bypass"));
  QVERIFY(details.contains(QStringLiteral("Level: -6.0dB (Preamp)")));
  QVERIFY(details.contains(QStringLiteral("Note: line 4: filter 2 is off")));
  // The fit line is built from the plan's fitDb, printed with two decimals.
  QCOMPARE(dialog->FitText(),
           QStringLiteral("Fit: %1 dB, the largest difference between the curve of these bands "
                          "and the curve of the filters, 20 Hz - 20 kHz")
               .arg(dialog->Plan().fitDb, 0, 'f', 2));
  // Nothing has changed while the user reads it.
  QCOMPARE(DocumentFiles::EncodeProgram(linked_->controller->Session().Document()), before);
  QVERIFY(!data.AnyMarked());

  QVERIFY(dialog->ImportButton()->isEnabled());
  // Only the dialog's Import button applies the plan, and the dialog closes after it.
  QTest::mouseClick(dialog->ImportButton(), Qt::LeftButton);
  QTRY_VERIFY(popup.TextActions().OpenImport() == nullptr);
  const CEQ& chain = data.GetInput(1).GetEQ();
  QCOMPARE(chain.GetAt(0).GetFrequency(), 63);
  QCOMPARE(chain.GetAt(1).GetType(), filter_type::kLowShelf);
  QCOMPARE(chain.GetAt(3).GetFlat(), 1);
  // The text's -6.0 dB preamp becomes input level 340.
  QCOMPARE(data.GetInput(1).GetGain(), 340);
  // The panel shows the imported bands.
  QCOMPARE(popup.Panel()->ColumnAt(0).frequency->text(), QStringLiteral("63"));
  QCOMPARE(popup.Panel()->ColumnAt(0).gain->text(), QStringLiteral("-5.0"));
  QVERIFY(popup.Panel()->ColumnAt(1).slope->isVisibleTo(&popup));

  // What the processor holds now: read it back and compare.
  WaitIdle();
  const std::vector<BandView> imported = Bands(chain);
  const int level = data.GetInput(1).GetGain();
  // The values read back must equal the bands and level saved just before.
  linked_->controller->Session().ReadBack(0);
  QTRY_VERIFY_WITH_TIMEOUT(linked_->controller->Session().OutstandingRequests() == 0, 5000);
  QVERIFY(Bands(linked_->controller->Session().Data().GetInput(1).GetEQ()) == imported);
  QCOMPARE(linked_->controller->Session().Data().GetInput(1).GetGain(), level);
}

void EqTextTest::aRefusedTextCannotBeImported() {
  EqPopup* opened = OpenInputEq(0);
  QVERIFY(opened != nullptr);
  EqPopup& popup = *opened;
  const QString path = WriteText(QStringLiteral("bad.txt"),
                                 "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 2\nFilter 2: ON XY Fc 1\n");
  popup.TextActions().SetChooser([&](const EqTextActions::FileRequest&) {
    return std::optional(EqTextActions::ChosenFile{path, 0});
  });
  const auto before = DocumentFiles::EncodeProgram(linked_->controller->Session().Document());
  QTest::mouseClick(popup.ImportButton(), Qt::LeftButton);
  QTRY_VERIFY(popup.TextActions().OpenImport() != nullptr);
  EqImportDlg* dialog = popup.TextActions().OpenImport();
  QCOMPARE(dialog->Details(), QStringLiteral("line 2: unknown filter type 'XY'"));
  // A refused plan leaves Import disabled and shows no fit. Cancel closes the dialog and leaves
  // the document as it was.
  QVERIFY(!dialog->ImportButton()->isEnabled());
  QVERIFY(dialog->FitText().isEmpty());
  QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
  QTRY_VERIFY(popup.TextActions().OpenImport() == nullptr);
  QCOMPARE(DocumentFiles::EncodeProgram(linked_->controller->Session().Document()), before);
  QVERIFY(!linked_->controller->Session().Data().AnyMarked());
}

void EqTextTest::aFileThatCannotBeReadIsReported() {
  EqPopup* opened = OpenInputEq(0);
  QVERIFY(opened != nullptr);
  EqPopup& popup = *opened;
  const QString missing = folder_.filePath(QStringLiteral("missing.txt"));
  popup.TextActions().SetChooser([&](const EqTextActions::FileRequest&) {
    return std::optional(EqTextActions::ChosenFile{missing, 0});
  });
  QTest::mouseClick(popup.ImportButton(), Qt::LeftButton);
  // Exactly one message, beginning with the fixed text and the path, and no import dialog opens.
  QCOMPARE(messages_.size(), 1);
  QVERIFY2(messages_[0].startsWith(QStringLiteral("The filter text cannot be read. ") + missing),
           qPrintable(messages_[0]));
  QVERIFY(popup.TextActions().OpenImport() == nullptr);

  // A cancelled file dialog does nothing at all.
  popup.TextActions().SetChooser(
      [](const EqTextActions::FileRequest&) { return std::optional<EqTextActions::ChosenFile>(); });
  QTest::mouseClick(popup.ImportButton(), Qt::LeftButton);
  QTest::mouseClick(popup.ExportButton(), Qt::LeftButton);
  QCOMPARE(messages_.size(), 1);
  QVERIFY(popup.TextActions().OpenImport() == nullptr);
}

void EqTextTest::exportWritesTheChosenFormat() {
  EqPopup* opened = OpenInputEq(2);
  QVERIFY(opened != nullptr);
  EqPopup& popup = *opened;
  CAudio_Data& data = linked_->controller->Session().Data();
  // Band 0 and the level of input 2 (CHC) are set to known values, so the round trip below shows
  // these values were written.
  data.GetInput(2).GetFilter(0).SetFrequency(123);
  data.GetInput(2).GetFilter(0).SetGainIndex(212);
  data.GetInput(2).SetGain(373);
  struct Case {
    int filter;
    const char* starts;
  };
  // Filter indexes 0 and 1 choose the two formats; each row holds the text the file must begin
  // with.
  for (const Case c : {Case{0, "Filter Settings file\n"}, Case{1, "# KorvexLink EQ of CHC"}}) {
    const QString path = folder_.filePath(QStringLiteral("out-%1.txt").arg(c.filter));
    std::vector<EqTextActions::FileRequest> asked;
    popup.TextActions().SetChooser([&](const EqTextActions::FileRequest& request) {
      asked.push_back(request);
      return std::optional(EqTextActions::ChosenFile{path, c.filter});
    });
    QTest::mouseClick(popup.ExportButton(), Qt::LeftButton);
    QCOMPARE(asked.size(), 1u);
    QVERIFY(asked[0].saving);
    // The suggested file name ends in the channel's name.
    QVERIFY(asked[0].suggested.endsWith(QStringLiteral("CHC.txt")));
    const auto bytes = ReadWholeFile(path.toStdString());
    QVERIFY(bytes.has_value());
    const std::string text(bytes->begin(), bytes->end());
    // An rfind at position 0 is a starts-with check.
    QVERIFY2(text.rfind(c.starts, 0) == 0, text.c_str());
    // The text holds the channel's bands and level: importing it elsewhere gives them back.
    CAudio_Data copy;
    // The text is planned into input 0 of a fresh data set and applied; it must give back the same
    // bands and level 373.
    const EqImportPlan plan = EqImport::Plan(copy, {true, 0}, text);
    QVERIFY(plan.Accepted());
    QVERIFY(EqImport::Apply(copy, plan));
    QVERIFY(Bands(copy.GetInput(0).GetEQ()) == Bands(data.GetInput(2).GetEQ()));
    QCOMPARE(copy.GetInput(0).GetGain(), 373);
  }
  QVERIFY(messages_.isEmpty());

  // A folder that does not exist: the write fails with the path named.
  const QString nowhere = folder_.filePath(QStringLiteral("no-such-folder/eq.txt"));
  popup.TextActions().SetChooser([&](const EqTextActions::FileRequest&) {
    return std::optional(EqTextActions::ChosenFile{nowhere, 0});
  });
  QTest::mouseClick(popup.ExportButton(), Qt::LeftButton);
  QCOMPARE(messages_.size(), 1);
  QVERIFY2(messages_[0].contains(nowhere), qPrintable(messages_[0]));
}

void EqTextTest::theChannelWindowsEqPageImportsToo() {
  ScreenController& controller = *linked_->controller;
  // Output 3's gain button opens the output channel window, and its EQ tab is chosen next.
  QTest::mouseClick(linked_->view->OutputStrip(3).editors.at(ScreenIntent::GainEditor),
                    Qt::LeftButton);
  ChannelWindow* window = controller.Windows().Window(Side::Output);
  QVERIFY(window != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QTabBar* tabs = window->Tabs()->tabBar();
  const int eqTab = window->Row().TabOf(PageKind::kEq);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(eqTab).center());
  auto* page = qobject_cast<EqPage*>(window->Page(window->ShownPage()));
  QVERIFY(page != nullptr && page->isVisible());
  QVERIFY(page->ImportButton()->isVisible());

  const QString path = WriteText(QStringLiteral("page.txt"), kApoText);
  page->TextActions().SetChooser([&](const EqTextActions::FileRequest& request) {
    // QCOMPARE returns from its enclosing function on failure, so it sits in a void lambda called
    // at once; that way the chooser can still return its file.
    [&] { QCOMPARE(request.caption, QStringLiteral("Import EQ into CH4")); }();
    return std::optional(EqTextActions::ChosenFile{path, 1});
  });
  QTest::mouseClick(page->ImportButton(), Qt::LeftButton);
  QTRY_VERIFY(page->TextActions().OpenImport() != nullptr);
  EqImportDlg* dialog = page->TextActions().OpenImport();
  // Six output bands: three filters, bands 4 .. 6 bypassed.
  QVERIFY(dialog->Details().contains(QStringLiteral("Note: bands 4 .. 6 are set to Bypass")));
  QTest::mouseClick(dialog->ImportButton(), Qt::LeftButton);
  QTRY_VERIFY(page->TextActions().OpenImport() == nullptr);
  CAudio_Data& data = controller.Session().Data();
  // The same text as in the popup test gives the same band 0 and level 340 on the output.
  QCOMPARE(data.GetOutput(3).GetFilter(0).GetFrequency(), 63);
  QCOMPARE(data.GetOutput(3).GetGain(), 340);
  QCOMPARE(page->Panel()->ColumnAt(0).frequency->text(), QStringLiteral("63"));
  // Waits for the import's writes, so cleanup does not tear down while requests are still
  // outstanding.
  WaitIdle();
}

QTEST_MAIN(EqTextTest)
#include "EqTextTest.moc"
