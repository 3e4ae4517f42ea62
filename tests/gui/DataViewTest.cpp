// The data view: the core's parameter table in an owner-drawn list under a gradient header,
// opened by the screen's "Data View" button.
#include <QPushButton>
#include <QtTest>

#include "DataViewSupport.h"
#include "controls/XPStyleButton.h"
#include "dataview/DataViewDlg.h"
#include "dataview/DataViewModel.h"
#include "dataview/HeaderCtrlCl.h"
#include "dataview/ListCtrlCl.h"
#include "dataview/ProgramPdfExport.h"
#include "screens/DataViewLauncher.h"
#include "screens/ScreenController.h"
#include "screens/ScreenLayout.h"
#include "screens/VQ4_8View.h"
#include "session/DeviceSession.h"

using namespace korvex;

// Checks the data view dialog against the tables the core builds. Each test fills a DeviceSession
// or a default CAudio_Data, builds a DataViewTable, opens a DataViewDlg on it, and reads back the
// list's model, its header and grabbed pixels. The helpers in the anonymous namespace find cells
// by row label and column caption, and compare every caption, width and cell. The last two tests
// go through a screen with a ScreenController: they click its Data View button and wait for the
// controller's DataView() to hold the dialog. The metatype declaration lets ScreenModel serve as a
// QTest data column.
Q_DECLARE_METATYPE(korvex::ScreenModel)

namespace {

// Every cell, caption and width of the view against the table it was made from.
void CompareViewWithTable(const DataViewDlg& dialog, const DataViewTable& table) {
  // The counts are checked first because QCOMPARE returns from this helper on a mismatch, so the
  // loops below only index cells that both sides have.
  const QAbstractItemModel* model = dialog.List()->model();
  QCOMPARE(model->rowCount(), table.RowCount());
  QCOMPARE(model->columnCount(), table.ColumnCount());
  for (int c = 0; c < table.ColumnCount(); ++c) {
    const DataViewColumn& column = table.columns[static_cast<std::size_t>(c)];
    QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), QString::fromStdString(column.title));
    // Widths come from the table's column entries and must reach the header unchanged, in pixels.
    QCOMPARE(dialog.List()->horizontalHeader()->sectionSize(c), column.width);
  }
  for (int r = 0; r < table.RowCount(); ++r) {
    for (int c = 0; c < table.ColumnCount(); ++c) {
      const std::string& cell =
          table.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      // The first differing cell fails with its row, its column and both texts, so one message
      // locates the broken builder entry.
      if (model->index(r, c).data().toString() != QString::fromStdString(cell)) {
        QFAIL(qPrintable(
            QStringLiteral("row %1 column %2: view \"%3\", table \"%4\"")
                .arg(r)
                .arg(c)
                .arg(model->index(r, c).data().toString(), QString::fromStdString(cell))));
      }
    }
  }
}

// Gives the first column whose header caption equals `title`, or -1 when none does.
int ColumnTitled(const QAbstractItemModel* model, const QString& title) {
  for (int c = 0; c < model->columnCount(); ++c) {
    if (model->headerData(c, Qt::Horizontal).toString() == title) {
      return c;
    }
  }
  return -1;
}

// Row labels live in column 0, so rows are found by that column's text; -1 when no row matches.
int RowLabelled(const QAbstractItemModel* model, const QString& label) {
  for (int r = 0; r < model->rowCount(); ++r) {
    if (model->index(r, 0).data().toString() == label) {
      return r;
    }
  }
  return -1;
}

// Compares red, green and blue separately and ignores alpha, so gradient rounding passes:
// (180,179,179) is near (181,179,178) at the default tolerance of 1.
bool Near(const QColor& a, const QColor& b, int tolerance = 1) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

// QTest runs each private slot as a test, and feeds it one row at a time from the matching _data
// slot when there is one.
class DataViewTest : public QObject {
  Q_OBJECT

