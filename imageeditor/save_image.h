// Writing images in one of the 28 save formats: the file extension of a
// format, preparing an image for what a format can hold (after asking the
// user), and the encode dispatch with the format options of the settings.
#pragma once

#include <cstdint>
#include <string>

#include "imageeditor/dib.h"
#include "platform/settings_store.h"

namespace imageeditor {

// Gives the name part of `path` (after the last "/" or "\") the format's
// extension, replacing its own from the last "."; with `keep`, a name whose
// extension has at most three characters stays. Other numbers change nothing.
void SetSaveExtension(std::string& path, int save_format, bool keep);

// Where a save shows what it is doing: the status bar's progress pane, and
// the return to the image panes afterwards.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void ShowProgressPane(const std::string& text) = 0;
  virtual void ShowDocumentPanes() = 0;
};

// The colour engine's conversions that preparing an image needs. Each
// returns an engine status and a new image; the defaults refuse with 104
// until the colour engine provides them.
class ColourConversions {
 public:
  virtual ~ColourConversions() = default;
  virtual Status IncreaseColorDepth(const HDIB& in, HDIB* out, int bits);
  virtual Status ReduceTo256Colours(const HDIB& in, HDIB* out);
  virtual Status ReduceToTwoColours(const HDIB& in, HDIB* out);
  virtual Status ReduceTo16Colours(const HDIB& in, HDIB* out);
  virtual Status ConvertToGreyScale(const HDIB& in, HDIB* out);
  virtual Status MakeMacPaintPage(const HDIB& in, HDIB* out);
};

struct PrepareContext {
  ColourConversions* conversions = nullptr;  // none: the refusing defaults
  ProgressSink* progress = nullptr;          // may be none
};

enum class Prepared {
  kKeep,       // the image can be written as it is
  kConverted,  // `converted` holds the image to write
  kRefused,    // the user said No, the format cannot hold it, or a step failed (reported)
};

Prepared PrepareDIBForFormat(int save_format, int sub_type, bool ask, const HDIB& image,
                             bool grey, const PrepareContext& context, HDIB* converted);

// The mask channel of a picture that PrepareDIBForFormat converted, taken
// the way the picture went, so that it stays the size of the picture: the
// formats of one page size resize the picture to it, MacPaint placing it at
// the top left of its page, where the rest of the page lies outside the
// mask (0). `fitted` is none when the format keeps the picture's size.
Status FitMaskToPreparedImage(int save_format, int sub_type, const HDIB& mask, HDIB* fitted);

// Encodes and writes the file: the data go to a temporary file renamed over
// the target, so a failed save leaves what was there. Statuses: 101 for a
// number outside 1 to 28, an unnamed sub-type or an image the encoder cannot
// take; 1000 for a format not written here; 200 when the file cannot be
// created, 203 when writing fails. `transparent_index` (0xFFFF: none) is
// updated with the index written for GIF 89a and PNG.
struct EncodeRequest {
  std::string path;
  const HDIB* image = nullptr;
  const HDIB* alpha = nullptr;  // the mask channel, or none
  int save_format = 0;
  int sub_type = 0;
  bool grey = false;
  int document_bits = 0;  // 0: the image header's depth
  RgbColour background{255, 255, 255};
  std::string program_name = "QRX";
};
Status EncodeImageFile(const EncodeRequest& request, platform::Profile& settings,
                       std::uint16_t* transparent_index, ProgressSink* progress = nullptr);

// The bytes a save would write, without touching the disk (same statuses).
Status EncodeImageBytes(const EncodeRequest& request, platform::Profile& settings,
                        std::uint16_t* transparent_index, std::string* bytes);

}  // namespace imageeditor
