/*
 * Places the input and output check-box groups side by side, and each tick goes straight into the
 * document's link list. The dialog keeps no copy of its own, so the link list is the only state.
 */
#include "settings/LinkageDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "session/DeviceSession.h"

namespace korvex {

LinkageDlg::LinkageDlg(DeviceSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setWindowTitle(QStringLiteral("Linkage"));
  auto* layout = new QHBoxLayout(this);
  auto* inputGroup = new QGroupBox(QStringLiteral("InPut"), this);
  auto* outputGroup = new QGroupBox(QStringLiteral("OutPut"), this);
  // Each group gets a layout now, because AddBox adds its box through group->layout().
  new QVBoxLayout(inputGroup);
  new QVBoxLayout(outputGroup);
  layout->addWidget(inputGroup);
  layout->addWidget(outputGroup);
  for (int i = 0; i < static_cast<int>(inputs_.size()); ++i) {
    inputs_[static_cast<std::size_t>(i)] =
        AddBox(inputGroup, QStringLiteral("CH") + QChar(u'A' + i), false, i, session_.InputCount());
  }
  for (int o = 0; o < static_cast<int>(outputs_.size()); ++o) {
    outputs_[static_cast<std::size_t>(o)] =
        AddBox(outputGroup, QStringLiteral("CH") + QString::number(o + 1), true, o,
               session_.OutputCount());
  }
}

QCheckBox* LinkageDlg::AddBox(QWidget* group, const QString& caption, bool isOutput, int channel,
                              int count) {
  auto* box = new QCheckBox(caption, group);
  group->layout()->addWidget(box);
  box->setVisible(channel < count);
  // Hidden boxes start unticked whatever the link list holds. The toggled handler is connected
  // only after this line, so setting the start state writes nothing back.
  box->setChecked(channel < count && session_.Document().LinkList().Linked(isOutput, channel));
  connect(box, &QCheckBox::toggled, this, [this, isOutput, channel](bool ticked) {
    session_.Document().LinkList().SetLinked(isOutput, channel, ticked);
  });
  return box;
}

}  // namespace korvex
