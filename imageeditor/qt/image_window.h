// A plain window on one image document: the document's pixels drawn through
// the zoomable scroll view. It stands in for the full image view, which adds
// the tools, the selection marquee and the mask display.
#pragma once

#include <memory>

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

  // CQRXDocHost.
  void UpdateAllViews(const imageeditor::DibRect*) override { ImageChanged(); }
  void TitleChanged() override;
  bool PromptSaveName(std::string* name, bool replace) override;

 signals:
  void imageChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  imageeditor::QrxAppState* app_;
  std::unique_ptr<imageeditor::CQRXDoc> document_;
  QImage picture_;
};
