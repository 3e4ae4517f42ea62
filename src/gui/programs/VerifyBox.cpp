/*
 * Creates the verify check box, ticks it from ProgramActions, and writes each toggle back through
 * SetVerifyAfterWriting.
 */
#include "programs/VerifyBox.h"

#include <QCheckBox>

#include "programs/ProgramActions.h"

namespace korvex {

QCheckBox* MakeVerifyBox(ProgramActions& actions, QWidget& parent) {
  auto* box = new QCheckBox(QStringLiteral("Verify after writing"), &parent);
  box->setToolTip(
      QStringLiteral("Read every program written to the processor back and list each parameter "
                     "that differs from what was sent"));
  box->setChecked(actions.VerifyAfterWriting());
  // The context object is parent, so the connection ends when parent is destroyed.
  QObject::connect(box, &QCheckBox::toggled, &parent,
                   [&actions](bool checked) { actions.SetVerifyAfterWriting(checked); });
  return box;
}

}  // namespace korvex
