// The window side of the block and symbol dialogs: the block preview
// painted in the frames of the placement dialog (415), the block-load
// dialog (30774), the block list (30743, with its list of several
// selected rows) and the block import (30800); the file preview of the
// symbol dialog (518) and its folder and file choosers; the program's
// block-file services with the file dialogs.
#pragma once

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>

#include "commands/layer/blocks/block_place_dialog.h"

namespace commands::layer {

class BlockPreviewWidget : public QWidget {
 public:
  using StateSource = std::function<BlockPreviewState()>;
  BlockPreviewWidget(const document::COrvaneDoc* doc, StateSource source,
                     QWidget* parent = nullptr);
  // The picture at the widget's size, as a paint draws it.
  QImage Render() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const document::COrvaneDoc* doc_;
  StateSource source_;
};

// Installs the preview factories, the choosers and the program's
// block-file services.
void InstallBlockDialogWidgets();

}  // namespace commands::layer
