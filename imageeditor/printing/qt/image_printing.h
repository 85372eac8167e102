// Printing one image on a QPrinter, placed by the "PageSetup" keys: the
// page setup dialog, the silent page setup that fits the stored placement
// to the current paper before every print and preview, the print itself
// (Esc between the steps aborts it) and the preview.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QtCore/QRect>
#include <QtGui/QImage>

#include "imageeditor/engine_status.h"
#include "imageeditor/print_placement.h"

class QPainter;
class QPrinter;
class QWidget;

namespace platform {
class Profile;
}

namespace imageeditor {

constexpr const char* kMsgNoDefaultPrinter = "通常使うﾌﾟﾘﾝﾀがｲﾝｽﾄｰﾙされていません。";  // 1543
constexpr Status kPrintNotStarted = 61702;

// Whether Qt can print into a PDF file on this machine.
bool HasPdfOutput();
// True with the system's default printer, or without one when the image can
// go into a PDF file (`pdf_output`), as the drawing program prints; false
// after message 1543 when there is neither.
bool CheckDefaultPrinter(bool pdf_output = HasPdfOutput());

// The stored placement fitted to the printer's paper for an image of
// w x h pixels, and stored again (print and preview run it first).
PagePlacement SilentImagePageSetup(platform::Profile& settings, const QPrinter& printer, std::uint32_t width,
                                   std::uint32_t height);
// The page setup dialog for the image; after OK the placement is stored
// and the printer takes the paper chosen. True after OK.
bool RunImagePageSetup(QWidget* parent, platform::Profile& settings, QPrinter& printer, const QImage& image);

// Where the image lies in the printer's pixels (relative to the printable
// area): "Left" and "Top" less the printer's physical offsets, not below
// 0, sized "Width" x "Height".
QRect ImagePrintRect(const platform::Profile& settings, const QPrinter& printer);
// The image stretched into its place (print and preview).
void DrawImagePage(QPainter& painter, const QPrinter& printer, const QImage& image,
                   const platform::Profile& settings);

struct ImagePrintJob {
  std::string title;                       // cut to 31 characters for the spooler
  std::function<bool()> cancelled;         // Esc
  std::function<void(int percent)> progress;
};
// 0; 100 cancelled (the job is aborted); 61702 when the printer does not
// start.
Status PrintImage(QPrinter& printer, const QImage& image, platform::Profile& settings,
                  const ImagePrintJob& job);
// A print preview (modal) whose tool bar also has "設定(&S)...": it closes
// the preview, runs `page_setup` and opens the preview again with the new
// placement, after OK as after Cancel. `paint` draws all pages.
void RunPrintPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint,
                     const std::function<void()>& page_setup);
// The print preview of the image; its "設定(&S)..." leads through the
// image's page setup.
void PreviewImage(QWidget* parent, QPrinter& printer, const QImage& image, platform::Profile& settings);

}  // namespace imageeditor
