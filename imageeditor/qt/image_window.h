// A plain window on one image document: the document's pixels drawn through
// the zoomable scroll view. It stands in for the full image view, which adds
// the tools, the selection marquee and the mask display.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "imageeditor/qrx_doc.h"
#include "imageeditor/qt/zoom_scroll_view.h"

class CQRXImageWindow : public CZScrollView, public imageeditor::CQRXDocHost {
  Q_OBJECT

 public:
  CQRXImageWindow(imageeditor::QrxAppState& app, QWidget* parent = nullptr);
  ~CQRXImageWindow() override;

  imageeditor::CQRXDoc& document() { return *document_; }
  // Shows the document's image: its size, a title, a fresh picture.
  void ImageChanged();
  // Closes the window (and its frame) without asking about its image again:
  // the main window's exit has asked about every image before closing one.
  bool CloseAnswered();

  // CQRXDocHost.
  void UpdateAllViews(const imageeditor::DibRect*) override { ImageChanged(); }
  void TitleChanged() override;
  bool PromptSaveName(std::string* name, bool replace) override;
  std::vector<imageeditor::CQRXDoc*> OpenDocuments() override {
    return open_documents ? open_documents() : std::vector<imageeditor::CQRXDoc*>{};
  }
  void SendNewFileCommand() override {
    if (new_file_command) new_file_command();
  }
  void RefreshHistogram() override { emit histogramStale(); }
  imageeditor::ProgressSink* Progress() override { return progress_sink; }
  void AddToRecentFiles(const std::string& path) override {
    if (recent_file_added) recent_file_added(path);
  }
  void RemoveFromRecentFiles(const std::string& path) override {
    if (recent_file_removed) recent_file_removed(path);
  }

  // The main frame's part, set by the program: the open image documents
  // (for the dialogs that choose sources) and the new-file command that
  // opens the pending image in a new window.
  std::function<std::vector<imageeditor::CQRXDoc*>()> open_documents;
  std::function<void()> new_file_command;
  // The status bar's progress pane while the image is read or written.
  imageeditor::ProgressSink* progress_sink = nullptr;
  // The main frame's recent-file list.
  std::function<void(const std::string&)> recent_file_added, recent_file_removed;

 signals:
  void imageChanged();
  // The image changed: the histogram counts it again.
  void histogramStale();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A busy document's window stays (a job or filter still uses it).
  void closeEvent(QCloseEvent* event) override;

 private:
  imageeditor::QrxAppState* app_;
  std::unique_ptr<imageeditor::CQRXDoc> document_;
  QImage picture_;
  bool answered_ = false;
};
