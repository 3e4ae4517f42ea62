/*
 * The Copy dialog holds two rows: inputs in row 0 and outputs in row 1. Each row has source and
 * destination combos and its own OK button. OK calls copy_ with zero-based indices and a flag
 * saying whether outputs are meant. Nothing is copied here.
 */
#include "programs/CopyDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace korvex {

CCopyDlg::CCopyDlg(int inputs, int outputs, CopyFunction copy, QWidget* parent)
    : QDialog(parent), copy_(std::move(copy)) {
  setWindowTitle(QStringLiteral("Copy"));
  setModal(true);
  new QGridLayout(this);
  inputOk_ = AddPair(false, inputs, inputSource_, inputDestination_);
  outputOk_ = AddPair(true, outputs, outputSource_, outputDestination_);
  inputOk_->setDefault(true);
}

QStringList CCopyDlg::ChannelNames(bool isOutput, int count) {
  QStringList names;
  for (int i = 0; i < count; ++i) {
    // Inputs are named by letter, so i = 2 gives "CHC"; outputs are numbered from 1, so i = 2
    // gives "CH3".
    names << (isOutput ? QStringLiteral("CH%1").arg(i + 1)
                       : QStringLiteral("CH") + QChar(QLatin1Char('A').unicode() + i));
  }
  return names;
}

QPushButton* CCopyDlg::AddPair(bool isOutput, int count, QComboBox*& source,
                               QComboBox*& destination) {
  auto* grid = static_cast<QGridLayout*>(layout());
  const int row = isOutput ? 1 : 0;
  source = new QComboBox(this);
  destination = new QComboBox(this);
  const QStringList names = ChannelNames(isOutput, count);
  source->addItems(names);
  destination->addItems(names);
  source->setCurrentIndex(names.isEmpty() ? -1 : 0);
  // The destination defaults to the second channel. With only one channel it stays unselected, so
  // OK does nothing.
  destination->setCurrentIndex(names.size() > 1 ? 1 : -1);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  grid->addWidget(new QLabel(isOutput ? QStringLiteral("Output") : QStringLiteral("Input"), this),
                  row, 0);
  grid->addWidget(source, row, 1);
  grid->addWidget(new QLabel(QStringLiteral("\u2192"), this), row, 2);
  grid->addWidget(destination, row, 3);
  grid->addWidget(ok, row, 4);
  // Captures the combo pointers themselves, so each OK button reads its own row.
  connect(ok, &QPushButton::clicked, this, [this, source, destination, isOutput] {
    if (source->currentIndex() >= 0 && destination->currentIndex() >= 0) {
      copy_(source->currentIndex(), destination->currentIndex(), isOutput);
    }
  });
  return ok;
}

}  // namespace korvex
