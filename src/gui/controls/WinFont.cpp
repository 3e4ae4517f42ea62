#include "controls/WinFont.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace korvex {

QString FreeFaceFor(const QString& face) {
  // Liberation Sans shares Arial's metrics and Liberation Serif those of Times New Roman;
  // DejaVu Sans is the nearest free relative of the wide Verdana design.
  static const std::array<std::pair<const char*, const char*>, 6> kFaces{{
      {"Arial", "Liberation Sans"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Microsoft Sans Serif", "Liberation Sans"},
      {"Microsoft Verdana", "DejaVu Sans"},
      {"Verdana", "DejaVu Sans"},
      {"Times New Roman", "Liberation Serif"},
  }};
  const auto it = std::find_if(kFaces.begin(), kFaces.end(), [&face](const auto& entry) {
    return face.compare(QLatin1String(entry.first), Qt::CaseInsensitive) == 0;
  });
  return it == kFaces.end() ? face : QString::fromLatin1(it->second);
}

QFont WinFont(const QString& face, int cellHeight, int weight) {
  QFont font(FreeFaceFor(face));
  constexpr int kProbe = 100;
  font.setPixelSize(kProbe);
  const double cellPerEm = QFontMetricsF(font).height() / kProbe;
  const int pixels = static_cast<int>(std::lround(std::max(1, cellHeight) / cellPerEm));
  font.setPixelSize(std::max(1, pixels));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  return font;
}

}  // namespace korvex
