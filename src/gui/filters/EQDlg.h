// The parametric EQ panel of one channel: one column per EQ band (8 for an input, 6 for an
// output) with type, frequency, bandwidth (or shelf slope), Q, gain and "Bypass". Every edit
// goes straight into the band's CFilter (whose `changed` mark sends it to the processor), is
// copied to the channels linked to the edited one, and redraws the response graph with the
// band highlighted.
//
// Use (popups and channel pages):
//   auto* eq = new EQDlg(parent);
//   eq->Attach(&data, graph);         // the data set and the screen's response graph
//   eq->SetChannel(isInput, channel);
//   eq->InitRanges();                 // field kinds for the data set's model type
//   eq->LoadChannel();                // graph's current channel + every column filled
//   connect(graph, &CFStatic::filterDragged, eq, &EQDlg::RefreshBand);  // while it owns it
// `edited` tells the owner after each applied change (for the screen's own redraws).
#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;

namespace korvex {

class CAudio_Data;
class CEQ;
struct EqImportPlan;
class CFStatic;
class CFilter;
class NumEdit;
class NumSpin;
class SxGroupBox;

class EQDlg : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kColumns = 8;
  static constexpr int kColumnWidth = 130;
  static constexpr int kHeight = 210;

  struct Column {
    SxGroupBox* box = nullptr;
    QComboBox* type = nullptr;
    NumEdit* frequency = nullptr;
    NumSpin* frequencySpin = nullptr;
    NumEdit* bandwidth = nullptr;
    NumSpin* bandwidthSpin = nullptr;
    QComboBox* slope = nullptr;
    QLabel* unit = nullptr;
    NumEdit* q = nullptr;
    NumSpin* qSpin = nullptr;
    NumEdit* gain = nullptr;
    NumSpin* gainSpin = nullptr;
    QCheckBox* bypass = nullptr;
  };

  explicit EQDlg(QWidget* parent = nullptr);

  void Attach(CAudio_Data* dataSet, CFStatic* graph);
  void SetChannel(bool isInput, int channel);
  [[nodiscard]] bool IsInput() const { return isInput_; }
  [[nodiscard]] int Channel() const { return channel_; }
  // Field kinds and spinner ranges for the data set's model type: fine bandwidth steps
  // (0 .. 295) for the 4x8 family, coarse ones (0 .. 59) otherwise.
  void InitRanges();
  // Makes the channel the graph's current one and fills every band column from its filters.
  void LoadChannel();
  // Reads band `band` back after a graph drag, copies frequency, gain and bandwidth to the
  // linked channels and redraws the graph with the band highlighted.
  void RefreshBand(int band);
  // Applies an accepted import of a measurement program's filter text as one edit: the bands
  // (and those of the linked channels) and the level through their setters, then the columns
  // and the graph. False, changing nothing, for a refused plan.
  bool ApplyImport(const EqImportPlan& plan);

  [[nodiscard]] const Column& ColumnAt(int band) const {
    return columns_.at(static_cast<std::size_t>(band));
  }
  // Band columns in use (the chain's EQ bands).
  [[nodiscard]] int BandCount() const;

 signals:
  void edited(bool isInput, int channel);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void BuildColumn(int band);
  void FillColumn(int band);
  void ShowTypeLayout(int band, int type);
  [[nodiscard]] CEQ* Chain() const;
  [[nodiscard]] CFilter* Band(int band) const;
  void Applied(int band);

  void OnType(int band);
  void OnFrequency(int band);
  void OnBandwidth(int band, bool fromQ);
  void OnGain(int band);
  void OnSlope(int band);
  void OnBypass(int band);

  CAudio_Data* data_ = nullptr;
  CFStatic* graph_ = nullptr;
  bool isInput_ = true;
  int channel_ = 0;
  std::array<Column, kColumns> columns_;
};

}  // namespace korvex
