// Behaviour of the drawn controls: lamp segments, progress bands, routing lines, frame colours,
// button faces and label flags, checked on their state and on the pixels they paint.
#include <QEnterEvent>
#include <QImage>
#include <QPixmap>
#include <QtTest>

#include "controls/FontStatic.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/OutSelLine.h"
#include "controls/SLamp.h"
#include "controls/SxGroupBox.h"
#include "controls/XPStyleButton.h"

using namespace korvex;

namespace {

// Grabs the widget into a pixmap and converts it to an image, so the tests can read the painted
// pixels without showing a window.
QImage Render(QWidget& widget) {
  return widget.grab().toImage();
}

// QColor built from a QRgb drops the alpha and is always opaque, so results compare equal to plain
// QColor(r, g, b) values.
QColor PixelAt(const QImage& image, int x, int y) {
  return QColor(image.pixel(x, y));
}

}  // namespace

class ControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void lampLevels_data();
  void lampLevels();
  void lampOverloadSurvivesClear();
  void lampPaintsSegmentColours();

  void progressPaintsHalfAtFifty();
  void progressShowsOnlyBackgroundOutsideRange_data();
  void progressShowsOnlyBackgroundOutsideRange();
  void progressRangeStepAndPercent();

  void routingLinesFollowSourceBits();
  void routingLayoutHidesOutputsBeyondCount();
  void routingPaintsLineInInputColour();

  void groupBoxFrameColourRestores();
  void buttonFlatFaceFollowsOnOff();
  void buttonGradientHoverDrawsOrangeEdges();
  void buttonGradientFocusDrawsBlueEdges();
  void buttonTextShiftsWhilePressed();
  void labelFlagsPrecedence_data();
  void labelFlagsPrecedence();
};

// Each row gives a level code, how many of the first seven segments are lit, and whether segment 7
// is lit. Codes 0 to 7 light that many segments, 8 stays at seven, and 9 upward also lights
// segment 7. From 16 the green count restarts: 19 gives 19 - 16 = 3, and from 23 it holds at
// seven.
void ControlsTest::lampLevels_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<int>("green");
  QTest::addColumn<bool>("yellow");
  QTest::newRow("0") << 0 << 0 << false;
  QTest::newRow("3") << 3 << 3 << false;
  QTest::newRow("7") << 7 << 7 << false;
  QTest::newRow("8") << 8 << 7 << false;
  QTest::newRow("9") << 9 << 7 << true;
  QTest::newRow("12") << 12 << 7 << true;
  QTest::newRow("16") << 16 << 0 << true;
  QTest::newRow("19") << 19 << 3 << true;
  QTest::newRow("22") << 22 << 6 << true;
  QTest::newRow("23") << 23 << 7 << true;
  QTest::newRow("25") << 25 << 7 << true;
  QTest::newRow("40") << 40 << 7 << true;
}

// Segments 0 to 6 must be lit exactly up to the green count and dark beyond it.
void ControlsTest::lampLevels() {
  QFETCH(int, code);
  QFETCH(int, green);
  QFETCH(bool, yellow);
  SLamp lamp;
  lamp.SetLevel(9);  // start from a lit meter so that darkening is checked too
  lamp.SetLevel(code);
  for (int i = 0; i < 7; ++i) {
    QCOMPARE(lamp.Segment(i), i < green);
  }
  QCOMPARE(lamp.Segment(7), yellow);
  // SetLevel by itself never lights segment 8, whatever the code.
  QCOMPARE(lamp.Segment(8), false);
}

// Segment 8 belongs to the overload flag rather than the level. Neither SetLevel(0) nor ClearLevel
// darkens it, and only SetOverload(false) does.
void ControlsTest::lampOverloadSurvivesClear() {
  SLamp lamp;
  lamp.SetLevel(25);
  lamp.SetOverload(true);
  // Level 25 lights seven green segments and segment 7, and the overload adds the ninth.
  QCOMPARE(lamp.LitCount(), 9);
  lamp.SetLevel(0);
  QVERIFY(lamp.Segment(8));
  lamp.ClearLevel();
  // ClearLevel darkens every level segment, and the overload segment is what is left.
  QCOMPARE(lamp.LitCount(), 1);
  QVERIFY(lamp.Segment(8));
  lamp.SetOverload(false);
  QCOMPARE(lamp.LitCount(), 0);
}

