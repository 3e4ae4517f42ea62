/*
 * Builds a grid of name fields, with inputs in columns 0–1 and outputs in 2–3, each filled from
 * the session's data set and cut to eight characters. Each field's editingFinished runs Commit,
 * which passes a changed name to DeviceSession::RenameChannel and clears the field's modified
 * flag. done() commits every field before closing. The destructor first disconnects the fields
 * from the dialog, so their loss of focus during teardown sends nothing.
 */
#include "settings/CHSetupDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "session/DeviceSession.h"

namespace korvex {

namespace {

// Names are bytes on the wire; one byte is one character.
QString FromName(const std::string& name) {
  // Latin-1 turns each byte into one character, so a nine-byte name shows as its first eight
  // characters, which matches the field's maximum length.
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).left(8);
}

}  // namespace

CHSetupDlg::CHSetupDlg(DeviceSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setWindowTitle(QStringLiteral("Ch Setup"));
  auto* grid = new QGridLayout(this);
  // All four input rows are built whatever the configuration. Rows at or past InputCount stay
  // hidden, so with two inputs, CHC and CHD exist but are not shown.
  for (int i = 0; i < static_cast<int>(inputs_.size()); ++i) {
    inputs_[Index(i)] =
        AddField(i, 0, QStringLiteral("CH") + QChar(u'A' + i), i < session_.InputCount(), false, i);
  }
  for (int o = 0; o < static_cast<int>(outputs_.size()); ++o) {
    outputs_[Index(o)] = AddField(o, 2, QStringLiteral("CH") + QString::number(o + 1),
                                  o < session_.OutputCount(), true, o);
  }
  grid->setColumnMinimumWidth(1, 110);
  grid->setColumnMinimumWidth(3, 110);
}

CHSetupDlg::~CHSetupDlg() {
  // The fields lose their focus while the base class destroys them; that is no edit.
  for (QLineEdit* field : inputs_) {
    // Without this, a focused field's editingFinished during destruction would call Commit on a
    // dialog that is already being torn down.
    field->disconnect(this);
  }
  for (QLineEdit* field : outputs_) {
    field->disconnect(this);
  }
}

QLineEdit* CHSetupDlg::AddField(int row, int column, const QString& caption, bool shown,
                                bool isOutput, int channel) {
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* label = new QLabel(caption, this);
  auto* field = new QLineEdit(this);
  field->setObjectName(caption);
  field->setMaxLength(kNameLength);
  const CAudio_Data& audio = session_.Data();
  field->setText(
      FromName(isOutput ? audio.GetOutput(channel).GetName() : audio.GetInput(channel).GetName()));
  field->setModified(false);
  label->setVisible(shown);
  field->setVisible(shown);
  grid->addWidget(label, row, column);
  grid->addWidget(field, row, column + 1);
  connect(field, &QLineEdit::editingFinished, this,
          [this, field, isOutput, channel] { Commit(field, isOutput, channel); });
  return field;
}

void CHSetupDlg::Commit(QLineEdit* field, bool isOutput, int channel) {
  // A field counts as changed only after the user types, so leaving or closing without typing
  // writes no names.
  if (!field->isModified()) {
    return;
  }
  // Cleared before the rename, so a second editingFinished for the same text sends nothing. This
  // happens when focus leaves and done() then commits again.
  field->setModified(false);
  // Characters outside Latin-1 become '?' under toLatin1.
  session_.RenameChannel(isOutput, channel, field->text().toLatin1().toStdString());
}

void CHSetupDlg::CommitAll() {
  for (int i = 0; i < static_cast<int>(inputs_.size()); ++i) {
    Commit(inputs_[Index(i)], false, i);
  }
  for (int o = 0; o < static_cast<int>(outputs_.size()); ++o) {
    Commit(outputs_[Index(o)], true, o);
  }
}

// Every route that ends in done commits pending edits first: OK, Escape, and the close box through
// reject.
void CHSetupDlg::done(int result) {
  CommitAll();
  QDialog::done(result);
}

}  // namespace korvex
