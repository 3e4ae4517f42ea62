/*
 * A tool window with one column per output, each holding high-pass and low-pass controls at fixed
 * pixel positions. The constructor builds as many columns as the kind's largest count; ShowFor
 * shows the first ColumnCount(configuration) of them, fills them, takes the graph if the kind owns
 * it and selects a column. A mouse press anywhere in a column, seen by the event filter installed
 * on the box and each control, selects it: its frame takes the output's colour and the graph's
 * current output follows. Edits go through the CrossoverEdits functions, copying to link-group
 * peers when the kind says so; Applied then refills the affected shown columns, emits outputEdited
 * for each and redraws the edited element.
 */
#include "filters/XOverPopup.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "base/DataDefine.h"
#include "controls/FocusKeys.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SxGroupBox.h"
#include "filters/CFStatic.h"
#include "filters/EQ.h"
#include "filters/FilterLinks.h"
#include "filters/PopupPlacement.h"
#include "model/Audio_Data.h"
#include "model/LinkGroups.h"

namespace korvex {

namespace {

// Each filter block ends 100 pixels below its top (slope at top + 76, 24 high), so the low-pass
// block at 145 ends at 245, inside 270.
constexpr int kColumnHeight = 270;

const CFilter& FilterOf(const CAudio_Data& data, int output, Crossover which) {
  const CEQ& chain = data.GetOutput(output).GetEQ();
  return which == Crossover::kHighPass ? chain.GetHighPass() : chain.GetLowPass();
}

}  // namespace

XOverPopup::XOverPopup(const XOverPopupKind& kind, CAudio_Data& dataSet, CFStatic& graph,
                       QWidget* parent)
    : QWidget(parent, Qt::Tool), kind_(kind), data_(dataSet), graph_(graph) {
  setObjectName(QString::fromLatin1(kind.module));
  setWindowTitle(QStringLiteral("XOver"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(2);
  // Columns are built once for the largest count in kind.columns; ShowFor only hides the ones a
  // configuration does not use.
  const int count = *std::max_element(kind.columns.begin(), kind.columns.end());
  columns_.resize(static_cast<std::size_t>(count));
  for (int c = 0; c < count; ++c) {
    BuildColumn(c);
    layout->addWidget(columns_[static_cast<std::size_t>(c)].box);
  }
  layout->addStretch(1);
  // The graph is shared, so drags are handled only while this popup owns it.
  connect(&graph_, &CFStatic::filterDragged, this, [this](int element) {
    if (graph_.Owner() == this) {
      OnGraphDrag(element);
    }
  });
}

void XOverPopup::BuildColumn(int output) {
  Column& column = columns_.at(static_cast<std::size_t>(output));
  // The box starts with the kind's column name; FillColumn shows the output's own name when it has
  // one.
  column.box = new SxGroupBox(kind_.ColumnName(output), this);
  column.box->setFixedSize(kColumnWidth, kColumnHeight);
  // Filtering the box and each control lets a press anywhere in the column select it.
  column.box->installEventFilter(this);
  BuildFilter(output, Crossover::kHighPass, column.high, 20);
  BuildFilter(output, Crossover::kLowPass, column.low, 145);
}

// Rows below `top`: the title, the frequency field and arrows at +20, the characteristic list at
// +48 and the slope list at +76; with top 145 the slope list sits at y 221.
void XOverPopup::BuildFilter(int output, Crossover which, Filter& filter, int top) {
  QWidget* box = columns_.at(static_cast<std::size_t>(output)).box;
  auto* title = new QLabel(
      which == Crossover::kHighPass ? QStringLiteral("Hpf") : QStringLiteral("Lpf"), box);
  title->setGeometry(8, top, 40, 18);
  filter.frequency = new NumEdit(box);
  filter.frequency->setGeometry(8, top + 20, 58, 22);
  filter.frequencySpin = new NumSpin(box);
  filter.frequencySpin->setGeometry(66, top + 20, 16, 22);
  filter.frequencySpin->SetBuddy(filter.frequency);
  filter.frequencySpin->SetRange(kMinFrequency, kMaxFrequency);
  filter.frequency->SetMode(num_mode::kInteger);
  auto* hz = new QLabel(QStringLiteral("Hz"), box);
  hz->setGeometry(86, top + 22, 20, 18);
  filter.characteristic = new QComboBox(box);
  filter.characteristic->setGeometry(8, top + 48, 96, 24);
  filter.slope = new QComboBox(box);
  filter.slope->setGeometry(8, top + 76, 96, 24);
  // Here the characteristic list index is the code itself, unlike the button order of XOverDlg.
  for (int code = 0; code < 3; ++code) {
    filter.characteristic->addItem(QString::fromStdString(CharacteristicText(code)));
  }
  for (int code = 0; code < 4; ++code) {
    filter.slope->addItem(QString::fromStdString(CrossoverSlopeText(code)));
  }
  for (QWidget* child :
       std::initializer_list<QWidget*>{title, filter.frequency, filter.frequencySpin, hz,
                                       filter.characteristic, filter.slope}) {
    child->installEventFilter(this);
  }
  // Typing and the arrows both lead to OnFrequency, which reads the value from the spin.
  connect(filter.frequency, &NumEdit::valueChanged, this,
          [this, output, which] { OnFrequency(output, which); });
  connect(filter.frequencySpin, &NumSpin::valueChanged, this,
          [this, output, which] { OnFrequency(output, which); });
  // Either list applies both settings in OnChoice; activated fires only on a user's choice, so
  // FillColumn's index changes write nothing back.
  connect(filter.characteristic, &QComboBox::activated, this,
          [this, output, which] { OnChoice(output, which); });
  connect(filter.slope, &QComboBox::activated, this,
          [this, output, which] { OnChoice(output, which); });
}

void XOverPopup::ShowFor(int output, int configuration) {
  // The configuration's count is capped at the columns built: 6 asked for with 4 built shows 4.
  shownColumns_ = std::min(kind_.ColumnCount(configuration), static_cast<int>(columns_.size()));
  for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
    columns_[static_cast<std::size_t>(c)].box->setVisible(c < shownColumns_);
    if (c < shownColumns_) {
      FillColumn(c);
    }
  }
  // Clearing the selection makes the SelectColumn call below run even for the column selected
  // before, so the graph's output and channelChanged are set again.
  selected_ = -1;
  // Kinds that do not own the graph leave its mode and owner alone, though SelectColumn still sets
  // its current output.
  if (kind_.ownsGraph) {
    graph_.SetMode(CFStatic::kCrossover);
    graph_.SetOwner(this);
  }
  SelectColumn(std::clamp(output, 0, shownColumns_ - 1));
  // Each configuration slot has its own size; an empty one lets the layout decide.
  const QSize size = kind_.size.at(static_cast<std::size_t>(ConfigurationSlot(configuration)));
  if (!size.isEmpty()) {
    resize(size);
  } else {
    adjustSize();
  }
  // Placement happens only on first show, so an open popup keeps where the user moved it.
  if (!isVisible()) {
    PlacePopup(*this, *parentWidget()->window(), kind_.offset);
  }
  show();
}

void XOverPopup::Reload() {
  // A hidden popup is not refreshed; ShowFor fills the columns anyway.
  if (!isVisible()) {
    return;
  }
  for (int c = 0; c < shownColumns_; ++c) {
    FillColumn(c);
  }
  graph_.Redraw(-1);
}

void XOverPopup::FillColumn(int output) {
  const Column& column = columns_.at(static_cast<std::size_t>(output));
  // An output with an empty name shows the kind's column name instead.
  column.box->SetText(QString::fromStdString(data_.GetOutput(output).GetName()).isEmpty()
                          ? kind_.ColumnName(output)
                          : QString::fromStdString(data_.GetOutput(output).GetName()),
                      true);
  for (Crossover which : {Crossover::kHighPass, Crossover::kLowPass}) {
    const CFilter& f = FilterOf(data_, output, which);
    const Filter& controls = column.Of(which);
    controls.frequencySpin->SetValue(f.GetFrequency());
    // Codes outside the lists' ranges show as the nearest entry.
    controls.characteristic->setCurrentIndex(std::clamp(f.GetCharacteristic(), 0, 2));
    controls.slope->setCurrentIndex(std::clamp(f.GetSlope(), 0, 3));
  }
}

void XOverPopup::SelectColumn(int output) {
  // Reselecting the same column or passing a negative output changes nothing and emits nothing.
  if (output == selected_ || output < 0) {
    return;
  }
  if (selected_ >= 0) {
    // The previously selected column's frame gets an empty QColor in place of its output colour.
    columns_.at(static_cast<std::size_t>(selected_)).box->SetFrameColor(QColor());
  }
  selected_ = output;
  const Rgb colour = data_.GetOutput(output).GetColor();
  columns_.at(static_cast<std::size_t>(output))
      .box->SetFrameColor(QColor(colour.r, colour.g, colour.b));
  graph_.SetCurrentOutput(output);
  emit channelChanged(output);
}

bool XOverPopup::eventFilter(QObject* watched, QEvent* event) {
  // Only presses select; the loop stops at the first shown column that is, or contains, the
  // pressed widget.
  if (event->type() == QEvent::MouseButtonPress) {
    for (int c = 0; c < shownColumns_; ++c) {
      Column& column = columns_[static_cast<std::size_t>(c)];
      if (watched == column.box || column.box->isAncestorOf(qobject_cast<QWidget*>(watched))) {
        // A press on the box itself, not a control, of the already selected column moves focus to
        // its high-pass frequency when the kind asks for it.
        if (c == selected_ && kind_.refocusSelected && watched == column.box) {
          column.high.frequency->setFocus();
        }
        SelectColumn(c);
        break;
      }
    }
  }
  // The press is not consumed, so the clicked control still receives it.
  return QWidget::eventFilter(watched, event);
}

CrossoverTarget XOverPopup::Target(int output) const {
  // The third field turns on copying to the output's link-group peers for kinds that copy that
  // way.
  return {data_, output, kind_.copy == CrossoverCopy::kLinkGroups};
}

void XOverPopup::OnFrequency(int output, Crossover which) {
  const Filter& controls = columns_.at(static_cast<std::size_t>(output)).Of(which);
  const int hz = controls.frequencySpin->GetValue();
  // A value equal to the stored frequency writes nothing and emits nothing.
  if (hz == FilterOf(data_, output, which).GetFrequency()) {
    return;
  }
  // A refused value puts the stored frequency back into the field.
  if (!ApplyCrossoverFrequency(Target(output), which, hz)) {
    controls.frequencySpin->SetValue(FilterOf(data_, output, which).GetFrequency());
    return;
  }
  Applied(output, which);
}

void XOverPopup::OnChoice(int output, Crossover which) {
  const Filter& controls = columns_.at(static_cast<std::size_t>(output)).Of(which);
  // Both settings are applied on every choice, kept in separate flags so neither call is skipped;
  // either change counts as an edit.
  const bool slope = ApplyCrossoverSlope(Target(output), which, controls.slope->currentIndex());
  const bool characteristic =
      ApplyCrossoverCharacteristic(Target(output), which, controls.characteristic->currentIndex());
  if (slope || characteristic) {
    Applied(output, which);
  }
}

// The drag has already changed the selected output's filter; the value is read back from the data.
void XOverPopup::OnGraphDrag(int element) {
  if (selected_ < 0) {
    return;
  }
  for (Crossover which : {Crossover::kHighPass, Crossover::kLowPass}) {
    if (element != CrossoverElement(which)) {
      continue;
    }
    columns_.at(static_cast<std::size_t>(selected_))
        .Of(which)
        .frequencySpin->SetValue(FilterOf(data_, selected_, which).GetFrequency());
    // The drag wrote only the selected output, so link-group peers get the new frequency here.
    if (kind_.copy == CrossoverCopy::kLinkGroups) {
      CopyCrossoverFrequencyToLinked(data_, selected_, which);
    }
    Applied(selected_, which);
  }
}

void XOverPopup::Applied(int output, Crossover which) {
  // Linked outputs received the same value: their columns show it too.
  std::vector<int> changed{output};
  if (kind_.copy == CrossoverCopy::kLinkGroups && data_.GetLinkGroups() != nullptr) {
    for (int peer : data_.GetLinkGroups()->LinkedOutputs(output)) {
      changed.push_back(peer);
    }
  }
  for (int c : changed) {
    if (c < shownColumns_) {
      FillColumn(c);
    }
    emit outputEdited(c);
  }
  // Only the edited crossover's element is redrawn.
  graph_.Redraw(CrossoverElement(which));
}

void XOverPopup::ReleaseGraph() {
  // Another editor may have taken the graph since; only the owner resets it to the overview.
  if (graph_.Owner() == this) {
    graph_.SetMode(CFStatic::kOverview);
    graph_.SetOwner(nullptr);
  }
}

void XOverPopup::HideEditor() {
  ReleaseGraph();
  hide();
}

void XOverPopup::closeEvent(QCloseEvent* event) {
  ReleaseGraph();
  QWidget::closeEvent(event);
  emit closed();
}

void XOverPopup::keyPressEvent(QKeyEvent* event) {
  // Keys not handled by TakeFocusOnEnterOrEscape fall through to QWidget.
  if (!TakeFocusOnEnterOrEscape(*this, event)) {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace korvex
