/*
 * The command-line front end: RunCli builds a CLI11 parser with shared link options and one
 * subcommand per task, parses every value into a single Options struct, then calls the matching
 * Commands method. The file commands (show, response, diff, import-eq, export-eq) load a program
 * file or one slot of a bank file into a DeviceSession. The device commands go through WithDevice,
 * which checks the link options, connects a DeviceRunner, runs the operation and turns any failure
 * into one message on the error stream. Option problems are thrown as UsageError and caught in
 * RunCli, giving exit 2. Other failures print "korvexlink-cli: ..." and give exit 1.
 */
#include "CliApp.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <array>
#include <cerrno>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>

#include "DeviceRunner.h"
#include "DifferenceWriter.h"
#include "KorvexVersion.h"
#include "Serial/SerialPortEnumerator.h"
#include "TableWriter.h"
#include "base/DataDefine.h"
#include "base/FailureReason.h"
#include "base/FileAccess.h"
#include "dataview/DataViewTable.h"
#include "dataview/ProgramDiff.h"
#include "model/EqImport.h"
#include "net/NetworkAddress.h"
#include "net/NetworkSettings.h"
#include "programs/FileDiagnosis.h"

namespace korvex {

namespace {

// Exit 1 is what Fail returns, and what diff returns when the programs differ. Exit 2 is for
// UsageError, for parse errors, and for diff's unreadable files.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Thrown by the option checks from anywhere under a Commands method, even inside WithDevice's
// lambda. RunCli's handler is the only place that catches it. It does not derive from
// std::exception, so no other handler takes it.
struct UsageError {
  std::string text;
};

// CLI11 writes every subcommand's arguments into this one struct. Fields a subcommand does not
// declare keep their defaults. Model and config stay text here and are checked only when a command
// reads them.
struct Options {
  std::string port;
  std::string host;
  std::string model = "48";
  int deviceId = 1;
  std::string file;
  // When absent, the file is a program file, or the device's live settings are meant. CheckSlot
  // turns absent into 0, and callers test that value.
  std::optional<int> slot;
  std::string fileB;         // diff: the second file
  std::optional<int> slotB;  // diff: its bank slot, when it differs from --slot
  std::string config = "48";
  std::string format;  // empty: the command's default
  int count = 10;
  std::string channel;  // import-eq, export-eq: CHA .. CHD, CH1 .. CH8
  std::string from;     // import-eq: the filter text
  std::string out;      // import-eq: where the changed program goes (default: in place)
  bool verify = false;  // write, restore: read back and compare
};

// Strips spaces only, not tabs or newlines, from both ends. With "  x " the first erase leaves "x
// " and the second leaves "x". An all-space text becomes empty: the first erase runs to npos, then
// npos + 1 wraps to 0.
std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Maps the text to a hex code that reads like it: "48" gives 0x48. Any other text throws, "36"
// included.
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

// `text` or, when empty, `fallback`; `allowed` lists what the command writes.
OutputFormat FormatOf(const std::string& text, const char* fallback, const char* allowed) {
  // Both tests must pass: the text must parse as an OutputFormat, and it must occur somewhere in
  // `allowed`. Response passing "text" parses, but it is not in "csv or json", so a UsageError
  // follows.
  OutputFormat format{};
  const std::string chosen = text.empty() ? fallback : text;
  const bool listed = std::string(allowed).find(chosen) != std::string::npos;
  if (!OutputFormatFromText(chosen, format) || !listed) {
    throw UsageError{std::string("--format must be ") + allowed};
  }
  return format;
}

// Turns the user's link options into LinkOptions, or throws UsageError. No connection is made
// here.
LinkOptions LinkOf(const Options& options) {
  LinkOptions link;
  if (!ModelFromText(options.model, link.model)) {
    throw UsageError{"--model must be 24, 26, 36 or 48"};
  }
  // The two emptiness flags are equal when both options are given or when neither is. Either case
  // is rejected.
  if (options.port.empty() == options.host.empty()) {
    throw UsageError{"name the processor with exactly one of --port PATH or --host ADDRESS"};
  }
  if (options.deviceId < 1 || options.deviceId > 250) {
    throw UsageError{"--id must be 1 to 250"};
  }
  link.port = options.port;
  link.deviceId = options.deviceId;
  if (!options.host.empty()) {
    // A network address is accepted only for a model whose profile has networkLink set.
    if (!ProfileFor(link.model).networkLink) {
      throw UsageError{"only the 4x8 family (--model 48) has a network link"};
    }
    // NetworkSettings{}.port is the default, so a bare ADDRESS gets that port and ADDRESS:PORT
    // overrides it.
    const auto address = NetworkAddress::Parse(options.host, NetworkSettings{}.port);
    if (!address) {
      throw UsageError{
          "--host must be ADDRESS or ADDRESS:PORT (a dotted IPv4 address or a host "
          "name, port 1 to 65535)"};
    }
    link.host = address->host;
    link.tcpPort = address->port;
  }
  return link;
}

// `name` is how the user gave the number: "--slot" or the delete command's "N".
int CheckSlot(const std::optional<int>& slot, const char* name = "--slot") {
  // Accepts only 1 to 30. An absent slot yields 0. For example, 31 throws "--slot must be 1 to
  // 30", or "N must be 1 to 30" for delete.
  if (slot && (*slot < 1 || *slot > 30)) {
    throw UsageError{std::string(name) + " must be 1 to 30"};
  }
  return slot.value_or(0);
}

// Entry i names engine level i. WriteMeterHeader and WriteMeterLine both walk this order, so the
// columns line up with the header.
constexpr std::array<const char*, Command::kLevelCount> kMeterNames = {
    "CHA", "CHB", "CHC", "CHD", "CH1", "CH2", "CH3", "CH4", "CH5", "CH6", "CH7", "CH8"};

// One public method per subcommand, each returning the exit code. It holds references to RunCli's
// options and streams, so it must not outlive them.
class Commands {
 public:
  Commands(const Options& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err) {}

