/*
 * Builds one check box per input in each output column; the box for input j stands for bit j of
 * the output's source mask. LoadColumn ticks the shown boxes from the mask. A click rebuilds the
 * mask, stores it and reports it to the host. Inputs that follow the configuration are hidden
 * beyond the number of input channels the host shows.
 */
#include "editors/MixerPage.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace korvex {

namespace {

// Keeps only the low four bits, one per input, for at most four inputs.
constexpr unsigned kInputBits = 0x0F;

}  // namespace

MixerPage::MixerPage(ChannelPageHost& host, const MixerPageRow& row, QWidget* parent)
    : ChannelPage(host, row.columns, LinkRule::kNone, parent), row_(row) {
  for (int o = 0; o < ColumnCount(); ++o) {
    std::vector<QCheckBox*> boxes;
    for (int j = 0; j < row_.inputs.count; ++j) {
      auto* box = new QCheckBox(QString::fromStdString(row_.inputs.Title(j)), this);
      ColumnLayout(o)->addWidget(box);
      boxes.push_back(box);
      connect(box, &QCheckBox::clicked, this, [this, o, j](bool ticked) { Click(o, j, ticked); });
    }
    ColumnLayout(o)->addStretch(1);
    boxes_.push_back(std::move(boxes));
  }
}

QCheckBox* MixerPage::BoxOf(int output, int input) const {
  return boxes_.at(static_cast<std::size_t>(output)).at(static_cast<std::size_t>(input));
}

bool MixerPage::InputShown(int input) const {
  // Inputs that don't follow the configuration are always shown. The others are shown only below
  // the host's input channel count, so with two shown inputs, inputs 2 and 3 are hidden.
  return !row_.inputs.followsConfiguration || input < Host().ShownChannels(Side::Input);
}

void MixerPage::ApplyConfiguration() {
  for (int o = 0; o < ColumnCount(); ++o) {
    for (int j = 0; j < row_.inputs.count; ++j) {
      BoxOf(o, j)->setVisible(InputShown(j));
    }
  }
}

void MixerPage::LoadColumn(int output) {
  const unsigned mask = Data().GetOutput(output).GetSource();
  for (int j = 0; j < row_.inputs.count; ++j) {
    if (InputShown(j)) {
      // Hidden inputs keep whatever tick they had.
      BoxOf(output, j)->setChecked((mask >> j & 1U) != 0);
    }
  }
}

void MixerPage::Click(int output, int input, bool ticked) {
  CAudio_OutData& record = Data().GetOutput(output);
  const unsigned bit = 1U << input;
  // Clears the clicked input's bit, then sets it if ticked. With source 0b0101, ticking input 1
  // gives 0b0111, and unticking input 0 from 0b0001 gives 0.
  const unsigned mask = ((record.GetSource() & ~bit) | (ticked ? bit : 0U)) & kInputBits;
  // On rows that don't keep one input, an empty mask is stored as it is.
  if (mask == 0 && row_.keepOneInput) {
    BoxOf(output, input)->setChecked(true);  // an output keeps at least one input
    return;
  }
  record.SetSource(static_cast<std::uint8_t>(mask));
  Host().SourcesChanged(output, mask);
}

}  // namespace korvex
