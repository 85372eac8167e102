#include "imageeditor/draw_text_settings.h"

#include <cstdlib>

#include "platform/settings_store.h"

namespace imageeditor {

namespace {
constexpr const char* kSection = "AddText";
}

DrawTextSettings ReadDrawTextSettings(const platform::Profile& profile) {
  DrawTextSettings s;
  const DrawTextSettings defaults;
  s.size = profile.GetInt(kSection, "Size", defaults.size);
  if (s.size == 0 || std::abs(s.size) > 1000) s.size = defaults.size;
  s.weight = profile.GetInt(kSection, "Weight", defaults.weight);
  if (s.weight < 1 || s.weight > 1000) s.weight = defaults.weight;
  s.italic = profile.GetInt(kSection, "Italic", 0) != 0;
  s.underline = profile.GetInt(kSection, "Underline", 0) != 0;
  s.face_name = profile.GetString(kSection, "FaceName", defaults.face_name);
  s.text = profile.GetString(kSection, "Text", "");
  s.alignment = profile.GetInt(kSection, "Alignment", 0);
  if (s.alignment < 0 || s.alignment > 2) s.alignment = 0;
  s.anti_alias = profile.GetInt(kSection, "AntiAlias", 1) != 0;
  s.floating = profile.GetInt(kSection, "Float", 1) != 0;
  return s;
}

void WriteDrawTextSettings(platform::Profile& profile, const DrawTextSettings& s) {
  profile.WriteString(kSection, "Text", s.text);
  profile.WriteString(kSection, "FaceName", s.face_name);
  profile.WriteInt(kSection, "Size", s.size);
  profile.WriteInt(kSection, "Weight", s.weight);
  profile.WriteInt(kSection, "Italic", s.italic ? 1 : 0);
  profile.WriteInt(kSection, "Underline", s.underline ? 1 : 0);
  profile.WriteInt(kSection, "Alignment", s.alignment);
  profile.WriteInt(kSection, "AntiAlias", s.anti_alias ? 1 : 0);
  profile.WriteInt(kSection, "Float", s.floating ? 1 : 0);
}

}  // namespace imageeditor
