// Cost of the filter math: one filter recompute per type, one chain sum with its curve, and a
// whole 4-input / 8-output device recomputed and summed.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "filters/EQ.h"
#include "filters/Filter.h"

namespace korvex {
namespace {

const PlotRect kPlot{0, 0, 900, 360};

CFilter MakeFilter(int type, int characteristic, int slope) {
  CFilter filter;
  filter.SetPlotRect(kPlot);
  filter.SetType(type);
  filter.SetCharacteristic(characteristic);
  filter.SetSlope(slope);
  filter.SetGainIndex(390);
  filter.SetBandwidthIndex(95);
  filter.SetFrequency(1000);
  return filter;
}

// Each iteration changes the frequency, which recomputes the geometry, and reads the response,
// which computes the 241 points again (a filter computes its response when it is first read).
void RecomputeLoop(benchmark::State& state, CFilter filter) {
  int hz = 1000;
  for (auto _ : state) {
    hz = hz == 1000 ? 1001 : 1000;
    filter.SetFrequency(hz);
    benchmark::DoNotOptimize(filter.GetResponse().data());
  }
}

void BM_Parametric(benchmark::State& state) {
  RecomputeLoop(state, MakeFilter(filter_type::kParametric, 0, 0));
}
void BM_LowShelf(benchmark::State& state) {
  RecomputeLoop(state, MakeFilter(filter_type::kLowShelf, 0, 1));
}
void BM_HighShelf(benchmark::State& state) {
  RecomputeLoop(state, MakeFilter(filter_type::kHighShelf, 0, 1));
}
// Arguments: characteristic (0 L_R, 1 Bessel, 2 BTWorth), slope (0 12dB .. 3 48dB).
void BM_HighPass(benchmark::State& state) {
  RecomputeLoop(state, MakeFilter(filter_type::kHighPass, static_cast<int>(state.range(0)),
                                  static_cast<int>(state.range(1))));
}
void BM_LowPass(benchmark::State& state) {
  RecomputeLoop(state, MakeFilter(filter_type::kLowPass, static_cast<int>(state.range(0)),
                                  static_cast<int>(state.range(1))));
}

BENCHMARK(BM_Parametric);
BENCHMARK(BM_LowShelf);
BENCHMARK(BM_HighShelf);
BENCHMARK(BM_HighPass)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}});
BENCHMARK(BM_LowPass)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}});

CEQ ActiveChain(bool isInput) {
  CEQ eq;
  eq.Create(isInput, isInput ? CEQ::kInputCount : CEQ::kOutputCount);
  eq.SetPlotRect(kPlot);
  for (int band = 0; band < eq.BandCount(); ++band) {
    eq.GetAt(band).SetGainIndex(300 + 10 * (band + 1));
  }
  eq.GetHighPass().SetSlope(3);
  eq.GetHighPass().SetFrequency(80);
  eq.GetLowPass().SetSlope(3);
  eq.GetLowPass().SetFrequency(12000);
  return eq;
}

void BM_ChainSumAndCurve(benchmark::State& state) {
  CEQ eq = ActiveChain(false);
  for (auto _ : state) {
    eq.SumAll();
    benchmark::DoNotOptimize(eq.GetCurve().data());
  }
}
BENCHMARK(BM_ChainSumAndCurve);

// Every filter of 4 input chains (8 bands + crossovers) and 8 output chains (6 bands +
// crossovers) recomputed, then every chain summed into its curve.
void BM_WholeDevice(benchmark::State& state) {
  std::vector<CEQ> inputs(4, ActiveChain(true));
  std::vector<CEQ> outputs(8, ActiveChain(false));
  int step = 0;
  for (auto _ : state) {
    step ^= 1;
    for (auto* chains : {&inputs, &outputs}) {
      for (CEQ& eq : *chains) {
        for (int i = 0; i < eq.GetSize(); ++i) {
          CFilter& filter = eq.GetAt(i);
          filter.SetFrequency(filter.GetFrequency() + (step != 0 ? 1 : -1));
        }
      }
    }
    for (CEQ& eq : inputs) {
      eq.SumBands();
    }
    for (CEQ& eq : outputs) {
      eq.SumAll();
    }
    benchmark::DoNotOptimize(outputs.back().GetCurve().data());
  }
}
BENCHMARK(BM_WholeDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvex

BENCHMARK_MAIN();
