// korvexlink-sim: a virtual loudspeaker processor on 127.0.0.1 TCP and/or a pseudo-terminal.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "KorvexVersion.h"
#include "SimServer.h"
#include "SimStateFile.h"
#include "model/EqImport.h"
#include "programs/FileDiagnosis.h"

namespace {

using korvex::SimDeviceState;
using korvex::SimServerOptions;

// Strips an optional 0x or 0X prefix, accepts only the digit strings 24, 26 and 48, and reads them
// as hexadecimal. So "48" and "0x48" both give 0x48 (72), and "0x24" gives 36. Anything else,
// including "0x" alone or "48 ", returns -1, and std::stoi only ever sees one of the three
// accepted strings.
int ParseConfiguration(const std::string& text) {
  const std::string digits =
      text.starts_with("0x") || text.starts_with("0X") ? text.substr(2) : text;
  if (digits == "24" || digits == "26" || digits == "48") {
    return std::stoi(digits, nullptr, 16);
  }
  return -1;
}

// "CHA".."CHD" (inputs) or "CH1".."CH8" (outputs), any case: block and index, or false.
bool ParseChannel(const std::string& text, int& block, int& index) {
  const auto channel = korvex::EqChannelNamed(text);
  if (!channel) {
    return false;
  }
  // Block 1 marks an input and 2 an output. On failure block and index are left as they were.
  block = channel->isInput ? 1 : 2;
  index = channel->index;
  return true;
}

// Blocks until SIGINT or SIGTERM; both are blocked in every thread started after this.
sigset_t BlockStopSignals() {
  // The returned set is the one main later hands to sigwait. Threads created after this inherit
  // the mask, so the signals stay pending for sigwait instead of interrupting a worker.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

}  // namespace

// Parses and checks the options, loads any saved state, then checks that the state can be saved.
// It then blocks the stop signals, starts the server, prints the announcement lines and waits for
// a stop signal. Finally it stops the server and saves the state. Usage errors exit 2, runtime
// failures exit 1.
int main(int argc, char** argv) {
  CLI::App app{
      "korvexlink-sim: a virtual loudspeaker processor for KorvexLink. It answers every read "
      "with the data reply a processor sends and applies and acknowledges every write. It "
      "serves 127.0.0.1 TCP and/or a pseudo-terminal and runs until SIGINT or SIGTERM.",
      "korvexlink-sim"};
  app.set_version_flag("--version", std::string("korvexlink-sim ") + korvex::kKorvexVersion);
  SimServerOptions options;
  options.port = 8899;
  // The default text "48" becomes configuration 0x48 once ParseConfiguration reads it.
  std::string configText = "48";
  std::string statePath;
  std::string logTarget;
  bool noTcp = false;
  // f aliases options.faults, so every fault option below writes straight into the options the
  // server is built with.
  auto& f = options.faults;

  app.add_option("--port", options.port,
                 "TCP port on 127.0.0.1; 0 picks a free one. Prints \"listening 127.0.0.1:PORT\"")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_flag("--no-tcp", noTcp, "Do not listen on TCP (use with --pty)");
  app.add_flag("--pty", options.pty,
               "Also serve a pseudo-terminal (raw, 57600 8N1). Prints \"pty /dev/pts/N\"");
  app.add_option("--config", configText,
                 "Channel configuration reported as system item 25: 24, 26 or 48 (hex, 0x "
                 "prefix allowed): 2x4, 2x6 or 4x8")
      ->capture_default_str();
  app.add_option("--seed", options.seed, "Start of the level meters' pseudo-random walk")
      ->capture_default_str();
  app.add_option("--state", statePath,
                 "JSON state file: loaded at start when it exists, saved at exit");
  app.add_option("--log", logTarget,
                 "Frame log, one line per frame (rx/tx/drop + hex); '-' for standard output");
  app.add_flag("--silent", f.silent, "Never reply (requests are still applied)");
  app.add_option("--drop-first", f.dropFirst, "Withhold the first N replies of each connection")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--drop-every", f.dropEvery, "Withhold every Nth reply of each connection")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--corrupt-every", f.corruptEvery, "Send every Kth reply with a wrong check byte")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--chunk", f.chunkSize, "Write replies in pieces of at most N bytes")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--delay", f.delayMs, "Hold every reply back MS milliseconds")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--baud", f.baud,
                 "Pace reply bytes like a serial line of this rate (10 bits a byte)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--greeting", f.greeting, "Text sent to each TCP client when it connects");
  app.add_option("--close-after", f.closeAfter,
                 "After the reply to the Nth request: hang up (TCP) or stop answering (pty)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--report-config-after", f.reportConfigAfter,
                 "Send an unsolicited configuration report (item 25): 0 on connect, N after "
                 "the Nth reply")
      ->check(CLI::Range(-1, 1 << 30));
  app.add_option("--ignore-write-every", f.ignoreWriteEvery,
                 "Acknowledge every Nth write of each connection without applying it (the "
                 "processor keeps its old value; try korvexlink-cli write --verify)")
      ->check(CLI::NonNegativeNumber);
  std::string ignoredChannel;
  app.add_option("--ignore-writes-to", ignoredChannel,
                 "Acknowledge every write to one channel without applying it: CHA-CHD (inputs) "
                 "or CH1-CH8 (outputs)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help, version or error text and returns its code.
    return app.exit(e) == 0 ? 0 : 2;  // --help is a success, every usage error exits 2
  }

  options.tcp = !noTcp;
  if (!options.tcp && !options.pty) {
    std::cerr << "korvexlink-sim: nothing to serve: --no-tcp needs --pty\n";
    return 2;
  }
  // ignoreBlock and ignoreIndex are only set when a channel is named and parses.
  if (!ignoredChannel.empty() && !ParseChannel(ignoredChannel, f.ignoreBlock, f.ignoreIndex)) {
    std::cerr << "korvexlink-sim: --ignore-writes-to must name a channel CHA-CHD or CH1-CH8\n";
    return 2;
  }
  // --config is validated even when a loaded state file will keep its own configuration, so a bad
  // value is refused either way.
  const int config = ParseConfiguration(configText);
  if (config < 0) {
    std::cerr << "korvexlink-sim: --config must be 24, 26 or 48\n";
    return 2;
  }

  SimDeviceState state;
  // A missing state file is not an error: the session starts from a default state, and Save
  // creates the file at exit.
  if (!statePath.empty() && std::filesystem::exists(statePath)) {
    std::string error;
    auto loaded = korvex::SimStateFile::Load(statePath, error);
    if (!loaded) {
      std::cerr << "korvexlink-sim: " << error << "\n";
      return 1;
    }
    state = std::move(*loaded);
  }
  // An explicit --config overrides a loaded state, and a loaded state otherwise keeps its own
  // configuration. With no state file the default 0x48 applies. For example, a state holding 0x26
  // stays 0x26 unless --config 24 is given, which makes it 0x24.
  if (app.count("--config") > 0 || statePath.empty() || !std::filesystem::exists(statePath)) {
    state.configuration = static_cast<std::uint8_t>(config);
  }

  // The state is saved at exit: a folder it cannot be saved in is refused now, before a session
  // whose state would be lost.
  if (!statePath.empty()) {
    if (const auto problem = korvex::FileDiagnosis::WriteProblem(statePath)) {
      std::cerr << "korvexlink-sim: cannot save the state: "
                << korvex::FileDiagnosis::Describe(statePath, *problem) << "\n";
      return 1;
    }
  }

  std::signal(SIGPIPE, SIG_IGN);  // a closed log pipe or peer must not end the program
  // The mask must be set before the server is constructed and started, so any thread it creates
  // inherits it.
  const sigset_t stopSignals = BlockStopSignals();
  korvex::SimServer server(options, std::move(state));
  // A log file is opened before anything is announced; standard output only after the
  // announcement lines, so that they come first.
  const bool logToFile = !logTarget.empty() && logTarget != "-";
  // A log file is opened before Start, so a bad log path fails before anything is announced.
  if (logToFile && !server.Log().OpenSink(logTarget)) {
    std::cerr << "korvexlink-sim: cannot open log "
              << korvex::FileDiagnosis::DescribeWrite(logTarget, errno) << "\n";
    return 1;
  }
  if (!server.Start()) {
    std::cerr << "korvexlink-sim: " << server.Error() << "\n";
    return 1;
  }
  if (options.tcp) {
    // Port() is printed rather than options.port, so a request for port 0 shows the port actually
    // bound.
    std::printf("listening 127.0.0.1:%d\n", server.Port());
  }
  if (options.pty) {
    std::printf("pty %s\n", server.PtyPath().c_str());
  }
  // stdout is block-buffered when it is a pipe, so the announcement is flushed for a reader
  // waiting on it.
  std::fflush(stdout);
  if (logTarget == "-") {
    (void)server.Log().OpenSink(logTarget);
  }

  int received = 0;
  // Suspends main until SIGINT or SIGTERM arrives. The signal number in received is not used.
  sigwait(&stopSignals, &received);
  // Stopping before saving means the state written is the final one, with no request still
  // changing it.
  server.Stop();
  if (!statePath.empty()) {
    std::string error;
    if (!korvex::SimStateFile::Save(server.State(), statePath, error)) {
      std::cerr << "korvexlink-sim: " << error << "\n";
      return 1;
    }
  }
  return 0;
}