  // One tab-separated line per port: path, "usb" or "-", description, then any access problem. A
  // failed enumeration becomes a Fail.
  int Ports() {
    std::vector<SerialPortEntry> ports;
    try {
      SerialPortEnumerator().EnumeratePorts(ports, false);
    } catch (const SerialEnumerationError& error) {
      return Fail(std::string("cannot list serial ports: ") + error.what());
    }
    for (const auto& port : ports) {
      out_ << port.devicePath << "\t" << (port.usb != 0 ? "usb" : "-") << "\t" << port.description;
      if (!port.accessible) {
        out_ << "\t(no access: " << port.accessProblem << ")";
      }
      out_ << "\n";
    }
    return 0;
  }

  // Config and format are checked before the file is read, so a bad option gives exit 2 even when
  // the file is also bad.
  int Show() {
    const int config = ConfigurationCode(options_.config);
    const OutputFormat format = FormatOf(options_.format, "text", "text, csv or json");
    DeviceSession session(ScreenModel::k4x8);
    if (!LoadFile(session, options_.file, options_.slot)) {
      return kExitFailure;
    }
    WriteTable(out_, BuildDataView(session.Data(), config, kDataViewVersionTitle), format,
               session.Data().GetProgramName());
    return 0;
  }

  // Same order as Show, but csv is the default and text is refused.
  int Response() {
    const int config = ConfigurationCode(options_.config);
    const OutputFormat format = FormatOf(options_.format, "csv", "csv or json");
    DeviceSession session(ScreenModel::k4x8);
    if (!LoadFile(session, options_.file, options_.slot)) {
      return kExitFailure;
    }
    WriteResponses(out_, session.Data(), config, format);
    return 0;
  }

  // Like diff(1): 0 when the programs are equal, 1 when they differ, 2 when they could not be
  // compared (usage, or a file that cannot be read).
  int Diff() {
    // The format, model and both slots are checked before any file is read.
    const OutputFormat format = FormatOf(options_.format, "text", "text or json");
    const ScreenModel model = Model();
    // Without --slot-b, B uses A's --slot. So "--slot 3" alone compares slot 3 of both banks.
    const std::optional<int> slotB = options_.slotB ? options_.slotB : options_.slot;
    CheckSlot(options_.slot);
    CheckSlot(slotB, "--slot-b");
    DeviceSession a(model);
    DeviceSession b(model);
    // An unreadable file gives 2, not 1, because 1 already means "the programs differ".
    if (!LoadFile(a, options_.file, options_.slot) || !LoadFile(b, options_.fileB, slotB)) {
      return kExitUsage;
    }
    const auto differences = DiffPrograms(a.Data(), b.Data());
    WriteDifferences(out_, differences, format, {options_.file, options_.slot.value_or(0)},
                     {options_.fileB, slotB.value_or(0)});
    return differences.empty() ? 0 : kExitFailure;
  }

