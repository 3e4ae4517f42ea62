// The crossover panel of one output channel, embedded in the output channel page: a "Hpf" and a
// "Lpf" group, each with frequency field and arrows, slope list and the "L_R" / "BTWorth" /
// "Bessel" buttons (exactly one pressed). Edits go straight into the channel's two crossover
// filters; a high-pass above the low-pass is refused and the old value shown again.
//
// Use (channel pages):
//   auto* xover = new XOverDlg(parent);
//   xover->Attach(&data, graph);
//   xover->SetChannel(output);
//   xover->LoadChannel();
//   connect(graph, &CFStatic::filterDragged, xover, &XOverDlg::RefreshFrequency);  // as owner
#pragma once

#include <QWidget>
#include <array>

#include "filters/CrossoverEdits.h"

class QButtonGroup;
class QComboBox;
class QPushButton;

namespace korvex {

class CAudio_Data;
class CFStatic;
class NumEdit;
class NumSpin;
class SxGroupBox;

class XOverDlg : public QWidget {
  Q_OBJECT

 public:
  struct Group {
    SxGroupBox* box = nullptr;
    NumEdit* frequency = nullptr;
    NumSpin* frequencySpin = nullptr;
    QComboBox* slope = nullptr;
    QButtonGroup* characteristic = nullptr;  // button ids are the characteristic codes
    std::array<QPushButton*, 3> buttons{};   // "L_R", "BTWorth", "Bessel"
  };

  explicit XOverDlg(QWidget* parent = nullptr);

  void Attach(CAudio_Data* dataSet, CFStatic* graph);
  void SetChannel(int output);
  [[nodiscard]] int Channel() const { return output_; }
  // Fills both groups from the output's filters and redraws the graph.
  void LoadChannel();
  // After a graph drag: element 6 refreshes the high-pass field, element 7 the low-pass one.
  void RefreshFrequency(int element);

  [[nodiscard]] const Group& GroupOf(Crossover which) const {
    return groups_[which == Crossover::kHighPass ? 0 : 1];
  }

 signals:
  void edited(int output);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildGroup(Crossover which, const QString& title);
  void Fill(Crossover which);
  [[nodiscard]] Group& GroupFor(Crossover which) {
    return groups_[which == Crossover::kHighPass ? 0 : 1];
  }
  void OnFrequency(Crossover which);
  void OnSlope(Crossover which);
  void OnCharacteristic(Crossover which, int characteristic);
  void Applied();

  CAudio_Data* data_ = nullptr;
  CFStatic* graph_ = nullptr;
  int output_ = 0;
  std::array<Group, 2> groups_;
};

}  // namespace korvex
