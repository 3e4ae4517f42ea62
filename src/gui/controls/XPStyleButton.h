// Push button of the model screens, painted by the program: a rounded outline, a flat face in
// the "on" or "off" colour or a vertical gradient with hover/focus edges, and centred text.
#pragma once

#include <QColor>
#include <QPushButton>

namespace korvex {

class XPStyleButton : public QPushButton {
  Q_OBJECT

 public:
  enum class FaceMode { Gradient = 0, Flat = 1 };

  explicit XPStyleButton(const QString& text = {}, QWidget* parent = nullptr);

  void SetOnOff(bool on);
  void SetTextColor(const QColor& color);
  void SetOnColor(const QColor& color);
  // Also resets the text colour to white.
  void SetFaceMode(FaceMode mode);
  // Held-down look set by the screen (a mute button while muted, a connected link button).
  void SetPressed(bool pressed);

  [[nodiscard]] bool OnOff() const { return on_; }
  [[nodiscard]] bool Pressed() const { return pressed_; }
  [[nodiscard]] bool Hovered() const { return hovered_; }
  [[nodiscard]] FaceMode Mode() const { return mode_; }
  [[nodiscard]] QColor OnColor() const { return onColor_; }
  [[nodiscard]] QColor TextColor() const { return textColor_; }

  // Colour of gradient row `y` of a face `height` rows high.
  [[nodiscard]] static QColor GradientColor(int y, int height, bool hovered, bool pressedLook);

  static constexpr QColor kOffFace{128, 128, 128};
  static constexpr QColor kDefaultOnFace{0, 0, 255};

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  [[nodiscard]] bool Selected() const;
  [[nodiscard]] bool PressedLook() const;
  void PaintGradient(QPainter& painter, const QRect& face) const;
  void PaintEdges(QPainter& painter, const QRect& face) const;

  FaceMode mode_ = FaceMode::Flat;
  bool on_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
  QColor textColor_{Qt::white};
  QColor onColor_ = kDefaultOnFace;
};

}  // namespace korvex
