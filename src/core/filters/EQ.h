// The filter chain of one channel: EQ bands followed by one high-pass and one low-pass filter,
// and the summed curve of the chain in plot coordinates. Inputs carry 8 bands, outputs 6; the
// chain always has its full length.
#pragma once

#include <array>
#include <vector>

#include "filters/Filter.h"
#include "filters/FrequencyGrid.h"
#include "filters/PlotTypes.h"

namespace korvex {

class ArchiveReader;
class ArchiveWriter;

class CEQ {
 public:
  static constexpr int kInputCount = 10;
  static constexpr int kOutputCount = 8;

  CEQ() = default;
  // Builds `count` filters (at least 2): bands 0 .. count-3 at the channel side's default
  // frequencies, then the high-pass at 20 Hz and the low-pass at 20000 Hz (both off).
  // Throws std::invalid_argument for a count below 2.
  void Create(bool isInput, int count);

  [[nodiscard]] int GetSize() const { return static_cast<int>(filters_.size()); }
  [[nodiscard]] CFilter& GetAt(int index) { return filters_.at(static_cast<std::size_t>(index)); }
  [[nodiscard]] const CFilter& GetAt(int index) const {
    return filters_.at(static_cast<std::size_t>(index));
  }
  [[nodiscard]] int BandCount() const { return GetSize() - 2; }
  // The last two elements; a chain whose elements there are not a high-pass and a low-pass is a
  // programming error (std::logic_error).
  [[nodiscard]] CFilter& GetHighPass();
  [[nodiscard]] const CFilter& GetHighPass() const;
  [[nodiscard]] CFilter& GetLowPass();
  [[nodiscard]] const CFilter& GetLowPass() const;

  // Bandwidth step scale of every filter (the data set's model type).
  void SetScaleMode(int scaleMode);

  // Stores the plot size, resets the curve to the plot's middle line and passes the plot on to
  // every filter.
  void SetPlotRect(const PlotRect& plot);
  [[nodiscard]] int GetPlotWidth() const { return plotWidth_; }
  [[nodiscard]] int GetPlotHeight() const { return plotHeight_; }

  // Curve of the EQ bands only (input channels).
  void SumBands();
  // Curve of every filter, crossover filters included (output channels).
  void SumAll();
  // Summed level in dB of the last sum.
  [[nodiscard]] const GridArray& GetSum() const { return sum_; }
  [[nodiscard]] const std::array<PlotPoint, kGridPoints>& GetCurve() const { return curve_; }
  [[nodiscard]] const std::array<PlotPointF, kGridPoints>& GetCurveF() const { return curveF_; }

  // Element by element with the filter's CopyFrom; chains of different length copy the common
  // part.
  void CopyFrom(const CEQ& other);
  // Each filter's 44-byte record in element order, nothing else.
  void Serialize(ArchiveWriter& archive) const;
  // Reads one record per element. Refused, leaving the chain unchanged, when the archive ends
  // early, a value is not finite, or a record's type does not fit its place (band types 0..2,
  // then high-pass, then low-pass).
  [[nodiscard]] bool Load(ArchiveReader& archive);

 private:
  void Sum(int count);
  [[nodiscard]] bool TypesFitPlaces() const;

  std::vector<CFilter> filters_;
  GridArray sum_{};
  std::array<PlotPoint, kGridPoints> curve_{};
  std::array<PlotPointF, kGridPoints> curveF_{};
  int plotWidth_ = 0;
  int plotHeight_ = 0;
};

}  // namespace korvex
