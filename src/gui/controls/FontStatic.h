// Label with its own face, height, colours and style flags; emits clicked() on a left click.
#pragma once

#include <QColor>
#include <QWidget>

namespace korvex {

class FontStatic : public QWidget {
  Q_OBJECT

 public:
  // Style flags of SetFontStatic.
  static constexpr unsigned kBold = 0x01;
  static constexpr unsigned kItalic = 0x02;
  static constexpr unsigned kUnderline = 0x04;
  static constexpr unsigned kStrikeOut = 0x08;
  static constexpr unsigned kSmooth = 0x10;
  static constexpr unsigned kCenter = 0x20;
  static constexpr unsigned kLeft = 0x40;
  static constexpr unsigned kRight = 0x80;

  explicit FontStatic(QWidget* parent = nullptr);

  // Sets text, cell height, colour and style flags at once; centre wins over right, right over
  // left.
  void SetFontStatic(const QString& text, int height, const QColor& color, unsigned flags);
  void SetTextColor(const QColor& color);
  void SetText(const QString& text);
  // Also turns background filling on.
  void SetBackground(const QColor& color);
  void SetFaceName(const QString& face);

  [[nodiscard]] QString Text() const { return text_; }
  [[nodiscard]] QColor TextColor() const { return textColor_; }
  [[nodiscard]] int TextHeight() const { return height_; }
  [[nodiscard]] bool Bold() const { return bold_; }
  [[nodiscard]] Qt::Alignment Alignment() const { return alignment_; }
  [[nodiscard]] QFont LabelFont() const;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString text_;
  QString face_{QStringLiteral("MS Sans Serif")};
  int height_ = 8;
  QColor textColor_{Qt::black};
  QColor background_;
  bool fillBackground_ = false;
  bool bold_ = false;
  bool italic_ = false;
  bool underline_ = false;
  bool strikeOut_ = false;
  bool smooth_ = false;
  Qt::Alignment alignment_ = Qt::AlignLeft;
};

}  // namespace korvex
