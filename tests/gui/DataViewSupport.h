// Shared by the data view tests: a program that uses every kind of cell, and a PDF read back
// the way a reader sees it (poppler's pdftotext and pdfinfo).
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/Audio_Data.h"

namespace korvex::test {

// Distinct names, levels, delays, polarity and mute, shelves and peaks, crossovers of every
// characteristic and the limiter in both modes, so every column differs from every other.
inline void FillRichProgram(CAudio_Data& data) {
  data.SetProgramName("Festival");
  for (int i = 0; i < 4; ++i) {
    CAudio_InData& in = data.GetInput(i);
    in.SetName(std::string("Mic") + static_cast<char>('A' + i));
    in.SetGain(100 + 13 * i);
    in.SetDelay(40 * i + 3);
    in.SetPolarity(static_cast<std::uint8_t>(i % 2));
    in.SetOn(static_cast<std::uint8_t>(i == 2 ? 0 : 1));
    in.SetGateThreshold(static_cast<std::uint8_t>(10 + i));
    for (int band = 0; band < 8; ++band) {
      CFilter& filter = in.GetFilter(band);
      filter.SetType((band + i) % 3);
      filter.SetFrequency(100 + 150 * band + 7 * i);
      filter.SetGain(-6.0 + band + 0.5 * i);
      filter.SetBandwidth(0.3 + 0.1 * band);
    }
  }
  for (int o = 0; o < 8; ++o) {
    CAudio_OutData& out = data.GetOutput(o);
    out.SetName("Spk" + std::to_string(o + 1));
    out.SetGain(200 + 11 * o);
    out.SetDelay(25 * o);
    out.SetPolarity(static_cast<std::uint8_t>(o % 2));
    out.SetOn(static_cast<std::uint8_t>(o == 5 ? 0 : 1));
    out.SetSource(static_cast<std::uint8_t>(1 << (o % 4)) | 1);
    out.SetThreshold(300 + 5 * o);
    out.SetAttack(static_cast<std::uint8_t>(o + 1));
    out.SetRelease(static_cast<std::uint8_t>(2 * o + 1));
    out.SetClipLimit(10 + o);
    out.SetRatio(o % 5);
    out.SetCompressor(o % 2);
    out.SetAutoTime((o / 2) % 2);
    for (int band = 0; band < 6; ++band) {
      CFilter& filter = out.GetFilter(band);
      filter.SetType((band + o) % 3);
      filter.SetFrequency(60 + 300 * band + 9 * o);
      filter.SetGain(3.0 - band - 0.25 * o);
      filter.SetBandwidth(0.5 + 0.05 * band);
    }
    out.GetHighPass().SetCharacteristic(o % 3);
    out.GetHighPass().SetSlope(o % 4);
    out.GetHighPass().SetFrequency(30 + o);
    out.GetLowPass().SetCharacteristic((o + 1) % 3);
    out.GetLowPass().SetSlope((o + 2) % 4);
    out.GetLowPass().SetFrequency(12000 + 100 * o);
  }
}

struct PdfText {
  bool ok = false;
  QString error;
  QString text;
};

// Runs a poppler tool; its standard output, or why it failed.
inline PdfText RunPdfTool(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  PdfText result;
  if (!process.waitForFinished(30000)) {
    result.error = tool + QStringLiteral(" did not run (is poppler-utils installed?): ") +
                   process.errorString();
    return result;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    result.error =
        tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
    return result;
  }
  result.ok = true;
  result.text = QString::fromUtf8(process.readAllStandardOutput());
  return result;
}

// The page count pdfinfo reports; -1 when it cannot say.
inline int PdfPages(const QString& path) {
  const PdfText info = RunPdfTool(QStringLiteral("pdfinfo"), {path});
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
          .match(info.text);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The text of page `page` (1-based), or of the whole file when `page` is 0.
inline QString PdfPageText(const QString& path, int page = 0) {
  QStringList arguments = {QStringLiteral("-layout")};
  if (page > 0) {
    arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
              << QString::number(page);
  }
  arguments << path << QStringLiteral("-");
  return RunPdfTool(QStringLiteral("pdftotext"), arguments).text;
}

struct WordBox {
  int page = 0;
  double pageWidth = 0;
  double pageHeight = 0;
  double xMin = 0;
  double yMin = 0;
  double xMax = 0;
  double yMax = 0;
  QString word;
};

// Every word with its box, in points, as pdftotext -bbox reports it.
inline std::vector<WordBox> PdfWords(const QString& path) {
  const PdfText html =
      RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  std::vector<WordBox> words;
  const QRegularExpression pageTag(
      QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
  const QRegularExpression wordTag(
      QStringLiteral("<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" "
                     "yMax=\"([\\d.-]+)\">([^<]*)</word>"));
  int page = 0;
  double width = 0;
  double height = 0;
  for (const QString& line : html.text.split(QLatin1Char('\n'))) {
    if (const auto p = pageTag.match(line); p.hasMatch()) {
      ++page;
      width = p.captured(1).toDouble();
      height = p.captured(2).toDouble();
    } else if (const auto w = wordTag.match(line); w.hasMatch()) {
      words.push_back({page, width, height, w.captured(1).toDouble(), w.captured(2).toDouble(),
                       w.captured(3).toDouble(), w.captured(4).toDouble(), w.captured(5)});
    }
  }
  return words;
}

}  // namespace korvex::test
