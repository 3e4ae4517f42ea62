// The "XOver" popup: one column per output channel with its high-pass ("Hpf") and low-pass
// ("Lpf") frequency, characteristic and slope. Which columns, where it opens and whether edits
// spread to linked outputs come from its XOverPopupKind row ("Dsp48XoverDlg", ...).
//
// A click anywhere in a column first makes it the selected one (its frame in the channel's
// colour, the graph's current output); every edit applies to the output of the column it was
// made in. Rows that own the graph show it in the crossover mode and follow its drags.
#pragma once

#include <QWidget>
#include <vector>

#include "filters/CrossoverEdits.h"
#include "filters/EditorKinds.h"

class QComboBox;

namespace korvex {

class CAudio_Data;
class CFStatic;
class NumEdit;
class NumSpin;
class SxGroupBox;

class XOverPopup : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kColumnWidth = 112;

  struct Filter {
    NumEdit* frequency = nullptr;
    NumSpin* frequencySpin = nullptr;
    QComboBox* characteristic = nullptr;
    QComboBox* slope = nullptr;
  };
  struct Column {
    SxGroupBox* box = nullptr;
    Filter high;
    Filter low;
    [[nodiscard]] const Filter& Of(Crossover which) const {
      return which == Crossover::kHighPass ? high : low;
    }
  };

  XOverPopup(const XOverPopupKind& kind, CAudio_Data& dataSet, CFStatic& graph, QWidget* parent);

  // Fills every column and selects the column of `output`.
  void ShowFor(int output, int configuration);
  void HideEditor();
  void Reload();

  [[nodiscard]] const XOverPopupKind& Kind() const { return kind_; }
  [[nodiscard]] int SelectedColumn() const { return selected_; }
  [[nodiscard]] int ColumnCount() const { return shownColumns_; }
  [[nodiscard]] const Column& ColumnAt(int output) const {
    return columns_.at(static_cast<std::size_t>(output));
  }

 signals:
  // The selected column changed: the popup now edits this output.
  void channelChanged(int output);
  // The filters of this output changed.
  void outputEdited(int output);
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildColumn(int output);
  void BuildFilter(int output, Crossover which, Filter& filter, int top);
  void FillColumn(int output);
  void SelectColumn(int output);
  void OnFrequency(int output, Crossover which);
  void OnChoice(int output, Crossover which);
  void OnGraphDrag(int element);
  void Applied(int output, Crossover which);
  [[nodiscard]] CrossoverTarget Target(int output) const;
  void ReleaseGraph();

  const XOverPopupKind& kind_;
  CAudio_Data& data_;
  CFStatic& graph_;
  std::vector<Column> columns_;
  int shownColumns_ = 0;
  int selected_ = -1;
};

}  // namespace korvex
