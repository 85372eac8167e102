// The AP202 form of an SXF file (".p21"): the same tables, assemblies and
// features as the SFC form, written as plain entity instances of an
// ISO 10303-21 exchange structure instead of feature comments:
//
//   #1=LAYER_FEATURE('walls',1);
//   #2=LINE_FEATURE(1,1,1,1,0.,0.,100.,50.);
//   #3=DRAWING_SHEET_FEATURE('plan',3,1,420,297,(#2));
//
// Each instance's parameters are the fields of sxf_fields.h in order, typed
// (integers, reals, strings, lists); an assembly ends with the list of the
// feature instances it holds, written before it. Strings outside printable
// ASCII are written with the \X2\ escapes of the encoding.
//
// Reading takes the instances in file order with the checks of the SFC form
// (codes, references to figures and curves closed earlier) and skips what
// does not fit with a note in SfcDocument::skipped; only bytes that are no
// exchange structure fail.
#pragma once

#include <string>
#include <string_view>

#include "exchange/sxf/sfc_format.h"

namespace exchange::sxf {

bool ParseAp202(std::string_view bytes, SfcDocument* document, std::string* error);

bool WriteAp202(const SfcDocument& document, std::string* bytes, std::string* error);
bool WriteAp202(const SfcDocument& document, const SfcSink& sink, std::string* error);

}  // namespace exchange::sxf