  int Names() {
    // Prints only what the engine holds once Connect has returned, with slots numbered from 0.
    return WithDevice([&](DeviceRunner& runner) {
      const auto& names = runner.Session().Engine().ProgramNames();
      for (std::size_t slot = 0; slot < names.size(); ++slot) {
        out_ << slot << "\t" << names[slot] << "\n";
      }
      return true;
    });
  }

  // A slot is checked and the output folder tested before the link opens. Slot 0 saves the live
  // settings as they stand after connecting. Any other slot is first read back, and the loop runs
  // until idle.
  int Read() {
    const int slot = CheckSlot(options_.slot);
    if (!CheckWritable(Files().programWriteError)) {
      return kExitFailure;
    }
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

  // The file is checked before connecting but read only inside the operation. SetVerifyWrites
  // comes before SendWholeDevice so the send's read-back is recorded for Verified. Slot 0 sends
  // live settings.
  int Write() {
    const int slot = CheckSlot(options_.slot);
    if (!CheckReadable(FileKind::kProgram, Files().programReadError)) {
      return kExitFailure;
    }
    return WithDevice([&](DeviceRunner& runner) {
      if (!runner.Session().ReadProgramFile(options_.file)) {
        return false;
      }
      runner.Session().SetVerifyWrites(options_.verify);
      runner.Session().SendWholeDevice(slot);
      return runner.RunUntilIdle() && Verified(runner, false);
    });
  }

  // Success needs an idle finish and also no message left by the session. A transfer can end idle
  // yet still report a problem there.
  int Backup() {
    if (!CheckWritable(Files().bankWriteError)) {
      return kExitFailure;
    }
    return WithDevice([&](DeviceRunner& runner) {
      return runner.Session().ReadAllPrograms(options_.file) && runner.RunUntilIdle() &&
             runner.Session().LastMessage().empty();
    });
  }

  // Verification is switched on before the bank is sent, as in Write. With withSlot true, each
  // difference line starts with its program number.
  int Restore() {
    if (!CheckReadable(FileKind::kBank, Files().bankReadError)) {
      return kExitFailure;
    }
    return WithDevice([&](DeviceRunner& runner) {
      runner.Session().SetVerifyWrites(options_.verify);
      return runner.Session().WriteAllProgramsFromFile(options_.file) && runner.RunUntilIdle() &&
             Verified(runner, true);
    });
  }

  // CheckSlot names the number "N" to match the delete command's positional argument. N is
  // required, so the slot is never 0 here.
  int Delete() {
    const int slot = CheckSlot(options_.slot, "N");
    return WithDevice([&](DeviceRunner& runner) {
      return runner.Session().DeleteProgram(slot) && runner.RunUntilIdle();
    });
  }

  // Works on files only, with no device. All cheap checks come first: channel, slot, writability
  // of the target, then loading the program. The target is --out, or the input file when --out is
  // empty. Its required kind (bank or program) follows whether a slot was given.
  int ImportEq() {
    const EqChannel channel = ChannelOption();
    const int slot = CheckSlot(options_.slot);
    const std::string target = options_.out.empty() ? options_.file : options_.out;
    DeviceSession session(Model());
    const FileProfile& files = session.Profile().Files();
    if (!CheckWritable(slot != 0 ? files.bankWriteError : files.programWriteError, target) ||
        !LoadFile(session, options_.file, options_.slot)) {
      return kExitFailure;
    }
    const auto text = ReadFilterText(options_.from);
    if (!text) {
      return kExitFailure;
    }
    const EqImportPlan plan = EqImport::Plan(session.Data(), channel, *text);
    // A refused plan prints each refusal and leaves the target untouched.
    if (!plan.Accepted()) {
      for (const EqTextNote& refusal : plan.refusals) {
        err_ << "korvexlink-cli: " << options_.from << ": " << NoteText(refusal) << "\n";
      }
      err_ << "korvexlink-cli: nothing imported; " << target << " is unchanged\n";
      return kExitFailure;
    }
    (void)EqImport::Apply(session.Data(), plan);
    if (slot != 0) {
      // LoadFile copied the slot's image into Data. The edited channel is copied back into that
      // same slot's image before the bank file is saved.
      EqImport::StoreInImage(session.Data(), channel, session.Document().BankSlot(slot));
    }
    if (!(slot != 0 ? session.SaveBankFile(target) : session.SaveProgramFile(target))) {
      return Fail(session.LastMessage(), session.LastMessageDetail());
    }
    WriteImportReport(plan, session.Data().GetModelType());
    return 0;
  }

  // The format defaults to "rew". Only the channel's EQ text is written to standard output.
  int ExportEq() {
    const EqChannel channel = ChannelOption();
    EqTextFormat format{};
    if (!EqTextFormatFromName(options_.format.empty() ? "rew" : options_.format, format)) {
      throw UsageError{"--format must be rew or apo"};
    }
    DeviceSession session(Model());
    if (!LoadFile(session, options_.file, options_.slot)) {
      return kExitFailure;
    }
    out_ << EqImport::Export(session.Data(), channel, format);
    return 0;
  }

  // Each line waits for the runner's level-update count to rise past its value before the wait. A
  // wait longer than 10 s returns false, and WithDevice then reports the failure.
  int Meters() {
    if (options_.count < 1) {
      throw UsageError{"--count must be at least 1"};
    }
    const OutputFormat format = FormatOf(options_.format, "text", "text, csv or json");
    return WithDevice([&](DeviceRunner& runner) {
      WriteMeterHeader(format);
      for (int line = 0; line < options_.count; ++line) {
        const int seen = runner.LevelUpdates();
        if (!runner.RunUntil([&] { return runner.LevelUpdates() > seen; },
                             std::chrono::seconds(10))) {
          return false;
        }
        WriteMeterLine(format, runner.Session().Engine());
      }
      return true;
    });
  }

 private:
  // JSON lines carry their own field names, so only text and csv get a header row.
  void WriteMeterHeader(OutputFormat format) {
    if (format == OutputFormat::kJson) {
      return;  // one object per line names its fields
    }
    const char* separator = format == OutputFormat::kCsv ? "," : " ";
    for (std::size_t i = 0; i < kMeterNames.size(); ++i) {
      out_ << (i == 0 ? "" : separator) << kMeterNames[i];
    }
    out_ << "\n";
  }

  // Each call writes one line of 12 values and flushes it, so piped output shows up line by line.
  // Text pads to width 3 under the names; JSON gives {"CHA":n,...}.
  void WriteMeterLine(OutputFormat format, const Command& engine) {
    for (int i = 0; i < Command::kLevelCount; ++i) {
      const auto name = std::string(kMeterNames[static_cast<std::size_t>(i)]);
      const int level = engine.GetLevel(i);
      switch (format) {
        case OutputFormat::kText:
          // Right-aligned under the three-letter names.
          out_ << (i == 0 ? "" : " ") << std::setw(3) << level;
          break;
        case OutputFormat::kCsv:
          out_ << (i == 0 ? "" : ",") << level;
          break;
        case OutputFormat::kJson:
          out_ << (i == 0 ? "{" : ",") << "\"" << name << "\":" << level;
          break;
      }
    }
    out_ << (format == OutputFormat::kJson ? "}\n" : "\n");
    out_.flush();
  }

  // An invalid --model throws. The k4x8 starting value is always overwritten on success.
  ScreenModel Model() const {
    ScreenModel model = ScreenModel::k4x8;
    if (!ModelFromText(options_.model, model)) {
      throw UsageError{"--model must be 24, 26, 36 or 48"};
    }
    return model;
  }

  // --channel, which must name a channel of the --model family.
  EqChannel ChannelOption() const {
    const auto channel = EqChannelNamed(options_.channel);
    if (!channel) {
      throw UsageError{"--channel must be CHA to CHD (inputs) or CH1 to CH8 (outputs)"};
    }
    const ModelProfile& profile = ProfileFor(Model());
    if (channel->index >= (channel->isInput ? profile.inputs : profile.outputs)) {
      throw UsageError{"the " + std::to_string(profile.inputs) + "x" +
                       std::to_string(profile.outputs) + " family (--model " + options_.model +
                       ") has no channel " + EqChannelName(*channel)};
    }
    return *channel;
  }

  // Existence and directory tests come first so each case gets its own cause. The error_code
  // overloads do not throw. errno is cleared before the read, so a failed read with errno still 0
  // is put down to size, not to the system.
  std::optional<std::string> ReadFilterText(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
      Fail("cannot read the filter text",
           FailureReason::Describe(path, FailureCause::kFileNotFound));
      return std::nullopt;
    }
    if (std::filesystem::is_directory(path, error)) {
      Fail("cannot read the filter text",
           FailureReason::Describe(path, FailureCause::kIsDirectory));
      return std::nullopt;
    }
    errno = 0;
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
      Fail("cannot read the filter text",
           errno != 0 ? FailureReason::DescribeFileError(path, errno)
                      : FailureReason::Describe(path, FailureCause::kFileTooLarge));
      return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
  }