// The segment colours are read at each SegmentRect centre, so the checks do not depend on
// computing positions from the 100 px width.
void ControlsTest::lampPaintsSegmentColours() {
  SLamp lamp;
  lamp.resize(100, 12);
  lamp.SetLevel(17);  // one green segment and the yellow one
  lamp.SetOverload(true);
  const QImage image = Render(lamp);
  // Centre of the given segment's rectangle in widget coordinates.
  auto centre = [&lamp](int i) { return lamp.SegmentRect(i).center(); };
  QCOMPARE(PixelAt(image, centre(0).x(), centre(0).y()), QColor(0, 255, 0));
  // Segment 1 is unlit at level 17, so its centre shows the background colour.
  QCOMPARE(PixelAt(image, centre(1).x(), centre(1).y()), SLamp::kBackground);
  QCOMPARE(PixelAt(image, centre(7).x(), centre(7).y()), QColor(255, 255, 0));
  QCOMPARE(PixelAt(image, centre(8).x(), centre(8).y()), QColor(255, 0, 0));
  // Segments are 10 px wide with a dark pixel on either side and at the top.
  QCOMPARE(lamp.SegmentRect(3), QRect(31, 1, 8, 11));
  // x = 30 is the dark pixel just left of segment 3, whose 10 px cell spans 30 to 39.
  QCOMPARE(PixelAt(image, 30, 6), SLamp::kBackground);
  // Row 0 is the dark top line above every segment.
  QCOMPARE(PixelAt(image, 5, 0), SLamp::kBackground);
}

// 510 px wide, so the 255 bands are 2 px each.
void ControlsTest::progressPaintsHalfAtFifty() {
  GradientProgressCtrl bar;
  bar.resize(255 * 2, 20);
  // No SetRange call comes first, and position 50 must fill half the width, as the asserts below
  // show.
  bar.SetPos(50);
  QCOMPARE(bar.BandCount(), 255);
  // 255 bands of 2 px over 510 px: the bands ending at or before 255 px are painted.
  QCOMPARE(bar.PaintedLength(510), 254);
  const QImage image = Render(bar);
  // Band 0, at the left edge, is pure red.
  QCOMPARE(PixelAt(image, 0, 10), QColor(255, 0, 0));
  const QColor lastBand = PixelAt(image, 253, 10);
  // Pixels 252 and 253 belong to band 126, the last band painted.
  QCOMPARE(lastBand, bar.BandColor(126));
  // Midway along, the band colour has red near the middle of its range and blue above 120.
  QVERIFY(lastBand.red() > 120 && lastBand.red() < 135 && lastBand.blue() > 120);
  // Pixel 254 is the first one past the painted length and shows the background.
  QCOMPARE(PixelAt(image, 254, 10), bar.BackgroundColor());
  QCOMPARE(PixelAt(image, 509, 10), bar.BackgroundColor());
}

// Each row leaves the bar unfilled: a position at or below the lower bound, a position above the
// upper bound, or a range of zero width.
void ControlsTest::progressShowsOnlyBackgroundOutsideRange_data() {
  QTest::addColumn<int>("lower");
  QTest::addColumn<int>("upper");
  QTest::addColumn<int>("position");
  QTest::newRow("at lower bound") << 0 << 100 << 0;
  QTest::newRow("below lower bound") << 10 << 100 << 5;
  QTest::newRow("above upper bound") << 0 << 43 << 44;
  QTest::newRow("empty range") << 0 << 0 << 0;
}

void ControlsTest::progressShowsOnlyBackgroundOutsideRange() {
  QFETCH(int, lower);
  QFETCH(int, upper);
  QFETCH(int, position);
  GradientProgressCtrl bar;
  bar.resize(200, 10);
  bar.SetRange(lower, upper);
  bar.SetPos(position);
  // A position above the upper bound also paints nothing, rather than being clamped to a full bar.
  QCOMPARE(bar.PaintedLength(200), 0);
  const QImage image = Render(bar);
  QCOMPARE(PixelAt(image, 1, 5), bar.BackgroundColor());
}