 private slots:
  void viewShowsTheSessionTableOfEveryFamily_data();
  void viewShowsTheSessionTableOfEveryFamily();
  void cellsLandInTheirChannelsColumns();
  void listPaintsItsColoursMostParticularFirst();
  void clickSelectsTheWholeRowInTheHighlight();
  void headerPaintsTheGradientBeyondTheLastItem();
  void rowsNeverCutTheListFont();
  void dataViewButtonOpensTheProgramOfTheScreen_data();
  void dataViewButtonOpensTheProgramOfTheScreen();
  void dataViewFollowsTheConfigurationOfThe4x8Screen();
};

// Column counts are one label column plus the inputs and outputs; a configuration of 0 keeps the
// family's own layout. For example, the 2x4 configuration gives 1 + 2 + 4 = 7 columns and 4x8
// gives 1 + 4 + 8 = 13.
void DataViewTest::viewShowsTheSessionTableOfEveryFamily_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<int>("configuration");
  QTest::addColumn<int>("columns");
  QTest::addColumn<int>("rows");
  QTest::newRow("4x8 screen, 2x4 configuration") << ScreenModel::k4x8 << 0x24 << 7 << 71;
  QTest::newRow("4x8 screen, 2x6 configuration") << ScreenModel::k4x8 << 0x26 << 9 << 71;
  QTest::newRow("4x8 screen, 4x8 configuration") << ScreenModel::k4x8 << 0x48 << 13 << 73;
  QTest::newRow("2x6 screen: compact layout") << ScreenModel::k2x6 << 0 << 9 << 41;
  QTest::newRow("2x4 family") << ScreenModel::k2x4 << 0 << 7 << 71;
  QTest::newRow("3x6 family") << ScreenModel::k3x6 << 0 << 10 << 72;
}

void DataViewTest::viewShowsTheSessionTableOfEveryFamily() {
  QFETCH(ScreenModel, model);
  QFETCH(int, configuration);
  QFETCH(int, columns);
  QFETCH(int, rows);
  DeviceSession session(model);
  // Skipped for 0, so the session keeps the channel counts of its screen family.
  if (configuration != 0) {
    session.SetConfiguration(configuration);
  }
  test::FillRichProgram(session.Data());
  const DataViewTable table = DataViewTableFor(session);
  QCOMPARE(table.ColumnCount(), columns);
  QCOMPARE(table.RowCount(), rows);
  // The expected table is built straight from the builders, so the check proves that
  // DataViewTableFor picks the compact layout only for the 2x6 screen.
  const DataViewTable expected =
      model == ScreenModel::k2x6 ? BuildCompactDataView(session.Data())
                                 : BuildFullDataView(session.Data(), session.InputCount(),
                                                     session.OutputCount(), kDataViewVersionTitle);
  DataViewDlg dialog(table);
  dialog.show();
  // The view must be exposed before section sizes and the viewport width are final.
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  CompareViewWithTable(dialog, expected);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("DataView"));
  QCOMPARE(dialog.PrintButton()->text(), QStringLiteral("Print"));
  QCOMPARE(dialog.ExportPdfButton()->text(), QStringLiteral("Export PDF..."));
  // Every column is on screen side by side without scrolling sideways.
  QVERIFY(dialog.List()->horizontalHeader()->length() <= dialog.List()->viewport()->width());
}