  // What was imported, what had to be adjusted, and how near the bands come to the filters.
  void WriteImportReport(const EqImportPlan& plan, int modelType) {
    const std::string name = EqChannelName(plan.channel);
    out_ << name << ": " << plan.filterCount << (plan.filterCount == 1 ? " filter" : " filters")
         << " imported into " << (plan.filterCount == 1 ? "band 1" : "bands 1 .. ")
         << (plan.filterCount == 1 ? "" : std::to_string(plan.filterCount)) << "\n";
    if (plan.levelCode) {
      out_ << name << ": level " << GainText(*plan.levelCode, modelType) << " (Preamp)\n";
    }
    for (const EqTextNote& note : plan.notes) {
      out_ << "note: " << NoteText(note) << "\n";
    }
    out_ << FormatText("fit: %.2f dB", plan.fitDb)
         << " (largest difference from the filters, 20 Hz .. 20 kHz)\n";
  }

  // With --verify: the outcome of the read-back after a write. Each differing parameter is a
  // line on standard output (`withSlot`: the program slot first); false when any differ.
  bool Verified(DeviceRunner& runner, bool withSlot) {
    // Without --verify there is nothing to check, so the write stands as done.
    if (!options_.verify) {
      return true;
    }
    const auto& verification = runner.Session().LastVerification();
    // No verification record means the read-back never finished. This message then wins over the
    // runner's own in WithDevice.
    if (!verification) {
      operationFailure_ = "the read-back after the write did not complete";
      return false;
    }
    // All differences go to standard output before the verdict, so the user sees them even when
    // the exit code is 1.
    for (const auto& program : verification->programs) {
      for (const auto& difference : program.differences) {
        WriteDifferenceLine(out_, difference,
                            withSlot ? std::to_string(program.slot) + "\t" : std::string());
      }
    }
    if (verification->Matches()) {
      return true;
    }
    const std::size_t count = verification->DifferenceCount();
    operationFailure_ = "the processor does not hold what was written";
    operationDetail_ = std::to_string(count) +
                       (count == 1 ? " parameter differs" : " parameters differ") +
                       " when read back (on standard output: " + (withSlot ? "program, " : "") +
                       "channel, parameter, written, read)";
    return false;
  }

