// The "Copy" dialog: one input's settings onto another input, or one output's onto another
// output. It offers the channels of the screen's current configuration and reports the chosen
// pair; the screen copies and tells the user what the copy reached.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QPushButton;

namespace korvex {

class CCopyDlg : public QDialog {
  Q_OBJECT

 public:
  using CopyFunction = std::function<void(int source, int destination, bool isOutput)>;

  CCopyDlg(int inputs, int outputs, CopyFunction copy, QWidget* parent = nullptr);

  // "CHA".."CHD" for inputs, "CH1".."CH8" for outputs, `count` of them.
  [[nodiscard]] static QStringList ChannelNames(bool isOutput, int count);

  [[nodiscard]] QComboBox* InputSource() const { return inputSource_; }
  [[nodiscard]] QComboBox* InputDestination() const { return inputDestination_; }
  [[nodiscard]] QComboBox* OutputSource() const { return outputSource_; }
  [[nodiscard]] QComboBox* OutputDestination() const { return outputDestination_; }
  [[nodiscard]] QPushButton* InputOk() const { return inputOk_; }
  [[nodiscard]] QPushButton* OutputOk() const { return outputOk_; }

 private:
  QPushButton* AddPair(bool isOutput, int count, QComboBox*& source, QComboBox*& destination);

  CopyFunction copy_;
  QComboBox* inputSource_ = nullptr;
  QComboBox* inputDestination_ = nullptr;
  QComboBox* outputSource_ = nullptr;
  QComboBox* outputDestination_ = nullptr;
  QPushButton* inputOk_ = nullptr;
  QPushButton* outputOk_ = nullptr;
};

}  // namespace korvex