// SetRange(20, 120) moves a position of 43 to the lower bound, 20. Two StepIt calls then reach 40,
// so a step is 10. The percent is (40 - 20) / (120 - 20) = 20, padded to three characters as " 20
// %".
void ControlsTest::progressRangeStepAndPercent() {
  GradientProgressCtrl bar;
  bar.resize(300, 10);
  bar.SetRange(0, 43);
  QCOMPARE(bar.GetPos(), 0);
  QCOMPARE(bar.GetUpper(), 43);
  bar.SetPos(43);
  // A position equal to the upper bound fills the whole 300 px.
  QCOMPARE(bar.PaintedLength(300), 300);
  bar.SetRange(20, 120);
  QCOMPARE(bar.GetPos(), 20);
  bar.StepIt();
  bar.StepIt();
  QCOMPARE(bar.GetPos(), 40);
  QCOMPARE(bar.PercentText(), QStringLiteral(" 20 %"));
  bar.SetRange(0, 100);
  bar.SetPos(50);
  QCOMPARE(bar.PercentText(), QStringLiteral(" 50 %"));
  bar.SetPos(100);
  QCOMPARE(bar.PercentText(), QStringLiteral("100 %"));
}

// Bit i of a source mask selects input i for that output. Each entry of DrawnLines is an (input,
// output) pair, listed by output and then by input.
void ControlsTest::routingLinesFollowSourceBits() {
  COutSelLine lines;
  lines.SetOutputSources(0b0101, 0);  // A and C feed output 1
  lines.SetOutputSources(0b1000, 7);  // D feeds output 8
  lines.SetOutputSources(0xF0, 3);    // bits above 3 are not inputs
  lines.SetConnection(true, 1, 2);
  const std::vector<std::pair<int, int>> expected{{0, 0}, {2, 0}, {1, 2}, {3, 7}};
  QCOMPARE(lines.DrawnLines(), expected);
  // A mask replaces the output's previous sources rather than adding to them, so 0 removes both
  // lines into output 0.
  lines.SetOutputSources(0, 0);
  lines.SetConnection(false, 1, 2);
  QCOMPARE(lines.DrawnLines(), (std::vector<std::pair<int, int>>{{3, 7}}));
  // Indexes outside the matrix are ignored rather than written.
  lines.SetConnection(true, 4, 0);
  // Input 4, output 8 and output -1 all lie outside the four-by-eight matrix.
  lines.SetConnection(true, 0, 8);
  lines.SetOutputSources(1, -1);
  QCOMPARE(lines.DrawnLines().size(), size_t{1});
}

// Every output is fed by all four inputs, so the line count is inputs times outputs. The layout's
// high hex digit gives the inputs and the low one the outputs: 0x24 gives 2 * 4 = 8, 0x26 gives
// 12, and 0x48 gives 32.
void ControlsTest::routingLayoutHidesOutputsBeyondCount() {
  COutSelLine lines;
  for (int o = 0; o < 8; ++o) {
    lines.SetOutputSources(0b1111, o);
  }
  lines.SetLayout(0x24);
  QCOMPARE(lines.InputCount(), 2);
  QCOMPARE(lines.OutputCount(), 4);
  QCOMPARE(lines.DrawnLines().size(), size_t{8});
  for (const auto& [input, output] : lines.DrawnLines()) {
    QVERIFY(input < 2 && output < 4);
  }
  lines.SetLayout(0x26);
  QCOMPARE(lines.DrawnLines().size(), size_t{12});
  lines.SetLayout(0x48);
  QCOMPARE(lines.DrawnLines().size(), size_t{32});
  lines.SetLayout(0x99);
  // An output digit of 9 is held to 8 outputs.
  QCOMPARE(lines.OutputCount(), 8);
}

