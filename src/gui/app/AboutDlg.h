// The "About Tonarix" box.
#pragma once

#include <QDialog>

namespace korvex {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace korvex