void DataViewTest::cellsLandInTheirChannelsColumns() {
  DeviceSession session(ScreenModel::k4x8);
  test::FillRichProgram(session.Data());
  DataViewDlg dialog(DataViewTableFor(session));
  const QAbstractItemModel* model = dialog.List()->model();
  // Cells are looked up by label and caption rather than by position, so these checks do not
  // depend on the order of rows or columns.
  const auto cell = [&](const char* label, const char* column) {
    return model
        ->index(RowLabelled(model, QString::fromLatin1(label)),
                ColumnTitled(model, QString::fromLatin1(column)))
        .data()
        .toString();
  };
  // FillRichProgram names input i "Mic" + letter, mutes input C and output 6, and makes band 1
  // of input A a low shelf ((0 + 1) % 3 = 1), whose BW and Q stay empty.
  QCOMPARE(cell("Name", "Input C"), QStringLiteral("MicC"));
  QCOMPARE(cell("Name", "Output8"), QStringLiteral("Spk8"));
  QCOMPARE(cell("Mute", "Input C"), QStringLiteral("Mute"));
  QCOMPARE(cell("Mute", "Input D"), QStringLiteral("On"));
  QCOMPARE(cell("Mute", "Output6"), QStringLiteral("Mute"));
  QCOMPARE(cell("EQ2 Type", "Input A"), QStringLiteral("Lo_Shf"));
  QCOMPARE(cell("EQ2 BW", "Input A"), QString());
  QCOMPARE(cell("EQ2 Q", "Input A"), QString());
  // Band 0 of input A has type (0 + 0) % 3 = 0, a peak filter, so unlike the shelf its Q is
  // filled.
  QCOMPARE(cell("EQ1 Type", "Input A"), QStringLiteral("PEQ"));
  QVERIFY(!cell("EQ1 Q", "Input A").isEmpty());
  // Outputs have six bands: EQ7 and EQ8 stay empty; inputs have no sources.
  QCOMPARE(cell("EQ7 Type", "Output1"), QString());
  QCOMPARE(cell("Src CHA", "Input A"), QString());
  // SetSource(1 << (o % 4) | 1) gives output 1 the mask 1 (CHA only) and output 2 the mask 2 | 1 =
  // 3 (CHA and CHB).
  QCOMPARE(cell("Src CHA", "Output1"), QStringLiteral("On"));
  QCOMPARE(cell("Src CHB", "Output1"), QStringLiteral("Off"));
  QCOMPARE(cell("Src CHB", "Output2"), QStringLiteral("On"));

  // The compact layout labels its rows after what they hold.
  DeviceSession compact(ScreenModel::k2x6);
  test::FillRichProgram(compact.Data());
  DataViewDlg small(DataViewTableFor(compact));
  const QAbstractItemModel* m = small.List()->model();
  // In the compact layout, column 1 is the first input, column 3 is the first output, and cells
  // use the core's own LevelText and ThresholdText formatting.
  QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("CH_A"));
  QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("Gain"));
  QCOMPARE(m->index(1, 1).data().toString(),
           QString::fromStdString(compact.Data().GetInput(0).LevelText()));
  QCOMPARE(m->index(38, 0).data().toString(), QStringLiteral("Threshold"));
  QCOMPARE(m->index(38, 3).data().toString(),
           QString::fromStdString(compact.Data().GetOutput(0).ThresholdText()));
}

void DataViewTest::listPaintsItsColoursMostParticularFirst() {
  DataViewDlg dialog(BuildDataView(CAudio_Data{}, 0x24, kDataViewVersionTitle));
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  CListCtrlCl* list = dialog.List();
  const QColor column{200, 230, 200};
  const QColor cell{250, 200, 120};
  // Colours are set for column 2 and, inside it, for cell (3, 2), so each case below shows which
  // setting wins at its place.
  list->SetColumnBackground(2, column);
  list->SetCellBackground(3, 2, cell);
  list->SetColumnTextColor(2, Qt::darkGreen);
  list->SetCellTextColor(3, 2, Qt::red);

  struct Case {
    int row;
    int column;
    QColor background;
    QColor text;
  };
  // Cell (3, 1) shares its row with the coloured cell, but still shows the defaults: a cell colour
  // never spreads along its row.
  const std::vector<Case> cases = {{1, 1, DataViewDlg::kBackground, DataViewDlg::kTextColor},
                                   {1, 2, column, QColor(Qt::darkGreen)},
                                   {3, 2, cell, QColor(Qt::red)},
                                   {3, 1, DataViewDlg::kBackground, DataViewDlg::kTextColor}};
  // Each cell is sampled at one pixel in from its top-left corner, inside the cell and clear of
  // its text.
  const QImage image = list->viewport()->grab().toImage();
  for (const Case& c : cases) {
    QCOMPARE(list->CellBackground(c.row, c.column), c.background);
    QCOMPARE(list->CellTextColor(c.row, c.column), c.text);
    const QRect rect = list->visualRect(list->model()->index(c.row, c.column));
    QCOMPARE(image.pixelColor(rect.topLeft() + QPoint(1, 1)), c.background);
  }
  // The text is drawn in the cell's text colour: some pixel of input B's delay text comes out
  // red on the cell coloured red.
  bool redText = false;
  const QRect redCell = list->visualRect(list->model()->index(3, 2));
  for (int y = redCell.top(); y <= redCell.bottom() && !redText; ++y) {
    for (int x = redCell.left(); x <= redCell.right() && !redText; ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // The cell background (250, 200, 120) has green 200, so only text pixels can pass this test;
      // one anti-aliased pixel is enough.
      redText = pixel.red() > 200 && pixel.green() < 120 && pixel.blue() < 90;
    }
  }
  QVERIFY2(redText, "the cell's text colour is not used");
}

