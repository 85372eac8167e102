// The operations on an image document's selection that its commands, the
// view and the tools call: loading and saving ".sel" files, inverting,
// trimming, feathering, opacity, making a colour transparent, clearing,
// copying to the clipboard and the two pastes. Each returns an engine status;
// the callers take the undo snapshots their commands need.
#pragma once

#include <cstdint>
#include <string>

#include "imageeditor/qrx_doc.h"
#include "imageeditor/selection_mask_format.h"
#include "imageeditor/view/view_geometry.h"

namespace imageeditor {

class ClipboardSource;

// Where copies go: "image/bmp" and an image for the picture, the mask under
// kSelectionMaskFormat.
class ClipboardTarget {
 public:
  virtual ~ClipboardTarget() = default;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual void Clear() = 0;
  virtual void PutPicture(const HDIB& picture) = 0;
  virtual void PutSelectionMask(const HDIB& mask) = 0;
};

// The view's part of a paste as a new selection: the image point under the
// cursor (moved into the visible part when outside), and the drag that lets
// the picture follow the mouse until a button is pressed.
class PastePlacement {
 public:
  virtual ~PastePlacement() = default;
  virtual ViewPoint CursorImagePoint() = 0;
  virtual DibRect DragFloating(const DibRect& rect) { return rect; }
};

Status SaveSelectionFile(CQRXDoc& doc, const std::string& path);
// Replaces the selection by a file's; asks (message 15002) when the stored
// rectangle does not fit the image: Yes moves it to the top-left corner, No
// cuts it to the image, Cancel gives 100. On any failure the document keeps
// its selection.
Status LoadSelection(CQRXDoc& doc, const std::string& path);
// The inverse is built before the selection is touched: a failure keeps it.
Status InvertSelection(CQRXDoc& doc);
Status TrimSelectionToMask(CQRXDoc& doc);
Status FeatherSelection(CQRXDoc& doc, int width);
Status SetSelectionOpacity(CQRXDoc& doc, int percent);
Status MakeColorTransparent(CQRXDoc& doc, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue, int tolerance, int mode);
Status ClearSelection(CQRXDoc& doc);
Status CopySelectionToClipboard(CQRXDoc& doc, ClipboardTarget& clipboard);
Status PasteAsNewSelection(CQRXDoc& doc, ClipboardSource& clipboard, PastePlacement& placement,
                           bool transparent);
Status PasteIntoSelection(CQRXDoc& doc, ClipboardSource& clipboard);

// The mask a paste uses: the clipboard's private mask when it is an 8-bit
// grey mask of the picture's size, else a mask of 255.
Status PastedSelectionMask(ClipboardSource& clipboard, std::uint32_t width,
                           std::uint32_t height, HDIB* mask);

// The metafile picture extents of a copied picture (hundredths of a
// millimetre, 27.1 per pixel), kept for "General"/"MetaFilesOnClipboard":
// no metafile is offered here.
void MetafileExtents(std::uint32_t width, std::uint32_t height, std::uint32_t* x,
                     std::uint32_t* y);

// Fills the documents' service table with these operations.
void InstallSelectionServices(ImageServices& services, ClipboardTarget* target,
                              ClipboardSource* source);

}  // namespace imageeditor
