// A vertical slider used as a fader: the code runs from 0 at the bottom to the maximum at the
// top (the loudest level, the longest delay, the highest threshold). The slider moves itself;
// its owner hears every change the user makes (arrow keys, page steps, Home, End, dragging,
// clicks beside the handle, the wheel) through `codeChanged`, never a change made with SetCode.
//
// Arrow steps are paced: one arrow step is taken at most every kArrowPaceMs, so a held arrow
// walks the code at a steady rate instead of racing through the range; steps that come sooner
// are dropped. Nothing waits.
#pragma once

#include <QElapsedTimer>
#include <QSlider>

namespace korvex {

class Fader : public QSlider {
  Q_OBJECT

 public:
  static constexpr int kArrowPaceMs = 100;

  explicit Fader(QWidget* parent = nullptr);

  // Codes 0 .. maximum; one page step is a tenth of the range.
  void SetCodeRange(int maximum);
  // Moves the bar without notifying; codes outside the range are taken to its nearest end.
  void SetCode(int code);
  [[nodiscard]] int Code() const { return value(); }

  [[nodiscard]] QSize sizeHint() const override;

 signals:
  void codeChanged(int code);

 private:
  void PaceArrowStep(int action);

  QElapsedTimer lastArrowStep_;
  bool setting_ = false;
};

}  // namespace korvex
