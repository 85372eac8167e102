// The rules of the save-as-image dialog: a save dialog extended with the
// choice of an area, saving the display, the resolution, the colours, TIFF
// compression and a live estimate of the memory the picture will need. The
// model holds the values and applies the rules; the window shows them.
#pragma once

#include <string>

namespace commands::picture {

enum ImageFileType { kTypeBmp = 0, kTypeJpeg = 1, kTypeTiff = 2 };
enum ImageColours { kBlackAndWhite = 0, kFullColour = 1 };

// "必要なメモリ量：" and the size: bytes below 1,024, KB to 1 MiB, MiB with
// two decimals to 10 MiB, whole MiB above.
std::string MemoryText(long long bytes);
// Bytes of a picture: 3 a pixel in full colour, 1 bit in black and white.
long long PictureBytes(long long width, long long height, int colours);
// The extension of a file type ("bmp", "jpg", "tif").
const char* TypeExtension(int type);

class CImageSaveDlg {
 public:
  static constexpr int kTemplateId = 30940;
  static constexpr int kArea = 1462, kDisplay = 1004, kResolution = 1470, kColours = 2013,
                       kCompress = 1006, kMemory = 2027;

  // Fields the caller fills before the dialog runs and reads after OK.
  int area = 0;
  int display = 0;
  int colours = -1;
  int resolution = 0;
  int compress = 0;
  std::string memory_text;
  int file_type = kTypeBmp;
  int colour_resolution = 0;
  int black_white_resolution = 0;
  std::string path;  // the file name field (UTF-8)
  // The paper of the drawing in millimetres (none: the memory text stays).
  bool has_document = false;
  double paper_width = 0, paper_height = 0;
  // The view's client size in pixels.
  bool has_view = false;
  int client_width = 0, client_height = 0;

  // Colours, resolution and memory text for the type and colours chosen.
  void OnInitDialog();
  void UpdateMemoryText();
  void OnDisplayClicked(bool on);
  void OnColoursChanged(int new_colours);
  // The value typed becomes the resolution of the colours chosen.
  void OnResolutionKillFocus(int value);
  // A new filter index (1 BMP, 2 JPEG, 3 TIFF): the file name takes the
  // type's extension.
  void OnTypeChanged(int filter_index);

  // Enable rules.
  bool resolution_enabled() const { return display == 0; }
  bool compress_enabled() const { return file_type == kTypeTiff && colours == kBlackAndWhite; }
  bool colours_enabled() const { return file_type != kTypeJpeg && display == 0; }

 private:
  void ResolutionFromColours();
};

}  // namespace commands::picture
