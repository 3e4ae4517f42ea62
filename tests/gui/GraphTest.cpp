// The response graph's overview: plot geometry, grid, Bézier curve paths, clipping, caching.
#include <QPainterPath>
#include <QtTest>

#include "filters/CFStatic.h"
#include "model/Audio_Data.h"

using namespace korvex;

namespace {

// A horizontal run at row y: 241 points 3 px apart from x 35, so the last lies at 35 + 240 × 3 =
// 755, inside the 791-pixel plot that starts at 35.
std::vector<QPointF> Flat(double y, int count = 241) {
  std::vector<QPointF> points;
  for (int i = 0; i < count; ++i) {
    points.emplace_back(35.0 + i * 3.0, y);
  }
  return points;
}

// Reads the graph's cached pixmap rather than the screen, so each check sees what the last cache
// build drew.
QColor PixelAt(const CFStatic& graph, int x, int y) {
  return QColor(graph.Cache().toImage().pixel(x, y));
}

}  // namespace

class GraphTest : public QObject {
  Q_OBJECT

 private slots:
  void plotGeometryAndGrid();
  void curvePathTakesPointsAsBezierControls();
  void curvesDrawnInTheirColourClippedToPlot();
  void cacheRebuiltOnlyOnDataOrSize();
  void drawsEveryShownChannelOfTheDataSet();
};

void GraphTest::plotGeometryAndGrid() {
  CFStatic graph;
  graph.resize(836, 280);
  // grab() paints the widget once, building the cache and the plot geometry the checks read.
  graph.grab();
  // Inside the 836 × 280 widget the plot leaves 35 px on the left, 10 px at the top and right, and
  // 20 px at the bottom.
  QCOMPARE(graph.PlotRect(), QRect(35, 10, 791, 250));
  // W / 3 = 263 pixels per decade.
  const auto lines = graph.GridLines();
  QCOMPARE(lines[0], 35);
  QCOMPARE(lines[8], 35 + 183);   // 100 Hz
  QCOMPARE(lines[17], 35 + 446);  // 1 kHz
  QCOMPARE(lines[26], 35 + 709);  // 10 kHz
  // The expected rows equal n × 250 / 12 rounded down below the plot top: 83 for row 4, 125 for
  // row 6.
  QCOMPARE(graph.GridRow(4), 10 + 83);
  QCOMPARE(graph.GridRow(6), 10 + 125);

  QCOMPARE(PixelAt(graph, lines[17], 150), CFStatic::kGridColor);
  QCOMPARE(PixelAt(graph, 400, graph.GridRow(6)), CFStatic::kGridColor);
  // Three pixels away from both grid lines the plot background is black.
  QCOMPARE(PixelAt(graph, lines[17] + 3, graph.GridRow(6) + 3), QColor(Qt::black));
  QCOMPARE(PixelAt(graph, 35, 150), QColor(Qt::white));    // plot border
  QCOMPARE(PixelAt(graph, 0, 150), CFStatic::kAxisColor);  // frame border
}