void DataViewTest::clickSelectsTheWholeRowInTheHighlight() {
  DataViewDlg dialog(BuildDataView(CAudio_Data{}, 0x48, kDataViewVersionTitle));
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  CListCtrlCl* list = dialog.List();
  const QModelIndex clicked = list->model()->index(4, 3);
  // A click in column 3 must select all of row 4: selectedRows() only reports fully selected rows,
  // so a count of 1 proves it.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(clicked).center());
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  QCOMPARE(rows.size(), 1);
  QCOMPARE(rows.first().row(), 4);
  const QColor highlight = list->palette().color(QPalette::Highlight);
  const QImage image = list->viewport()->grab().toImage();
  // The label column, an inner column and the last column of row 4 carry the highlight, while row
  // 5 below keeps the plain background.
  for (int c : {0, 1, 7}) {
    const QRect rect = list->visualRect(list->model()->index(4, c));
    QCOMPARE(image.pixelColor(rect.topLeft() + QPoint(1, 1)), highlight);
    const QRect other = list->visualRect(list->model()->index(5, c));
    QCOMPARE(image.pixelColor(other.topLeft() + QPoint(1, 1)), DataViewDlg::kBackground);
  }
  // The list only shows: keys move the selection but never edit.
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), 5);
  // Typing would start an edit on an editable list, so the cell must still equal a freshly built
  // table.
  QTest::keyClicks(list, QStringLiteral("x"));
  QCOMPARE(list->model()->index(5, 3).data().toString(),
           QString::fromStdString(
               BuildDataView(CAudio_Data{}, 0x48, kDataViewVersionTitle).cells[5][3]));
}

void DataViewTest::headerPaintsTheGradientBeyondTheLastItem() {
  // The nine compact columns leave the 1200 pixel dialog's header longer than its sections, which
  // the next check requires by at least 20 pixels.
  DataViewDlg dialog(BuildCompactDataView(CAudio_Data{}));
  dialog.resize(1200, 500);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  CHeaderCtrlCl* header = dialog.List()->Header();
  QVERIFY(header->length() + 20 < header->width());
  const QImage image = header->grab().toImage();
  // One x lies inside section 2 and one lies 10 pixels past the last section; the gradient depends
  // only on y, so both must match at each height.
  for (int x : {header->sectionPosition(2) + 10, header->length() + 10}) {
    for (int y : {0, 4, header->height() / 2}) {
      QVERIFY2(Near(image.pixelColor(x, y), CHeaderCtrlCl::GradientColor(y)),
               qPrintable(QStringLiteral("x %1 y %2").arg(x).arg(y)));
    }
  }
  QCOMPARE(CHeaderCtrlCl::GradientColor(0), QColor(180, 179, 179));
  QVERIFY(CHeaderCtrlCl::GradientColor(10).red() > 180);

  // A factor of 2 doubles the size hint at once, within a pixel; the widget's real height follows
  // later, so it is polled.
  const int standard = header->sizeHint().height();
  dialog.List()->SetHeaderHeightFactor(2.0);
  QVERIFY(std::abs(header->sizeHint().height() - 2 * standard) <= 1);
  QTRY_VERIFY_WITH_TIMEOUT(std::abs(header->height() - 2 * standard) <= 1, 2000);
}

