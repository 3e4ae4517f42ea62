// The response graph's overview: plot geometry, grid, Bézier curve paths, clipping, caching.
#include <QPainterPath>
#include <QtTest>

#include "filters/CFStatic.h"

using namespace korvex;

namespace {

std::vector<QPointF> Flat(double y, int count = 241) {
  std::vector<QPointF> points;
  for (int i = 0; i < count; ++i) {
    points.emplace_back(35.0 + i * 3.0, y);
  }
  return points;
}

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
};

void GraphTest::plotGeometryAndGrid() {
  CFStatic graph;
  graph.resize(836, 280);
  graph.grab();
  QCOMPARE(graph.PlotRect(), QRect(35, 10, 791, 250));
  // W / 3 = 263 pixels per decade.
  const auto lines = graph.GridLines();
  QCOMPARE(lines[0], 35);
  QCOMPARE(lines[8], 35 + 183);   // 100 Hz
  QCOMPARE(lines[17], 35 + 446);  // 1 kHz
  QCOMPARE(lines[26], 35 + 709);  // 10 kHz
  QCOMPARE(graph.GridRow(4), 10 + 83);
  QCOMPARE(graph.GridRow(6), 10 + 125);

  QCOMPARE(PixelAt(graph, lines[17], 150), CFStatic::kGridColor);
  QCOMPARE(PixelAt(graph, 400, graph.GridRow(6)), CFStatic::kGridColor);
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
  QCOMPARE(path.elementCount(), 241);
  QVERIFY(path.elementAt(0).isMoveTo());
  QCOMPARE(path.elementAt(1).type, QPainterPath::CurveToElement);
  QCOMPARE(QPointF(path.elementAt(3)), points[3]);
  QCOMPARE(QPointF(path.elementAt(240)), points[240]);
  QCOMPARE(path.currentPosition(), points[240]);

  // Fewer points than whole segments: the rest is joined by lines.
  const QPainterPath shortPath = CFStatic::CurvePath({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
  QCOMPARE(shortPath.elementCount(), 5);
  QCOMPARE(shortPath.elementAt(4).type, QPainterPath::LineToElement);
  QVERIFY(CFStatic::CurvePath({}).isEmpty());
}

void GraphTest::curvesDrawnInTheirColourClippedToPlot() {
  CFStatic graph;
  graph.resize(836, 280);
  graph.grab();
  const int x = graph.GridLines()[17] + 5;
  graph.SetCurves({{QColor(255, 0, 0), Flat(100)}, {QColor(0, 255, 0), Flat(5)}});
  QCOMPARE(PixelAt(graph, x, 99), QColor(255, 0, 0));
  QCOMPARE(PixelAt(graph, x, 100), QColor(255, 0, 0));
  QCOMPARE(PixelAt(graph, x, 103), QColor(Qt::black));
  // The second curve lies above the plot: nothing of it shows in the axis frame.
  QCOMPARE(PixelAt(graph, x, 5), QColor(Qt::black));
  // A later curve is drawn over an earlier one.
  graph.SetCurves({{QColor(255, 0, 0), Flat(100)}, {QColor(0, 0, 255), Flat(100)}});
  QCOMPARE(PixelAt(graph, x, 100), QColor(0, 0, 255));
  graph.SetCurves({});
  QCOMPARE(PixelAt(graph, x, 100), QColor(Qt::black));
}

void GraphTest::cacheRebuiltOnlyOnDataOrSize() {
  CFStatic graph;
  graph.resize(600, 200);
  graph.grab();
  const int afterResize = graph.CacheBuilds();
  QVERIFY(afterResize >= 1);
  QCOMPARE(graph.Cache().size(), QSize(600, 200));
  graph.grab();
  graph.repaint();
  graph.grab();
  QCOMPARE(graph.CacheBuilds(), afterResize);
  graph.SetCurves({{QColor(255, 0, 0), Flat(50)}});
  QCOMPARE(graph.CacheBuilds(), afterResize + 1);
  graph.resize(700, 220);
  graph.grab();
  graph.grab();
  QCOMPARE(graph.CacheBuilds(), afterResize + 2);
  QCOMPARE(graph.Cache().size(), QSize(700, 220));
}

QTEST_MAIN(GraphTest)
#include "GraphTest.moc"
