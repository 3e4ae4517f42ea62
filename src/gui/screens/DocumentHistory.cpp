#include "screens/DocumentHistory.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoView>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <utility>

#include "model/KorvexLinkDoc.h"

namespace korvex {

namespace {

constexpr int kHistoryWidth = 280;
constexpr int kHistoryHeight = 360;
constexpr int kHistoryGap = 8;

}  // namespace

// One step: the document's values before and after it. Pushing it does nothing to the document
// (the edit has been made); undo and redo restore one capture or the other.
class DocumentHistory::Step : public QUndoCommand {
 public:
  // Wheel steps share an id so that the stack offers consecutive ones for merging.
  static constexpr int kWheelId = 1;

  Step(DocumentHistory& history, DocumentValues before, DocumentValues after, const QString& text,
       bool wheel)
      : QUndoCommand(text),
        history_(history),
        before_(std::move(before)),
        after_(std::move(after)),
        wheel_(wheel) {}

  void undo() override { history_.Restore(before_); }
  void redo() override {
    if (pushed_) {
      history_.Restore(after_);
    }
    pushed_ = true;
  }
  [[nodiscard]] int id() const override { return wheel_ ? kWheelId : -1; }

  // Wheel notches on the same parameters (same name) make one step; one that brings them back
  // where the step started leaves no step at all.
  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = static_cast<const Step*>(other);  // same id: a wheel step
    if (next->text() != text()) {
      return false;
    }
    after_ = next->after_;
    setObsolete(after_ == before_);
    return true;
  }

 private:
  DocumentHistory& history_;
  DocumentValues before_;
  DocumentValues after_;
  bool wheel_;
  bool pushed_ = false;
};

DocumentHistory::DocumentHistory(CKorvexLinkDoc& document, QWidget& window, QObject* parent)
    : QObject(parent),
      document_(document),
      window_(window),
      committed_(DocumentValues::Capture(document)) {
  undo_ = new QAction(this);
  undo_->setShortcuts(QKeySequence::Undo);
  redo_ = new QAction(this);
  redo_->setShortcuts(QKeySequence::Redo);
  showHistory_ = new QAction(QStringLiteral("Undo &History..."), this);
  for (QAction* action : {undo_, redo_}) {
    // From the screen and from its channel windows and popups alike.
    action->setShortcutContext(Qt::ApplicationShortcut);
    window_.addAction(action);
  }
  connect(undo_, &QAction::triggered, this, &DocumentHistory::Undo);
  connect(redo_, &QAction::triggered, this, &DocumentHistory::Redo);
  connect(showHistory_, &QAction::triggered, this, &DocumentHistory::ShowHistory);
  connect(&stack_, &QUndoStack::indexChanged, this, &DocumentHistory::UpdateActions);
  connect(&stack_, &QUndoStack::cleanChanged, this, &DocumentHistory::UpdateActions);
  UpdateActions();
  qApp->installEventFilter(this);
}

DocumentHistory::~DocumentHistory() {
  qApp->removeEventFilter(this);
  // The stack empties itself as it goes; nothing here follows that any more.
  disconnect(&stack_, nullptr, this, nullptr);
  if (view_) {
    view_->setStack(nullptr);
    view_->close();
  }
}

void DocumentHistory::Commit(const QString& text) {
  if (restoring_) {
    return;
  }
  DocumentValues now = DocumentValues::Capture(document_);
  if (now == committed_) {
    return;
  }
  QString name = text;
  if (name.isEmpty()) {
    name = QString::fromStdString(DescribeChange(committed_, now));
  }
  if (name.isEmpty()) {
    name = QStringLiteral("edit");
  }
  const bool wheel = text.isEmpty() && wheelOnly_;
  DocumentValues before = std::exchange(committed_, now);
  // The stack owns its steps.
  stack_.push(
      std::make_unique<Step>(*this, std::move(before), std::move(now), name, wheel).release());
}

void DocumentHistory::Clear() {
  stack_.clear();
  committed_ = DocumentValues::Capture(document_);
  UpdateActions();
}

void DocumentHistory::MarkSaved() {
  Commit();
  stack_.setClean();
}

void DocumentHistory::Undo() {
  Commit();
  stack_.undo();
}

void DocumentHistory::Redo() {
  Commit();
  stack_.redo();
}

void DocumentHistory::Restore(const DocumentValues& values) {
  restoring_ = true;
  values.RestoreInto(document_);
  committed_ = values;
  restoring_ = false;
  emit documentRestored();
}

void DocumentHistory::UpdateActions() {
  const bool canUndo = stack_.canUndo();
  const bool canRedo = stack_.canRedo();
  undo_->setText(canUndo ? QStringLiteral("Undo %1").arg(stack_.undoText())
                         : QStringLiteral("Undo"));
  redo_->setText(canRedo ? QStringLiteral("Redo %1").arg(stack_.redoText())
                         : QStringLiteral("Redo"));
  undo_->setEnabled(canUndo);
  redo_->setEnabled(canRedo);
}

void DocumentHistory::ShowHistory() {
  if (!view_) {
    view_ = new QUndoView(&stack_, &window_);
    view_->setWindowFlag(Qt::Tool);
    view_->setAttribute(Qt::WA_DeleteOnClose);
    view_->setWindowTitle(QString::fromLatin1(kHistoryTitle));
    view_->setEmptyLabel(QStringLiteral("Program as opened"));
    view_->setCleanIcon(view_->style()->standardIcon(QStyle::SP_DialogSaveButton));
    view_->resize(kHistoryWidth, kHistoryHeight);
    // Beside the main window, kept on the screen.
    const QRect main = window_.window()->frameGeometry();
    QPoint at(main.right() + kHistoryGap, main.top());
    if (const QScreen* screen = window_.screen()) {
      const QRect room = screen->availableGeometry();
      at.setX(std::max(room.left(), std::min(at.x(), room.right() - kHistoryWidth)));
    }
    view_->move(at);
  }
  view_->show();
  view_->raise();
  view_->activateWindow();
}

// --- Gestures ------------------------------------------------------------------------------------

void DocumentHistory::ScheduleCommit(bool wheel) {
  wheelOnly_ = commitScheduled_ ? (wheelOnly_ && wheel) : wheel;
  if (commitScheduled_) {
    return;
  }
  commitScheduled_ = true;
  // After the event has been handled, and whatever it set off synchronously with it.
  QTimer::singleShot(0, this, [this] {
    commitScheduled_ = false;
    if (!pointerHeld_) {
      Commit();
    }
    wheelOnly_ = false;
  });
}

bool DocumentHistory::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // What changed before this press is a step of its own (e.g. a timer's late change).
      if (!pointerHeld_) {
        Commit();
      }
      pointerHeld_ = true;
      break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      // A move without buttons ends a gesture whose release went elsewhere.
      if (pointerHeld_ && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
        pointerHeld_ = false;
        ScheduleCommit(false);
      }
      break;
    case QEvent::KeyPress:
      if (!static_cast<QKeyEvent*>(event)->isAutoRepeat() && !pointerHeld_) {
        Commit();
      }
      break;
    case QEvent::KeyRelease:
      if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        ScheduleCommit(false);
      }
      break;
    case QEvent::Wheel:
      ScheduleCommit(true);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace korvex
