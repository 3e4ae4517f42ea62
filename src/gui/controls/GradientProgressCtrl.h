// Progress bar whose filled part runs through a colour gradient in whole bands.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace korvex {

class GradientProgressCtrl : public QWidget {
  Q_OBJECT

 public:
  explicit GradientProgressCtrl(QWidget* parent = nullptr);

  // Also moves the position to the lower bound.
  void SetRange(int lower, int upper);
  void SetPos(int position);
  void SetStep(int step);
  void StepIt();
  void SetStartColor(const QColor& color);
  void SetEndColor(const QColor& color);
  void SetTextColor(const QColor& color);
  void SetShowPercent(bool show);
  void SetVertical(bool vertical);

  [[nodiscard]] int GetLower() const { return lower_; }
  [[nodiscard]] int GetUpper() const { return upper_; }
  [[nodiscard]] int GetPos() const { return position_; }
  [[nodiscard]] int GetStep() const { return step_; }
  [[nodiscard]] QColor BackgroundColor() const;

  // Number of colour bands: the largest difference of the two colours' components (at least 1).
  [[nodiscard]] int BandCount() const;
  [[nodiscard]] QColor BandColor(int band) const;
  // Pixels covered by gradient bands on a bar `length` pixels long; 0 shows only background.
  [[nodiscard]] int PaintedLength(int length) const;
  // The percentage text, empty when the range is empty.
  [[nodiscard]] QString PercentText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  [[nodiscard]] bool ShowsNothing() const;
  [[nodiscard]] int FilledLength(int length) const;

  int lower_ = 0;
  int upper_ = 100;
  int position_ = 0;
  int step_ = 10;
  QColor start_{255, 0, 0};
  QColor end_{0, 0, 255};
  QColor text_{Qt::white};
  bool showPercent_ = false;
  bool vertical_ = false;
};

}  // namespace korvex
