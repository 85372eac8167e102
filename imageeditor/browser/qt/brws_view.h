// The browser's window: the entries of a CBrwsDoc as a grid of raised
// cells, each with its thumbnail drawn at the stamp size and the file name
// below. Clicks select (Ctrl and Shift as everywhere in the list), a double
// click or Enter opens the selected images, Esc stops a scan and leaves the
// full-screen view. Dragging the selection onto another entry moves it
// there; dropping it elsewhere in the main window opens the images. The
// browser's menus and context menu carry the document's commands. It
// scrolls by whole rows.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include "imageeditor/browser/browser_geometry.h"
#include "imageeditor/browser/brws_doc.h"
#include "imageeditor/qt/zoom_scroll_view.h"

class QAction;
class QMenu;
class QPrinter;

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

  // The browser menu's commands (BrowserCommand ids): enabled state and
  // running one. A command that is not enabled does nothing.
  bool IsCommandEnabled(int id) const;
  void RunCommand(int id);
  QAction* command(int id) const;
  // The menus the main window shows while the browser is active: "ﾌｧｲﾙ(&F)"
  // and "検索(&N)" (owned by the view).
  const std::vector<QMenu*>& menus() const { return menus_; }
  // "ｻﾑﾈｲﾙに合わせる": the window takes the size of the thumbnails shown.
  void FitToThumbnails();
  // The context menu's items for the current entry (63524, 63525); null
  // with an empty list.
  QMenu* CreateContextMenu(QWidget* parent);
  // The status bar's description of the folder: the current thumbnail's
  // size and colours with its place, the count of those selected, or none.
  QString InfoText() const;

 signals:
  // The selection changed what InfoText says.
  void infoChanged();
  void openImages(const QStringList& paths);
  void statusText(const QString& text);
  void progressChanged(int percent);
  // "一般設定(&G)..." from the browser: the preferences on this page.
  void preferencesRequested(int page);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void RedrawEntry(int index) override;
  void ShowEntry(int index) override;
  void SelectionChanged() override;
  void DrawCell(QPainter& painter, int index, const QRect& outer);
  void CreateCommands();
  // Contact sheets: "ﾍﾟｰｼﾞ設定(&U)...", "印刷(&P)...", "印刷ﾌﾟﾚﾋﾞｭｰ(&V)".
  static QPrinter& Printer();
  void PageSetup();
  void Print();
  void PrintPreview();
  void UpdateCommands();
  imageeditor::TrashServices Trash();

  std::unique_ptr<imageeditor::CBrwsDoc> document_;
  platform::Profile& settings_;
  imageeditor::BrowserGrid grid_;
  QColor selection_colour_;
  std::map<int, QAction*> commands_;
  std::vector<QMenu*> menus_;
  bool pressed_ = false;  // a press on a cell waits for its release
};
