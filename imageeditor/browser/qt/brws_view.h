// The browser's window: the entries of a CBrwsDoc as a grid of raised
// cells, each with its thumbnail drawn at the stamp size and the file name
// below. Clicks select (Ctrl and Shift as everywhere in the list), a double
// click or Enter opens the selected images, Esc stops a scan. It scrolls by
// whole rows.
#pragma once

#include <memory>

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include "imageeditor/browser/browser_geometry.h"
#include "imageeditor/browser/brws_doc.h"
#include "imageeditor/qt/zoom_scroll_view.h"

class CBrwsView : public CZScrollView, private imageeditor::BrowserEntryObserver {
  Q_OBJECT

 public:
  // The view owns its document.
  CBrwsView(std::unique_ptr<imageeditor::CBrwsDoc> document, platform::Profile& settings,
            QWidget* parent = nullptr);
  ~CBrwsView() override;

  imageeditor::CBrwsDoc& document() { return *document_; }
  const imageeditor::BrowserGrid& grid() const { return grid_; }

  // Shows a folder: re-targets the document and scans it while the window
  // stays responsive (Esc stops). False when the folder is already shown or
  // a scan is running.
  bool OpenFolder(const QString& folder);
  // Stamp size and selection colour from "Album" (after the preferences).
  void ReloadSettings();
  // Grid and scroll range for the current client size; the whole view drawn.
  void UpdateLayout();
  // The client rectangle of an entry's cell (scroll-corrected).
  QRect CellRect(int index, bool outer) const;
  int HitTest(QPoint client) const;
  // Opens the selected entries' files (double click, Enter).
  void OpenSelectedImages();

 signals:
  void openImages(const QStringList& paths);
  void statusText(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void RedrawEntry(int index) override;
  void ShowEntry(int index) override;
  void SelectionChanged() override;
  void DrawCell(QPainter& painter, int index, const QRect& outer);

  std::unique_ptr<imageeditor::CBrwsDoc> document_;
  platform::Profile& settings_;
  imageeditor::BrowserGrid grid_;
  QColor selection_colour_;
};
