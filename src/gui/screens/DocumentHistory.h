// The undo history of a model screen's document: Qt's undo stack over captures of the
// document's values (DocumentValues). Every edit, whatever control made it, becomes one step:
// the history keeps the values as of the last step and, when a gesture of the user ends, compares
// the document with them and pushes a step holding both captures if anything changed. A gesture
// is a mouse button from press to release (so a marker or fader drag is one step), a key from
// press to release (a held arrow key included), or one wheel notch; wheel notches that go on
// changing the same parameters merge into one step. Undo and redo restore a capture through the
// records' setters, so the processor receives one write per changed parameter and linked
// channels follow, as with the edit itself.
//
// Owned by the screen's controller. The controller clears the history when the document is
// replaced (read-back, another configuration), names file loads and marks the saved state.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <QUndoView>

#include "model/DocumentValues.h"

class QAction;
class QWidget;

namespace korvex {

class CKorvexLinkDoc;

class DocumentHistory : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kHistoryTitle = "Undo History";

  // `window` is the screen: the history window is placed beside it, the shortcuts work from it.
  DocumentHistory(CKorvexLinkDoc& document, QWidget& window, QObject* parent = nullptr);
  ~DocumentHistory() override;
  DocumentHistory(const DocumentHistory&) = delete;
  DocumentHistory& operator=(const DocumentHistory&) = delete;

  [[nodiscard]] QUndoStack& Stack() { return stack_; }

  // What changed since the last step becomes one step named `text` (by default, by what
  // changed: "CHA level"). Nothing happens when nothing changed.
  void Commit(const QString& text = {});
  // The document was replaced: every step is forgotten and the document as it is now is the start.
  void Clear();
  // The document as it is now is the saved state (after a save or a file load).
  void MarkSaved();
  // Pending changes become a step first, so nothing edited is lost.
  void Undo();
  void Redo();

  // "Undo <what>" (Ctrl+Z), "Redo <what>" (Ctrl+Shift+Z / Ctrl+Y), "Undo History...".
  [[nodiscard]] QAction* UndoAction() const { return undo_; }
  [[nodiscard]] QAction* RedoAction() const { return redo_; }
  [[nodiscard]] QAction* HistoryAction() const { return showHistory_; }
  // The history window (QUndoView); null until first shown.
  [[nodiscard]] QUndoView* HistoryView() const { return view_; }
  void ShowHistory();

 signals:
  // Undo or redo changed the document: the views re-read it.
  void documentRestored();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Step;
  friend class Step;

  void Restore(const DocumentValues& values);
  void ScheduleCommit(bool wheel);
  void UpdateActions();

  CKorvexLinkDoc& document_;
  QWidget& window_;
  QUndoStack stack_;
  DocumentValues committed_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* showHistory_ = nullptr;
  QPointer<QUndoView> view_;
  bool restoring_ = false;
  bool pointerHeld_ = false;
  bool commitScheduled_ = false;
  bool wheelOnly_ = false;
};

}  // namespace korvex
