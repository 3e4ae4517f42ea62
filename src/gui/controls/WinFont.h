// Fonts of the drawn controls. The device screens were designed around a few desktop faces;
// they are mapped here onto metric-compatible (or closest) free faces.
#pragma once

#include <QFont>
#include <QString>

namespace korvex {

// Maps a face name onto the free face that stands in for it.
[[nodiscard]] QString FreeFaceFor(const QString& face);

// A font whose cell height (ascent + descent) is `cellHeight` pixels and whose weight is on the
// 100..900 scale; `face` is mapped through FreeFaceFor.
[[nodiscard]] QFont WinFont(const QString& face, int cellHeight, int weight);

}  // namespace korvex
