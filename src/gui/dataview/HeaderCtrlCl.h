// The header of the list control: every item painted with a grey vertical gradient and its
// caption in the header's text colour, aligned by the item's alignment code; the space right of
// the last item gets the same gradient. Its height is the standard one times a factor.
#pragma once

#include <QColor>
#include <QHeaderView>
#include <map>

namespace korvex {

// Column alignment codes of the list and its header: 0 left, 1 centred, 2 right.
[[nodiscard]] Qt::Alignment ColumnAlignment(int code);

class CHeaderCtrlCl : public QHeaderView {
  Q_OBJECT

 public:
  static constexpr QColor kGradientTop{180, 179, 179};
  // How much lighter each pixel row is than the one above it.
  static constexpr int kGradientStep = 2;
  static constexpr int kTextMargin = 3;

  explicit CHeaderCtrlCl(QWidget* parent = nullptr);

  void SetAlignmentCode(int section, int code);
  [[nodiscard]] int AlignmentCode(int section) const;
  void SetTextColor(const QColor& color);
  [[nodiscard]] QColor TextColor() const { return textColor_; }
  void SetHeightFactor(double factor);
  [[nodiscard]] double HeightFactor() const { return heightFactor_; }

  // The gradient colour of pixel row `y` (0 at the top).
  [[nodiscard]] static QColor GradientColor(int y);

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  static void FillGradient(QPainter& painter, const QRect& rect);

  std::map<int, int> alignmentCodes_;
  QColor textColor_ = Qt::black;
  double heightFactor_ = 1.0;
};

}  // namespace korvex
