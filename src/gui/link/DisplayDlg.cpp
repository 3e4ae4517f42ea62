/*
 * Shows a title-only box without a close button, parented to the owner's top-level window.
 * ShowTransfer disables the owner and starts a 100 ms timer. Each Tick swaps the label between red
 * and dark blue while isBusy_ reports true, then calls Finish. Finish re-enables the owner, stops
 * the timer and hides the box. Esc, Enter, Return and window close are swallowed, so only Finish
 * hides it.
 */
#include "link/DisplayDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "controls/FontStatic.h"

namespace korvex {

namespace {

constexpr unsigned kLabelFlags = FontStatic::kBold | FontStatic::kCenter;
constexpr int kLabelHeight = 20;
constexpr QPoint kOffsetFromMainWindow{300, 200};

}  // namespace

CDisplayDlg::CDisplayDlg(QWidget* owner, std::function<bool()> isBusy)
    : QDialog(owner != nullptr ? owner->window() : nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      owner_(owner),
      isBusy_(std::move(isBusy)),
      label_(new FontStatic(this)) {
  setWindowTitle(QStringLiteral("Connect"));
  setModal(false);
  setFixedSize(280, 67);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  label_->SetFontStatic(QStringLiteral("transmitting Data"), kLabelHeight, kDarkBlue, kLabelFlags);
  timer_.setInterval(kBlinkMs);
  connect(&timer_, &QTimer::timeout, this, &CDisplayDlg::Tick);
}

void CDisplayDlg::ShowTransfer(int mode) {
  label_->SetText(QStringLiteral("transmitting Data!"));
  // Mode values other than kShow and kHide only reset the label text.
  if (mode == kShow) {
    if (owner_ != nullptr) {
      owner_->setEnabled(false);
    }
    timer_.start();
    show();
    if (parentWidget() != nullptr) {
      // Positioned after show(), at (300, 200) from the main window's frame corner.
      move(parentWidget()->window()->frameGeometry().topLeft() + kOffsetFromMainWindow);
    }
  } else if (mode == kHide) {
    Finish();
  }
}

void CDisplayDlg::Tick() {
  // An empty isBusy_ counts as not busy, so the box closes on the first tick.
  if (isBusy_ && isBusy_()) {
    phase_ = !phase_;
    label_->SetTextColor(phase_ ? kBlinkRed : kDarkBlue);
    return;
  }
  Finish();
}

void CDisplayDlg::Finish() {
  if (owner_ != nullptr) {
    owner_->setEnabled(true);
  }
  timer_.stop();
  hide();
}

void CDisplayDlg::reject() {
  // Esc never closes the box: the transfer decides when it goes.
  setFocus();
}

void CDisplayDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
}

void CDisplayDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Escape) {
    setFocus();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace korvex
