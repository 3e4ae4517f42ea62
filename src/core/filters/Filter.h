// One EQ band or crossover filter of a channel: its parameters, its magnitude response on the
// 241-point grid, and the marker geometry the response graph draws and hit-tests. Every
// parameter setter recomputes what depends on the parameter and sets the `changed` mark that
// the data set's change scan turns into a device write.
//
// Geometry and response are always derived from the current parameters and plot size. Hover
// and drag flags are not part of a filter: the graph owns them and passes the drag offset to
// the drag steps.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "filters/FilterResponse.h"
#include "filters/FrequencyGrid.h"
#include "filters/MarkerGeometry.h"
#include "filters/PlotTypes.h"

namespace korvex {

class ArchiveReader;
class ArchiveWriter;

class CFilter {
 public:
  static constexpr int kAreaPoints = kGridPoints + 2;
  static constexpr int kSerializedSize = 44;
  enum class Handle { kLeft, kRight };

  CFilter();

  // ---- Parameters ----
  void SetFrequency(int hz);
  // Setting the low-pass type also sets the saved frequency to 20000.
  void SetType(int type);
  // gain = index x 0.1 - 30 dB; the band is flat exactly at index 300 (0 dB).
  void SetGainIndex(int index);
  void SetGain(double db);
  // A band whose gain is 0 dB stays flat whatever `flat` says.
  void SetFlat(int flat);
  // Coarse modes 0 and 2: 0.05 octave steps; fine mode 3: 0.01 octave steps, both from 0.05
  // octaves. Other modes leave the bandwidth unchanged.
  void SetBandwidthIndex(int index);
  void SetBandwidth(double octaves);
  void SetCharacteristic(int characteristic);
  void SetSlope(int slope);
  void SetHasGainMarker(int hasGainMarker);
  void SetBandNumber(int bandNumber);
  void SetScaleMode(int scaleMode);
  // Stores a whole parameter set and the saved frequency at once and marks the filter, as the
  // single setters do. Undo uses it: a band is written as one record anyway, and SetFlat's rule
  // (a 0 dB band is flat) makes some states unreachable one setter at a time.
  void SetParams(const FilterParams& params, int savedFrequency);
  // A plain store: the saved frequency is kept in program files but never sent.
  void SetSavedFrequency(int hz) { savedFrequency_ = hz; }
  void ClearChanged() { changed_ = 0; }
  void SetChanged(int changed) { changed_ = changed; }

  [[nodiscard]] int GetType() const { return params_.type; }
  [[nodiscard]] int GetFrequency() const { return params_.frequency; }
  [[nodiscard]] int GetSavedFrequency() const { return savedFrequency_; }
  [[nodiscard]] double GetGain() const { return params_.gain; }
  [[nodiscard]] int GetFlat() const { return params_.flat; }
  [[nodiscard]] double GetBandwidth() const { return params_.bandwidth; }
  [[nodiscard]] int GetCharacteristic() const { return params_.characteristic; }
  [[nodiscard]] int GetSlope() const { return params_.slope; }
  [[nodiscard]] int GetBandNumber() const { return bandNumber_; }
  [[nodiscard]] int GetHasGainMarker() const { return hasGainMarker_; }
  [[nodiscard]] int GetChanged() const { return changed_; }
  [[nodiscard]] int GetScaleMode() const { return scaleMode_; }
  [[nodiscard]] const FilterParams& GetParams() const { return params_; }
  // 300 (0 dB) for a flat band, else the nearest index 0..450 of the gain.
  [[nodiscard]] int GetGainIndex() const;
  // Step of the bandwidth in the filter's scale (coarse 0..59, fine 0..295).
  [[nodiscard]] int GetBandwidthIndex() const;

  // ---- Texts of the parameter list ----
  [[nodiscard]] std::string GetFrequencyText() const;
  [[nodiscard]] std::string GetGainText() const;
  [[nodiscard]] std::string GetBandwidthText() const;
  [[nodiscard]] std::string GetQText() const;
  [[nodiscard]] std::string GetCharacteristicText() const;
  [[nodiscard]] std::string GetShelfSlopeText() const;
  [[nodiscard]] std::string GetCrossoverSlopeText() const;
  [[nodiscard]] std::string GetTypeText() const;
  // Builds the parameter text shown beside the selected marker; other types than 0..4 keep the
  // previous text.
  std::string BuildLabel();
  [[nodiscard]] const std::string& GetLabelText() const { return labelText_; }

