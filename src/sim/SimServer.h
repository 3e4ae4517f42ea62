// The virtual processor as a running server: a TCP listener on 127.0.0.1 and/or a
// pseudo-terminal, served by one thread that waits in poll(). Start() returns once the port and
// the pty exist, so their names can be handed to a client at once; Stop() wakes the thread
// through a pipe and joins it. Usable in-process (tests, the desktop application) and by the
// korvexlink-sim program.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SimDevice.h"
#include "SimFaults.h"
#include "SimLog.h"
#include "SimSession.h"

namespace korvex {

struct SimServerOptions {
  bool tcp = true;
  int port = 0;  // 0 = any free port
  bool pty = false;
  SimFaults faults;
  std::uint32_t seed = 1;  // start of the level meters' walk
};

struct SimStats {
  int connections = 0;  // TCP clients accepted
  int requests = 0;
  int replies = 0;  // produced by the device, dropped ones included
  int writes = 0;   // write calls that put reply, report or greeting bytes on a transport
};

class SimServer {
 public:
  explicit SimServer(SimServerOptions options, SimDeviceState state = {});
  SimServer(const SimServer&) = delete;
  SimServer& operator=(const SimServer&) = delete;
  ~SimServer();

  // Opens the transports and starts the thread; false with Error() set when that fails.
  [[nodiscard]] bool Start();
  void Stop();

  [[nodiscard]] bool Running() const { return thread_.joinable(); }
  [[nodiscard]] int Port() const { return port_; }
  [[nodiscard]] const std::string& PtyPath() const { return ptyPath_; }
  [[nodiscard]] const std::string& Error() const { return error_; }
  [[nodiscard]] SimLog& Log() { return log_; }
  [[nodiscard]] SimStats Stats() const;

  [[nodiscard]] SimDeviceState State() const;
  void SetState(SimDeviceState state);

 private:
  struct Peer;

  bool OpenListener();
  bool OpenPty();
  bool Fail(const std::string& what);
  void CloseAll();
  void Run();
  void Accept();
  bool Serve(Peer& peer, short events);
  bool Flush(Peer& peer);

  const SimServerOptions options_;
  mutable std::mutex deviceMutex_;
  SimDevice device_;
  SimLog log_;
  SimCounters counters_;

  int listenFd_ = -1;
  int ptySlaveFd_ = -1;  // held open so the master never reads as hung up between clients
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  int port_ = 0;
  std::string ptyPath_;
  std::string error_;
  std::vector<std::unique_ptr<Peer>> peers_;
  std::thread thread_;
};

}  // namespace korvex
