// Group frame with a caption: an etched frame whose colours can be switched to a channel colour
// to show the selected channel, and a red bold caption set into the top line.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace korvex {

class SxGroupBox : public QWidget {
  Q_OBJECT

 public:
  explicit SxGroupBox(const QString& text = {}, QWidget* parent = nullptr);

  // A valid, non-black colour becomes both the frame and the highlight colour; an invalid or
  // black colour restores the plain colours.
  void SetFrameColor(const QColor& color, bool redraw = true);
  void SetText(const QString& text, bool redraw = true);
  void SetTextColor(const QColor& color);
  void SetFont(const QFont& font);
  void SetAlignment(Qt::Alignment alignment);
  void SetMargins(int horizontal, int vertical);

  [[nodiscard]] QColor FrameColor() const { return frameColor_; }
  [[nodiscard]] QColor HighlightColor() const { return highlightColor_; }
  [[nodiscard]] QColor PlainFrameColor() const { return plainFrame_; }
  [[nodiscard]] QColor PlainHighlightColor() const { return plainHighlight_; }
  [[nodiscard]] QString Text() const { return text_; }
  // Rectangle of the caption inside the frame's top line.
  [[nodiscard]] QRect CaptionRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor plainFrame_;
  QColor plainHighlight_;
  QColor frameColor_;
  QColor highlightColor_;
  QColor textColor_{255, 0, 0};
  QFont captionFont_;
  QString text_;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  int marginX_ = 8;
  int marginY_ = 0;
};

}  // namespace korvex
