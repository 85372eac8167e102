// The page data of the primitives that point at a file of their own:
// overlays (another drawing shown under this one), symbols and images.
//
// Each block holds the flags of its kind as the page shows them, the nine
// doubles of the placement, and the file name, folder and second folder of
// the path chain (CP932, at most 259 bytes, cut at a whole character).
// Blocks are zeroed before loading, like the other blocks of the sheet.
#pragma once

#include <cstdint>

namespace commands::edit::property {

// A file name or folder field: 259 bytes and a terminating zero.
inline constexpr int kReferencePathBytes = 260;

// Overlays: shown, printed, snap and display colour are 1 when their bit of
// byte 17 (0, 1, 3, 2) is clear; the layer mode is byte 18 (0 as saved, 1
// all shown, 2 individual). Overlays are loaded whatever their layer.
struct OverlayPageData {
  enum Field {
    kX, kY, kZ, kXScale, kYScale, kZScale, kXRotation, kYRotation, kZRotation,
    kShown, kPrinted, kSnap, kDisplayColor, kLayerMode, kFileName, kFolder, kSecondFolder,
    kFields
  };
  static constexpr int kNumbers = 9;
  std::int32_t count;
  std::int32_t shown, printed, snap, display_color, layer_mode;
  double x, y, z, x_scale, y_scale, z_scale, x_rotation, y_rotation, z_rotation;
  char file_name[kReferencePathBytes];
  char folder[kReferencePathBytes];
  char second_folder[kReferencePathBytes];
  std::int32_t state[kFields];
  std::int32_t op[kNumbers];

  bool HasChanges() const;
};

// Symbols: the display mode is bit 0 of byte 17 (1 bounding rectangle), snap
// is bit 3 (1 off); the layer mode is byte 18 (0 all shown, 1 as saved, 2
// individual): the list codes are the list indices on both pages, so the
// same number means different things for overlays and symbols.
struct SymbolPageData {
  enum Field {
    kX, kY, kZ, kXScale, kYScale, kZScale, kXRotation, kYRotation, kZRotation,
    kDisplay, kSnap, kLayerMode, kFileName, kFolder, kSecondFolder, kFields
  };
  static constexpr int kNumbers = 9;
  std::int32_t count;
  std::int32_t display, snap, layer_mode;
  double x, y, z, x_scale, y_scale, z_scale, x_rotation, y_rotation, z_rotation;
  char file_name[kReferencePathBytes];
  char folder[kReferencePathBytes];
  char second_folder[kReferencePathBytes];
  std::int32_t state[kFields];
  std::int32_t op[kNumbers];

  bool HasChanges() const;
};

// Images: the display mode is bit 0 of byte 17 (1 bounding rectangle),
// alpha blending bit 1, mask-colour blending bit 2; the mask colour is the
// int32 at 24 (RGB), the transparency byte 22 (0..255). The x and y sizes
// (paper size, at 144 and 152) follow the scales and the other way round.
struct ImagePageData {
  enum Field {
    kX, kY, kZ, kXScale, kYScale, kZScale, kXSize, kYSize, kZRotation,
    kDisplay, kAlpha, kMask, kMaskColor, kTransparency, kFileName, kFolder, kSecondFolder,
    kFields
  };
  static constexpr int kNumbers = 9;
  std::int32_t count;
  std::int32_t display, alpha, mask, mask_color, transparency;
  double x, y, z, x_scale, y_scale, z_scale, x_size, y_size, z_rotation;
  char file_name[kReferencePathBytes];
  char folder[kReferencePathBytes];
  char second_folder[kReferencePathBytes];
  std::int32_t state[kFields];
  std::int32_t op[kNumbers];

  bool HasChanges() const;
};

}  // namespace commands::edit::property
