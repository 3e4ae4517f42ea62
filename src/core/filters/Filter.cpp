/*
 * Keeps one filter's parameters in step with what is drawn from them. Every setter stores a value
 * and calls Recompute, which rebuilds the marker geometry at once, copies the parameters the curve
 * follows when the type has a response, and drops the cached shape. CurrentShape then rebuilds the
 * response and outline on the next GetResponse or GetAreaPolygon. Parameter setters set changed_;
 * plot size, marker kind, band number and scale mode do not. The scale mode decides how bandwidth
 * indices map to octaves, so it should be in place before indices are applied or read.
 */
#include "filters/Filter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/ArchiveReader.h"
#include "base/ArchiveWriter.h"
#include "base/DataDefine.h"
#include "filters/PlotMap.h"

namespace korvex {

// Runs Recompute once through SetPlotRect, so the geometry and curve parameters follow the default
// parameters before any plot size is set; changed_ stays 0.
CFilter::CFilter() {
  SetPlotRect({});
}

void CFilter::SetFrequency(int hz) {
  params_.frequency = hz;
  Recompute();
  changed_ = 1;
}

void CFilter::SetType(int type) {
  params_.type = type;
  if (type == filter_type::kLowPass) {
    // Only the low-pass type touches the saved frequency; switching to any other type keeps it.
    savedFrequency_ = kMaxFrequency;
  }
  Recompute();
  changed_ = 1;
}

void CFilter::SetGainIndex(int index) {
  ApplyGainIndex(index);
  Recompute();
  changed_ = 1;
}

void CFilter::SetGain(double db) {
  params_.gain = db;
  Recompute();
  changed_ = 1;
}

void CFilter::SetFlat(int flat) {
  // The flag is tested against the gain already stored, so call SetGain before SetFlat when both
  // change; SetFlat(0) right after SetGain(0.0) still leaves the band flat.
  params_.flat = params_.gain != 0.0 ? flat : 1;
  Recompute();
  changed_ = 1;
}

void CFilter::SetBandwidthIndex(int index) {
  ApplyBandwidthIndex(index);
  Recompute();
  changed_ = 1;
}

void CFilter::SetBandwidth(double octaves) {
  params_.bandwidth = octaves;
  Recompute();
  changed_ = 1;
}

void CFilter::SetCharacteristic(int characteristic) {
  params_.characteristic = characteristic;
  Recompute();
  changed_ = 1;
}

void CFilter::SetSlope(int slope) {
  params_.slope = slope;
  Recompute();
  changed_ = 1;
}

void CFilter::SetParams(const FilterParams& params, int savedFrequency) {
  params_ = params;
  savedFrequency_ = savedFrequency;
  Recompute();
  changed_ = 1;
}

void CFilter::SetHasGainMarker(int hasGainMarker) {
  // Chooses between the EQ and crossover marker geometry; only the geometry is rebuilt, the cached
  // response stays and changed_ is not set.
  hasGainMarker_ = hasGainMarker;
  RecomputeGeometry();
}

void CFilter::SetBandNumber(int bandNumber) {
  bandNumber_ = bandNumber;
}

void CFilter::SetScaleMode(int scaleMode) {
  scaleMode_ = scaleMode;
}

int CFilter::GetGainIndex() const {
  // A flat band reports the flat index whatever gain is stored, so the stored gain survives being
  // switched flat and back.
  if (params_.flat != 0) {
    return kFlatGainIndex;
  }
  // The offset and scale map -30 dB to 0, 0 dB to 300 and +15 dB to 450; a gain of 3.77 dB gives
  // 337.7 + 0.5 = 338.2 and so index 338.
  return TruncToInt((params_.gain + 30.0) * 10.0 + 0.5);
}

int CFilter::GetBandwidthIndex() const {
  // Inverse of ApplyBandwidthIndex: coarse 0.05 octaves gives 1 - 1 = 0 and 3.0 octaves gives 60 -
  // 1 = 59; the fine formula (1.0 octave gives 95) is also used for any mode that is neither
  // coarse nor fine.
  if (IsCoarseScale()) {
    return TruncToInt(std::round(params_.bandwidth * 20.0)) - 1;
  }
  return TruncToInt(std::round(params_.bandwidth * 100.0)) - 5;
}

std::string CFilter::GetFrequencyText() const {
  return FormatText("%dHz", params_.frequency);
}

std::string CFilter::GetGainText() const {
  return FormatText("%0.1fdB", params_.gain);
}

std::string CFilter::GetBandwidthText() const {
  return FormatText("%0.2fOct", params_.bandwidth);
}

std::string CFilter::GetQText() const {
  return FormatText("%0.3fQ", QOfOctaves(params_.bandwidth));
}

std::string CFilter::GetCharacteristicText() const {
  return CharacteristicText(params_.characteristic);
}

std::string CFilter::GetShelfSlopeText() const {
  return ShelfSlopeText(params_.slope);
}

std::string CFilter::GetCrossoverSlopeText() const {
  return CrossoverSlopeText(params_.slope);
}

std::string CFilter::GetTypeText() const {
  return FilterTypeText(params_.type);
}

std::string CFilter::BuildLabel() {
  const int type = params_.type;
  // Relies on the type numbering putting the parametric, shelf and crossover types in one run up
  // to low-pass; outside it the last label is returned unchanged.
  if (type < filter_type::kParametric || type > filter_type::kLowPass) {
    return labelText_;
  }
  std::string text = FormatText("%d", params_.frequency) + "Hz ";
  if (type == filter_type::kParametric) {
    text += FormatText("%.2f", params_.bandwidth) + "Oct ";
  }
  // Gain is shown only up to the high shelf, so a crossover label is just "80Hz ", while a
  // parametric band at 1000 Hz, 1.00 octaves and -3 dB reads "1000Hz 1.00Oct -3.0dB".
  if (type <= filter_type::kHighShelf) {
    text += (params_.flat != 0 ? std::string("0.0") : FormatText("%.1f", params_.gain)) + "dB";
  }
  labelText_ = text;
  return labelText_;
}

void CFilter::CopyFrom(const CFilter& other) {
  params_ = other.params_;
  // The saved frequency becomes the source's current frequency, not its saved one.
  savedFrequency_ = other.params_.frequency;
  Recompute();
}

void CFilter::LoadBand(int type, int frequency, int gainIndex, int bandwidthIndex, int slope) {
  params_.type = type;
  params_.frequency = frequency;
  ApplyGainIndex(gainIndex);
  ApplyBandwidthIndex(bandwidthIndex);
  params_.slope = slope;
  Recompute();
  changed_ = 1;
}

// The type is left as it is; the response follows whatever type the filter already has.
void CFilter::LoadCrossover(int characteristic, int frequency, int slope) {
  params_.characteristic = characteristic;
  params_.frequency = frequency;
  params_.slope = slope;
  Recompute();
}

void CFilter::Serialize(ArchiveWriter& archive) const {
  // Seven 32-bit integers and two doubles, 28 + 16 = 44 bytes, matching kSerializedSize; Load
  // reads the fields in exactly this order.
  archive.WriteInt32(params_.type);
  archive.WriteInt32(params_.frequency);
  archive.WriteInt32(savedFrequency_);
  archive.WriteDouble(params_.gain);
  archive.WriteInt32(params_.flat);
  archive.WriteDouble(params_.bandwidth);
  archive.WriteInt32(params_.characteristic);
  archive.WriteInt32(params_.slope);
  archive.WriteInt32(bandNumber_);
}

bool CFilter::Load(ArchiveReader& archive) {
  // Fields are read into locals and committed only after every check, so a bad record returns
  // before params_ is touched; a successful load does not set changed_.
  FilterParams read;
  read.type = archive.ReadInt32();
  read.frequency = archive.ReadInt32();
  const int savedFrequency = archive.ReadInt32();
  read.gain = archive.ReadDouble();
  read.flat = archive.ReadInt32();
  read.bandwidth = archive.ReadDouble();
  read.characteristic = archive.ReadInt32();
  read.slope = archive.ReadInt32();
  const int bandNumber = archive.ReadInt32();
  if (!archive.ok() || !std::isfinite(read.gain) || !std::isfinite(read.bandwidth)) {
    return false;
  }
  params_ = read;
  savedFrequency_ = savedFrequency;
  bandNumber_ = bandNumber;
  Recompute();
  return true;
}

void CFilter::SetPlotRect(const PlotRect& plot) {
  plotWidth_ = plot.Width();
  plotHeight_ = plot.Height();
  Recompute();
}

const GridArray& CFilter::GetResponse() const {
  return CurrentShape().response;
}

const std::array<PlotPoint, CFilter::kAreaPoints>& CFilter::GetAreaPolygon() const {
  return CurrentShape().area;
}

PlotPoint CFilter::DragOffsetFor(PlotPoint pointer) const {
  const PlotPoint centre = geometry_.marker.Centre();
  return {pointer.x - centre.x, pointer.y - centre.y};
}

bool CFilter::BandDragStep(PlotPoint pointer, PlotPoint dragOffset) {
  const int w = plotWidth_;
  const int h = plotHeight_;
  // Subtracting the grab offset keeps the marker centre, not the pointer, under the hand; both
  // coordinates become relative to the plot's top-left corner.
  int x = pointer.x - dragOffset.x - kPlotLeft;
  int y = pointer.y - dragOffset.y - kPlotTop;
  // x below 1 snaps to the left edge and x is capped at the width; y is held between h/11 and
  // 5h/6, e.g. 60..550 for a plot 660 high.
  x = x < 1 ? 0 : std::min(x, w);
  y = std::min(std::max(y, h / 11), 5 * h / 6);

  const int oldFrequency = params_.frequency;
  const int oldGainIndex = GetGainIndex();
  params_.frequency = FreqOfX(x, w);
  // Moved half a decibel away from 0 dB: a dragged band is never flat.
  double gain = DbOfY(y, h);
  gain += gain > 0.0 ? 0.5 : -0.5;
  params_.gain = std::clamp(gain, -30.0, 15.0);
  params_.flat = params_.gain == 0.0 ? 1 : 0;

  // The move is judged on frequency and gain index, so pointer movement within one 0.1 dB step
  // does not mark the band.
  const bool moved = params_.frequency != oldFrequency || GetGainIndex() != oldGainIndex;
  if (moved) {
    changed_ = 1;
  }
  // Snaps the stored gain to its index: a DbOfY of 3.27 becomes 3.77 above, index 338 and then 3.8
  // dB; flat is not rewritten here.
  params_.gain = GetGainIndex() * 0.1 - 30.0;
  Recompute();
  return moved;
}

bool CFilter::BandwidthDragStep(PlotPoint pointer, Handle handle) {
  const double hz = FreqOfX(pointer.x - kPlotLeft, plotWidth_);
  const double centre = params_.frequency;
  // Octaves from the centre out to the handle: a left handle at 500 Hz on a 1000 Hz band gives
  // log2(2) = 1, and a handle dragged past the centre gives a negative value that the clamp lifts
  // to 0.05.
  const double octaves = handle == Handle::kLeft ? std::log2(centre / hz) : std::log2(hz / centre);
  params_.bandwidth = std::clamp(octaves, 0.05, 3.0);
  // Goes through the index to snap to the scale's step and to mark the band; in a mode that is
  // neither coarse nor fine the unsnapped value stays. Always reports true.
  SetBandwidthIndex(GetBandwidthIndex());
  return true;
}

bool CFilter::CrossoverDragStep(PlotPoint pointer, PlotPoint dragOffset, int limit) {
  const int x = pointer.x - dragOffset.x - kPlotLeft;
  const bool highPass = params_.type == filter_type::kHighPass;
  int target = kMinFrequency;
  // A high-pass dragged left of the plot goes to the lowest frequency, which IsOff in the response
  // treats as switched off; x is capped at the plot width before conversion.
  if (!highPass || x >= 1) {
    const int hz = FreqOfX(std::min(x, plotWidth_), plotWidth_);
    target = highPass ? std::min(hz, limit) : std::max(hz, limit);
  }
  // An unchanged frequency returns before SetFrequency, so nothing is marked or recomputed.
  if (target == params_.frequency) {
    return false;
  }
  SetFrequency(target);
  return true;
}

void CFilter::ApplyGainIndex(int index) {
  // Used by SetGainIndex and LoadBand; unlike SetGain this rewrites flat from the computed gain.
  params_.gain = index * 0.1 - 30.0;
  params_.flat = params_.gain == 0.0 ? 1 : 0;
}

void CFilter::ApplyBandwidthIndex(int index) {
  // Coarse index 19 gives 19 x 0.05 + 0.05 = 1.0 octave; fine index 95 gives 95 x 0.01 + 0.05 =
  // 1.0 octave.
  if (IsCoarseScale()) {
    params_.bandwidth = index * 0.05 + 0.05;
  } else if (IsFineScale()) {
    params_.bandwidth = index * 0.01 + 0.05;
  }
}

void CFilter::Recompute() {
  RecomputeGeometry();
  // Geometry always follows params_; resetting shape_ only drops this filter's reference, so
  // copies sharing the old Shape keep it.
  if (HasResponse(params_.type)) {
    curveParams_ = params_;
  }
  shape_.reset();
}

void CFilter::RecomputeGeometry() {
  if (hasGainMarker_ != 0) {
    geometry_ = EqMarkerGeometry(params_.type, params_.frequency, params_.gain, params_.flat != 0,
                                 params_.bandwidth, plotWidth_, plotHeight_);
  } else {
    geometry_ = CrossoverMarkerGeometry(params_.type == filter_type::kHighPass, params_.frequency,
                                        plotWidth_, plotHeight_);
  }
}

const CFilter::Shape& CFilter::CurrentShape() const {
  // Filled on the first call after Recompute; later calls return the same object until the next
  // change.
  if (shape_) {
    return *shape_;
  }
  auto shape = std::make_shared<Shape>();
  (void)ComputeResponse(curveParams_, shape->response);
  const GridArray& grid = FrequencyGrid();
  const int zeroY = YOf(0.0, plotHeight_) + kPlotTop;
  // Area points 0 and kAreaPoints - 1 sit at 0 dB on the left and right edges; grid point i goes
  // to area point i + 1, closing the outline around the curve.
  shape->area.front() = {kPlotLeft, zeroY};
  shape->area.back() = {plotWidth_ + kPlotLeft, zeroY};
  for (std::size_t i = 0; i < grid.size(); ++i) {
    shape->area[i + 1] = {XOf(grid[i], plotWidth_) + kPlotLeft,
                          YOf(shape->response[i], plotHeight_) + kPlotTop};
  }
  shape_ = std::move(shape);
  return *shape_;
}

// k4x8 is the fine scale, k2x4 and k3x6 the coarse ones; any other mode is neither, and
// ApplyBandwidthIndex then changes nothing.
bool CFilter::IsFineScale() const {
  return scaleMode_ == model_type::k4x8;
}

bool CFilter::IsCoarseScale() const {
  return scaleMode_ == model_type::k2x4 || scaleMode_ == model_type::k3x6;
}

}  // namespace korvex
