// The delay page of a channel window (rows `Dsp24DelayDlg` ... `Dsp48OutDelayDlg`): per channel
// a fader and the delay shown three ways, as a time, as the distance sound travels in it in
// metres and in feet. The distances follow the data set's temperature; changing the temperature
// changes no delay and writes only the temperature (system item 22).
#pragma once

#include <array>
#include <vector>

#include "editors/ChannelPage.h"

namespace korvex {

class Fader;
class NumEdit;
class NumSpin;

class DelayPage : public ChannelPage {
  Q_OBJECT

 public:
  enum Field { kTime, kMetres, kFeet };

  DelayPage(ChannelPageHost& host, const DelayPageRow& row, QWidget* parent = nullptr);

  [[nodiscard]] PageKind Kind() const override { return PageKind::kDelay; }
  [[nodiscard]] std::string_view Module() const override { return row_.module; }
  [[nodiscard]] Fader* FaderOf(int channel) const;
  [[nodiscard]] NumEdit* FieldOf(int channel, Field field) const;
  [[nodiscard]] NumEdit* TemperatureField() const { return temperatureField_; }
  [[nodiscard]] NumSpin* TemperatureSpin() const { return temperatureSpin_; }

 protected:
  void LoadColumn(int channel) override;
  [[nodiscard]] bool HighlightsOnRefresh() const override { return row_.highlightOnRefresh; }

 private:
  using Fields = std::array<NumEdit*, 3>;

  QWidget* BuildTemperature();
  void ShowCode(int channel, int code);
  void Apply(int channel, int code, bool typed);
  void ApplyTemperature(int celsius);

  const DelayPageRow& row_;
  int maximum_ = 0;
  std::vector<Fader*> faders_;
  std::vector<Fields> fields_;
  NumEdit* temperatureField_ = nullptr;
  NumSpin* temperatureSpin_ = nullptr;
};

}  // namespace korvex
