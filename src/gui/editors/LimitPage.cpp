/*
 * Builds, for each output column, a grid of threshold, attack and release fields. Each field has a
 * NumSpin buddy that holds its code. Compressor rows also get mode, time and ratio lists and a
 * clip limit. Spin moves and typed fields go to ApplyValue, and list choices go to ApplyList; both
 * write the output's record and pass the change to FollowLinks. LoadColumn refreshes a column from
 * the record. In automatic time it shows the record's automatic attack and kAutoRelease in place
 * of the stored manual values. HighPassChanged reloads the automatic columns when the crossover
 * moves.
 */
#include "editors/LimitPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "controls/NumEdit.h"
#include "controls/NumSpin.h"

namespace korvex {

namespace {

// Indexed by the release code, so code 0 gives 2X and code 5 gives 32X.
constexpr std::array kReleaseMultiples{2, 4, 6, 8, 16, 32};
// Six multiples make the highest release code 5.
constexpr int kReleaseMax = static_cast<int>(kReleaseMultiples.size()) - 1;
constexpr int kRatioCount = 8;
constexpr int kFirstWholeAttack = 7;  // codes from here show whole milliseconds
constexpr double kStep = 0.1;
constexpr double kThresholdOffset = 30.0;  // 4x8: code x 0.1 - 30 dBu
constexpr double kClipOffset = -2.0;       // code x 0.1 + 2 dB
constexpr int kFieldWidth = 70;
constexpr int kReleaseTextLength = 16;
constexpr int kReleaseWidth = 96;

// Asks the text function for codes 0 to count-1 in editor style. The list position therefore
// equals the code that the list index is later stored as.
QStringList Texts(int count, std::string (*text)(int, TextStyle)) {
  QStringList texts;
  for (int i = 0; i < count; ++i) {
    texts << QString::fromStdString(text(i, TextStyle::kEditor));
  }
  return texts;
}

// The upper spin limit for each value. The trailing return only runs for a value outside the enum.
int MaximumOf(LimitPage::Value value) {
  switch (value) {
    case LimitPage::kThreshold:
      return kLimiterThresholdMax;
    case LimitPage::kAttack:
      return kAttackMax;
    case LimitPage::kRelease:
      return kReleaseMax;
    case LimitPage::kClipLimit:
      return kClipLimitMax;
  }
  // Reached only by a Value outside the four enumerators; it gives an upper spin limit of 0.
  return 0;
}

}  // namespace

// A release outside 0..5 is clamped, so 9 shows as 32X. Attack codes of 7 or more multiply the
// whole-millisecond attack. Lower codes keep one decimal of the product.
std::string LimitPage::ReleaseText(int release, int attack) {
  const int index = std::clamp(release, 0, kReleaseMax);
  const int multiple = kReleaseMultiples.at(static_cast<std::size_t>(index));
  const std::string prefix = std::to_string(multiple) + "X (";
  if (attack >= kFirstWholeAttack) {
    return prefix + FormatText("%d", static_cast<int>(AttackMs(attack)) * multiple) + "ms)";
  }
  return prefix + FormatText("%0.1f", AttackMs(attack) * multiple) + "ms)";
}

LimitPage::LimitPage(ChannelPageHost& host, const LimitPageRow& row, QWidget* parent)
    : ChannelPage(host, row.columns, row.link, parent), row_(row) {
  // Each output gets its own box and grid, so one column's rows never mix with another's.
  for (int o = 0; o < ColumnCount(); ++o) {
    Column column;
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    AddValue(column, o, kThreshold, QStringLiteral("dBu"), box);
    AddValue(column, o, kAttack, QStringLiteral("Ms"), box);
    AddValue(column, o, kRelease, QString(), box);
    // The lists sit between the release row and the clip limit, so the clip limit ends up last in
    // the grid.
    if (row_.compressor) {
      AddLists(column, o, box);
      AddValue(column, o, kClipLimit, QStringLiteral("dB"), box);
    }
    ColumnLayout(o)->addWidget(box);
    ColumnLayout(o)->addStretch(1);
    columns_.push_back(column);
  }
}

void LimitPage::AddValue(Column& column, int output, Value value, const QString& unit,
                         QWidget* box) {
  auto* grid = static_cast<QGridLayout*>(box->layout());
  // Every value takes the next free rows. Row `line` holds only the ClipLim caption, and the
  // field, spin and unit go on the row below it.
  const int line = grid->rowCount();
  if (value == kClipLimit) {
    grid->addWidget(new QLabel(QStringLiteral("ClipLim"), box), line, 0, 1, 3);
  }
  auto* field = new NumEdit(box);
  ConfigureField(field, value);
  field->setMaximumWidth(value == kRelease ? kReleaseWidth : kFieldWidth);
  auto* spin = new NumSpin(box);
  spin->SetBuddy(field);
  spin->SetRange(0, MaximumOf(value));
  grid->addWidget(field, line + 1, 0);
  grid->addWidget(spin, line + 1, 1);
  if (!unit.isEmpty()) {
    grid->addWidget(new QLabel(unit, box), line + 1, 2);
  }
  // The fields and spins arrays are indexed by the Value enumerator. On pages without a
  // compressor, the clip limit slots stay null.
  column.fields.at(value) = field;
  column.spins.at(value) = spin;
  connect(spin, &NumSpin::valueChanged, this,
          [this, output, value] { ApplyValue(output, value, false); });
  // The release field is read-only and shows composed text, so only its spin produces edits.
  if (value != kRelease) {
    connect(field, &NumEdit::valueChanged, this,
            [this, output, value] { ApplyValue(output, value, true); });
  }
}

void LimitPage::ConfigureField(NumEdit* field, Value value) const {
  switch (value) {
    case kThreshold:
      field->SetStep(kStep);
      // The compressor page shows the threshold as an offset from 30. Other pages use the centred
      // mode with no offset.
      if (row_.compressor) {
        field->SetOffset(kThresholdOffset);
        field->SetMode(num_mode::kOffset);
      } else {
        field->SetMode(num_mode::kCentred);
      }
      return;
    case kAttack:
      field->SetMode(num_mode::kAttack);
      return;
    case kRelease:
      field->SetMode(num_mode::kNone);
      field->setReadOnly(true);
      field->setMaxLength(kReleaseTextLength);  // "32X (3200ms)" is longer than a number
      return;
    case kClipLimit:
      field->SetStep(kStep);
      field->SetOffset(kClipOffset);
      field->SetMode(num_mode::kOffset);
      return;
  }
}

void LimitPage::AddLists(Column& column, int output, QWidget* box) {
  auto* grid = static_cast<QGridLayout*>(box->layout());
  // Each list gets a caption row and a full-width list row. QComboBox::activated fires only on a
  // user's choice, not on setCurrentIndex from LoadColumn.
  auto addList = [&](const QString& label, const QStringList& texts) {
    const int line = grid->rowCount();
    grid->addWidget(new QLabel(label, box), line, 0, 1, 3);
    auto* list = new QComboBox(box);
    list->addItems(texts);
    grid->addWidget(list, line + 1, 0, 1, 3);
    connect(list, &QComboBox::activated, this, [this, output, list] { ApplyList(output, list); });
    return list;
  };
  // The mode and time lists have two entries each and the ratio list has kRatioCount. The list
  // index is stored as the code.
  column.mode = addList(QStringLiteral("Mode"), Texts(2, LimiterModeText));
  column.time = addList(QStringLiteral("CompSwi"), Texts(2, CompSwiText));
  column.ratio = addList(QStringLiteral("Ratio"), Texts(kRatioCount, RatioText));
}

const LimitPage::Column& LimitPage::ColumnOf(int output) const {
  return columns_.at(static_cast<std::size_t>(output));
}

NumEdit* LimitPage::FieldOf(int output, Value value) const {
  return ColumnOf(output).fields.at(value);
}

NumSpin* LimitPage::SpinOf(int output, Value value) const {
  return ColumnOf(output).spins.at(value);
}

QComboBox* LimitPage::ModeList(int output) const {
  return ColumnOf(output).mode;
}

QComboBox* LimitPage::TimeList(int output) const {
  return ColumnOf(output).time;
}

QComboBox* LimitPage::RatioList(int output) const {
  return ColumnOf(output).ratio;
}

// Only compressor pages can be in automatic time; a non-zero auto-time code selects it.
bool LimitPage::Automatic(int output) const {
  return row_.compressor && Data().GetOutput(output).GetAutoTime() != 0;
}

// --- Showing the records ---------------------------------------------------------------------

void LimitPage::LoadColumn(int output) {
  const CAudio_OutData& record = Data().GetOutput(output);
  SpinOf(output, kThreshold)->SetValue(record.GetThreshold());
  // Automatic time constants show what the processor uses, not the stored manual values.
  SpinOf(output, kAttack)
      ->SetValue(Automatic(output) ? record.AutoAttackCode() : record.GetAttack());
  // Automatic time shows the fixed kAutoRelease multiple in place of the stored manual release.
  SpinOf(output, kRelease)->SetValue(Automatic(output) ? kAutoRelease : record.GetRelease());
  // Runs after both spins are set, because the release text is built from the spin values and not
  // from the record.
  ShowRelease(output);
  if (row_.compressor) {
    SpinOf(output, kClipLimit)->SetValue(record.GetClipLimit());
    // The blockers keep the index changes below from emitting list signals while the record is
    // being shown.
    const QSignalBlocker blockMode(ModeList(output));
    const QSignalBlocker blockTime(TimeList(output));
    const QSignalBlocker blockRatio(RatioList(output));
    ModeList(output)->setCurrentIndex(record.GetCompressor());
    TimeList(output)->setCurrentIndex(record.GetAutoTime());
    RatioList(output)->setCurrentIndex(record.GetRatio());
    EnableFor(output);
  }
}

void LimitPage::ShowRelease(int output) {
  // Reads the spins, not the record, so in automatic time the text uses the automatic attack and
  // release being shown.
  const int attack = SpinOf(output, kAttack)->GetValue();
  const int release = SpinOf(output, kRelease)->GetValue();
  NumEdit* field = FieldOf(output, kRelease);
  field->setText(QString::fromStdString(ReleaseText(release, attack)));
  // Long texts would otherwise scroll to their end and hide the multiple.
  field->setCursorPosition(0);  // the text's start is the multiple
}

void LimitPage::EnableFor(int output) {
  const CAudio_OutData& record = Data().GetOutput(output);
  // Ratio and clip limit apply only when compressing. Attack and release can be edited only in
  // manual time.
  const bool compressing = record.GetCompressor() != 0;
  for (QWidget* control : std::initializer_list<QWidget*>{
           RatioList(output), FieldOf(output, kClipLimit), SpinOf(output, kClipLimit)}) {
    control->setEnabled(compressing);
  }
  const bool manual = record.GetAutoTime() == 0;
  for (Value value : {kAttack, kRelease}) {
    FieldOf(output, value)->setEnabled(manual);
    SpinOf(output, value)->setEnabled(manual);
  }
}

void LimitPage::OnChannelChosen(int output) {
  if (row_.compressor) {
    FieldOf(output, kThreshold)->setFocus(Qt::OtherFocusReason);
  }
}

// --- Edits -----------------------------------------------------------------------------------

void LimitPage::ApplyValue(int output, Value value, bool typed) {
  // The code is always read from the spin, for both spin and typed-field changes.
  const int code = SpinOf(output, value)->GetValue();
  auto store = [value, code](CAudio_OutData& record) {
    switch (value) {
      case kThreshold:
        record.SetThreshold(code);
        return;
      case kAttack:
        record.SetAttack(static_cast<std::uint8_t>(code));
        return;
      case kRelease:
        record.SetRelease(static_cast<std::uint8_t>(code));
        return;
      case kClipLimit:
        record.SetClipLimit(code);
        return;
    }
  };
  const CAudio_OutData& record = Data().GetOutput(output);
  // Ordered like the Value enum, so stored.at(value) is the record's current code for the edited
  // value.
  const std::array<int, 4> stored{record.GetThreshold(), record.GetAttack(), record.GetRelease(),
                                  record.GetClipLimit()};
  if (stored.at(value) == code) {
    return;  // e.g. a wheel notch at an end of the range
  }
  store(Data().GetOutput(output));
  // The release text depends on both attack and release, so it is rebuilt when either one changes.
  if (value == kAttack || value == kRelease) {
    ShowRelease(output);
  }
  // The same store lambda writes each peer record, so peers get the identical code.
  FollowLinks(output, typed, [this, &store](int peer) { store(Data().GetOutput(peer)); });
}

void LimitPage::ApplyList(int output, QComboBox* list) {
  CAudio_OutData& record = Data().GetOutput(output);
  const int code = list->currentIndex();
  // A mode change also re-enables the ratio and clip-limit controls to match.
  if (list == ModeList(output)) {
    record.SetCompressor(code);
    EnableFor(output);
  } else if (list == RatioList(output)) {
    record.SetRatio(code);
  } else {
    // Only the time list checks for an unchanged choice. A real change reloads the column, because
    // attack and release then switch between stored and automatic values.
    if (code == record.GetAutoTime()) {
      return;
    }
    record.SetAutoTime(code);
    LoadColumn(output);
  }
  // Called without a copy lambda, unlike ApplyValue.
  FollowLinks(output, false);
}

void LimitPage::HighPassChanged(int output) {
  // Hidden columns and pages without a compressor are left as they are.
  if (!row_.compressor || !ColumnShown(output)) {
    return;
  }
  if (Automatic(output)) {
    LoadColumn(output);
  }
  // Without link groups, only the output itself is refreshed.
  const LinkGroups* groups = Data().GetLinkGroups();
  if (groups == nullptr) {
    return;
  }
  // Linked peers are refreshed only if they are shown and in automatic time.
  for (int peer : groups->LinkedOutputs(output)) {
    if (ColumnShown(peer) && Automatic(peer)) {
      LoadColumn(peer);
    }
  }
}

}  // namespace korvex
