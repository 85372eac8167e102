// Drawings written before a journey's start with text styles of their
// own, and texts of those styles as the program writes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/text_style.h"
#include "text/text_services.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "text/style_record.h"

namespace journeys {

// A registered style of the drawing: the default style with that name and
// character height.
inline document::TextStyle NamedStyle(const char* name, double height) {
  document::TextStyle style = MakeDefaultTextStyle();
  style.set_name(name);
  ::text::SetStyleDouble(&style, ::text::style_field::kHeight, height);
  return style;
}

// Registers the styles in the drawing and writes one text in each, as the
// program writes a text of a style: the style's values and its slot.
inline void AddStyledTexts(document::COrvaneDoc& doc, const std::vector<std::pair<const char*, double>>& styles,
                    double y) {
  for (const auto& [name, height] : styles) {
    const document::TextStyle style = NamedStyle(name, height);
    const int slot = doc.AddTextStyle(style);
    ASSERT_GE(slot, 1) << name;
    const int at = doc.AddText(std::string(name) + "-TEXT", 5000, y, height);
    ASSERT_GE(at, 0) << name;
    geometry::PrimitiveRecord* text = doc.records() + at;
    ASSERT_EQ(::text::StyleToTextPrimitive(style, text, doc.text_values().annotation_factor, false), 0);
    geometry::Set(text, geometry::fields::text::style, static_cast<std::int8_t>(slot));
    y += 5000;
  }
}

// A drawing written before the start with its own table of styles, as the
// program keeps a drawing's styles by default.
inline std::filesystem::path WriteWithOwnStyles(journeys::Journey& journey, const std::string& name,
                                         const std::function<void(document::COrvaneDoc&)>& fill) {
  document::BasicTextStyles own;
  own.use_system_styles = false;
  document::SetDocumentTextStyles(&own);
  const std::filesystem::path written = journey.WriteDrawing(name, fill);
  document::SetDocumentTextStyles(nullptr);
  return written;
}

}  // namespace journeys
