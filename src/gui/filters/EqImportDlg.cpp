/*
 * Shows a confirmation dialog for an EQ import plan. It holds a heading, a read-only list of what
 * will be set (or of why the plan was refused), a fit figure, and Import and Cancel buttons.
 * Describe turns each band slot into one line, showing an empty slot as Bypass, and then adds the
 * preamp level and any notes. For a refused plan the Import button is disabled and Cancel becomes
 * the default, so Enter dismisses the dialog. Details and FitText return the text shown, and the
 * plan is kept in plan_.
 */
#include "filters/EqImportDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/DataDefine.h"
#include "filters/FilterResponse.h"

namespace korvex {

namespace {

// number is 1-based and is used only in the line's label.
QString BandText(int number, const std::optional<EqBandSetting>& band, int modelType) {
  const QString name = QStringLiteral("Band %1: ").arg(number);
  if (!band) {
    return name + QStringLiteral("Bypass");
  }
  // %+ always prints the sign, so 3 dB shows as "+3.0 dB" and -2.5 dB as "-2.5 dB".
  const QString gain = QString::fromStdString(FormatText("%+.1f dB", BandGainDb(band->gainIndex)));
  const QString hz = QStringLiteral("%1 Hz").arg(band->frequency);
  if (band->type == filter_type::kParametric) {
    // bandwidthIndex is dereferenced without a check, so a parametric band in the plan must carry
    // it. The octave scale follows the model type, as the band fields do in the EQ panel.
    const double octaves = IsFineScale(modelType) ? FineOctaves(*band->bandwidthIndex)
                                                  : CoarseOctaves(*band->bandwidthIndex);
    // .arg(hz, gain) fills %1 and %2. The next two calls fill %3 with the octaves to 2 decimals
    // and %4 with Q to 3 decimals.
    return name + QStringLiteral("PEQ %1 %2 %3 Oct (Q %4)")
                      .arg(hz, gain)
                      .arg(octaves, 0, 'f', 2)
                      .arg(QOfOctaves(octaves), 0, 'f', 3);
  }
  // A shelf line gives the type name, frequency, gain and the slope text followed by dB/Oct.
  return name + QStringLiteral("%1 %2 %3 %4 dB/Oct")
                    .arg(QString::fromStdString(FilterTypeText(band->type)), hz, gain,
                         QString::fromStdString(ShelfSlopeComboText(band->slope)));
}

}  // namespace

QStringList EqImportDlg::Describe(const EqImportPlan& plan, int modelType) {
  QStringList lines;
  for (std::size_t b = 0; b < plan.bands.size(); ++b) {
    lines << BandText(static_cast<int>(b) + 1, plan.bands[b], modelType);
  }
  // The level line appears only when the plan carries a level code.
  if (plan.levelCode) {
    lines << QStringLiteral("Level: %1 (Preamp)")
                 .arg(QString::fromStdString(GainText(*plan.levelCode, modelType)));
  }
  for (const EqTextNote& note : plan.notes) {
    lines << QStringLiteral("Note: ") + QString::fromStdString(NoteText(note));
  }
  return lines;
}

EqImportDlg::EqImportDlg(EqImportPlan plan, const QString& source, int modelType, QWidget* parent)
    : QDialog(parent), plan_(std::move(plan)) {
  setWindowTitle(QStringLiteral("Import EQ"));
  const QString channel = QString::fromStdString(EqChannelName(plan_.channel));
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(
      plan_.Accepted() ? QStringLiteral("%1 filters of %2 into the EQ bands of %3:")
                             .arg(plan_.filterCount)
                             .arg(source, channel)
                       : QStringLiteral("%1 cannot be imported into %2; nothing will be changed:")
                             .arg(source, channel),
      this);
  heading->setWordWrap(true);
  layout->addWidget(heading);

  details_ = new QPlainTextEdit(this);
  details_->setReadOnly(true);
  details_->setMinimumSize(460, 220);
  QStringList lines;
  // An accepted plan lists its bands, level and notes. A refused one lists only its refusal notes.
  if (plan_.Accepted()) {
    lines = Describe(plan_, modelType);
  } else {
    for (const EqTextNote& refusal : plan_.refusals) {
      lines << QString::fromStdString(NoteText(refusal));
    }
  }
  details_->setPlainText(lines.join(QLatin1Char('\n')));
  layout->addWidget(details_);

  fit_ = new QLabel(this);
  fit_->setWordWrap(true);
  // The fit text is set only for an accepted plan; otherwise the label stays empty and hidden.
  if (plan_.Accepted()) {
    fit_->setText(QStringLiteral("Fit: %1 dB, the largest difference between the curve of "
                                 "these bands and the curve of the filters, 20 Hz - 20 kHz")
                      .arg(plan_.fitDb, 0, 'f', 2));
  }
  fit_->setVisible(plan_.Accepted());
  layout->addWidget(fit_);

  auto* buttons = new QDialogButtonBox(this);
  import_ = buttons->addButton(QStringLiteral("Import"), QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
  import_->setEnabled(plan_.Accepted());
  (plan_.Accepted() ? import_ : cancel_)->setDefault(true);
  // Import has AcceptRole, so clicking it closes the dialog through accept(), and Cancel closes it
  // through reject().
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QString EqImportDlg::Details() const {
  return details_->toPlainText();
}

QString EqImportDlg::FitText() const {
  return fit_->text();
}

}  // namespace korvex
