// The AP202 form of an SXF file (".p21"): the same tables, assemblies and
// features as the SFC form, written as the entities of the associative
// draughting schema in an ISO 10303-21 exchange structure.
//
// What each SXF structure becomes (see ap202_format.cpp for the details):
//   layer              PRESENTATION_LAYER_ASSIGNMENT (+ INVISIBILITY when hidden)
//   colour             DRAUGHTING_PRE_DEFINED_COLOUR / COLOUR_RGB
//   line type          DRAUGHTING_PRE_DEFINED_CURVE_FONT / CURVE_STYLE_FONT
//   width              LENGTH_MEASURE_WITH_UNIT
//   text font          EXTERNALLY_DEFINED_TEXT_FONT
//   sheet              DRAWING_SHEET_REVISION with PRESENTATION_SIZE, the
//                      features in a PRESENTATION_VIEW mapped onto it
//   composite figure   SYMBOL_REPRESENTATION of a SYMBOL_REPRESENTATION_MAP
//   composite curve    ANNOTATION_CURVE_OCCURRENCE of a COMPOSITE_CURVE
//   curves             ANNOTATION_CURVE_OCCURRENCE of POLYLINE, CIRCLE,
//                      ELLIPSE, TRIMMED_CURVE, B_SPLINE_CURVE_WITH_KNOTS
//   text               ANNOTATION_TEXT_OCCURRENCE of a TEXT_LITERAL
//   marker, symbols    ANNOTATION_SYMBOL_OCCURRENCE of a DEFINED_SYMBOL or
//                      of an ANNOTATION_SYMBOL (a placed figure)
//   fills              ANNOTATION_FILL_AREA_OCCURRENCE with FILL_AREA_STYLE
//   dimensions         LINEAR_/ANGULAR_/RADIUS_/DIAMETER_DIMENSION
//   label, balloon     LEADER_DIRECTED_CALLOUT
//
// Occurrences are complex instances of their draughting supertypes. Every
// occurrence is named after its SXF feature ("line_feature"); the codes and
// flags the entities have no place for follow the name as "key=value" words
// (a layer code no layer entry gives, an arrow's code), and exact angles are
// the names of their directions, so our own files read back to the same
// structures. Lengths are millimetres and angles degrees in the context.
//
// Reading follows the graph from the sheets, figures and composite curves
// to their occurrences and on to geometry, style, layer and text; what it
// does not know is skipped with a note in SfcDocument::skipped. Only bytes
// that are no exchange structure fail.
#pragma once

#include <string>
#include <string_view>

#include "exchange/sxf/sfc_format.h"

namespace exchange::sxf {

bool ParseAp202(std::string_view bytes, SfcDocument* document, std::string* error);

// Whether the feature can be a member of a composite curve in this form:
// the segments of a composite curve are curves only.
bool Ap202CurveMember(const SxfFeature& feature);

bool WriteAp202(const SfcDocument& document, std::string* bytes, std::string* error);
bool WriteAp202(const SfcDocument& document, const SfcSink& sink, std::string* error);

}  // namespace exchange::sxf