  // Here a bad --model is ignored and the 4x8 profile's file messages are used. The model is still
  // rejected later, by LinkOf or Model.
  const FileProfile& Files() const {
    ScreenModel model = ScreenModel::k4x8;
    (void)ModelFromText(options_.model, model);
    return ProfileFor(model).Files();
  }

  // A file to send is checked before the link opens, so that a bad path fails at once.
  bool CheckReadable(FileKind kind, std::string_view message) {
    if (const auto problem = FileDiagnosis::ReadProblem(options_.file, kind)) {
      Fail(std::string(message), FileDiagnosis::Describe(options_.file, *problem));
      return false;
    }
    return true;
  }

  // So is the folder of a file to write, before a transfer that may take a while.
  bool CheckWritable(std::string_view message) { return CheckWritable(message, options_.file); }

  // Checks `path`, since import-eq may write somewhere other than options_.file.
  bool CheckWritable(std::string_view message, const std::string& path) {
    if (const auto problem = FileDiagnosis::WriteProblem(path)) {
      Fail(std::string(message), FileDiagnosis::Describe(path, *problem));
      return false;
    }
    return true;
  }

  // LinkOf may throw UsageError before anything connects. Progress goes to the error stream only
  // when it is a terminal. If Connect fails, the operation never runs. The message is chosen in
  // order: the operation's own failure, then the runner's, then the session's last message, then a
  // generic text.
  template <typename Operation>
  int WithDevice(Operation operation) {
    const LinkOptions link = LinkOf(options_);
    std::ostream* progress = ::isatty(STDERR_FILENO) != 0 ? &err_ : nullptr;
    DeviceRunner runner(link, progress);
    if (!runner.Connect() || !operation(runner)) {
      std::string why = operationFailure_.empty() ? runner.Failure() : operationFailure_;
      std::string detail = operationFailure_.empty() ? runner.FailureDetail() : operationDetail_;
      if (why.empty()) {
        why = runner.Session().LastMessage();
        detail = runner.Session().LastMessageDetail();
      }
      return Fail(why.empty() ? "the operation failed" : why, detail);
    }
    return 0;
  }

