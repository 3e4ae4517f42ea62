// The "EQ" popup of one channel kind: a tab per channel over an EQ panel. Which channels, how
// many tabs and where it opens come from its EqPopupKind row ("48InPutEQDlg", ...). While shown
// it owns the response graph (input or output EQ mode) and answers its drags.
#pragma once

#include <QWidget>

#include "filters/EditorKinds.h"

class QPushButton;
class QTabBar;

namespace korvex {

class CAudio_Data;
class CFStatic;
class EQDlg;
class EqTextActions;

class EqPopup : public QWidget {
  Q_OBJECT

 public:
  // `mainWindow` places the popup; `parent` owns it (a tool window over the screen).
  EqPopup(const EqPopupKind& kind, CAudio_Data& dataSet, CFStatic& graph, QWidget* parent);

  // Shows the popup on `channel` for the screen's channel configuration.
  void ShowFor(int channel, int configuration);
  // Gives the graph back (overview mode, no owner) and hides.
  void HideEditor();
  // Re-reads the shown channel (after a read-back, a file load or a link-group change).
  void Reload();

  [[nodiscard]] const EqPopupKind& Kind() const { return kind_; }
  [[nodiscard]] QTabBar* Tabs() const { return tabs_; }
  [[nodiscard]] EQDlg* Panel() const { return panel_; }
  // "Import EQ..." and "Export EQ...": filter texts of measurement programs.
  [[nodiscard]] QPushButton* ImportButton() const { return import_; }
  [[nodiscard]] QPushButton* ExportButton() const { return export_; }
  [[nodiscard]] EqTextActions& TextActions() const { return *textActions_; }
  [[nodiscard]] int Channel() const;

 signals:
  // The tab changed: the popup now edits this channel.
  void channelChanged(int channel);
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetTabs(int count);
  void OnTab(int index);
  void TakeGraph();
  void ReleaseGraph();

  const EqPopupKind& kind_;
  CFStatic& graph_;
  QTabBar* tabs_ = nullptr;
  EQDlg* panel_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* export_ = nullptr;
  EqTextActions* textActions_ = nullptr;
};

}  // namespace korvex
