/*
 * Turns the argument list into a ParsedStart without printing or exiting. ParseStartOptions
 * registers the listed options plus hidden Qt window-system options, then checks them in a fixed
 * order: parse errors, help, version, the count of positional files, --model, the link options and
 * the export options. ReadLink and ReadExport fill StartOptions and return a non-empty message on
 * misuse, which Usage wraps with the usage lines. The help text is laid out from kOptions, with
 * each description wrapped beside a 30-column option column so that no line passes 79 characters.
 */
#include "app/StartOptions.h"

#include <QCommandLineParser>
#include <array>
#include <string>

#include "KorvexVersion.h"
#include "net/NetworkAddress.h"
#include "net/NetworkSettings.h"
#include "session/ModelProfile.h"

namespace korvex {

namespace {

constexpr const char* kProgram = "KorvexLink";
// The highest stored-program number that --slot accepts.
constexpr int kMaxSlot = 30;

constexpr const char* kUsage =
    "Usage: KorvexLink [--model 24|26|36|48] [--host ADDRESS[:PORT] | --port PATH |\n"
    "                  --virtual-processor] [--id N] [PROGRAM_FILE]\n"
    "       KorvexLink --export-pdf OUT.pdf [--model 24|26|36|48] [--slot N]\n"
    "                  PROGRAM_OR_BANK_FILE\n"
    "       KorvexLink --help | --version\n";

struct OptionRow {
  const char* name;
  const char* valueName;  // empty: a switch
  const char* help;
};

// The options shown by --help, in this order.
constexpr std::array kOptions{
    OptionRow{"model", "24|26|36|48",
              "Processor family whose screen opens: 2x4, 2x6, 3x6 or 4x8 (default 48)."},
    OptionRow{"host", "ADDRESS[:PORT]",
              "Link at start over TCP to the wireless module at ADDRESS (port 8899 unless PORT "
              "is given); 4x8 family only."},
    OptionRow{"port", "PATH",
              "Link at start over the serial port PATH (57600 8N1), e.g. /dev/ttyUSB0."},
    OptionRow{"virtual-processor", "",
              "Link at start to a virtual processor started inside the application."},
    OptionRow{"id", "N", "Device address of the processor on the link, 1 to 250 (default 1)."},
    OptionRow{"export-pdf", "OUT.pdf",
              "Write the parameter list of PROGRAM_OR_BANK_FILE to OUT.pdf without opening a "
              "window, then exit (0 written, 1 a file could not be read or written)."},
    OptionRow{"slot", "N", "With --export-pdf and a bank file: the stored program 1 to 30."},
    OptionRow{"help", "", "Show this help and exit."},
    OptionRow{"version", "", "Show the version and exit."},
};

// Qt's window-system options: QApplication takes them out of the argument list later.
constexpr std::array kQtValueOptions{
    "platform",        "platformpluginpath", "platformtheme", "plugin",  "style",    "stylesheet",
    "qwindowgeometry", "qwindowtitle",       "qwindowicon",   "display", "geometry", "session"};
// Like the value options above, these switches are registered only so that parsing does not fail
// on them, and they are hidden from --help.
constexpr std::array kQtSwitches{"reverse", "widgetcount", "nograb", "dograb", "sync"};

constexpr int kHelpColumn = 30;
constexpr int kHelpWidth = 79;

// `text` broken into lines that fit beside the option column.
QString Wrapped(const QString& text) {
  QString wrapped;
  int lineLength = 0;
  for (const QString& word : text.split(QLatin1Char(' '))) {
    // A word starts a new line when the 30-column indent plus the current line, a space and the
    // word exceed 79; e.g. at line length 40 an 8-letter word fits (30+40+1+8=79) but a 9-letter
    // word (80) moves to a new line indented 30 spaces. The first word of a line is always placed
    // as it is.
    if (lineLength > 0 && kHelpColumn + lineLength + 1 + word.size() > kHelpWidth) {
      wrapped += QLatin1Char('\n') + QString(kHelpColumn, QLatin1Char(' '));
      lineLength = 0;
    } else if (lineLength > 0) {
      wrapped += QLatin1Char(' ');
      ++lineLength;
    }
    wrapped += word;
    lineLength += static_cast<int>(word.size());
  }
  return wrapped;
}

QString HelpText() {
  QString text = QString::fromLatin1(kUsage);
  text += QStringLiteral(
      "\nEditor and remote control for Korvex loudspeaker processors. Without options\n"
      "the 4x8 screen opens unlinked. A PROGRAM_FILE given alone is opened in the\n"
      "screen; given with a link it is opened after the settings were read from the\n"
      "processor and sent to it, as File > Open does while linked.\n\nOptions:\n");
  for (const OptionRow& row : kOptions) {
    QString head = QStringLiteral("  --") + QLatin1String(row.name);
    // Switches show only their name; options with a value add its placeholder, e.g. "  --id N".
    if (*row.valueName != '\0') {
      head += QLatin1Char(' ') + QLatin1String(row.valueName);
    }
    // Every head in kOptions is shorter than 30 characters, so leftJustified pads each one and all
    // descriptions start in the same column.
    text += head.leftJustified(kHelpColumn) + Wrapped(QLatin1String(row.help)) + QLatin1Char('\n');
  }
  text += QStringLiteral(
      "\nExit status: 0 success, 1 a file could not be read or written (--export-pdf),\n"
      "2 usage error.\n");
  return text;
}

// The result reads, e.g., "KorvexLink: --slot must be 1 to 30", followed by the usage block and a
// hint line.
ParsedStart Usage(const QString& reason) {
  ParsedStart parsed;
  parsed.action = StartAction::UsageError;
  parsed.text = QLatin1String(kProgram) + QStringLiteral(": ") + reason + QLatin1Char('\n') +
                QLatin1String(kUsage) +
                QStringLiteral("Try 'KorvexLink --help' for more information.\n");
  return parsed;
}

QCommandLineOption MakeOption(const char* name, const char* valueName, bool hidden) {
  QCommandLineOption option(QString::fromLatin1(name));
  if (*valueName != '\0') {
    option.setValueName(QString::fromLatin1(valueName));
  }
  if (hidden) {
    option.setFlags(QCommandLineOption::HiddenFromHelp);
  }
  return option;
}

void AddOptions(QCommandLineParser& parser) {
  // With ParseAsLongOptions, "-model 48" is read as "--model 48", and single-dash Qt options such
  // as -platform parse as well.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const OptionRow& row : kOptions) {
    parser.addOption(MakeOption(row.name, row.valueName, false));
  }
  // These short aliases stay out of kOptions so that the help does not list them;
  // ParseStartOptions checks them beside help and version.
  parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("?")}));
  parser.addOption(QCommandLineOption(QStringLiteral("v")));
  for (const char* name : kQtValueOptions) {
    // Their values are never read here.
    parser.addOption(MakeOption(name, "value", true));
  }
  for (const char* name : kQtSwitches) {
    parser.addOption(MakeOption(name, "", true));
  }
}

