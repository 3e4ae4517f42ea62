// Routing diagram of a model screen: a line from each input's anchor on the left edge to each
// output's anchor on the right edge that the input feeds, in the input's colour.
#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

namespace korvex {

class COutSelLine : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxInputs = 4;
  static constexpr int kMaxOutputs = 8;
  static constexpr QColor kBackground{212, 223, 243};

  explicit COutSelLine(QWidget* parent = nullptr);

  // 0x24: 2 inputs, 4 outputs; 0x26: 2 inputs, 6 outputs; anything else 4 inputs, 8 outputs.
  void SetLayout(int configurationCode);
  // The channels drawn, each clamped to 1..the maximum.
  void SetCounts(int inputs, int outputs);
  // `top` and `bottom` are global (screen) y coordinates of the input's button; the line meets
  // the middle of it. Out-of-range indexes are ignored.
  void SetInputAnchor(int top, int bottom, int input);
  void SetOutputAnchor(int top, int bottom, int output);
  // Bits 0..3 of `mask` say which inputs feed output `output`.
  void SetOutputSources(unsigned mask, int output);
  void SetConnection(bool value, int input, int output);

  [[nodiscard]] int InputCount() const { return inputs_; }
  [[nodiscard]] int OutputCount() const { return outputs_; }
  [[nodiscard]] bool Connection(int input, int output) const;
  [[nodiscard]] QPoint InputAnchor(int input) const;
  [[nodiscard]] QPoint OutputAnchor(int output) const;
  // The (input, output) pairs drawn: connected and within the layout's counts.
  [[nodiscard]] std::vector<std::pair<int, int>> DrawnLines() const;
  [[nodiscard]] static QColor InputColor(int input);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  [[nodiscard]] int AnchorY(int top, int bottom) const;

  int inputs_ = kMaxInputs;
  int outputs_ = kMaxOutputs;
  std::array<int, kMaxInputs> inputY_{};
  std::array<int, kMaxOutputs> outputY_{};
  std::array<std::array<bool, kMaxInputs>, kMaxOutputs> connected_{};
};

}  // namespace korvex