void DataViewTest::rowsNeverCutTheListFont() {
  // A bare list is enough here: the row height is held at no less than the font height, an
  // explicit 40 survives, and a 60 pixel font raises it again.
  CListCtrlCl list;
  const int fontHeight = QFontMetrics(list.font()).height();
  QCOMPARE(list.font().family(), QStringLiteral("Liberation Sans"));
  list.SetRowHeight(CListCtrlCl::kDefaultRowHeight);
  QVERIFY(list.RowHeight() >= fontHeight);
  list.SetRowHeight(40);
  QCOMPARE(list.RowHeight(), 40);
  QFont big = list.font();
  big.setPixelSize(60);
  list.setFont(big);
  QVERIFY(list.RowHeight() >= QFontMetrics(big).height());
}

void DataViewTest::dataViewButtonOpensTheProgramOfTheScreen_data() {
  QTest::addColumn<ScreenModel>("model");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("columns");
  // The button's caption differs by family, while the dialog title stays "DataView".
  QTest::newRow("4x8 screen: full layout") << ScreenModel::k4x8 << "Data View" << 13;
  QTest::newRow("2x6 screen: compact layout") << ScreenModel::k2x6 << "Data Display" << 9;
}

void DataViewTest::dataViewButtonOpensTheProgramOfTheScreen() {
  QFETCH(ScreenModel, model);
  QFETCH(QString, caption);
  QFETCH(int, columns);
  ModelScreen view(ScreenLayoutFor(model));
  view.show();
  ScreenController controller(view);
  // The program is filled after the controller exists, so the dialog opened by the button shows
  // the filled data.
  test::FillRichProgram(controller.Session().Data());
  XPStyleButton* button = view.DialogButton(ScreenIntent::DataView);
  QVERIFY(button != nullptr);
  QCOMPARE(button->text(), caption);
  QVERIFY(button->isVisible());
  QVERIFY(button->isEnabled());

  QTest::mouseClick(button, Qt::LeftButton);
  // The dialog may appear only after events run, so its arrival is polled instead of checked once.
  QTRY_VERIFY_WITH_TIMEOUT(controller.DataView().Dialog() != nullptr, 2000);
  DataViewDlg* dialog = controller.DataView().Dialog();
  QVERIFY(dialog != nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 2000);
  QCOMPARE(dialog->windowTitle(), QStringLiteral("DataView"));
  QCOMPARE(dialog->List()->model()->columnCount(), columns);
  // The expected full table uses the session's current configuration code, the same input the
  // screen's button works from.
  CompareViewWithTable(*dialog, model == ScreenModel::k2x6
                                    ? BuildCompactDataView(controller.Session().Data())
                                    : BuildDataView(controller.Session().Data(),
                                                    controller.Session().ConfigurationCode(),
                                                    kDataViewVersionTitle));
  // Closing the dialog must make the controller drop it; that is polled as well.
  dialog->close();
  QTRY_VERIFY_WITH_TIMEOUT(controller.DataView().Dialog() == nullptr, 2000);
}

void DataViewTest::dataViewFollowsTheConfigurationOfThe4x8Screen() {
  CVQ4_8View view;
  view.show();
  ScreenController controller(view);
  // The configuration is set before the click, so the dialog shows 2 inputs and 4 outputs: 1 + 2 +
  // 4 = 7 columns, with Output4 last at index 6.
  controller.Session().SetConfiguration(0x24);
  QTest::mouseClick(view.DialogButton(ScreenIntent::DataView), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(controller.DataView().Dialog() != nullptr, 2000);
  const QAbstractItemModel* model = controller.DataView().Dialog()->List()->model();
  QCOMPARE(model->columnCount(), 7);
  QCOMPARE(model->rowCount(), 71);
  QCOMPARE(model->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Output4"));
}

// QTEST_MAIN creates the application and runs the slots; the moc include supplies the meta-object
// code that Q_OBJECT needs for a class declared in this .cpp file.
QTEST_MAIN(DataViewTest)
#include "DataViewTest.moc"