// A whole number in [low, high] or nothing.
std::optional<int> NumberIn(const QString& text, int low, int high) {
  bool ok = false;
  // Non-numbers and numbers outside [low, high] both give nothing; e.g. "31" or "abc" for --slot
  // (1 to 30).
  const int value = text.toInt(&ok);
  if (!ok || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// The link options: at most one of them; none leaves `link` empty. Returns the usage error.
QString ReadLink(const QCommandLineParser& parser, StartOptions& options) {
  const bool host = parser.isSet(QStringLiteral("host"));
  const bool port = parser.isSet(QStringLiteral("port"));
  const bool virtualProcessor = parser.isSet(QStringLiteral("virtual-processor"));
  // Counting the set flags refuses any two links together, e.g. --host with --port.
  if (int(host) + int(port) + int(virtualProcessor) > 1) {
    return QStringLiteral("choose one link: --host, --port or --virtual-processor");
  }
  const bool idGiven = parser.isSet(QStringLiteral("id"));
  // Having no link is fine; --id alone is an error because there is nothing for it to address.
  if (!host && !port && !virtualProcessor) {
    return idGiven ? QStringLiteral("--id needs a link (--host, --port or --virtual-processor)")
                   : QString();
  }
  ConnectSettings link;
  // Without --id the device id keeps ConnectSettings' own default.
  if (idGiven) {
    const auto id = NumberIn(parser.value(QStringLiteral("id")), 1, CConnectDlg::kMaxDeviceId);
    if (!id) {
      return QStringLiteral("--id must be 1 to %1").arg(CConnectDlg::kMaxDeviceId);
    }
    link.deviceId = *id;
  }
  if (host) {
    // This depends on options.model, which ParseStartOptions reads before it calls ReadLink.
    if (!ProfileFor(options.model).networkLink) {
      return QStringLiteral("only the 4x8 family (--model 48) has a network link");
    }
    link.choice = ConnectChoice::Network;
    link.address = parser.value(QStringLiteral("host"));
    // The address is only checked here, with the default network port as fallback; link.address
    // keeps the text as given, port included.
    if (!NetworkAddress::Parse(link.address.toStdString(), NetworkSettings{}.port)) {
      return QStringLiteral(
          "--host must be ADDRESS or ADDRESS:PORT (a dotted IPv4 address or a host name, port 1 "
          "to 65535)");
    }
  } else if (port) {
    link.choice = ConnectChoice::Serial;
    link.portName = parser.value(QStringLiteral("port"));
    if (link.portName.isEmpty()) {
      return QStringLiteral("--port needs the path of a serial device");
    }
  } else {
    link.choice = ConnectChoice::VirtualProcessor;
  }
  // options.link is set only after every check passed, so a failed link leaves it empty.
  options.link = link;
  return {};
}

// --export-pdf and --slot. Returns the usage error.
QString ReadExport(const QCommandLineParser& parser, StartOptions& options) {
  const bool slotGiven = parser.isSet(QStringLiteral("slot"));
  if (!parser.isSet(QStringLiteral("export-pdf"))) {
    return slotGiven ? QStringLiteral("--slot belongs to --export-pdf") : QString();
  }
  options.exportPdf = parser.value(QStringLiteral("export-pdf"));
  if (options.exportPdf.isEmpty()) {
    return QStringLiteral("--export-pdf needs the name of the PDF to write");
  }
  // This relies on ReadLink having run first, as the read order in ParseStartOptions ensures.
  if (options.link) {
    return QStringLiteral("--export-pdf works on a file; it takes no link");
  }
  // The file is the positional argument that ParseStartOptions has already stored.
  if (options.programFile.isEmpty()) {
    return QStringLiteral("--export-pdf needs the program or bank file to export");
  }
  if (slotGiven) {
    options.slot = NumberIn(parser.value(QStringLiteral("slot")), 1, kMaxSlot);
    if (!options.slot) {
      return QStringLiteral("--slot must be 1 to %1").arg(kMaxSlot);
    }
  }
  return {};
}

}  // namespace

ParsedStart ParseStartOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  AddOptions(parser);
  // Unknown options, or a value option given without its value, end here with Qt's message as the
  // reason.
  if (!parser.parse(arguments)) {
    return Usage(parser.errorText());
  }
  ParsedStart parsed;
  // Help comes before every other check, so it is shown even when other options carry bad values;
  // given together with --version, help wins.
  if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("h"))) {
    parsed.action = StartAction::Help;
    parsed.text = HelpText();
    return parsed;
  }
  if (parser.isSet(QStringLiteral("version")) || parser.isSet(QStringLiteral("v"))) {
    parsed.action = StartAction::Version;
    parsed.text = QLatin1String(kProgram) + QLatin1Char(' ') + QLatin1String(kKorvexVersion) +
                  QLatin1Char('\n');
    return parsed;
  }
  const QStringList files = parser.positionalArguments();
  // positionalArguments leaves out the program name, so only two or more real files are refused.
  if (files.size() > 1) {
    return Usage(QStringLiteral("one file at most, got: ") + files.join(QLatin1Char(' ')));
  }
  StartOptions& options = parsed.options;
  if (!files.isEmpty()) {
    options.programFile = files.front();
  }
  // When --model is absent, the 4x8 default stays.
  if (parser.isSet(QStringLiteral("model")) &&
      !ModelFromText(parser.value(QStringLiteral("model")).toStdString(), options.model)) {
    return Usage(QStringLiteral("--model must be 24, 26, 36 or 48"));
  }
  // ReadLink must run before ReadExport, which refuses a link that ReadLink stored; the first
  // error stops parsing.
  for (auto* read : {&ReadLink, &ReadExport}) {
    const QString error = read(parser, options);
    if (!error.isEmpty()) {
      return Usage(error);
    }
  }
  // A non-empty PDF name alone chooses export, because ReadExport has already refused an empty
  // one.
  parsed.action = options.exportPdf.isEmpty() ? StartAction::Run : StartAction::ExportPdf;
  return parsed;
}

}  // namespace korvex
