// The customise dialog of the standard tool bar: the buttons on the bar in
// order (separators included) and the buttons that can be added; "リセット"
// puts all 28 buttons on the bar.
#pragma once

#include <map>
#include <vector>

#include <QtWidgets/QDialog>

#include "imageeditor/qrx_toolbar.h"

class QListWidget;

class CToolBarDialog : public QDialog {
  Q_OBJECT

 public:
  CToolBarDialog(const std::vector<int>& ids, const std::map<int, const char*>& texts,
                 QWidget* parent = nullptr);

  std::vector<int> ids() const { return arrangement_.ids(); }
  void Add(int available_row);
  void RemoveAt(int row);
  void Reset();
  QListWidget* bar_list() const { return bar_list_; }

 private:
  void Fill();

  imageeditor::ToolBarArrangement arrangement_;
  std::map<int, const char*> texts_;
  QListWidget* available_list_;
  QListWidget* bar_list_;
};
