/*
 * Builds the about box: a label named "version" above an OK button, which closes the dialog as
 * accepted.
 */
#include "app/AboutDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvex {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Tonarix"));
  auto* layout = new QVBoxLayout(this);
  auto* version = new QLabel(QStringLiteral("Quenby48W 1.0"), this);
  version->setObjectName(QStringLiteral("version"));
  layout->addWidget(version);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  // Enter presses OK.
  ok->setDefault(true);
  auto* row = new QHBoxLayout;
  // The stretch pushes OK to the right edge.
  row->addStretch();
  row->addWidget(ok);
  layout->addLayout(row);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace korvex