// Anchors take screen y coordinates, and a line runs from an input anchor at x = 0 to an output
// anchor at the widget's right edge.
void ControlsTest::routingPaintsLineInInputColour() {
  QWidget screen;
  screen.resize(300, 200);
  COutSelLine lines(&screen);
  lines.setGeometry(100, 20, 80, 160);
  // Screen y of the widget's top, used to turn local rows into the screen values the anchor
  // setters expect.
  const int top = lines.mapToGlobal(QPoint(0, 0)).y();
  lines.SetInputAnchor(top + 30, top + 50, 1);   // y = 40
  lines.SetOutputAnchor(top + 30, top + 50, 6);  // y = 40: a horizontal line
  // The anchor row is the middle of the given span: 30 and 50 give 40.
  QCOMPARE(lines.InputAnchor(1), QPoint(0, 40));
  QCOMPARE(lines.OutputAnchor(6), QPoint(80, 40));
  const QImage before = Render(lines);
  QCOMPARE(PixelAt(before, 40, 40), COutSelLine::kBackground);
  // Input 1 now feeds output index 6, which draws the horizontal line across row 40.
  lines.SetOutputSources(0b0010, 6);
  const QImage after = Render(lines);
  QCOMPARE(PixelAt(after, 40, 40), QColor(153, 0, 153));
  // Row 60 is off the line and stays background.
  QCOMPARE(PixelAt(after, 40, 60), COutSelLine::kBackground);
  lines.SetLayout(0x26);  // output 7 is not part of the 2x6 layout
  QCOMPARE(PixelAt(Render(lines), 40, 40), COutSelLine::kBackground);
}

void ControlsTest::groupBoxFrameColourRestores() {
  // Reads the default frame and highlight colours first, so they can be compared after the reset
  // below.
  SxGroupBox box(QStringLiteral("CHA"));
  box.resize(120, 80);
  const QColor plainFrame = box.FrameColor();
  const QColor plainLight = box.HighlightColor();
  QCOMPARE(plainFrame, box.PlainFrameColor());
  box.SetFrameColor(QColor(255, 0, 0));
  QCOMPARE(box.FrameColor(), QColor(255, 0, 0));
  QCOMPARE(box.HighlightColor(), QColor(255, 0, 0));
  const QImage lit = Render(box);
  QCOMPARE(PixelAt(lit, 0, 60), QColor(255, 0, 0));
  // Black does not paint black: it restores the plain frame and highlight colours.
  box.SetFrameColor(QColor(0, 0, 0));
  QCOMPARE(box.FrameColor(), plainFrame);
  QCOMPARE(box.HighlightColor(), plainLight);
  // rgb() reports the colour as opaque, so any alpha in the plain colour does not affect the
  // comparison.
  QCOMPARE(PixelAt(Render(box), 0, 60).rgb(), plainFrame.rgb());
}

// In flat mode the face colour depends on the on/off state: blue while on (the default), grey when
// off, and the colour from SetOnColor once set.
void ControlsTest::buttonFlatFaceFollowsOnOff() {
  XPStyleButton button(QStringLiteral("Mute"));
  button.resize(60, 24);
  QCOMPARE(PixelAt(Render(button), 4, 12), QColor(0, 0, 255));
  button.SetOnOff(false);
  QCOMPARE(PixelAt(Render(button), 4, 12), QColor(128, 128, 128));
  button.SetOnColor(QColor(6, 100, 221));
  button.SetOnOff(true);
  QCOMPARE(PixelAt(Render(button), 4, 12), QColor(6, 100, 221));
}

// Turning on gradient mode replaces the black text colour with white.
void ControlsTest::buttonGradientHoverDrawsOrangeEdges() {
  XPStyleButton button(QStringLiteral("EQ"));
  button.resize(60, 30);
  button.SetTextColor(Qt::black);
  button.SetFaceMode(XPStyleButton::FaceMode::Gradient);
  QCOMPARE(button.TextColor(), QColor(Qt::white));
  // Face rows start 2 px in; the last row of a 26-row face has index 25 * 63 / 26 = 60.
  QCOMPARE(XPStyleButton::GradientColor(25, 26, false, false), QColor(235, 235, 243));
  QCOMPARE(XPStyleButton::GradientColor(25, 26, true, false), QColor(240, 240, 243));
  QCOMPARE(XPStyleButton::GradientColor(25, 26, true, true), QColor(240, 240, 235));
  QCOMPARE(XPStyleButton::GradientColor(25, 26, false, true), QColor(235, 235, 240));
  // Pixel row 20 is face row 18, which the formula above puts at index 18 * 63 / 26 = 43.
  QCOMPARE(PixelAt(Render(button), 8, 20), XPStyleButton::GradientColor(18, 26, false, false));

  // The enter event is sent straight to the button, so hovering needs no real mouse. All three
  // positions (local, scene, global) are the same point.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&button, &enter);
  QVERIFY(button.Hovered());
  const QImage hovered = Render(button);
  QCOMPARE(PixelAt(hovered, 3, 15), QColor(250, 196, 88));    // left edge
  QCOMPARE(PixelAt(hovered, 56, 15), QColor(251, 202, 106));  // right edge
  QCOMPARE(PixelAt(hovered, 30, 27), QColor(229, 151, 0));    // bottom edge
  // The hover state also changes the colour of the face rows.
  QCOMPARE(PixelAt(hovered, 8, 20), XPStyleButton::GradientColor(18, 26, true, false));

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&button, &leave);
  QVERIFY(!button.Hovered());
  // After Leave the edge pixel at row 15, face row 13, is painted with the plain gradient again.
  QCOMPARE(PixelAt(Render(button), 3, 15), XPStyleButton::GradientColor(13, 26, false, false));
}

