/*
 * Builds and keeps one channel's filter chain and its summed curve. Create lays out the band
 * filters and then the high-pass and low-pass pair that GetHighPass, GetLowPass and TypesFitPlaces
 * expect in the last two places. SetPlotRect stores the plot size and fixes each curve point's x;
 * Sum later sets only the y of each point from the summed dB, using the height SetPlotRect stored.
 * Load reads into a copy and takes its filters over only once every record has been read and
 * checked.
 */
#include "filters/EQ.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "base/DataDefine.h"
#include "filters/PlotMap.h"

namespace korvex {
namespace {

constexpr std::array<int, 8> kInputBandFrequencies = {43, 92, 200, 430, 928, 2000, 4308, 17219};
constexpr std::array<int, 6> kOutputBandFrequencies = {53, 143, 386, 1035, 2778, 7445};

// A band index past the side's table (8 or more on an input, 6 or more on an output) gets
// kMinFrequency; a negative band also lands there, because the size_t cast turns it into a huge
// index.
int DefaultBandFrequency(bool isInput, int band) {
  const auto index = static_cast<std::size_t>(band);
  if (isInput) {
    return index < kInputBandFrequencies.size() ? kInputBandFrequencies[index] : kMinFrequency;
  }
  return index < kOutputBandFrequencies.size() ? kOutputBandFrequencies[index] : kMinFrequency;
}

// ClearChanged runs after every setter, so none of the set-up values is left flagged as a change.
CFilter MakeCrossover(int type, int frequency, int bandNumber) {
  CFilter filter;
  filter.SetHasGainMarker(0);
  filter.SetType(type);
  filter.SetFrequency(frequency);
  filter.SetBandNumber(bandNumber);
  filter.ClearChanged();
  return filter;
}

}  // namespace

// With count 10 (kInputCount) the loop makes bands 0..7 and the crossovers follow at indices 8 and
// 9; both crossovers carry band number count - 1 rather than their own index. The new vector
// replaces filters_ in one move at the end.
void CEQ::Create(bool isInput, int count) {
  if (count < 2) {
    throw std::invalid_argument("a filter chain needs its two crossover filters");
  }
  std::vector<CFilter> filters;
  filters.reserve(static_cast<std::size_t>(count));
  for (int band = 0; band < count - 2; ++band) {
    CFilter filter;
    filter.SetType(filter_type::kParametric);
    filter.SetBandNumber(band);
    filter.SetFrequency(DefaultBandFrequency(isInput, band));
    filter.ClearChanged();
    filters.push_back(filter);
  }
  filters.push_back(MakeCrossover(filter_type::kHighPass, kMinFrequency, count - 1));
  filters.push_back(MakeCrossover(filter_type::kLowPass, kMaxFrequency, count - 1));
  filters_ = std::move(filters);
}

CFilter& CEQ::GetHighPass() {
  // The non-const overload reuses the const check and casts the constness away, which is valid
  // because *this is itself non-const here.
  return const_cast<CFilter&>(std::as_const(*this).GetHighPass());
}

const CFilter& CEQ::GetHighPass() const {
  // GetAt uses vector::at, so for a chain shorter than 2 the negative index becomes a huge one and
  // std::out_of_range is thrown before the type check.
  const CFilter& filter = GetAt(GetSize() - 2);
  if (filter.GetType() != filter_type::kHighPass) {
    throw std::logic_error("chain element before last is not a high-pass filter");
  }
  return filter;
}

CFilter& CEQ::GetLowPass() {
  return const_cast<CFilter&>(std::as_const(*this).GetLowPass());
}

const CFilter& CEQ::GetLowPass() const {
  const CFilter& filter = GetAt(GetSize() - 1);
  if (filter.GetType() != filter_type::kLowPass) {
    throw std::logic_error("last chain element is not a low-pass filter");
  }
  return filter;
}

void CEQ::SetScaleMode(int scaleMode) {
  for (CFilter& filter : filters_) {
    filter.SetScaleMode(scaleMode);
  }
}

// x depends only on the grid frequency and the width; y starts on the middle line, height / 2,
// until a Sum moves it. The integer and float curves are filled side by side.
void CEQ::SetPlotRect(const PlotRect& plot) {
  plotWidth_ = plot.Width();
  plotHeight_ = plot.Height();
  const GridArray& grid = FrequencyGrid();
  for (std::size_t i = 0; i < grid.size(); ++i) {
    curve_[i] = {XOf(grid[i], plotWidth_) + kPlotLeft, plotHeight_ / 2};
    curveF_[i] = {static_cast<float>(XOfF(grid[i], plotWidth_) + kPlotLeft),
                  static_cast<float>(plotHeight_ / 2)};
  }
  for (CFilter& filter : filters_) {
    filter.SetPlotRect(plot);
  }
}

void CEQ::SumBands() {
  Sum(BandCount());
}

void CEQ::SumAll() {
  Sum(GetSize());
}

// Levels in dB add, so adding each element's response point by point gives the cascade's level;
// with count = BandCount() the last two (crossover) elements are left out. Example: bands at +3 dB
// and -1 dB at one point sum to +2 dB there.
void CEQ::Sum(int count) {
  sum_.fill(0.0);
  for (int element = 0; element < count; ++element) {
    const GridArray& response = GetAt(element).GetResponse();
    for (std::size_t i = 0; i < sum_.size(); ++i) {
      sum_[i] += response[i];
    }
  }
  for (std::size_t i = 0; i < sum_.size(); ++i) {
    curve_[i].y = YOf(sum_[i], plotHeight_) + kPlotTop;
    curveF_[i].y = static_cast<float>(YOfF(sum_[i], plotHeight_) + kPlotTop);
  }
}

// Copying between a 10-element and an 8-element chain touches elements 0..7 only; neither chain's
// length changes.
void CEQ::CopyFrom(const CEQ& other) {
  const std::size_t count = std::min(filters_.size(), other.filters_.size());
  for (std::size_t i = 0; i < count; ++i) {
    filters_[i].CopyFrom(other.filters_[i]);
  }
}

void CEQ::Serialize(ArchiveWriter& archive) const {
  for (const CFilter& filter : filters_) {
    filter.Serialize(archive);
  }
}

// Works on a full copy, so a record that fails part way through, or a type in the wrong place,
// returns false with filters_ as it was; only the filters are taken over from the copy.
bool CEQ::Load(ArchiveReader& archive) {
  CEQ loaded = *this;
  for (CFilter& filter : loaded.filters_) {
    if (!filter.Load(archive)) {
      return false;
    }
  }
  if (!loaded.TypesFitPlaces()) {
    return false;
  }
  filters_ = std::move(loaded.filters_);
  return true;
}

// Band places pass any type numerically from kParametric to kHighShelf. A chain shorter than 2 has
// a negative BandCount, so the loop is skipped, and the crossover test is skipped too.
bool CEQ::TypesFitPlaces() const {
  for (int element = 0; element < BandCount(); ++element) {
    const int type = GetAt(element).GetType();
    if (type < filter_type::kParametric || type > filter_type::kHighShelf) {
      return false;
    }
  }
  return filters_.size() < 2 || (GetAt(GetSize() - 2).GetType() == filter_type::kHighPass &&
                                 GetAt(GetSize() - 1).GetType() == filter_type::kLowPass);
}

}  // namespace korvex
