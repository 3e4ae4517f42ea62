#include "CliApp.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>

#include "DeviceRunner.h"
#include "Serial/SerialPortEnumerator.h"
#include "TableWriter.h"
#include "dataview/DataViewTable.h"

namespace korvex {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct UsageError {
  std::string text;
};

struct Options {
  std::string port;
  std::string host;
  std::string model = "48";
  int deviceId = 1;
  std::string file;
  std::optional<int> slot;
  std::string config = "48";
  std::string format = "text";
  int count = 10;
};

std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int ConfigurationCode(const std::string& text) {
  if (text == "24") {
    return 0x24;
  }
  if (text == "26") {
    return 0x26;
  }
  if (text == "48") {
    return 0x48;
  }
  throw UsageError{"--config must be 24, 26 or 48"};
}

OutputFormat FormatOf(const std::string& text) {
  OutputFormat format{};
  if (!OutputFormatFromText(text, format)) {
    throw UsageError{"--format must be text, csv or json"};
  }
  return format;
}

LinkOptions LinkOf(const Options& options) {
  LinkOptions link;
  if (!ModelFromText(options.model, link.model)) {
    throw UsageError{"--model must be 24, 26, 36 or 48"};
  }
  if (options.port.empty() == options.host.empty()) {
    throw UsageError{"name the processor with exactly one of --port PATH or --host ADDRESS"};
  }
  if (options.deviceId < 1 || options.deviceId > 250) {
    throw UsageError{"--id must be 1 to 250"};
  }
  link.port = options.port;
  link.deviceId = options.deviceId;
  if (!options.host.empty()) {
    if (!ProfileFor(link.model).networkLink) {
      throw UsageError{"only the 4x8 family (--model 48) has a network link"};
    }
    link.host = options.host;
    const auto colon = options.host.rfind(':');
    if (colon != std::string::npos) {
      link.host = options.host.substr(0, colon);
      const std::string portText = options.host.substr(colon + 1);
      char* end = nullptr;
      const long port = std::strtol(portText.c_str(), &end, 10);
      if (portText.empty() || *end != '\0' || port < 1 || port > 65535) {
        throw UsageError{"the port in --host ADDRESS:PORT must be 1 to 65535"};
      }
      link.tcpPort = static_cast<std::uint16_t>(port);
    }
  }
  return link;
}

int CheckSlot(const std::optional<int>& slot) {
  if (slot && (*slot < 1 || *slot > 30)) {
    throw UsageError{"--slot must be 1 to 30"};
  }
  return slot.value_or(0);
}

class Commands {
 public:
  Commands(const Options& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err) {}

  int Ports() {
    std::vector<SerialPortEntry> ports;
    try {
      SerialPortEnumerator().EnumeratePorts(ports, false);
    } catch (const SerialEnumerationError& error) {
      return Fail(std::string("cannot list serial ports: ") + error.what());
    }
    for (const auto& port : ports) {
      out_ << port.devicePath << "\t" << (port.usb != 0 ? "usb" : "-") << "\t" << port.description
           << "\n";
    }
    return 0;
  }

  int Show() {
    const int config = ConfigurationCode(options_.config);
    const OutputFormat format = FormatOf(options_.format);
    DeviceSession session(ScreenModel::k4x8);
    if (!LoadFile(session)) {
      return kExitFailure;
    }
    WriteTable(out_, BuildDataView(session.Data(), config, kDataViewVersionTitle), format);
    return 0;
  }

  int Response() {
    const int config = ConfigurationCode(options_.config);
    const OutputFormat format = FormatOf(options_.format);
    if (format == OutputFormat::kText) {
      throw UsageError{"response writes --format csv or json"};
    }
    DeviceSession session(ScreenModel::k4x8);
    if (!LoadFile(session)) {
      return kExitFailure;
    }
    WriteResponses(out_, session.Data(), config, format);
    return 0;
  }

  int Names() {
    return WithDevice([&](DeviceRunner& runner) {
      const auto& names = runner.Session().Engine().ProgramNames();
      for (std::size_t slot = 0; slot < names.size(); ++slot) {
        out_ << slot << "\t" << names[slot] << "\n";
      }
      return true;
    });
  }

  int Read() {
    const int slot = CheckSlot(options_.slot);
    return WithDevice([&](DeviceRunner& runner) {
      if (slot != 0) {
        runner.Session().ReadBack(slot);
        if (!runner.RunUntilIdle()) {
          return false;
        }
      }
      return runner.Session().SaveProgramFile(options_.file);
    });
  }

  int Write() {
    const int slot = CheckSlot(options_.slot);
    return WithDevice([&](DeviceRunner& runner) {
      if (!runner.Session().ReadProgramFile(options_.file)) {
        return false;
      }
      runner.Session().SendWholeDevice(slot);
      return runner.RunUntilIdle();
    });
  }

  int Backup() {
    return WithDevice([&](DeviceRunner& runner) {
      return runner.Session().ReadAllPrograms(options_.file) && runner.RunUntilIdle() &&
             runner.Session().LastMessage().empty();
    });
  }

  int Restore() {
    return WithDevice([&](DeviceRunner& runner) {
      return runner.Session().WriteAllProgramsFromFile(options_.file) && runner.RunUntilIdle();
    });
  }

  int Delete() {
    const int slot = CheckSlot(options_.slot);
    return WithDevice([&](DeviceRunner& runner) {
      return runner.Session().DeleteProgram(slot) && runner.RunUntilIdle();
    });
  }

