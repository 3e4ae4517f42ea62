// The limiter page of an output window (rows `Dsp24LimitDlg`, `Dsp26OutLimitDlg`,
// `Dsp48OutLimtDlg`): per output a threshold, an attack time and a release chosen as a multiple
// of the attack, whose field shows the multiple and the resulting time. The 4x8 page adds the
// choice of limiting or compressing, manual or automatic time constants (the attack then
// follows the output's high-pass frequency), the ratio and the clip limit.
#pragma once

#include <string>
#include <vector>

#include "editors/ChannelPage.h"

class QComboBox;

namespace korvex {

class NumEdit;
class NumSpin;

class LimitPage : public ChannelPage {
  Q_OBJECT

 public:
  enum Value { kThreshold, kAttack, kRelease, kClipLimit };

  LimitPage(ChannelPageHost& host, const LimitPageRow& row, QWidget* parent = nullptr);

  [[nodiscard]] PageKind Kind() const override { return PageKind::kLimit; }
  [[nodiscard]] std::string_view Module() const override { return row_.module; }
  [[nodiscard]] NumEdit* FieldOf(int output, Value value) const;
  [[nodiscard]] NumSpin* SpinOf(int output, Value value) const;
  // The 4x8 page's lists; null on the others.
  [[nodiscard]] QComboBox* ModeList(int output) const;
  [[nodiscard]] QComboBox* TimeList(int output) const;
  [[nodiscard]] QComboBox* RatioList(int output) const;

  // The crossover editor changed the output's high-pass frequency: outputs with automatic
  // time constants (and those of its link group) show the new automatic attack.
  void HighPassChanged(int output);

  // "16X (800ms)": the release multiple and the time it gives with the attack shown.
  [[nodiscard]] static std::string ReleaseText(int release, int attack);

 protected:
  void LoadColumn(int output) override;
  void OnChannelChosen(int output) override;

 private:
  struct Column {
    std::array<NumEdit*, 4> fields{};
    std::array<NumSpin*, 4> spins{};
    QComboBox* mode = nullptr;
    QComboBox* time = nullptr;
    QComboBox* ratio = nullptr;
  };

  void AddValue(Column& column, int output, Value value, const QString& unit, QWidget* box);
  void AddLists(Column& column, int output, QWidget* box);
  void ConfigureField(NumEdit* field, Value value) const;
  void ApplyValue(int output, Value value, bool typed);
  void ApplyList(int output, QComboBox* list);
  void ShowRelease(int output);
  void EnableFor(int output);
  [[nodiscard]] bool Automatic(int output) const;
  [[nodiscard]] const Column& ColumnOf(int output) const;

  const LimitPageRow& row_;
  std::vector<Column> columns_;
};

}  // namespace korvex
