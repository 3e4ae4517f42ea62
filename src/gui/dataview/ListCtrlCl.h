// The owner-drawn list: a table view whose cells its delegate paints in the list's colours
// (row selection in the highlight colours; otherwise the list, column or cell background and
// text colour, the most particular one set winning), each column aligned by its alignment code
// and every text in the shared list font, under a CHeaderCtrlCl header.
#pragma once

#include <QColor>
#include <QTableView>
#include <map>
#include <optional>
#include <utility>

namespace korvex {

class CHeaderCtrlCl;

// The application's list font: 15-pixel Arial.
[[nodiscard]] QFont SharedListFont();

class CListCtrlCl : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kDefaultRowHeight = 12;

  explicit CListCtrlCl(QWidget* parent = nullptr);

  [[nodiscard]] CHeaderCtrlCl* Header() const { return header_; }

  // A column's alignment code (0 left, 1 centred, 2 right) and width in pixels.
  void SetColumnFormat(int column, int alignmentCode, int width);
  [[nodiscard]] int AlignmentCode(int column) const;

  void SetBackground(const QColor& color);
  void SetTextColor(const QColor& color);
  void SetColumnBackground(int column, const QColor& color);
  void SetColumnTextColor(int column, const QColor& color);
  void SetCellBackground(int row, int column, const QColor& color);
  void SetCellTextColor(int row, int column, const QColor& color);
  // The wanted row height; a row is never lower than the list font needs.
  void SetRowHeight(int height);
  [[nodiscard]] int RowHeight() const;
  void SetHeaderFont(const QFont& font);
  void SetHeaderTextColor(const QColor& color);
  void SetHeaderHeightFactor(double factor);

  // What the delegate paints a cell with when its row is not selected.
  [[nodiscard]] QColor CellBackground(int row, int column) const;
  [[nodiscard]] QColor CellTextColor(int row, int column) const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Colours {
    std::optional<QColor> background;
    std::optional<QColor> text;
  };

  void ApplyRowHeight();
  // The cell's colour if set, else the column's, else the list's.
  [[nodiscard]] QColor Resolve(int row, int column, std::optional<QColor> Colours::*which,
                               const QColor& listColour) const;

  CHeaderCtrlCl* header_ = nullptr;
  QColor background_{Qt::white};
  QColor textColor_{Qt::black};
  std::map<int, Colours> columnColours_;
  std::map<std::pair<int, int>, Colours> cellColours_;
  int rowHeight_ = kDefaultRowHeight;
};

}  // namespace korvex