  int Meters() {
    if (options_.count < 1) {
      throw UsageError{"--count must be at least 1"};
    }
    return WithDevice([&](DeviceRunner& runner) {
      for (int line = 0; line < options_.count; ++line) {
        const int seen = runner.LevelUpdates();
        if (!runner.RunUntil([&] { return runner.LevelUpdates() > seen; },
                             std::chrono::seconds(10))) {
          return false;
        }
        for (int i = 0; i < Command::kLevelCount; ++i) {
          out_ << (i == 0 ? "" : " ") << runner.Session().Engine().GetLevel(i);
        }
        out_ << "\n";
      }
      return true;
    });
  }

 private:
  template <typename Operation>
  int WithDevice(Operation operation) {
    const LinkOptions link = LinkOf(options_);
    std::ostream* progress = ::isatty(STDERR_FILENO) != 0 ? &err_ : nullptr;
    DeviceRunner runner(link, progress);
    if (!runner.Connect() || !operation(runner)) {
      const std::string why =
          runner.Failure().empty() ? Trimmed(runner.Session().LastMessage()) : runner.Failure();
      return Fail(why.empty() ? "the operation failed" : why);
    }
    return 0;
  }

  bool LoadFile(DeviceSession& session) {
    bool ok = false;
    if (options_.slot) {
      const int slot = CheckSlot(options_.slot);
      ok = session.LoadBankFile(options_.file);
      if (ok) {
        session.Data().LoadFromImage(session.Document().BankSlot(slot));
      }
    } else {
      ok = session.ReadProgramFile(options_.file);
    }
    if (!ok) {
      Fail(options_.file + ": " + Trimmed(session.LastMessage()));
    }
    return ok;
  }

  int Fail(const std::string& why) {
    err_ << "korvexlink-cli: " << why << "\n";
    return kExitFailure;
  }

  const Options& options_;
  std::ostream& out_;
  std::ostream& err_;
};

void AddLinkOptions(CLI::App& app, Options& options) {
  app.add_option("--port", options.port, "serial device path of the processor (57600 8N1)");
  app.add_option("--host", options.host,
                 "address of the processor's wireless module, ADDRESS[:PORT] (default port 8899)");
  app.add_option("--model", options.model,
                 "processor family: 24, 26, 36 or 48 (default 48, the 4x8 family and its timing)");
  app.add_option("--id", options.deviceId, "device address 1-250 (default 1)");
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options options;
  CLI::App app{"korvexlink-cli: read, write and inspect loudspeaker processor programs",
               "korvexlink-cli"};
  app.require_subcommand(1);
  app.fallthrough();
  AddLinkOptions(app, options);

  auto* ports = app.add_subcommand("ports", "list serial ports (device path, USB flag, name)");
  auto* show = app.add_subcommand("show", "print the parameter list of a program or bank file");
  show->add_option("FILE", options.file, "program file, or bank file with --slot")->required();
  show->add_option("--slot", options.slot, "program 1-30 of a bank file");
  show->add_option("--config", options.config, "channel configuration 24, 26 or 48 (default 48)");
  show->add_option("--format", options.format, "text, csv or json (default text)");
  auto* response = app.add_subcommand("response", "print each channel's frequency response");
  response->add_option("FILE", options.file, "program file, or bank file with --slot")->required();
  response->add_option("--slot", options.slot, "program 1-30 of a bank file");
  response->add_option("--config", options.config, "channel configuration 24, 26 or 48");
  response->add_option("--format", options.format, "csv or json (default csv)")->default_str("csv");
  auto* names = app.add_subcommand("names", "read and print the 31 program names");
  auto* read = app.add_subcommand("read", "read live settings (or stored program N) to a file");
  read->add_option("OUT", options.file, "program file to write")->required();
  read->add_option("--slot", options.slot, "stored program 1-30");
  auto* write = app.add_subcommand("write", "send a program file as live settings (or store it)");
  write->add_option("IN", options.file, "program file to send")->required();
  write->add_option("--slot", options.slot, "store as program 1-30 instead");
  auto* backup = app.add_subcommand("backup", "read all 30 stored programs into a bank file");
  backup->add_option("OUT", options.file, "bank file to write")->required();
  auto* restore = app.add_subcommand("restore", "write a bank file's 30 programs to the device");
  restore->add_option("IN", options.file, "bank file to send")->required();
  auto* remove = app.add_subcommand("delete", "delete stored program N");
  remove->add_option("N", options.slot, "program 1-30")->required();
  auto* meters = app.add_subcommand("meters", "print the level codes K times");
  meters->add_option("--count", options.count, "how many lines (default 10)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error, out, err);
    return code == 0 ? 0 : kExitUsage;
  }
  if (response->parsed() && options.format == "text") {
    options.format = "csv";
  }

  Commands commands(options, out, err);
  try {
    if (ports->parsed()) {
      return commands.Ports();
    }
    if (show->parsed()) {
      return commands.Show();
    }
    if (response->parsed()) {
      return commands.Response();
    }
    if (names->parsed()) {
      return commands.Names();
    }
    if (read->parsed()) {
      return commands.Read();
    }
    if (write->parsed()) {
      return commands.Write();
    }
    if (backup->parsed()) {
      return commands.Backup();
    }
    if (restore->parsed()) {
      return commands.Restore();
    }
    if (remove->parsed()) {
      return commands.Delete();
    }
    return commands.Meters();
  } catch (const UsageError& usage) {
    err << "korvexlink-cli: " << usage.text << "\nRun with --help for more information.\n";
    return kExitUsage;
  }
}

}  // namespace korvex