  // `file` into the session's data set: a program file, or program `slot` of a bank file.
  bool LoadFile(DeviceSession& session, const std::string& file, const std::optional<int>& slot) {
    const FileProfile& files = session.Profile().Files();
    const FileKind kind = slot ? FileKind::kBank : FileKind::kProgram;
    const std::string_view message = slot ? files.bankReadError : files.programReadError;
    if (auto problem = FileDiagnosis::ReadProblem(file, kind)) {
      // On the command line the way out of a mix-up is the --slot option.
      if (problem->cause == FailureCause::kIsBankFile) {
        problem->cause = FailureCause::kBankNeedsSlot;
      } else if (problem->cause == FailureCause::kIsProgramFile) {
        problem->cause = FailureCause::kProgramGivenSlot;
      }
      Fail(std::string(message), FileDiagnosis::Describe(file, *problem));
      return false;
    }
    bool ok = false;
    if (slot) {
      const int slotNumber = CheckSlot(slot);
      ok = session.LoadBankFile(file);
      if (ok) {
        session.Data().LoadFromImage(session.Document().BankSlot(slotNumber));
      }
    } else {
      ok = session.ReadProgramFile(file);
    }
    if (!ok) {
      Fail(session.LastMessage(), session.LastMessageDetail());
    }
    return ok;
  }

  // "korvexlink-cli: <message> - <what failed and why>".
  int Fail(const std::string& message, const std::string& detail = {}) {
    err_ << "korvexlink-cli: " << Trimmed(message);
    if (!detail.empty()) {
      err_ << " - " << detail;
    }
    err_ << "\n";
    return kExitFailure;
  }

