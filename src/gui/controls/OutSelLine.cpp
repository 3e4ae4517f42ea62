/*
 * Draws routing lines from input anchors on the left edge to output anchors on the right edge.
 * Anchor y positions arrive in screen coordinates and are stored in widget coordinates. The
 * connection matrix is indexed [output][input]. SetLayout and SetCounts only limit the rows and
 * columns DrawnLines visits, so connections beyond the counts are kept but not drawn. paintEvent
 * draws each pair from DrawnLines in its input's colour.
 */
#include "controls/OutSelLine.h"

#include <QPainter>
#include <algorithm>

namespace korvex {

namespace {

bool ValidInput(int input) {
  return input >= 0 && input < COutSelLine::kMaxInputs;
}
bool ValidOutput(int output) {
  return output >= 0 && output < COutSelLine::kMaxOutputs;
}

}  // namespace

COutSelLine::COutSelLine(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void COutSelLine::SetLayout(int configurationCode) {
  if (configurationCode == 0x24) {
    SetCounts(2, 4);
  } else if (configurationCode == 0x26) {
    SetCounts(2, 6);
  } else {
    SetCounts(kMaxInputs, kMaxOutputs);
  }
}

void COutSelLine::SetCounts(int inputs, int outputs) {
  // Counts are clamped, so 0 becomes 1 and 9 outputs become 8.
  inputs_ = std::clamp(inputs, 1, kMaxInputs);
  outputs_ = std::clamp(outputs, 1, kMaxOutputs);
  update();
}

int COutSelLine::AnchorY(int top, int bottom) const {
  // The widget's screen position is read at the time of the call, so an anchor must be set again
  // after the widget moves on screen. Example: top 300, bottom 320, widget at screen y 250 gives
  // 300 + 10 - 250 = 60.
  return top + (bottom - top) / 2 - mapToGlobal(QPoint(0, 0)).y();
}

void COutSelLine::SetInputAnchor(int top, int bottom, int input) {
  if (ValidInput(input)) {
    inputY_[static_cast<size_t>(input)] = AnchorY(top, bottom);
    update();
  }
}

void COutSelLine::SetOutputAnchor(int top, int bottom, int output) {
  if (ValidOutput(output)) {
    outputY_[static_cast<size_t>(output)] = AnchorY(top, bottom);
    update();
  }
}

void COutSelLine::SetOutputSources(unsigned mask, int output) {
  if (!ValidOutput(output)) {
    return;
  }
  std::array<bool, kMaxInputs> row{};
  for (int j = 0; j < kMaxInputs; ++j) {
    // Bit j selects input j, and bits above 3 are ignored. Mask 0b0101 connects inputs 0 and 2.
    row[static_cast<size_t>(j)] = ((mask >> j) & 1u) != 0;
  }
  // The widget repaints only when the row actually changes.
  if (row != connected_[static_cast<size_t>(output)]) {
    connected_[static_cast<size_t>(output)] = row;
    update();
  }
}

void COutSelLine::SetConnection(bool value, int input, int output) {
  if (ValidInput(input) && ValidOutput(output)) {
    connected_[static_cast<size_t>(output)][static_cast<size_t>(input)] = value;
    update();
  }
}

bool COutSelLine::Connection(int input, int output) const {
  return ValidInput(input) && ValidOutput(output) &&
         connected_[static_cast<size_t>(output)][static_cast<size_t>(input)];
}

QPoint COutSelLine::InputAnchor(int input) const {
  // An invalid index gives the widget origin QPoint().
  return ValidInput(input) ? QPoint(0, inputY_[static_cast<size_t>(input)]) : QPoint();
}

QPoint COutSelLine::OutputAnchor(int output) const {
  return ValidOutput(output) ? QPoint(width(), outputY_[static_cast<size_t>(output)]) : QPoint();
}

std::vector<std::pair<int, int>> COutSelLine::DrawnLines() const {
  std::vector<std::pair<int, int>> lines;
  for (int o = 0; o < outputs_; ++o) {
    for (int j = 0; j < inputs_; ++j) {
      if (Connection(j, o)) {
        lines.emplace_back(j, o);
      }
    }
  }
  return lines;
}

QColor COutSelLine::InputColor(int input) {
  // Each entry of kColors is the colour of the input with the same index.
  static const std::array<QColor, kMaxInputs> kColors{QColor(255, 0, 0), QColor(153, 0, 153),
                                                      QColor(0, 255, 0), QColor(34, 188, 211)};
  return ValidInput(input) ? kColors[static_cast<size_t>(input)] : QColor(Qt::black);
}

void COutSelLine::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);
  // Antialiasing smooths the diagonal lines between anchors at different heights.
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (const auto& [input, output] : DrawnLines()) {
    painter.setPen(QPen(InputColor(input), 2));
    painter.drawLine(InputAnchor(input), OutputAnchor(output));
  }
}

}  // namespace korvex
