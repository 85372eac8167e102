// What the text tool's dialog edits, kept in section "AddText": the font
// (logical height, weight, italic, underline, face), the text, its
// alignment and whether it is drawn smoothed and becomes a floating
// selection.
#pragma once

#include <string>

namespace platform {
class Profile;
}

namespace imageeditor {

struct DrawTextSettings {
  int size = 24;  // logical height; negative: the characters' height
  int weight = 400;
  bool italic = false;
  bool underline = false;
  std::string face_name = "MS Sans Serif";
  std::string text;
  int alignment = 0;  // 0 left, 1 centred, 2 right
  bool anti_alias = true;
  bool floating = true;
};

// Stored values outside their ranges (an alignment other than 0-2, a size
// of 0 or beyond 1000 pixels, a weight outside 1-1000) read as the defaults.
DrawTextSettings ReadDrawTextSettings(const platform::Profile& profile);
void WriteDrawTextSettings(platform::Profile& profile, const DrawTextSettings& settings);

}  // namespace imageeditor