  // ---- Copy and loading ----
  // Copies type, frequency, gain, flat, bandwidth, characteristic and slope, and saves the
  // source's frequency; band number, marker kind, scale mode and `changed` stay.
  void CopyFrom(const CFilter& other);
  // EQ band record from the device; sets `changed` like the gain and bandwidth setters. The
  // response is computed once every value, the slope included, is in place.
  void LoadBand(int type, int frequency, int gainIndex, int bandwidthIndex, int slope);
  // Crossover record from the device; does not set `changed`.
  void LoadCrossover(int characteristic, int frequency, int slope);
  // The 44-byte record of program files.
  void Serialize(ArchiveWriter& archive) const;
  // Reads the record into this filter. A truncated record, or a gain or bandwidth that is not a
  // finite number, is refused and leaves the filter unchanged.
  [[nodiscard]] bool Load(ArchiveReader& archive);

  // ---- Response and display geometry ----
  // The response and the outline are worked out when first asked for after a change, so that
  // building, copying and loading filters costs nothing for curves that nobody draws. The
  // references stay valid until the filter changes.
  [[nodiscard]] const GridArray& GetResponse() const;
  // Size of the plot the geometry refers to; only its width and height matter.
  void SetPlotRect(const PlotRect& plot);
  [[nodiscard]] int GetPlotWidth() const { return plotWidth_; }
  [[nodiscard]] int GetPlotHeight() const { return plotHeight_; }
  [[nodiscard]] const PlotRect& GetMarkerRect() const { return geometry_.marker; }
  [[nodiscard]] const PlotRect& GetBwLeftRect() const { return geometry_.bwLeft; }
  [[nodiscard]] const PlotRect& GetBwRightRect() const { return geometry_.bwRight; }
  [[nodiscard]] const PlotRect& GetLabelRect() const { return geometry_.label; }
  // Closed outline of the curve: the 0 dB point at each plot edge around the 241 curve points.
  [[nodiscard]] const std::array<PlotPoint, kAreaPoints>& GetAreaPolygon() const;

  // ---- Drag arithmetic of the response graph ----
  // Offset captured when a marker is grabbed: pointer minus marker centre.
  [[nodiscard]] PlotPoint DragOffsetFor(PlotPoint pointer) const;
  // Moves an EQ band to the pointer; returns whether its frequency or gain index changed.
  bool BandDragStep(PlotPoint pointer, PlotPoint dragOffset);
  // Sets the bandwidth from a handle's position, snapped to the filter's scale.
  bool BandwidthDragStep(PlotPoint pointer, Handle handle);
  // Moves a crossover marker; `limit` is the other crossover filter's frequency, which the
  // high-pass cannot pass upward and the low-pass downward. Returns whether the frequency
  // changed.
  bool CrossoverDragStep(PlotPoint pointer, PlotPoint dragOffset, int limit);

 private:
  void ApplyGainIndex(int index);
  void ApplyBandwidthIndex(int index);
  void Recompute();
  void RecomputeGeometry();
  // The response on the grid and the closed outline drawn from it.
  struct Shape {
    GridArray response{};
    std::array<PlotPoint, kAreaPoints> area{};
  };
  const Shape& CurrentShape() const;
  [[nodiscard]] bool IsFineScale() const;
  [[nodiscard]] bool IsCoarseScale() const;

  FilterParams params_;
  int savedFrequency_ = 20;
  int bandNumber_ = 0;
  int hasGainMarker_ = 1;
  int changed_ = 0;
  int scaleMode_ = 3;
  int plotWidth_ = 0;
  int plotHeight_ = 0;
  MarkerGeometry geometry_;
  // The parameters the response follows: the latest ones of a type that has a response, so that
  // an unknown type from outside keeps the curve the filter had.
  FilterParams curveParams_;
  // Derived from curveParams_ and the plot size; none until asked for after a change. Copies of
  // a filter share it, which keeps copying a filter cheap.
  mutable std::shared_ptr<const Shape> shape_;
  std::string labelText_;
};

}  // namespace korvex