void GraphTest::curvePathTakesPointsAsBezierControls() {
  std::vector<QPointF> points;
  for (int i = 0; i < 241; ++i) {
    points.emplace_back(i, i % 7);
  }
  const QPainterPath path = CFStatic::CurvePath(points);
  // One move plus 240 elements; each cubic segment takes three (two control points and its end
  // point), so 80 segments, and element 3 ends the first.
  QCOMPARE(path.elementCount(), 241);
  QVERIFY(path.elementAt(0).isMoveTo());
  QCOMPARE(path.elementAt(1).type, QPainterPath::CurveToElement);
  QCOMPARE(QPointF(path.elementAt(3)), points[3]);
  QCOMPARE(QPointF(path.elementAt(240)), points[240]);
  QCOMPARE(path.currentPosition(), points[240]);

  // Fewer points than whole segments: the rest is joined by lines.
  const QPainterPath shortPath = CFStatic::CurvePath({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
  // Five points: the move, one cubic of three elements, and a line to the point left over.
  QCOMPARE(shortPath.elementCount(), 5);
  QCOMPARE(shortPath.elementAt(4).type, QPainterPath::LineToElement);
  // No points give an empty path.
  QVERIFY(CFStatic::CurvePath({}).isEmpty());
}

void GraphTest::curvesDrawnInTheirColourClippedToPlot() {
  CFStatic graph;
  graph.resize(836, 280);
  graph.grab();
  const int x = graph.GridLines()[17] + 5;
  // A red line at row 100 inside the plot and a green one at row 5, above the plot top at 10.
  graph.SetCurves({{QColor(255, 0, 0), Flat(100)}, {QColor(0, 255, 0), Flat(5)}});
  QCOMPARE(PixelAt(graph, x, 99), QColor(255, 0, 0));
  // The stroke must cover rows 99 and 100 but not 103.
  QCOMPARE(PixelAt(graph, x, 100), QColor(255, 0, 0));
  QCOMPARE(PixelAt(graph, x, 103), QColor(Qt::black));
  // The second curve lies above the plot: nothing of it shows in the axis frame.
  QCOMPARE(PixelAt(graph, x, 5), QColor(Qt::black));
  // A later curve is drawn over an earlier one.
  graph.SetCurves({{QColor(255, 0, 0), Flat(100)}, {QColor(0, 0, 255), Flat(100)}});
  QCOMPARE(PixelAt(graph, x, 100), QColor(0, 0, 255));
  // An empty list leaves only the background and grid.
  graph.SetCurves({});
  QCOMPARE(PixelAt(graph, x, 100), QColor(Qt::black));
}

void GraphTest::cacheRebuiltOnlyOnDataOrSize() {
  CFStatic graph;
  graph.resize(600, 200);
  graph.grab();
  const int afterResize = graph.CacheBuilds();
  // The resize and first grab must build the cache at least once.
  QVERIFY(afterResize >= 1);
  QCOMPARE(graph.Cache().size(), QSize(600, 200));
  // More grabs and a repaint at the same size must reuse the cache.
  graph.grab();
  graph.repaint();
  graph.grab();
  QCOMPARE(graph.CacheBuilds(), afterResize);
  // New curves rebuild the cache at once, without waiting for a paint.
  graph.SetCurves({{QColor(255, 0, 0), Flat(50)}});
  QCOMPARE(graph.CacheBuilds(), afterResize + 1);
  // A resize must cost exactly one rebuild across the next two grabs.
  graph.resize(700, 220);
  graph.grab();
  graph.grab();
  QCOMPARE(graph.CacheBuilds(), afterResize + 2);
  QCOMPARE(graph.Cache().size(), QSize(700, 220));
}

void GraphTest::drawsEveryShownChannelOfTheDataSet() {
  CAudio_Data data;
  CFStatic graph;
  graph.resize(836, 280);
  graph.grab();
  // Attaching pushes the plot size to the channels of the data set.
  graph.Attach(&data);
  QCOMPARE(data.GetInput(0).GetPlotWidth(), 791);
  QCOMPARE(data.GetOutput(7).GetPlotHeight(), 250);
  // All channels shown: inputs first, then outputs, the first output curve sitting at index 4.
  QCOMPARE(graph.Curves().size(), size_t{12});
  const GraphCurve& inputA = graph.Curves()[0];
  QCOMPARE(inputA.color, QColor(255, 0, 0, 220));
  QCOMPARE(inputA.points.size(), size_t{241});
  QCOMPARE(inputA.points.front().x(), double(data.GetInput(0).GetCurveF().front().x));
  QVERIFY(inputA.points.front().x() < 35.0);  // the grid starts just below 20 Hz
  QCOMPARE(inputA.points.back().x(), double(data.GetInput(0).GetCurveF().back().x));
  // Each drawn point must match the channel's own curve point: first, last and middle.
  QCOMPARE(inputA.points[120].y(), double(data.GetInput(0).GetCurveF()[120].y));
  QCOMPARE(graph.Curves()[4].color, QColor(6, 0, 144));  // output 1 draws in its curve colour

  // Hidden channels are left out; the order stays inputs first, then outputs.
  data.GetInput(2).SetPresent(0);
  data.GetOutput(0).SetPresent(0);
  graph.Redraw();
  QCOMPARE(graph.Curves().size(), size_t{10});
  QCOMPARE(graph.Curves()[2].color, QColor(34, 188, 211));
  QCOMPARE(graph.Curves()[3].color, QColor(255, 0, 255));

  // A new size reaches the data set.
  graph.resize(700, 220);
  graph.grab();
  // 700 − 35 − 10 = 655 pixels, now set on the channels.
  QCOMPARE(data.GetInput(0).GetPlotWidth(), 655);
  graph.Attach(nullptr);
}

QTEST_MAIN(GraphTest)
#include "GraphTest.moc"
