// Level meter of nine segments side by side: seven green, one yellow, one red (overload).
#pragma once

#include <QColor>
#include <QWidget>
#include <array>

namespace korvex {

class SLamp : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSegments = 9;
  static constexpr QColor kBackground{76, 85, 118};

  explicit SLamp(QWidget* parent = nullptr);

  // Lights segments 1 to 8 from a meter code (0..9, 16..25); segment 9 keeps its state.
  void SetLevel(int code);
  // Lights or darkens segment 9.
  void SetOverload(bool on);
  // Darkens segments 1 to 8.
  void ClearLevel();

  // Segment index 0..8.
  [[nodiscard]] bool Segment(int index) const;
  [[nodiscard]] int LitCount() const;
  [[nodiscard]] QRect SegmentRect(int index) const;
  [[nodiscard]] static QColor SegmentColor(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<bool, kSegments> lit_{};
};

}  // namespace korvex
