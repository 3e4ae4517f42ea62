// The modeless "transmitting Data" box shown during bulk transfers. While shown it disables its
// owner (the model screen) and blinks; on the first tick after the transfer is no longer busy
// it re-enables the owner and hides itself.
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

namespace korvex {

class FontStatic;

class CDisplayDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kShow = 5;
  static constexpr int kHide = 0;
  static constexpr int kBlinkMs = 100;
  static constexpr QColor kBlinkRed{255, 0, 0};
  static constexpr QColor kDarkBlue{0, 0, 128};

  // `owner` is the screen to disable; `isBusy` tells whether the transfer is still being sent.
  CDisplayDlg(QWidget* owner, std::function<bool()> isBusy);

  // kShow (5): disable the owner, start blinking and show; kHide (0): the reverse at once.
  void ShowTransfer(int mode);

  [[nodiscard]] FontStatic* Label() const { return label_; }
  [[nodiscard]] bool Blinking() const { return timer_.isActive(); }

 public slots:
  // One blink tick (the timer's slot).
  void Tick();
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Finish();

  QWidget* owner_;
  std::function<bool()> isBusy_;
  FontStatic* label_;
  QTimer timer_;
  bool phase_ = false;
};

}  // namespace korvex
