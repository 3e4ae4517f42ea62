// Link timing against the virtual processor over loopback TCP: how close the connect sequence
// and a 30-program backup come to their lower bound of one request per link-timer tick.
// Reported as counters: `ratio` = measured time / (requests x tick period); the goal is <= 1.05.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "DeviceRunner.h"
#include "SimServer.h"

namespace korvex {
namespace {

constexpr int kConnectRequests = 31 + 5 + 12;  // names, system items, live channels
constexpr int kBackupRequests = 30 * 12;

struct Sim {
  Sim() : server(SimServerOptions{}) {
    if (!server.Start()) {
      throw std::runtime_error("virtual processor did not start: " + server.Error());
    }
  }
  LinkOptions Link() const {
    LinkOptions link;
    link.host = "127.0.0.1";
    link.tcpPort = static_cast<std::uint16_t>(server.Port());
    return link;
  }
  SimServer server;
};

void Report(benchmark::State& state, double seconds, int requests, int tickMs) {
  state.SetIterationTime(seconds);
  state.counters["requests"] = requests;
  state.counters["bound_s"] = requests * tickMs / 1000.0;
  state.counters["ratio"] = seconds / (requests * tickMs / 1000.0);
}

void BM_ConnectToReady(benchmark::State& state) {
  Sim sim;
  for (auto _ : state) {
    DeviceRunner runner(sim.Link(), nullptr);
    const auto start = std::chrono::steady_clock::now();
    if (!runner.Connect()) {
      state.SkipWithError(runner.Failure().c_str());
      return;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    Report(state, took.count(), kConnectRequests, runner.Session().Profile().timerMs);
  }
}
BENCHMARK(BM_ConnectToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BackupThirtyPrograms(benchmark::State& state) {
  Sim sim;
  const auto bank = std::filesystem::temp_directory_path() / "korvexlink-bench.add";
  for (auto _ : state) {
    DeviceRunner runner(sim.Link(), nullptr);
    if (!runner.Connect()) {
      state.SkipWithError(runner.Failure().c_str());
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    if (!runner.Session().ReadAllPrograms(bank) || !runner.RunUntilIdle()) {
      state.SkipWithError("backup failed");
      return;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    Report(state, took.count(), kBackupRequests, runner.Session().Profile().timerMs);
  }
  std::filesystem::remove(bank);
}
BENCHMARK(BM_BackupThirtyPrograms)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace korvex

BENCHMARK_MAIN();