// Keyboard focus only sticks in a shown, exposed and active window, hence the steps before
// setFocus and the bounded wait.
void ControlsTest::buttonGradientFocusDrawsBlueEdges() {
  QWidget window;
  window.resize(100, 60);
  XPStyleButton button(QStringLiteral("EQ"), &window);
  button.setGeometry(10, 10, 60, 30);
  button.SetFaceMode(XPStyleButton::FaceMode::Gradient);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QApplication::setActiveWindow(&window);
  button.setFocus();
  QTRY_VERIFY_WITH_TIMEOUT(button.hasFocus(), 2000);
  const QImage focused = Render(button);
  QCOMPARE(PixelAt(focused, 3, 15), QColor(153, 198, 252));   // left edge
  QCOMPARE(PixelAt(focused, 30, 27), QColor(162, 201, 255));  // bottom edge
  // Focus gives the pressed look to the face.
  QCOMPARE(PixelAt(focused, 8, 20), XPStyleButton::GradientColor(18, 26, false, true));
}

// Bright yellow text is the only yellow on the button, so the columns that hold any yellow pixel
// mark where the glyph is.
void ControlsTest::buttonTextShiftsWhilePressed() {
  XPStyleButton button(QStringLiteral("I"));
  button.resize(40, 30);
  button.SetTextColor(QColor(255, 255, 0));
  auto textColumns = [&button] {
    const QImage image = Render(button);
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        if (QColor(image.pixel(x, y)) == QColor(255, 255, 0)) {
          columns << x;
          break;
        }
      }
    }
    return columns;
  };
  const QList<int> released = textColumns();
  QVERIFY(!released.isEmpty());
  button.SetPressed(true);
  const QList<int> pressed = textColumns();
  // Pressing moves the glyph rather than reshaping it: the columns stay the same in number and the
  // first one moves one pixel right.
  QCOMPARE(pressed.size(), released.size());
  QCOMPARE(pressed.front(), released.front() + 1);
}

// As the rows show, 0x20 means centre, 0x80 right and 0x40 left, and 0x01 means bold. When several
// are set, centre wins over right and right over left.
void ControlsTest::labelFlagsPrecedence_data() {
  QTest::addColumn<unsigned>("flags");
  QTest::addColumn<int>("alignment");
  QTest::addColumn<bool>("bold");
  QTest::newRow("centre over right") << 0xA1u << int(Qt::AlignHCenter) << true;
  QTest::newRow("right over left") << 0xC0u << int(Qt::AlignRight) << false;
  QTest::newRow("left") << 0x40u << int(Qt::AlignLeft) << false;
  QTest::newRow("all three") << 0xE0u << int(Qt::AlignHCenter) << false;
}

void ControlsTest::labelFlagsPrecedence() {
  QFETCH(unsigned, flags);
  QFETCH(int, alignment);
  QFETCH(bool, bold);
  FontStatic label;
  label.SetFontStatic(QStringLiteral("transmitting Data!"), 20, QColor(0, 0, 128), flags);
  QCOMPARE(int(label.Alignment()), alignment);
  QCOMPARE(label.Bold(), bold);
  // A bold label uses QFont::Black weight, not QFont::Bold.
  QCOMPARE(label.LabelFont().weight(), bold ? QFont::Black : QFont::Normal);
  QCOMPARE(label.TextColor(), QColor(0, 0, 128));
}

QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