  const Options& options_;
  std::ostream& out_;
  std::ostream& err_;
  // Why an operation failed when the link itself did not.
  std::string operationFailure_;
  std::string operationDetail_;
};

// Attached to the top-level app. Because of fallthrough, they can also follow the subcommand name.
void AddLinkOptions(CLI::App& app, Options& options) {
  app.add_option("--port", options.port, "serial device path of the processor (57600 8N1)");
  app.add_option("--host", options.host,
                 "address of the processor's wireless module, ADDRESS[:PORT] (default port 8899)");
  app.add_option("--model", options.model,
                 "processor family: 24, 26, 36 or 48 (default 48, the 4x8 family and its timing)");
  app.add_option("--id", options.deviceId, "device address 1-250 (default 1)");
}

}  // namespace

// require_subcommand(1) makes exactly one subcommand necessary. fallthrough lets a subcommand hand
// unknown options up to the app, where the link options live.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options options;
  CLI::App app{"korvexlink-cli: read, write and inspect loudspeaker processor programs",
               "korvexlink-cli"};
  app.set_version_flag("--version", std::string("korvexlink-cli ") + kKorvexVersion);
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
  response->add_option("--format", options.format, "csv or json (default csv)");
  auto* diff = app.add_subcommand(
      "diff",
      "print the parameters that differ between two programs, one line each: channel, "
      "parameter, text in A, text in B (tab-separated). Exit 0 equal, 1 different, 2 usage "
      "error or unreadable file");
  diff->add_option("A", options.file, "program file, or bank file with --slot")->required();
  diff->add_option("B", options.fileB, "program file, or bank file with --slot/--slot-b")
      ->required();
  diff->add_option("--slot", options.slot, "program 1-30 of bank file A (and of B)");
  diff->add_option("--slot-b", options.slotB, "program 1-30 of bank file B");
  diff->add_option("--format", options.format, "text or json (default text)");
  auto* names = app.add_subcommand("names", "read and print the 31 program names");
  auto* read = app.add_subcommand("read", "read live settings (or stored program N) to a file");
  read->add_option("OUT", options.file, "program file to write")->required();
  read->add_option("--slot", options.slot, "stored program 1-30");
  auto* write = app.add_subcommand("write", "send a program file as live settings (or store it)");
  write->add_option("IN", options.file, "program file to send")->required();
  write->add_option("--slot", options.slot, "store as program 1-30 instead");
  write->add_flag("--verify", options.verify,
                  "read the program back and compare it with the file; each differing "
                  "parameter is a line (channel, parameter, written, read) and the exit code 1");
  auto* backup = app.add_subcommand("backup", "read all 30 stored programs into a bank file");
  backup->add_option("OUT", options.file, "bank file to write")->required();
  auto* restore = app.add_subcommand("restore", "write a bank file's 30 programs to the device");
  restore->add_option("IN", options.file, "bank file to send")->required();
  restore->add_flag("--verify", options.verify,
                    "read the 30 programs back and compare them with the file; each differing "
                    "parameter is a line (program, channel, parameter, written, read) and the "
                    "exit code 1");
  auto* remove = app.add_subcommand("delete", "delete stored program N");
  // N is stored in options.slot, which is why Delete checks it under the name "N".
  remove->add_option("N", options.slot, "program 1-30")->required();
  auto* meters =
      app.add_subcommand("meters", "print the 12 level codes (CHA-CHD, CH1-CH8) K times");
  meters->add_option("--count", options.count, "how many lines (default 10)");
  meters->add_option("--format", options.format, "text, csv or json lines (default text)");
  auto* importEq = app.add_subcommand(
      "import-eq", "set a channel's EQ bands from a Room EQ Wizard or Equalizer APO filter text");
  importEq->add_option("PROGRAM", options.file, "program file, or bank file with --slot")
      ->required();
  importEq->add_option("--channel", options.channel, "CHA-CHD or CH1-CH8")->required();
  importEq->add_option("--from", options.from, "the filter text")->required();
  importEq->add_option("--out", options.out, "write the changed program here (default: PROGRAM)");
  importEq->add_option("--slot", options.slot, "program 1-30 of a bank file");
  auto* exportEq = app.add_subcommand(
      "export-eq",
      "print a channel's EQ bands and level as a Room EQ Wizard or Equalizer APO filter text");
  exportEq->add_option("PROGRAM", options.file, "program file, or bank file with --slot")
      ->required();
  exportEq->add_option("--channel", options.channel, "CHA-CHD or CH1-CH8")->required();
  exportEq->add_option("--format", options.format, "rew or apo (default rew)");
  exportEq->add_option("--slot", options.slot, "program 1-30 of a bank file");

  // Help and version requests exit through app.exit with its own code and streams. Any other parse
  // error exits 2 with a hint.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help, out, err);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help, out, err);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version, out, err);
  } catch (const CLI::ParseError& error) {
    err << "korvexlink-cli: " << error.what() << "\nRun with --help for more information.\n";
    return kExitUsage;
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
    if (diff->parsed()) {
      return commands.Diff();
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
    if (importEq->parsed()) {
      return commands.ImportEq();
    }
    if (exportEq->parsed()) {
      return commands.ExportEq();
    }
    // Meters is the only subcommand left, and require_subcommand(1) guarantees one was parsed, so
    // it needs no test.
    return commands.Meters();
  } catch (const UsageError& usage) {
    err << "korvexlink-cli: " << usage.text << "\nRun with --help for more information.\n";
    return kExitUsage;
  }
}

}  // namespace korvex
