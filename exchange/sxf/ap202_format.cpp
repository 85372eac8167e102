/*
 * Converts an SfcDocument to and from AP202 data in a Part 21 exchange file. Ap202Writer writes
 * the header, units and table entries first, then each assembly with its features, and the layers
 * last. Codes that the entities cannot express go into instance names as key=value words.
 * Ap202Reader indexes the instances, then walks them in id order, making table codes when they are
 * first needed and turning figures, sheets and composite curves into assemblies; the words in
 * names override what the graph gives. Both sides use SfcCodeBook for codes and reference checks,
 * so referenced assemblies must come before their users.
 */
#include "exchange/sxf/ap202_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "exchange/sxf/p21_syntax.h"
#include "platform/cp932.h"

namespace exchange::sxf {
namespace {

using Kind = P21Value::Kind;
using V = P21Value;
using Id = std::int64_t;

// ---- Shared vocabulary -----------------------------------------------------

// Text base points 1-9 (bottom, middle, top rows, left to right) as the
// alignment labels of a text literal.
constexpr const char* kAlignments[9] = {"bottom left",   "bottom centre", "bottom right",
                                        "middle left",   "middle centre", "middle right",
                                        "top left",      "top centre",    "top right"};
// Point marker codes 1-7 as the pre-defined marker names.
constexpr const char* kMarkers[7] = {"dot", "plus", "asterisk", "circle", "x", "square", "triangle"};
// Arrow codes 1-6 as the pre-defined terminator names.
constexpr const char* kTerminators[6] = {"open arrow",  "filled arrow", "blanked arrow",
                                         "filled dot",  "blanked dot",  "slash"};

// Exact match against a fixed name table. The result counts from 0 while the SXF codes count from
// 1, so callers add one, and -1 must be tested before that.
template <std::size_t N>
int IndexIn(const char* const (&names)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

// Multiplying by this turns degrees into radians, and dividing turns radians into degrees. The
// document itself holds degrees.
constexpr double kDegree = std::numbers::pi / 180;

V Ref(Id id) { return V::Reference(id); }
V Num(double value) { return V::Real(value); }
V Text(std::string utf8) { return V::String(std::move(utf8)); }
// Text of the document is CP932, while the values handed to the Part 21 writer are UTF-8. Use this
// for text that comes from the document and Text for the literals of this file.
V TextCp932(std::string_view cp932) { return V::String(platform::Cp932ToUtf8(cp932)); }
V Omitted() { return V{}; }
// The asterisk of Part 21, for an attribute whose value follows from a subtype. It is not the same
// as an omitted value.
V Derived() {
  V v;
  v.kind = Kind::kDerived;
  return v;
}
V Logical(bool value) { return V::Enumeration(value ? "T" : "F"); }
// No ids give an empty list, which is a value of its own and not an omitted parameter.
V Refs(const std::vector<Id>& ids) {
  std::vector<V> items;
  items.reserve(ids.size());
  for (Id id : ids) items.push_back(Ref(id));
  return V::List(std::move(items));
}
// Id 0 means "no entity" throughout this file. The writer counts up before it uses a number, so
// its first instance is 1.
V RefOrOmitted(Id id) { return id ? Ref(id) : Omitted(); }

// The "key=value" words that follow an occurrence's feature name.
class Words {
 public:
  explicit Words(std::string_view head) : text_(head) {}
  // Words("arrow") followed by code 2 and inside 0 gives "arrow code=2 inside=0". A key must
  // contain neither a space nor an equals sign, or ParseName would split it wrongly.
  void Add(const char* key, long long value) {
    text_ += ' ';
    text_ += key;
    text_ += '=';
    text_ += std::to_string(value);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Reads such a name back: the first word and the keyed integers.
struct ParsedName {
  // Stays empty when the name's first word already has an equals sign.
  std::string head;
  // The transparent comparison lets Get look up a string_view without building a string.
  std::map<std::string, long long, std::less<>> values;
  // Leaves *out alone when the key is missing or its value does not fit. Callers rely on this:
  // they store the value found in the graph first and let a word replace it.
  bool Get(std::string_view key, int* out) const {
    const auto found = values.find(key);
    if (found == values.end() || found->second < -2147483647LL || found->second > 2147483647LL) return false;
    *out = static_cast<int>(found->second);
    return true;
  }
};

// Splits at spaces: "extension flag=1" gives the head "extension" and the value flag = 1. Names
// from other programs pass through here too, so a word that does not parse is dropped without an
// error.
ParsedName ParseName(std::string_view name) {
  ParsedName parsed;
  std::size_t at = 0;
  bool first = true;
  while (at < name.size()) {
    std::size_t end = name.find(' ', at);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view word = name.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    const std::size_t eq = word.find('=');
    // The first word can be the head; a later word without an equals sign is ignored.
    if (first && eq == std::string_view::npos) {
      parsed.head = std::string(word);
    } else if (eq != std::string_view::npos) {
      long long value = 0;
      const auto digits = word.substr(eq + 1);
      const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // The digits must fill the rest of the word, so "layer=3x" and "layer=" store nothing. If a
      // key occurs twice, the later value stays.
      if (result.ec == std::errc() && result.ptr == digits.data() + digits.size())
        parsed.values[std::string(word.substr(0, eq))] = value;
    }
    first = false;
  }
  return parsed;
}

// ---- Writing ---------------------------------------------------------------

class Ap202Writer {
 public:
  // Holds references to the document and the sink, so both must outlive the writer. out_ is
  // declared before writer_ and is therefore constructed before the writer that gets its address.
  Ap202Writer(const SfcDocument& document, const SfcSink& sink) : document_(document), sink_(sink), writer_(&out_) {}

  bool Run(std::string* error);

 private:
  // 1 MiB, that is 1048576 bytes: the buffer size from which PassOn hands the text over.
  static constexpr std::size_t kPiece = std::size_t{1} << 20;

  // Arguments are evaluated before the call, so entities made inside the parameter list get lower
  // numbers and are written before the one that refers to them.
  Id Add(std::string keyword, std::vector<V> parameters) {
    const Id id = ++next_id_;
    writer_.Instance(id, P21Record{std::move(keyword), std::move(parameters)});
    return id;
  }
  Id AddComplex(std::vector<P21Record> records) {
    const Id id = ++next_id_;
    writer_.ComplexInstance(id, records);
    return id;
  }
  // Call it between whole instances. Below the threshold it does nothing and reports success;
  // otherwise the sink gets the text and the buffer starts again empty, which keeps memory bounded
  // for large drawings.
  bool PassOn() {
    if (out_.size() < kPiece) return true;
    const bool ok = sink_(out_);
    out_.clear();
    writer_ = P21Writer(&out_);
    return ok;
  }

  void Header();
  void Context();
  bool Table(const SfcTable& table, std::string* why);
  bool Assembly(const SfcAssembly& assembly, std::string* why);
  bool Feature(const SxfFeature& feature, std::vector<Id>* items, std::string* why);
  void Layers();

  // Geometry.
  Id Point(double x, double y) { return Add("CARTESIAN_POINT", {Text(""), V::List({Num(x), Num(y)})}); }
  // The name keeps the angle in degrees as given: the ratios alone come
  // back only to the nearest bit through the arc tangent.
  Id Direction(double degrees) {
    // 30 degrees gives the ratios (0.866, 0.5) and a name holding 30. DirectionAngle reads the
    // name back and checks it against the ratios.
    return Add("DIRECTION", {Text(P21Writer::EncodeReal(degrees)),
                             V::List({Num(std::cos(degrees * kDegree)), Num(std::sin(degrees * kDegree))})});
  }
  // degrees is a pointer so that "no direction" differs from "a direction of 0 degrees": null
  // leaves the axis out, which PlacementOf reads as 0.
  Id Placement(double x, double y, const double* degrees) {
    const Id location = Point(x, y);
    const Id direction = degrees ? Direction(*degrees) : 0;
    return Add("AXIS2_PLACEMENT_2D", {Text(""), Ref(location), RefOrOmitted(direction)});
  }
  Id Polyline(const std::string& name, const double* x, const double* y, std::size_t n) {
    std::vector<Id> points;
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) points.push_back(Point(x[i], y[i]));
    return Add("POLYLINE", {Text(name), Refs(points)});
  }
  Id Circle(double x, double y, double radius) {
    return Add("CIRCLE", {Text(""), Ref(Placement(x, y, nullptr)), Num(radius)});
  }
  Id Ellipse(double x, double y, double rx, double ry, double rotation) {
    return Add("ELLIPSE", {Text(""), Ref(Placement(x, y, &rotation)), Num(rx), Num(ry)});
  }
  // Trims by parameter: the angles in degrees, the unit of the context.
  Id Trimmed(const std::string& name, Id basis, double start, double end, bool counter_clockwise) {
    // The last flag is the sense of the curve: true runs counter-clockwise from start to end.
    // CurveFeature turns a false sense into direction 1.
    return Add("TRIMMED_CURVE",
               {Text(name), Ref(basis), V::List({V::Typed("PARAMETER_VALUE", Num(start))}),
                V::List({V::Typed("PARAMETER_VALUE", Num(end))}), Logical(counter_clockwise),
                V::Enumeration("PARAMETER")});
  }
  Id Spline(const std::string& name, const SxfSpline& spline);
  // The geometry of a curve feature, 0 for a feature of another kind.
  Id CurveGeometry(const SxfFeature& feature, const std::string& name);

  // Styles; 0 stands for a code no table entry gives.
  Id Colour(int code) const { return Lookup(colours_, code); }
  Id LineType(int code) const { return Lookup(line_types_, code); }
  Id Width(int code) const { return Lookup(widths_, code); }
  Id Font(int code) const { return Lookup(fonts_, code); }
  // A layer's code is taken as its position among the layers, counted from 1. That is why OnLayer
  // can use code - 1 as an index.
  bool HasLayer(int code) const { return code >= 1 && code <= static_cast<int>(layer_ids_.size()); }
  // Returns 0 for an unknown code, which the callers turn into an omitted parameter, a word in the
  // name or an error.
  static Id Lookup(const std::unordered_map<int, Id>& map, int code) {
    const auto found = map.find(code);
    return found == map.end() ? 0 : found->second;
  }
  Id CurveStyle(int colour, int type, int width);
  Id CurveAssignment(int colour, int type, int width);
  Id SymbolAssignment(int colour);
  Id TextAssignment(int colour, const SxfTextPlacement& place);
  Id TextLiteral(std::string_view cp932, const SxfTextPlacement& place, int font, Words* words);
  // An annotation occurrence as the complex instance of its supertypes:
  // the name, styles and item, then the kind's own attributes (the point a
  // fill area's style starts from).
  Id Occurrence(const char* kind, std::vector<V> values) {
    // Needs at least three values: name, styles and item. Whatever follows them becomes the
    // parameters of the record named by kind. These are copied out before the first three are
    // moved away.
    std::vector<V> own(values.begin() + 3, values.end());
    std::vector<P21Record> records = {{kind, std::move(own)},
                                      {"ANNOTATION_OCCURRENCE", {}},
                                      {"DRAUGHTING_ANNOTATION_OCCURRENCE", {}},
                                      {"GEOMETRIC_REPRESENTATION_ITEM", {}},
                                      {"REPRESENTATION_ITEM", {std::move(values[0])}},
                                      {"STYLED_ITEM", {std::move(values[1]), std::move(values[2])}}};
    // Part 21 wants the partial records of a complex instance in alphabetical order of their
    // keywords. The place of kind depends on its name, so the order has to be sorted here.
    std::sort(records.begin(), records.end(),
              [](const P21Record& a, const P21Record& b) { return a.keyword < b.keyword; });
    return AddComplex(std::move(records));
  }
  Id Assignment(Id style) { return Add("PRESENTATION_STYLE_ASSIGNMENT", {V::List({Ref(style)})}); }

  // The words for the attribute codes the graph cannot give.
  void AttributeWords(const SxfAttributes& attr, Words* words) const {
    // A code with a table entry needs no word, because the reader finds it through the style or
    // the layer. For an unknown code 99 the name gets "layer=99", and the value survives the round
    // trip.
    if (!HasLayer(attr.layer)) words->Add("layer", attr.layer);
    ColourWords(attr, words);
  }
  void ColourWords(const SxfAttributes& attr, Words* words) const {
    if (!Colour(attr.color)) words->Add("color", attr.color);
    if (!LineType(attr.type)) words->Add("type", attr.type);
    if (!Width(attr.line_width)) words->Add("width", attr.line_width);
  }
  // Items are gathered here and written by Layers at the end. An item with an unknown layer joins
  // none; its code is in the name instead.
  void OnLayer(int code, Id item) {
    if (HasLayer(code)) layer_items_[static_cast<std::size_t>(code - 1)].push_back(item);
  }

  Id ExtensionLine(const SxfExtensionLine& line, Id style);
  Id Line(double x0, double y0, double x1, double y1) {
    const double x[2] = {x0, x1}, y[2] = {y0, y1};
    return Polyline("", x, y, 2);
  }
  // A dimension: its curve, the extension lines it has, the arrows at its
  // start and end (a null one is left out), its text.
  Id Dimension(const char* keyword, const std::string& name, const SxfAttributes& attr, Id geometry,
               std::initializer_list<const SxfExtensionLine*> extensions, std::array<const SxfArrow*, 2> arrows,
               const SxfDimensionText& text);
  Id Terminator(const SxfArrow& arrow, Id style, Id curve, const char* role);
  void Leader(const std::vector<double>& x, const std::vector<double>& y, int arrow_code, double arrow_size, Id style,
              std::vector<Id>* contents);
  Id DimensionText(const SxfDimensionText& text, int colour);
  Id FillArea(int outer, const std::vector<int>& holes, std::string* why);
  Id Symbol(const std::string& cp932_name, Id definition_source, double x, double y, double angle, double sx,
            double sy);

  const SfcDocument& document_;
  const SfcSink& sink_;
  std::string out_;
  P21Writer writer_;
  // The last number given out. Layers take numbers early through the same counter, so numbers in
  // the file are unique but not in ascending order.
  Id next_id_ = 0;
  Id context_ = 0, millimetre_ = 0, source_ = 0;

  std::vector<Id> layer_ids_;  // reserved, written last
  // Points into the document's tables, which are not changed while the writer runs. This vector,
  // layer_ids_ and layer_items_ run in parallel: entry i of each belongs to layer code i + 1.
  std::vector<const SxfLayer*> layers_;
  std::vector<std::vector<Id>> layer_items_;
  std::unordered_map<int, Id> colours_, line_types_, widths_, fonts_;
  // Keyed by colour, line type and width codes, so features that look alike share one style and
  // one assignment instead of writing a new pair each.
  std::map<std::tuple<int, int, int>, Id> curve_styles_, curve_assignments_;
  std::unordered_map<int, Id> symbol_assignments_;
  // The keys are the CP932 names as the document has them. An entry appears when its figure is
  // complete, so a figure can be placed only after it.
  std::unordered_map<std::string, Id> figures_;  // name -> symbol representation map
  std::unordered_map<int, Id> curves_;          // composite curve code -> curve
  SfcCodeBook codes_;
};

// The level is written as part of the description, such as "SCADEC level2 AP202_mode", and
// ReadHeader looks for the digit right after "level".
void Ap202Writer::Header() {
  const SfcHeader& h = document_.header;
  auto list = [](V v) { return V::List({std::move(v)}); };
  writer_.Begin();
  writer_.HeaderRecord(P21Record{
      "FILE_DESCRIPTION",
      {list(Text("SCADEC level" + std::to_string(h.level) + " AP202_mode")), Text("2;1")}});
  writer_.HeaderRecord(P21Record{"FILE_NAME",
                                 {TextCp932(h.file_name), TextCp932(h.time_stamp), list(TextCp932(h.author)),
                                  list(TextCp932(h.organization)), Text("SCADEC_API_Ver3.30$$2.0"),
                                  TextCp932(h.translator), Text("")}});
  writer_.HeaderRecord(P21Record{"FILE_SCHEMA", {list(Text("ASSOCIATIVE_DRAUGHTING"))}});
  writer_.BeginData();
}

// Millimetres and degrees: every length and angle of the file is in the
// units SXF gives them.
void Ap202Writer::Context() {
  millimetre_ = AddComplex({{"LENGTH_UNIT", {}},
                            {"NAMED_UNIT", {Derived()}},
                            {"SI_UNIT", {V::Enumeration("MILLI"), V::Enumeration("METRE")}}});
  const Id radian = AddComplex({{"NAMED_UNIT", {Derived()}},
                                {"PLANE_ANGLE_UNIT", {}},
                                {"SI_UNIT", {Omitted(), V::Enumeration("RADIAN")}}});
  const Id exponents = Add("DIMENSIONAL_EXPONENTS", {Num(0), Num(0), Num(0), Num(0), Num(0), Num(0), Num(0)});
  // One degree is pi / 180 radians. The reader recognises the resulting unit by its name DEGREE
  // and then takes the angles as they stand.
  const Id factor = Add("PLANE_ANGLE_MEASURE_WITH_UNIT", {V::Typed("PLANE_ANGLE_MEASURE", Num(kDegree)), Ref(radian)});
  const Id degree = AddComplex({{"CONVERSION_BASED_UNIT", {Text("DEGREE"), Ref(factor)}},
                                {"NAMED_UNIT", {Ref(exponents)}},
                                {"PLANE_ANGLE_UNIT", {}}});
  // The single context that figures, views and sheets refer to. It says two dimensions,
  // millimetres and degrees, so coordinates are written without conversion.
  context_ = AddComplex({{"GEOMETRIC_REPRESENTATION_CONTEXT", {V::Integer(2)}},
                         {"GLOBAL_UNIT_ASSIGNED_CONTEXT", {Refs({millimetre_, degree})}},
                         {"REPRESENTATION_CONTEXT", {Text(""), Text("2D")}}});
  // Shared by the externally defined fonts, symbols and hatch styles, so it has to exist before
  // the tables are written.
  source_ = Add("EXTERNAL_SOURCE", {V::Typed("IDENTIFIER", Text("SXF"))});
}

// Gives the entry its code and writes the entity that stands for it. A value that does not fit, or
// a code of 0, fails the whole run with the reason in *why.
bool Ap202Writer::Table(const SfcTable& table, std::string* why) {
  if (!SfcValuesFit(table.entry, why)) return false;
  const int code = codes_.TableCode(table.entry, why);
  if (code == 0) return false;
  struct Visit {
    Ap202Writer& w;
    int code;
    void operator()(const SxfLayer& layer) {
      // The layer's entity lists its items, which are not known yet. Its number is taken now and
      // the instance itself is written by Layers.
      w.layer_ids_.push_back(++w.next_id_);  // written with its items at the end
      w.layers_.push_back(&layer);
      w.layer_items_.emplace_back();
    }
    void operator()(const SxfPredefinedColour& c) {
      w.colours_[code] = w.Add("DRAUGHTING_PRE_DEFINED_COLOUR", {Text(c.name)});
    }
    void operator()(const SxfUserColour& c) {
      // Channels run from 0 to 255 in the document and from 0 to 1 in the file: 51 becomes 0.2,
      // and TableCode rounds 0.2 * 255 back to 51.
      w.colours_[code] = w.Add("COLOUR_RGB", {Text(""), Num(c.red / 255.0), Num(c.green / 255.0), Num(c.blue / 255.0)});
    }
    void operator()(const SxfPredefinedLineType& t) {
      w.line_types_[code] = w.Add("DRAUGHTING_PRE_DEFINED_CURVE_FONT", {Text(t.name)});
    }
    void operator()(const SxfUserLineType& t) {
      std::vector<Id> patterns;
      // Pitches come in pairs of drawn and blank length, so a segment count of 4 gives two
      // patterns, made of pitches 0 and 1, then 2 and 3.
      for (int i = 0; i + 1 < t.segment; i += 2)
        patterns.push_back(w.Add("CURVE_STYLE_FONT_PATTERN", {Num(t.pitch[i]), Num(t.pitch[i + 1])}));
      w.line_types_[code] = w.Add("CURVE_STYLE_FONT", {TextCp932(t.name), Refs(patterns)});
    }
    void operator()(const SxfWidth& width) {
      w.widths_[code] = w.Add("LENGTH_MEASURE_WITH_UNIT", {V::Typed("LENGTH_MEASURE", Num(width.width)), Ref(w.millimetre_)});
    }
    void operator()(const SxfFont& font) {
      w.fonts_[code] = w.Add("EXTERNALLY_DEFINED_TEXT_FONT", {V::Typed("IDENTIFIER", TextCp932(font.name)), Ref(w.source_)});
    }
  };
  std::visit(Visit{*this, code}, table.entry);
  return true;
}

// Unknown codes become omitted parameters here. The key still holds the codes as asked for, and
// the caller records unknown ones in a name.
Id Ap202Writer::CurveStyle(int colour, int type, int width) {
  const auto key = std::make_tuple(colour, type, width);
  if (const auto found = curve_styles_.find(key); found != curve_styles_.end()) return found->second;
  const Id style = Add("CURVE_STYLE", {Text(""), RefOrOmitted(LineType(type)), RefOrOmitted(Width(width)),
                                       RefOrOmitted(Colour(colour))});
  return curve_styles_[key] = style;
}

// One more level above CurveStyle: occurrences refer to the assignment, while hatch patterns refer
// to the style itself. Each level has its own cache for that reason.
Id Ap202Writer::CurveAssignment(int colour, int type, int width) {
  const auto key = std::make_tuple(colour, type, width);
  if (const auto found = curve_assignments_.find(key); found != curve_assignments_.end()) return found->second;
  const Id style = CurveStyle(colour, type, width);
  return curve_assignments_[key] = Assignment(style);
}

// Cached by colour code alone, since a symbol's style holds nothing else. An unknown colour still
// gets a SYMBOL_COLOUR, with its colour omitted.
Id Ap202Writer::SymbolAssignment(int colour) {
  if (const auto found = symbol_assignments_.find(colour); found != symbol_assignments_.end()) return found->second;
  const Id symbol_colour = Add("SYMBOL_COLOUR", {RefOrOmitted(Colour(colour))});
  const Id style = Add("SYMBOL_STYLE", {Text(""), Ref(symbol_colour)});
  return symbol_assignments_[colour] = Assignment(style);
}

// Height, width and slant in the character box, the spacing between
// characters, the colour through the defined font.
Id Ap202Writer::TextAssignment(int colour, const SxfTextPlacement& place) {
  // There is no cache here: height, width, slant and spacing are part of the style, so each text
  // gets a style of its own.
  const Id appearance = Add("TEXT_STYLE_FOR_DEFINED_FONT", {RefOrOmitted(Colour(colour))});
  const Id style = AddComplex(
      {{"TEXT_STYLE", {Text(""), Ref(appearance)}},
       {"TEXT_STYLE_WITH_BOX_CHARACTERISTICS",
        {V::List({V::Typed("BOX_HEIGHT", Num(place.height)), V::Typed("BOX_WIDTH", Num(place.width)),
                  V::Typed("BOX_SLANT_ANGLE", Num(place.slant))})}},
       {"TEXT_STYLE_WITH_SPACING", {V::Typed("LENGTH_MEASURE", Num(place.spacing))}}});
  return Assignment(style);
}

// Adds to *words whatever the literal cannot express, so it must run before the caller puts
// words->text() into the occurrence's name.
Id Ap202Writer::TextLiteral(std::string_view cp932, const SxfTextPlacement& place, int font, Words* words) {
  const Id placement = Placement(place.x, place.y, &place.angle);
  const bool known_base = place.base_point >= 1 && place.base_point <= 9;
  if (!known_base) words->Add("base", place.base_point);
  if (place.direction != 1 && place.direction != 2) words->Add("path", place.direction);
  const Id font_id = Font(font);
  if (!font_id) words->Add("font", font);
  // Base point 5 takes index 4, "middle centre". An unknown base point is written as "bottom left"
  // and an unknown direction as RIGHT, with the true codes in the words.
  return Add("TEXT_LITERAL", {Text(""), TextCp932(cp932), Ref(placement),
                              Text(kAlignments[known_base ? place.base_point - 1 : 0]),
                              V::Enumeration(place.direction == 2 ? "DOWN" : "RIGHT"), RefOrOmitted(font_id)});
}

// An interpolating spline as a cubic B-spline of Bezier pieces: every third
// control point is one of the spline's own points, so they come back exact,
// and the tangents are those of a Catmull-Rom curve through them.
Id Ap202Writer::Spline(const std::string& name, const SxfSpline& spline) {
  // Needs at least two points; CurveGeometry sends shorter splines to Polyline. Three open points
  // make 2 pieces and 7 control points, and three closed points make 3 pieces and 10.
  const std::size_t n = spline.x.size();
  const bool closed = spline.open_close == 0;
  const std::size_t pieces = closed ? n : n - 1;
  auto at = [&](long i, bool x) {
    const long count = static_cast<long>(n);
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again. In a closed curve of 4 points, index -1 gives point 3 and index 5
    // gives point 1.
    if (closed) i = ((i % count) + count) % count;
    else i = std::clamp(i, 0L, count - 1);
    return x ? spline.x[static_cast<std::size_t>(i)] : spline.y[static_cast<std::size_t>(i)];
  };
  std::vector<Id> points;
  std::vector<V> multiplicities, knots;
  for (std::size_t k = 0; k < pieces; ++k) {
    const long i = static_cast<long>(k);
    points.push_back(Point(at(i, true), at(i, false)));
    // The inner control points lie a sixth of the neighbours' distance away. For x values 0, 3 and
    // 6, the one after the middle point is at 3 + (6 - 0) / 6 = 4, and the one before it is at 2.
    points.push_back(Point(at(i, true) + (at(i + 1, true) - at(i - 1, true)) / 6,
                           at(i, false) + (at(i + 1, false) - at(i - 1, false)) / 6));
    points.push_back(Point(at(i + 1, true) - (at(i + 2, true) - at(i, true)) / 6,
                           at(i + 1, false) - (at(i + 2, false) - at(i, false)) / 6));
  }
  // Closes the last piece. In an open curve this is the last point; in a closed one the index
  // wraps round to the first point, which the reader drops again.
  points.push_back(Point(at(static_cast<long>(pieces), true), at(static_cast<long>(pieces), false)));
  // A cubic needs its end knots four times, and three times in between keeps the curve passing
  // through the joints. Two pieces give 4, 3, 4, a sum of 11 for 7 control points of degree 3.
  for (std::size_t k = 0; k <= pieces; ++k) {
    multiplicities.push_back(V::Integer(k == 0 || k == pieces ? 4 : 3));
    knots.push_back(Num(static_cast<double>(k)));
  }
  return Add("B_SPLINE_CURVE_WITH_KNOTS",
             {Text(name), V::Integer(3), Refs(points), V::Enumeration("UNSPECIFIED"), Logical(closed), Logical(false),
              V::List(std::move(multiplicities)), V::List(std::move(knots)), V::Enumeration("UNSPECIFIED")});
}

// A styled feature passes an empty name, because its words are on the occurrence. A member of a
// composite curve passes its words, which then become the name of the geometry.
Id Ap202Writer::CurveGeometry(const SxfFeature& feature, const std::string& name) {
  if (const auto* f = std::get_if<SxfLine>(&feature)) {
    const double x[2] = {f->start_x, f->end_x}, y[2] = {f->start_y, f->end_y};
    return Polyline(name, x, y, 2);
  }
  if (const auto* f = std::get_if<SxfPolyline>(&feature)) return Polyline(name, f->x.data(), f->y.data(), f->x.size());
  if (const auto* f = std::get_if<SxfCircle>(&feature)) {
    const Id circle = Circle(f->center_x, f->center_y, f->radius);
    // A bare circle or ellipse is enough when it stands alone. The member form is a trim from 0 to
    // 360, which the reader turns back into a whole circle or ellipse by the feature name at its
    // head.
    if (name.empty()) return circle;
    // A member of a composite curve carries its words on the curve itself.
    return Trimmed(name, circle, 0, 360, true);
  }
  // Direction 1 is clockwise, and any other value is written as counter-clockwise. CurveWords
  // keeps a value other than 0 and 1 in the name.
  if (const auto* f = std::get_if<SxfArc>(&feature))
    return Trimmed(name, Circle(f->center_x, f->center_y, f->radius), f->start_angle, f->end_angle, f->direction != 1);
  if (const auto* f = std::get_if<SxfEllipse>(&feature)) {
    const Id ellipse = Ellipse(f->center_x, f->center_y, f->radius_x, f->radius_y, f->rotation);
    return name.empty() ? ellipse : Trimmed(name, ellipse, 0, 360, true);
  }
  if (const auto* f = std::get_if<SxfEllipseArc>(&feature))
    return Trimmed(name, Ellipse(f->center_x, f->center_y, f->radius_x, f->radius_y, f->rotation), f->start_angle,
                   f->end_angle, f->direction != 1);
  if (const auto* f = std::get_if<SxfSpline>(&feature)) {
    // Too few points for a curve piece: the points as they are.
    if (f->x.size() < 2) return Polyline(name, f->x.data(), f->y.data(), f->x.size());
    return Spline(name, *f);
  }
  return 0;
}

// The words for what a curve's geometry cannot say: the flag of a spline too
// short for a curve piece or of another value than open and closed, an arc
// direction other than the two senses.
void CurveWords(const SxfFeature& feature, Words* words) {
  // A spline with fewer than two points is written as a polyline, which has no closed flag, so its
  // flag must go into the name even when it is 0 or 1.
  if (const auto* f = std::get_if<SxfSpline>(&feature);
      f && (f->x.size() < 2 || (f->open_close != 0 && f->open_close != 1)))
    words->Add("open_close", f->open_close);
  if (const auto* f = std::get_if<SxfArc>(&feature); f && f->direction != 0 && f->direction != 1)
    words->Add("direction", f->direction);
  if (const auto* f = std::get_if<SxfEllipseArc>(&feature); f && f->direction != 0 && f->direction != 1)
    words->Add("direction", f->direction);
}

// The counterpart of CurveWords. Without a word, the value that the geometry gave stays in place.
void ApplyCurveWords(const ParsedName& words, SxfFeature* feature) {
  if (auto* f = std::get_if<SxfSpline>(feature)) words.Get("open_close", &f->open_close);
  if (auto* f = std::get_if<SxfArc>(feature)) words.Get("direction", &f->direction);
  if (auto* f = std::get_if<SxfEllipseArc>(feature)) words.Get("direction", &f->direction);
}

const SxfAttributes* AttributesOf(const SxfFeature& feature) {
  return VisitFeature(
      [](const auto& f) -> const SxfAttributes* {
        // Texts, markers, symbols and fills have no attr member and give null, which Feature uses
        // to tell them from the kinds with the four attribute codes.
        if constexpr (requires { f.attr; }) return &f.attr;
        else return nullptr;
      },
      feature);
}

Id Ap202Writer::ExtensionLine(const SxfExtensionLine& line, Id style) {
  // The six numbers are x and y in turn, so the even places give the three x values and the odd
  // places the three y values.
  const double x[3] = {line.points[0], line.points[2], line.points[4]};
  const double y[3] = {line.points[1], line.points[3], line.points[5]};
  Words words("extension");
  words.Add("flag", line.flag);
  return Add("PROJECTION_CURVE", {Text(words.text()), V::List({Ref(style)}), Ref(Polyline("", x, y, 3))});
}

// With a definition given, the name is not used and callers pass an empty one. With 0, an external
// symbol of that name is written as the definition.
Id Ap202Writer::Symbol(const std::string& cp932_name, Id definition_source, double x, double y, double angle,
                       double sx, double sy) {
  const Id definition = definition_source
                            ? definition_source
                            : Add("EXTERNALLY_DEFINED_SYMBOL", {V::Typed("IDENTIFIER", TextCp932(cp932_name)), Ref(source_)});
  const Id target = Add("SYMBOL_TARGET", {Text(""), Ref(Placement(x, y, &angle)), Num(sx), Num(sy)});
  return Add("DEFINED_SYMBOL", {Text(""), Ref(definition), Ref(target)});
}

// The arrow at the end of a dimension or leader curve; its code and the
// inside flag go in the name.
Id Ap202Writer::Terminator(const SxfArrow& arrow, Id style, Id curve, const char* role) {
  // An unknown code is drawn with the first terminator shape. The code goes into the name whether
  // known or not, so the reader gets back the exact number.
  const bool known = arrow.code >= 1 && arrow.code <= 6;
  const Id shape = Add("PRE_DEFINED_TERMINATOR_SYMBOL", {Text(kTerminators[known ? arrow.code - 1 : 0])});
  // The arrow size serves as the scale in both directions. The angle is written as 0; the entity
  // refers to its curve instead.
  const Id symbol = Symbol("", shape, arrow.x, arrow.y, 0, arrow.size, arrow.size);
  Words words("arrow");
  words.Add("code", arrow.code);
  words.Add("inside", arrow.inside);
  return Add("DIMENSION_CURVE_TERMINATOR", {Text(words.text()), V::List({Ref(style)}), Ref(symbol), Ref(curve),
                                            V::Enumeration(role)});
}

// The reader takes extension lines and arrows by the order in which they appear in the contents,
// so the first must be written before the second. Arrows and extension lines share the style of
// the dimension curve.
Id Ap202Writer::Dimension(const char* keyword, const std::string& name, const SxfAttributes& attr, Id geometry,
                          std::initializer_list<const SxfExtensionLine*> extensions,
                          std::array<const SxfArrow*, 2> arrows, const SxfDimensionText& text) {
  const Id style = CurveAssignment(attr.color, attr.type, attr.line_width);
  const Id curve = Add("DIMENSION_CURVE", {Text(""), V::List({Ref(style)}), Ref(geometry)});
  std::vector<Id> contents = {curve};
  for (const SxfExtensionLine* extension : extensions) contents.push_back(ExtensionLine(*extension, style));
  // A radius dimension passes null for its start and has one arrow at the end. On reading, it is
  // then the first arrow found.
  if (arrows[0]) contents.push_back(Terminator(*arrows[0], style, curve, "DIMENSION_VALUE_START"));
  if (arrows[1]) contents.push_back(Terminator(*arrows[1], style, curve, "DIMENSION_VALUE_END"));
  contents.push_back(DimensionText(text, attr.color));
  return Add(keyword, {Text(name), Refs(contents)});
}

Id Ap202Writer::DimensionText(const SxfDimensionText& text, int colour) {
  Words words("text");
  words.Add("flag", text.flag);
  if (!Colour(colour)) words.Add("color", colour);
  const Id style = TextAssignment(colour, text.place);
  // Must come before the name is taken from words, since TextLiteral may add the base point,
  // direction or font to it.
  const Id literal = TextLiteral(text.text, text.place, text.font, &words);
  return Occurrence("ANNOTATION_TEXT_OCCURRENCE", {Text(words.text()), V::List({Ref(style)}), Ref(literal)});
}

void Ap202Writer::Leader(const std::vector<double>& x, const std::vector<double>& y, int arrow_code,
                         double arrow_size, Id style, std::vector<Id>* contents) {
  const Id line = Add("LEADER_CURVE", {Text(""), V::List({Ref(style)}), Ref(Polyline("", x.data(), y.data(), x.size()))});
  const bool known = arrow_code >= 1 && arrow_code <= 6;
  const Id shape = Add("PRE_DEFINED_TERMINATOR_SYMBOL", {Text(kTerminators[known ? arrow_code - 1 : 0])});
  // The arrow stands on the first vertex of the leader. A leader without points puts it at the
  // origin, which avoids reading x[0] from an empty vector.
  const Id symbol = Symbol("", shape, x.empty() ? 0 : x[0], y.empty() ? 0 : y[0], 0, arrow_size, arrow_size);
  Words words("arrow");
  words.Add("code", arrow_code);
  const Id terminator = Add("LEADER_TERMINATOR", {Text(words.text()), V::List({Ref(style)}), Ref(symbol), Ref(line)});
  contents->push_back(line);
  contents->push_back(terminator);
}

Id Ap202Writer::FillArea(int outer, const std::vector<int>& holes, std::string* why) {
  std::vector<Id> boundaries;
  // Runs one step past the holes because step 0 is the outer boundary. Two holes give three
  // boundaries in the order outer, first hole, second hole.
  for (std::size_t i = 0; i <= holes.size(); ++i) {
    // curves_ holds the composite curves written so far, so a fill cannot refer to one that comes
    // later in the document.
    const Id curve = Lookup(curves_, i == 0 ? outer : holes[i - 1]);
    if (!curve) {
      *why = i == 0 ? "外形の複合曲線がありません" : "穴の複合曲線がありません";
      return 0;
    }
    boundaries.push_back(curve);
  }
  return Add("ANNOTATION_FILL_AREA", {Text(""), Refs(boundaries)});
}

// Writes one feature with everything it refers to, and adds the occurrence to *items for the
// assembly that holds it. Values and references are checked before the first entity is written.
bool Ap202Writer::Feature(const SxfFeature& feature, std::vector<Id>* items, std::string* why) {
  if (!SfcValuesFit(feature, why)) return false;
  if (!codes_.CheckReferences(feature, why)) return false;
  const std::string kind = SfcInstanceName(feature);
  // Every occurrence name starts with the feature's instance name. The reader uses that head to
  // choose between features with the same geometry, such as a line and a two-point polyline.
  Words words(kind);
  Id occurrence = 0;
  int layer = 1;
  if (const SxfAttributes* attr = AttributesOf(feature)) {
    layer = attr->layer;
    AttributeWords(*attr, &words);
  }
  // The layer of a feature without the four attribute codes.
  auto on_layer = [&](int code) {
    layer = code;
    if (!HasLayer(code)) words.Add("layer", code);
  };
  auto text = [&](const SxfText& f) {
    on_layer(f.layer);
    if (!Colour(f.color)) words.Add("color", f.color);
    const Id style = TextAssignment(f.color, f.place);
    const Id literal = TextLiteral(f.text, f.place, f.font, &words);
    return Occurrence("ANNOTATION_TEXT_OCCURRENCE", {Text(words.text()), V::List({Ref(style)}), Ref(literal)});
  };
  auto dimension_style = [&](const SxfAttributes& a) { return CurveAssignment(a.color, a.type, a.line_width); };
  // Reads words when it is called, not when it is defined, so the layer and colour words must have
  // been added before.
  auto fill = [&](Id style, Id area, double x, double y) {
    return Occurrence("ANNOTATION_FILL_AREA_OCCURRENCE", {Text(words.text()), V::List({Ref(Assignment(style))}), Ref(area),
                                                   Ref(Point(x, y))});
  };
  // Takes the plain curves. The dimensions, labels and balloons also have the four attribute codes
  // but are written as callouts, so they are shut out here and handled further down.
  if (const auto* attr = AttributesOf(feature); attr && !SxfHolds<SxfLinearDimension>(feature) &&
                                                 !SxfHolds<SxfAngularDimension>(feature) &&
                                                 !SxfHolds<SxfRadiusDimension>(feature) &&
                                                 !SxfHolds<SxfDiameterDimension>(feature) &&
                                                 !SxfHolds<SxfLabel>(feature) &&
                                                 !SxfHolds<SxfBalloon>(feature)) {
    CurveWords(feature, &words);
    // Unknown codes are already in the name through AttributeWords; the style simply omits them.
    const Id style = CurveAssignment(attr->color, attr->type, attr->line_width);
    const Id geometry = CurveGeometry(feature, "");
    occurrence = Occurrence("ANNOTATION_CURVE_OCCURRENCE", {Text(words.text()), V::List({Ref(style)}), Ref(geometry)});
  } else if (const auto* f = std::get_if<SxfText>(&feature)) {
    occurrence = text(*f);
  } else if (const auto* f = std::get_if<SxfPointMarker>(&feature)) {
    on_layer(f->layer);
    if (!Colour(f->color)) words.Add("color", f->color);
    const bool known = f->marker >= 1 && f->marker <= 7;
    // An unknown marker is drawn as the first shape, "dot", and its code is kept in the name.
    if (!known) words.Add("marker", f->marker);
    const Id shape = Add("PRE_DEFINED_POINT_MARKER_SYMBOL", {Text(kMarkers[known ? f->marker - 1 : 0])});
    const Id symbol = Symbol("", shape, f->x, f->y, f->rotation, f->scale, f->scale);
    occurrence = Occurrence("ANNOTATION_SYMBOL_OCCURRENCE",
                     {Text(words.text()), V::List({Ref(SymbolAssignment(f->color))}), Ref(symbol)});
  } else if (const auto* f = std::get_if<SxfExternalSymbol>(&feature)) {
    on_layer(f->layer);
    const bool coloured = f->color_flag == 1;
    if (f->color_flag != 0 && f->color_flag != 1) words.Add("color_flag", f->color_flag);
    // Without its own colour a symbol gets no style, so its colour code would be lost. It goes
    // into the name unless it is 1, the value the reader assumes for a symbol without a style.
    if ((coloured && !Colour(f->color)) || (!coloured && f->color != 1)) words.Add("color", f->color);
    const Id symbol = Symbol(f->name, 0, f->x, f->y, f->angle, f->scale, f->scale);
    occurrence = Occurrence("ANNOTATION_SYMBOL_OCCURRENCE",
                     {Text(words.text()),
                      coloured ? V::List({Ref(SymbolAssignment(f->color))}) : V::List({}), Ref(symbol)});
  } else if (const auto* f = std::get_if<SxfFigureLocate>(&feature)) {
    on_layer(f->layer);
    const auto figure = figures_.find(f->name);
    if (figure == figures_.end()) {
      *why = "配置する複合図形がその前にありません";
      return false;
    }
    // A placed figure may have different scales in x and y, unlike the markers and external
    // symbols above, which pass one scale twice.
    const Id target = Add("SYMBOL_TARGET", {Text(""), Ref(Placement(f->x, f->y, &f->angle)), Num(f->scale_x),
                                            Num(f->scale_y)});
    const Id symbol = Add("ANNOTATION_SYMBOL", {Text(""), Ref(figure->second), Ref(target)});
    occurrence = Occurrence("ANNOTATION_SYMBOL_OCCURRENCE", {Text(words.text()), V::List({}), Ref(symbol)});
  } else if (const auto* f = SxfFeatureIf<SxfLinearDimension>(feature)) {
    occurrence = Dimension("LINEAR_DIMENSION", words.text(), f->attr, Line(f->start_x, f->start_y, f->end_x, f->end_y),
                           {&f->extension1, &f->extension2}, {&f->arrow1, &f->arrow2}, f->text);
  } else if (const auto* f = SxfFeatureIf<SxfAngularDimension>(feature)) {
    // An angular dimension has no direction of its own, so its arc is written as counter-clockwise
    // from the start angle to the end angle.
    const Id arc = Trimmed("", Circle(f->center_x, f->center_y, f->radius), f->start_angle, f->end_angle, true);
    occurrence = Dimension("ANGULAR_DIMENSION", words.text(), f->attr, arc, {&f->extension1, &f->extension2},
                           {&f->arrow1, &f->arrow2}, f->text);
  } else if (const auto* f = SxfFeatureIf<SxfRadiusDimension>(feature)) {
    occurrence = Dimension("RADIUS_DIMENSION", words.text(), f->attr, Line(f->start_x, f->start_y, f->end_x, f->end_y),
                           {}, {nullptr, &f->arrow}, f->text);
  } else if (const auto* f = SxfFeatureIf<SxfDiameterDimension>(feature)) {
    occurrence = Dimension("DIAMETER_DIMENSION", words.text(), f->attr,
                           Line(f->start_x, f->start_y, f->end_x, f->end_y), {}, {&f->arrow1, &f->arrow2}, f->text);
  } else if (const auto* f = SxfFeatureIf<SxfLabel>(feature)) {
    const Id style = dimension_style(f->attr);
    std::vector<Id> contents;
    Leader(f->x, f->y, f->arrow_code, f->arrow_size, style, &contents);
    contents.push_back(DimensionText(f->text, f->attr.color));
    occurrence = Add("LEADER_DIRECTED_CALLOUT", {Text(words.text()), Refs(contents)});
  } else if (const auto* f = SxfFeatureIf<SxfBalloon>(feature)) {
    const Id style = dimension_style(f->attr);
    std::vector<Id> contents;
    Leader(f->x, f->y, f->arrow_code, f->arrow_size, style, &contents);
    // The circle is what sets a balloon apart from a label, as both share the keyword
    // LEADER_DIRECTED_CALLOUT. ReadCallout looks for an ANNOTATION_CURVE_OCCURRENCE among the
    // contents.
    contents.push_back(Occurrence("ANNOTATION_CURVE_OCCURRENCE", {Text("balloon"), V::List({Ref(style)}),
                                                           Ref(Circle(f->center_x, f->center_y, f->radius))}));
    contents.push_back(DimensionText(f->text, f->attr.color));
    occurrence = Add("LEADER_DIRECTED_CALLOUT", {Text(words.text()), Refs(contents)});
  } else if (const auto* f = std::get_if<SxfFillColour>(&feature)) {
    on_layer(f->layer);
    if (!Colour(f->color)) words.Add("color", f->color);
    const Id area = FillArea(f->outer, f->holes, why);
    if (!area) return false;
    // An unknown colour leaves the reference out; its code is already in the words.
    const Id colour = Add("FILL_AREA_STYLE_COLOUR", {Text(""), RefOrOmitted(Colour(f->color))});
    occurrence = fill(Add("FILL_AREA_STYLE", {Text(""), V::List({Ref(colour)})}), area, 0, 0);
  } else if (const auto* f = std::get_if<SxfFillHatching>(&feature)) {
    on_layer(f->layer);
    const Id area = FillArea(f->outer, f->holes, why);
    if (!area) return false;
    std::vector<Id> hatchings;
    for (const SxfHatchPattern& p : f->patterns) {
      Words pattern("hatching");
      // A pattern has no layer, so a placeholder 1 fills that field; ColourWords does not look at
      // it.
      ColourWords(SxfAttributes{1, p.color, p.type, p.line_width}, &pattern);
      // The repeat vector points across the lines and its length is their spacing. Lines at 45
      // degrees with spacing 3 get a vector of length 3 in the direction of 135 degrees.
      const Id across = Add("VECTOR", {Text(""), Ref(Direction(p.angle + 90)), Num(p.spacing)});
      const Id repeat = Add("ONE_DIRECTION_REPEAT_FACTOR", {Text(""), Ref(across)});
      const Id start = Point(p.start_x, p.start_y);
      hatchings.push_back(Add("FILL_AREA_STYLE_HATCHING",
                              {Text(pattern.text()), Ref(CurveStyle(p.color, p.type, p.line_width)), Ref(repeat),
                               Ref(start), Ref(start), V::Typed("PLANE_ANGLE_MEASURE", Num(p.angle))}));
    }
    // The occurrence needs a starting point for its style: the first pattern's start, or the
    // origin when there are no patterns.
    occurrence = fill(Add("FILL_AREA_STYLE", {Text(""), Refs(hatchings)}), area,
                      f->patterns.empty() ? 0 : f->patterns[0].start_x, f->patterns.empty() ? 0 : f->patterns[0].start_y);
  } else if (const auto* f = SxfFeatureIf<SxfFillTiles>(feature)) {
    on_layer(f->layer);
    if (!Colour(f->color)) words.Add("color", f->color);
    const Id area = FillArea(f->outer, f->holes, why);
    if (!area) return false;
    const Id first = Add("VECTOR", {Text(""), Ref(Direction(f->vector1_angle)), Num(f->vector1_length)});
    const Id second = Add("VECTOR", {Text(""), Ref(Direction(f->vector2_angle)), Num(f->vector2_length)});
    const Id repeat = Add("TWO_DIRECTION_REPEAT_FACTOR", {Text(""), Ref(first), Ref(second)});
    // The tile's place, angle and two scales go into the symbol's target, where ReadFill finds
    // them through SymbolTarget.
    const Id symbol = Symbol(f->name, 0, f->origin_x, f->origin_y, f->angle, f->scale_x, f->scale_y);
    const Id tile = Occurrence("ANNOTATION_SYMBOL_OCCURRENCE", {Text(""), V::List({Ref(SymbolAssignment(f->color))}), Ref(symbol)});
    const Id shape = Add("FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE", {Text(""), Ref(tile)});
    const Id tiles = Add("FILL_AREA_STYLE_TILES", {Text(""), Ref(repeat), Refs({shape}), V::Typed("POSITIVE_RATIO_MEASURE", Num(1))});
    occurrence = fill(Add("FILL_AREA_STYLE", {Text(""), Refs({tiles})}), area, f->origin_x, f->origin_y);
  } else if (const auto* f = std::get_if<SxfExternalHatch>(&feature)) {
    on_layer(f->layer);
    const Id hatch = Add("EXTERNALLY_DEFINED_HATCH_STYLE",
                         {V::Typed("IDENTIFIER", TextCp932(f->name)), Ref(source_), Text("")});
    // An external hatch is written without boundaries. The reader returns for this kind before it
    // looks for any.
    const Id area = Add("ANNOTATION_FILL_AREA", {Text(""), V::List({})});
    occurrence = fill(Add("FILL_AREA_STYLE", {Text(""), Refs({hatch})}), area, 0, 0);
  }
  // Reached after a feature was written in full; the branches that fail have returned. The layer
  // is the one set from attr or by on_layer.
  OnLayer(layer, occurrence);
  items->push_back(occurrence);
  return true;
}

// Composite curves take their own path, as their members become segments instead of items. Figures
// and sheets share the loop over features and differ in the representation that closes them.
bool Ap202Writer::Assembly(const SfcAssembly& assembly, std::string* why) {
  std::vector<Id> items;
  if (const auto* curve = std::get_if<SxfCompositeCurve>(&assembly.assembly)) {
    // The members are curves of the composite curve; each keeps its own
    // codes in its name, since only the whole curve is styled.
    std::vector<Id> segments;
    for (const SxfFeature& feature : assembly.features) {
      const SxfAttributes* attr = AttributesOf(feature);
      if (!SfcValuesFit(feature, why)) return false;
      Words words(SfcInstanceName(feature));
      if (attr) {
        // All four codes are written, not just the unknown ones as in AttributeWords: a member has
        // no style or layer of its own from which they could be read back.
        words.Add("layer", attr->layer);
        words.Add("color", attr->color);
        words.Add("type", attr->type);
        words.Add("width", attr->line_width);
      }
      CurveWords(feature, &words);
      const Id geometry = Ap202CurveMember(feature) ? CurveGeometry(feature, words.text()) : 0;
      if (!geometry) {
        *why = std::string(FeatureName(feature)) + ": 複合曲線には曲線の要素だけが入ります";
        return false;
      }
      segments.push_back(Add("COMPOSITE_CURVE_SEGMENT", {V::Enumeration("CONTINUOUS"), Logical(true), Ref(geometry)}));
      // Returns false with *why still empty. Run takes an empty reason as a failed write and puts
      // its own message in.
      if (!PassOn()) return false;
    }
    // The code is taken after the members have been written, and curves_ is filled at the end, so
    // nothing before this point can refer to the curve.
    const int code = codes_.AssemblyCode(assembly.assembly, why);
    if (!code) return false;
    const Id composite = Add("COMPOSITE_CURVE", {Text(""), Refs(segments), V::Enumeration("U")});
    Words words("composite_curve_org_feature");
    ColourWords(SxfAttributes{1, curve->color, curve->type, curve->line_width}, &words);
    if (curve->flag != 0 && curve->flag != 1) words.Add("flag", curve->flag);
    const Id occurrence = Occurrence("ANNOTATION_CURVE_OCCURRENCE",
                              {Text(words.text()),
                               V::List({Ref(CurveAssignment(curve->color, curve->type, curve->line_width))}),
                               Ref(composite)});
    // Flag 0 means a curve that is not drawn, such as one that serves just as a fill boundary. The
    // reader finds the occurrence in an INVISIBILITY and sets the flag back to 0.
    if (curve->flag == 0) Add("INVISIBILITY", {Refs({occurrence})});
    curves_[code] = composite;
    return true;
  }
  for (const SxfFeature& feature : assembly.features) {
    if (!Feature(feature, &items, why)) {
      *why = std::string(FeatureName(feature)) + ": " + *why;
      return false;
    }
    if (!PassOn()) return false;
  }
  // Registering after the features means that a figure placed inside this assembly must have been
  // registered by an earlier one.
  if (!codes_.AssemblyCode(assembly.assembly, why)) return false;
  if (const auto* figure = std::get_if<SxfCompositeFigure>(&assembly.assembly)) {
    // The figure's flag has no place in a SYMBOL_REPRESENTATION, so it goes along as an item with
    // text such as "figure flag=3". Figure reads it back through ItemWords.
    Words flag("figure");
    flag.Add("flag", figure->flag);
    items.push_back(Add("DESCRIPTIVE_REPRESENTATION_ITEM", {Text("figure"), Text(flag.text())}));
    const Id origin = Placement(0, 0, nullptr);
    items.push_back(origin);
    const Id representation = Add("SYMBOL_REPRESENTATION", {TextCp932(figure->name), Refs(items), Ref(context_)});
    // The map takes the figure's origin (0, 0) as its reference point. Later placements of the
    // figure refer to this map by the figure's name.
    figures_[figure->name] = Add("SYMBOL_REPRESENTATION_MAP", {Ref(origin), Ref(representation)});
  } else if (const auto* sheet = std::get_if<SxfSheet>(&assembly.assembly)) {
    // The features make one view, placed on the sheet as it is.
    const Id origin = Placement(0, 0, nullptr);
    items.push_back(origin);
    const Id view = Add("PRESENTATION_VIEW", {TextCp932(sheet->name), Refs(items), Ref(context_)});
    const Id map = Add("REPRESENTATION_MAP", {Ref(origin), Ref(view)});
    // Source and target are the same origin placement, so the view lands on the sheet without a
    // shift, turn or scale.
    const Id placed = Add("MAPPED_ITEM", {Text(""), Ref(map), Ref(origin)});
    Words paper("paper");
    paper.Add("type", sheet->type);
    paper.Add("orient", sheet->orient);
    const Id size = Add("DESCRIPTIVE_REPRESENTATION_ITEM", {Text("paper"), Text(paper.text())});
    const Id revision =
        Add("DRAWING_SHEET_REVISION", {TextCp932(sheet->name), Refs({placed, size}), Ref(context_), Text("")});
    const Id box = Add("PLANAR_BOX", {Text(""), Num(sheet->x), Num(sheet->y), Ref(origin)});
    // The link from sheet to size runs through this entity: Index stores the pair, and Sheet then
    // reads width and height from the box.
    Add("PRESENTATION_SIZE", {Ref(revision), Ref(box)});
  }
  return true;
}

// Must run after every assembly, when the item lists are complete. The instances use the numbers
// reserved in Table, which the items' order in the file does not depend on.
void Ap202Writer::Layers() {
  std::vector<Id> hidden;
  for (std::size_t i = 0; i < layer_ids_.size(); ++i) {
    writer_.Instance(layer_ids_[i], P21Record{"PRESENTATION_LAYER_ASSIGNMENT",
                                              {TextCp932(layers_[i]->name), Text(""), Refs(layer_items_[i])}});
    if (layers_[i]->lflag == 0) hidden.push_back(layer_ids_[i]);
  }
  // All hidden layers share one INVISIBILITY, and none is written when every layer is shown.
  if (!hidden.empty()) Add("INVISIBILITY", {Refs(hidden)});
}

// The tables must come first, because features look up the ids of colours, types, widths and
// fonts. After a failure, pieces already given to the sink are not taken back, so the caller has
// to discard a partial file.
bool Ap202Writer::Run(std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  const std::string write_failed = "ファイルに書き込めません";
  Header();
  Context();
  std::string why;
  for (const SfcTable& table : document_.tables)
    if (!Table(table, &why)) return fail(why);
  for (const SfcAssembly& assembly : document_.assemblies) {
    if (!Assembly(assembly, &why)) return fail(why.empty() ? write_failed : why);
    if (!PassOn()) return fail(write_failed);
  }
  Layers();
  writer_.End();
  // Hands over the remainder whatever its size, including the layers and the end of the file.
  if (!sink_(out_)) return fail(write_failed);
  return true;
}

// ---- Reading ---------------------------------------------------------------

std::string Upper(std::string_view name) {
  std::string out(name);
  // Changes ASCII letters alone and does not depend on the locale; bytes of longer UTF-8
  // characters stay as they are.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Returns 0 for a null pointer and for values that are not references, so chains such as
// Simple(RefOf(Param(...))) need no test at each step.
Id RefOf(const V* v) { return v && v->kind == Kind::kReference ? v->integer : 0; }

// Looks through typed values, so LENGTH_MEASURE(0.25) gives 0.25. On failure *out keeps its value,
// and many callers ignore the result and rely on the default they set.
bool NumOf(const V* v, double* out) {
  if (!v) return false;
  if (v->kind == Kind::kReal) *out = v->real;
  else if (v->kind == Kind::kInteger) *out = static_cast<double>(v->integer);
  else if (v->kind == Kind::kTyped && !v->items.empty()) return NumOf(&v->items[0], out);
  else return false;
  return true;
}

// Also looks through typed values such as IDENTIFIER('...'). Anything else gives an empty string,
// which cannot be told from a string that is empty.
std::string StrOf(const V* v) {
  if (!v) return {};
  if (v->kind == Kind::kString) return v->text;
  if (v->kind == Kind::kTyped && !v->items.empty()) return StrOf(&v->items[0]);
  return {};
}

const std::vector<V>* ListOf(const V* v) { return v && v->kind == Kind::kList ? &v->items : nullptr; }

// Accepts a null record and an index past the end, and gives null for both. This is what allows
// missing entities to fall through to the defaults.
const V* Param(const P21Record* record, std::size_t i) {
  return record && i < record->parameters.size() ? &record->parameters[i] : nullptr;
}

// A value read from a real that must fit an int.
int IntOf(double value) {
  // Written as a negated range test so that NaN, for which both comparisons are false, also ends
  // up as 0.
  if (!(value >= -2147483647.0 && value <= 2147483647.0)) return 0;
  return static_cast<int>(std::lround(value));
}

// The SXF common library names a figure's representation after the figure
// with a prefix of its kind ("$$SXF_FM_" a partial drawing, "$$SXF_G_" a
// drawing group); the figure's own name follows it. *flag is set for the
// kinds known (untouched otherwise).
std::string_view FigureNameOf(std::string_view name, int* flag = nullptr) {
  // "$$SXF_FM_abc" gives "abc" and flag 1, and "$$SXF_G_abc" gives "abc" and flag 3. Another kind
  // in capitals loses its prefix too but leaves the flag alone.
  constexpr std::string_view kPrefix = "$$SXF_";
  if (!name.starts_with(kPrefix)) return name;
  std::size_t end = kPrefix.size();
  while (end < name.size() && name[end] >= 'A' && name[end] <= 'Z') ++end;
  // Without capital letters followed by an underscore this is no prefix, and the name is kept
  // whole.
  if (end == kPrefix.size() || end >= name.size() || name[end] != '_') return name;
  const std::string_view kind = name.substr(kPrefix.size(), end - kPrefix.size());
  if (flag && kind == "FM") *flag = 1;
  if (flag && kind == "G") *flag = 3;
  // The result points into the argument, so callers copy it into a string while that text still
  // exists.
  return name.substr(end + 1);
}

// The base point (1-9) of an alignment label: "bottom", "middle", "top" or
// the SXF common library's "baseline", "middleline", "topline" for the
// row, then "left", "centre" ("center") or "right"; 0 for another label.
int BasePointOf(std::string_view label) {
  const std::size_t space = label.find(' ');
  if (space == std::string_view::npos) return 0;
  const std::string_view row = label.substr(0, space), column = label.substr(space + 1);
  int r = -1, c = -1;
  if (row == "bottom" || row == "baseline") r = 0;
  else if (row == "middle" || row == "middleline") r = 1;
  else if (row == "top" || row == "topline") r = 2;
  if (column == "left") c = 0;
  else if (column == "centre" || column == "center") c = 1;
  else if (column == "right") c = 2;
  // Rows count from the bottom and columns from the left, both from 0: "topline centre" is row 2
  // and column 1, which gives 3 * 2 + 1 + 1 = 8.
  return r < 0 || c < 0 ? 0 : 3 * r + c + 1;
}

// Takes a plain string or the first string of a list, since some header parameters are lists.
// Further entries, such as a second author, are not read.
std::string HeaderText(const P21Record& record, std::size_t i) {
  if (i >= record.parameters.size()) return {};
  const V& v = record.parameters[i];
  if (v.kind == Kind::kString) return platform::Utf8ToCp932(v.text);
  if (v.kind == Kind::kList && !v.items.empty() && v.items[0].kind == Kind::kString)
    return platform::Utf8ToCp932(v.items[0].text);
  return {};
}

void ReadHeader(const std::vector<P21Record>& header, SfcHeader* out) {
  for (const P21Record& record : header) {
    if (record.keyword == "FILE_DESCRIPTION") {
      const std::string description = HeaderText(record, 0);
      const std::size_t level = description.find("level");
      // The digit must follow "level" directly: "level2" sets 2. When there is none, or it is 0,
      // the level already in the header stays.
      if (level != std::string::npos && level + 5 < description.size()) {
        const char digit = description[level + 5];
        if (digit >= '1' && digit <= '9') out->level = digit - '0';
      }
    } else if (record.keyword == "FILE_NAME") {
      out->file_name = HeaderText(record, 0);
      out->time_stamp = HeaderText(record, 1);
      out->author = HeaderText(record, 2);
      out->organization = HeaderText(record, 3);
      // Parameter 4, the text between organization and translator, is passed over; the writer puts
      // a fixed text there.
      out->translator = HeaderText(record, 5);
    }
  }
}

// An occurrence seen the same way whether it is written as one record or
// as a complex instance of its supertypes.
struct Occurrence {
  std::string kind;  // ANNOTATION_CURVE_OCCURRENCE, ...
  std::string name;  // UTF-8
  // Points into the exchange's own values, so an Occurrence must not outlive the P21Exchange it
  // was read from.
  const std::vector<V>* styles = nullptr;
  Id item = 0;
};

class Ap202Reader {
 public:
  Ap202Reader(const P21Exchange& exchange, SfcDocument* document) : exchange_(exchange), document_(document) {}
  void Run();

 private:
  const P21Instance* Get(Id id) const {
    const auto found = by_id_.find(id);
    return found == by_id_.end() ? nullptr : &exchange_.instances[found->second];
  }
  // A simple instance's record, or the record of that keyword in a complex one.
  const P21Record* Part(Id id, std::string_view keyword) const {
    // Searches all records of the instance, so it serves simple and complex instances alike.
    // Simple, below, gives null for a complex one, and so does any keyword test made through it.
    const P21Instance* instance = Get(id);
    if (!instance) return nullptr;
    for (const P21Record& record : instance->records)
      if (record.keyword == keyword) return &record;
    return nullptr;
  }
  // Most graph steps use this and then check the keyword, so a missing, complex or unexpected
  // entity ends in the same null.
  const P21Record* Simple(Id id) const {
    const P21Instance* instance = Get(id);
    return instance && !instance->complex && instance->records.size() == 1 ? &instance->records[0] : nullptr;
  }
  std::string_view KeywordOf(Id id) const {
    const P21Record* record = Simple(id);
    return record ? std::string_view(record->keyword) : std::string_view();
  }
  bool ViewOccurrence(Id id, Occurrence* out) const;
  // The styles an occurrence's style assignments hold, in order.
  std::vector<Id> StyleEntries(const std::vector<V>* assignments) const {
    // Goes from each assignment to the styles in its first parameter. An entry that is no
    // reference becomes 0, which later lookups treat as a missing entity.
    std::vector<Id> entries;
    if (assignments)
      for (const V& a : *assignments)
        if (const auto* styles = ListOf(Param(Simple(RefOf(&a)), 0)))
          for (const V& style : *styles) entries.push_back(RefOf(&style));
    return entries;
  }
  void Note(Id id, const std::string& what) {
    // Adds a message with the instance's line in the file and its number, and reading goes on. For
    // an id without an instance, such as 0, the line is given as 0.
    const P21Instance* instance = Get(id);
    document_->skipped.push_back(std::to_string(instance ? instance->line : 0) + " 行: #" + std::to_string(id) + " " +
                                 what);
  }

  void Index();
  int TableCode(Id id);
  // The code of an entity of the kind the reference asks for, 0 for another.
  int CodeIfOneOf(Id id, std::initializer_list<std::string_view> keywords) {
    // Checks the keyword before TableCode is called. Without that, a font in a colour's place
    // would enter the tables and its code would be taken for a colour.
    const std::string_view k = KeywordOf(id);
    for (std::string_view keyword : keywords)
      if (k == keyword) return TableCode(id);
    return 0;
  }
  int ColourCode(Id id) { return CodeIfOneOf(id, {"DRAUGHTING_PRE_DEFINED_COLOUR", "COLOUR_RGB"}); }
  int LineTypeCode(Id id) { return CodeIfOneOf(id, {"DRAUGHTING_PRE_DEFINED_CURVE_FONT", "CURVE_STYLE_FONT"}); }
  int FontCode(Id id) {
    return CodeIfOneOf(id, {"EXTERNALLY_DEFINED_TEXT_FONT", "DRAUGHTING_PRE_DEFINED_TEXT_FONT", "TEXT_FONT"});
  }
  int WidthCodeOf(const V* width);
  void CurveCodes(const std::vector<V>* styles, int* colour, int* type, int* width);
  int SymbolColour(const std::vector<V>* styles, bool* found);
  int LayerOf(Id item) {
    // An item without a layer goes to layer 1, and so does one whose layer was refused and has
    // code 0.
    const auto found = layer_of_.find(item);
    return found == layer_of_.end() ? 1 : std::max(TableCode(found->second), 1);
  }

  // With a file in degrees the scale is 1; in radians 1.5708 becomes about 90. Angles taken from
  // DirectionAngle are in degrees already and must not pass through here.
  double Angle(double value) const { return value * angle_scale_; }
  bool PointOf(Id id, double* x, double* y) const;
  double DirectionAngle(Id id, double fallback) const;
  bool PlacementOf(Id id, double* x, double* y, double* angle) const;
  bool CurveFeature(Id geometry, const std::string& hint, SxfFeature* out, std::string* why) const;
  bool TrimAngle(const V* trim, double cx, double cy, double rx, double ry, double rotation, double* angle) const;
  bool TextOf(Id literal, const std::vector<V>* styles, Id* colour, Id* font, std::string* text,
              SxfTextPlacement* place, const ParsedName& words) const;
  Id TextColour(const std::vector<V>* styles) const;
  bool SymbolTarget(Id symbol, double* x, double* y, double* angle, double* sx, double* sy, std::string* name,
                    std::string* shape) const;
  bool ReadOccurrence(Id id, SxfFeatureList* features, std::string* why);
  // A dimension or a leader as one record of its kind's keyword, its name
  // and its contents, whether written so or as a complex instance of its
  // draughting supertypes; false for anything else.
  bool Callout(Id id, P21Record* out) const;
  bool ReadCallout(const P21Record& record, const ParsedName& words, SxfFeature* out, std::string* why);
  bool ReadFill(const Occurrence& o, const ParsedName& words, SxfFeature* out, std::string* why);
  bool Boundaries(Id area, int* outer, std::vector<int>* holes, std::string* why) const;
  void Members(const std::vector<V>* items, SxfFeatureList* features, std::unordered_set<Id>* seen, int depth = 0);

  void Sheet(Id id, const P21Record& record);
  void Figure(Id id, const P21Record& record);
  // The words of a sheet's or figure's descriptive item of that name.
  ParsedName ItemWords(const P21Record& record, std::string_view name) const;
  // Reads the features a sheet or figure holds and closes it; false when it
  // gets no code.
  bool Assemble(Id id, const P21Record& record, SxfAssembly kind);
  void CompositeCurve(Id id, const Occurrence& o);
  int CodeOfTable(const SxfTableEntry& entry, Id id);

  const P21Exchange& exchange_;
  SfcDocument* document_;
  SfcCodeBook codes_;
  // The position of an instance in exchange_.instances, by id.
  std::unordered_map<Id, std::size_t> by_id_;
  // Starts as radians and is set to 1 when Index finds a unit named DEGREE. Index must therefore
  // finish before any angle is read.
  double angle_scale_ = 180 / std::numbers::pi;  // degrees per unit of the file
  std::unordered_map<Id, int> table_codes_;        // entity -> code, 0 when refused
  std::unordered_map<Id, Id> layer_of_;            // item -> layer assignment
  std::unordered_set<Id> invisible_;
  // What something else refers to is not an orphan. Run uses this to find occurrences that stand
  // alone.
  std::unordered_set<Id> referenced_;              // by anything but a layer or invisibility
  std::unordered_set<Id> defining_;                // referenced_, not only by curve styles
  // Keyed by the exact value, so 0.25 given twice as a plain number makes one table entry.
  std::map<double, int> width_codes_;              // widths given as plain values
  std::unordered_map<Id, int> curve_codes_;        // composite curve -> code
  // Items that a sheet or figure has already dealt with, whether they could be read or not. Run
  // leaves them out when it gathers the orphans.
  std::unordered_set<Id> claimed_;
  std::unordered_map<Id, Id> sheet_sizes_;         // sheet -> planar box
  // An index and not a pointer, because document_->assemblies may still grow and move. With
  // several sheets it names the last one read.
  int sheet_index_ = -1;
};

// Brings both spellings to one form. A simple instance has name, styles and item as its first
// three parameters; a complex one has the name in REPRESENTATION_ITEM and the other two in
// STYLED_ITEM.
bool Ap202Reader::ViewOccurrence(Id id, Occurrence* out) const {
  const P21Instance* instance = Get(id);
  if (!instance) return false;
  if (!instance->complex && instance->records.size() == 1) {
    const P21Record& r = instance->records[0];
    const bool occurrence = r.keyword.starts_with("ANNOTATION_") && r.keyword.ends_with("_OCCURRENCE");
    const bool callout_part = r.keyword == "DIMENSION_CURVE" || r.keyword == "PROJECTION_CURVE" ||
                              r.keyword == "LEADER_CURVE" || r.keyword == "DIMENSION_CURVE_TERMINATOR" ||
                              r.keyword == "LEADER_TERMINATOR" || r.keyword == "TERMINATOR_SYMBOL";
    if ((!occurrence && !callout_part) || r.parameters.size() < 3) return false;
    out->kind = r.keyword;
    out->name = StrOf(Param(&r, 0));
    out->styles = ListOf(Param(&r, 1));
    out->item = RefOf(Param(&r, 2));
    return true;
  }
  // The records are scanned without relying on their order, and the parts are put together after
  // the loop.
  const P21Record* styled = nullptr;
  std::string part;  // the callout's part this occurrence is, when it is one
  for (const P21Record& r : instance->records) {
    if (r.keyword == "STYLED_ITEM") styled = &r;
    else if (r.keyword.starts_with("ANNOTATION_") && r.keyword.ends_with("_OCCURRENCE") &&
             r.keyword != "ANNOTATION_OCCURRENCE")
      out->kind = r.keyword;
    else if (r.keyword == "DIMENSION_CURVE" || r.keyword == "PROJECTION_CURVE" || r.keyword == "LEADER_CURVE" ||
             r.keyword == "DIMENSION_CURVE_TERMINATOR" || r.keyword == "LEADER_TERMINATOR")
      part = r.keyword;
  }
  // A complex dimension curve also carries ANNOTATION_CURVE_OCCURRENCE. The callout's part is the
  // more exact kind, and ReadCallout chooses by it.
  if (!part.empty() && !out->kind.empty()) out->kind = part;
  if (!styled || out->kind.empty()) return false;
  const P21Record* item = Part(id, "REPRESENTATION_ITEM");
  out->name = StrOf(Param(item, 0));
  out->styles = ListOf(Param(styled, 0));
  out->item = RefOf(Param(styled, 1));
  return true;
}

void Ap202Reader::Index() {
  by_id_.reserve(exchange_.instances.size());
  // Has to be complete before the second loop, which already calls Part. If an id occurs twice,
  // emplace keeps the first instance.
  for (std::size_t i = 0; i < exchange_.instances.size(); ++i) by_id_.emplace(exchange_.instances[i].id, i);
  for (const P21Instance& instance : exchange_.instances) {
    for (const P21Record& r : instance.records) {
      if (r.keyword == "CONVERSION_BASED_UNIT" && Part(instance.id, "PLANE_ANGLE_UNIT") &&
          Upper(StrOf(Param(&r, 0))) == "DEGREE")
        angle_scale_ = 1;
      if (r.keyword == "PRESENTATION_LAYER_ASSIGNMENT") {
        if (const auto* items = ListOf(Param(&r, 2)))
          for (const V& item : *items)
            if (const Id target = RefOf(&item)) layer_of_.emplace(target, instance.id);
        // Skips the marking of references below. Being on a layer does not make an item part of a
        // sheet or callout, so it can still be found as an orphan.
        continue;
      }
      if (r.keyword == "INVISIBILITY") {
        if (const auto* items = ListOf(Param(&r, 0)))
          for (const V& item : *items) invisible_.insert(RefOf(&item));
        continue;
      }
      if (r.keyword == "PRESENTATION_SIZE") sheet_sizes_.emplace(RefOf(Param(&r, 0)), RefOf(Param(&r, 1)));
      // Who refers to whom, down through lists and typed values.
      std::vector<const V*> stack;
      // An explicit stack takes the place of recursion, so deeply nested lists in a file cannot
      // use up the call stack.
      for (const V& v : r.parameters) stack.push_back(&v);
      while (!stack.empty()) {
        const V* v = stack.back();
        stack.pop_back();
        // The empty branch leaves out values that are no references. The next condition inserts
        // the id into referenced_ for every reference through its comma expression, and then tests
        // the keyword, so a reference from a CURVE_STYLE is missing in defining_ alone.
        if (v->kind != Kind::kReference) {
        } else if (referenced_.insert(v->integer), r.keyword != "CURVE_STYLE") {
          defining_.insert(v->integer);
        }
        for (const V& item : v->items) stack.push_back(&item);
      }
    }
  }
}

// Checks the values, asks the code book for a code and adds the entry to the document. A refusal
// is noted against id and gives 0, which callers treat as "use the default".
int Ap202Reader::CodeOfTable(const SxfTableEntry& entry, Id id) {
  std::string why;
  if (!SfcValuesFit(entry, &why)) {
    Note(id, why);
    return 0;
  }
  const int code = codes_.TableCode(entry, &why);
  if (code == 0) {
    Note(id, why);
    return 0;
  }
  document_->tables.push_back(SfcTable{entry, code});
  return code;
}

// The code of the table entry an entity makes, made the first time it is
// asked for (in the order of the file, or earlier when a style needs it).
int Ap202Reader::TableCode(Id id) {
  // Codes of 0 are found here as well, so an entry that was refused is noted once and not at each
  // use.
  if (const auto found = table_codes_.find(id); found != table_codes_.end()) return found->second;
  const P21Record* r = Simple(id);
  if (!r) return 0;
  const std::string& k = r->keyword;
  // The limit counts CP932 bytes, so the text is converted before it is cut, and TruncateCp932
  // does the cutting.
  auto cp932 = [&](std::size_t i) {
    return std::string(platform::TruncateCp932(platform::Utf8ToCp932(StrOf(Param(r, i))), kSxfMaxString));
  };
  std::optional<SxfTableEntry> entry;
  if (k == "PRESENTATION_LAYER_ASSIGNMENT") {
    // The SXF common library puts the placements of figures on a layer of
    // its own, which stands for no layer of the drawing.
    if (StrOf(Param(r, 0)) == "$$SXF_dummy_layer_for_subfigure") return table_codes_[id] = 0;
    // invisible_ must be complete by now, because an INVISIBILITY may stand after the layer in the
    // file. Index has seen to that.
    entry = SxfLayer{cp932(0), invisible_.count(id) ? 0 : 1};
  } else if (k == "DRAUGHTING_PRE_DEFINED_COLOUR") {
    entry = SxfPredefinedColour{cp932(0)};
  } else if (k == "COLOUR_RGB") {
    int rgb[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      double v = 0;
      // A component that is missing stays 0. Values are clamped to 0 to 1 before scaling, so the
      // result lies between 0 and 255.
      NumOf(Param(r, static_cast<std::size_t>(i) + 1), &v);
      rgb[i] = static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    }
    entry = SxfUserColour{rgb[0], rgb[1], rgb[2]};
  } else if (k == "DRAUGHTING_PRE_DEFINED_CURVE_FONT") {
    entry = SxfPredefinedLineType{cp932(0)};
  } else if (k == "CURVE_STYLE_FONT") {
    SxfUserLineType type{cp932(0), 0, {}};
    if (const auto* patterns = ListOf(Param(r, 1))) {
      for (const V& p : *patterns) {
        const P21Record* pattern = Simple(RefOf(&p));
        if (!pattern || pattern->keyword != "CURVE_STYLE_FONT_PATTERN") continue;
        // Each pattern fills two of the eight pitches, so four fit. A fifth refuses the whole line
        // type, since cutting it short would change how it looks.
        if (type.segment >= 8) {
          Note(id, "線種のピッチが 8 を超えます");
          return table_codes_[id] = 0;
        }
        // segment is the next free place: 0 for the first pattern, 2 for the second. It grows by
        // two after both values are stored.
        NumOf(Param(pattern, 0), &type.pitch[static_cast<std::size_t>(type.segment)]);
        NumOf(Param(pattern, 1), &type.pitch[static_cast<std::size_t>(type.segment) + 1]);
        type.segment += 2;
      }
    }
    entry = type;
  } else if (k == "LENGTH_MEASURE_WITH_UNIT") {
    double width = 0;
    NumOf(Param(r, 0), &width);
    entry = SxfWidth{width};
  } else if (k == "EXTERNALLY_DEFINED_TEXT_FONT" || k == "DRAUGHTING_PRE_DEFINED_TEXT_FONT" || k == "TEXT_FONT") {
    // TEXT_FONT has its name in the second parameter, the two other font kinds in the first.
    entry = SxfFont{cp932(k == "TEXT_FONT" ? 1 : 0)};
  }
  if (!entry) return 0;
  return table_codes_[id] = CodeOfTable(*entry, id);
}

// A curve style may refer to a measure or hold the width as a plain number. A plain one has no
// entity, so a refusal is noted under id 0.
int Ap202Reader::WidthCodeOf(const V* width) {
  if (const Id id = RefOf(width)) return CodeIfOneOf(id, {"LENGTH_MEASURE_WITH_UNIT"});
  double value = 0;
  if (!NumOf(width, &value)) return 0;
  if (const auto found = width_codes_.find(value); found != width_codes_.end()) return found->second;
  return width_codes_[value] = CodeOfTable(SxfWidth{value}, 0);
}

void Ap202Reader::CurveCodes(const std::vector<V>* styles, int* colour, int* type, int* width) {
  *colour = *type = *width = 1;
  // The defaults of 1 stay where a style gives nothing usable. With several curve styles, the last
  // one that has a usable code decides, separately for each of the three.
  for (const Id style : StyleEntries(styles)) {
    const P21Record* curve = Simple(style);
    if (!curve || curve->keyword != "CURVE_STYLE") continue;
    if (const int c = ColourCode(RefOf(Param(curve, 3)))) *colour = c;
    if (const int t = LineTypeCode(RefOf(Param(curve, 1)))) *type = t;
    if (const int w = WidthCodeOf(Param(curve, 2))) *width = w;
  }
}

int Ap202Reader::SymbolColour(const std::vector<V>* styles, bool* found) {
  *found = false;
  for (const Id style : StyleEntries(styles)) {
    const P21Record* symbol = Simple(style);
    if (!symbol || symbol->keyword != "SYMBOL_STYLE") continue;
    const P21Record* colour = Simple(RefOf(Param(symbol, 1)));
    // *found says that the symbol has a colour style at all, which becomes the colour flag of an
    // external symbol. It is set even if the colour itself turns out unusable.
    if (!colour || colour->keyword != "SYMBOL_COLOUR") continue;
    *found = true;
    // A colour without a code does not end the search; a later style may still give one.
    if (const int code = ColourCode(RefOf(Param(colour, 0)))) return code;
  }
  return 1;
}

bool Ap202Reader::PointOf(Id id, double* x, double* y) const {
  const P21Record* r = Simple(id);
  const auto* coordinates = r && r->keyword == "CARTESIAN_POINT" ? ListOf(Param(r, 1)) : nullptr;
  // Needs two coordinates and ignores further ones. When it returns false, *x may already have
  // been changed.
  if (!coordinates || coordinates->size() < 2) return false;
  return NumOf(&(*coordinates)[0], x) && NumOf(&(*coordinates)[1], y);
}

// The angle of a direction in degrees; our own files name it with the exact
// value, which is taken when it agrees with the ratios.
double Ap202Reader::DirectionAngle(Id id, double fallback) const {
  const P21Record* r = Simple(id);
  const auto* ratios = r && r->keyword == "DIRECTION" ? ListOf(Param(r, 1)) : nullptr;
  double dx = 0, dy = 0;
  // Two zero ratios have no angle, so the fallback is returned for them as it is for a missing
  // direction.
  if (!ratios || ratios->size() < 2 || !NumOf(&(*ratios)[0], &dx) || !NumOf(&(*ratios)[1], &dy) ||
      (dx == 0 && dy == 0))
    return fallback;
  const double measured = std::atan2(dy, dx) / kDegree;
  const std::string name = StrOf(Param(r, 0));
  double named = 0;
  const auto result = std::from_chars(name.data(), name.data() + name.size(), named);
  // The name counts only when all of it is a finite number; names given by other programs usually
  // fail here.
  if (!name.empty() && result.ec == std::errc() && result.ptr == name.data() + name.size() && std::isfinite(named)) {
    const double length = std::hypot(dx, dy);
    // Compares cosine and sine rather than the angles, so a named 390 or -330 agrees with ratios
    // for 30 degrees and is returned as it was given.
    if (std::abs(std::cos(named * kDegree) - dx / length) < 1e-9 && std::abs(std::sin(named * kDegree) - dy / length) < 1e-9)
      return named;
  }
  return measured;
}

bool Ap202Reader::PlacementOf(Id id, double* x, double* y, double* angle) const {
  const P21Record* r = Simple(id);
  // The location is required, while the axis may be missing and then gives an angle of 0.
  if (!r || r->keyword != "AXIS2_PLACEMENT_2D" || !PointOf(RefOf(Param(r, 1)), x, y)) return false;
  *angle = DirectionAngle(RefOf(Param(r, 2)), 0);
  return true;
}

bool Ap202Reader::TrimAngle(const V* trim, double cx, double cy, double rx, double ry, double rotation,
                            double* angle) const {
  const auto* list = ListOf(trim);
  if (!list) return false;
  // A trim may list both a parameter and a point. The parameter is preferred because it states the
  // angle directly; the points are tried in a second pass.
  for (const V& v : *list)
    if (v.kind == Kind::kTyped && v.text == "PARAMETER_VALUE" && NumOf(&v, angle)) {
      *angle = Angle(*angle);
      return true;
    }
  for (const V& v : *list) {
    double x = 0, y = 0;
    if (!PointOf(RefOf(&v), &x, &y)) continue;
    // Turns the point back into the axes of the ellipse and divides by the radii. For a circle of
    // radius 5 at the origin, the point (0, -5) gives u = 0 and w = -1, so -90 degrees, returned
    // as 270.
    const double c = std::cos(rotation * kDegree), s = std::sin(rotation * kDegree);
    const double u = ((x - cx) * c + (y - cy) * s) / (rx > 0 ? rx : 1);
    const double w = (-(x - cx) * s + (y - cy) * c) / (ry > 0 ? ry : 1);
    *angle = std::atan2(w, u) / kDegree;
    if (*angle < 0) *angle += 360;
    return true;
  }
  return false;
}

// Builds the feature from its geometry alone and leaves the attributes at their defaults for the
// caller to fill. The hint is the feature name from the instance's name and is empty or foreign in
// files of other programs.
bool Ap202Reader::CurveFeature(Id geometry, const std::string& hint, SxfFeature* out, std::string* why) const {
  const P21Record* r = Simple(geometry);
  if (!r) {
    *why = "曲線がありません";
    return false;
  }
  const std::string& k = r->keyword;
  auto points = [&](const V* list, std::vector<double>* xs, std::vector<double>* ys) {
    const auto* items = ListOf(list);
    if (!items) return false;
    for (const V& p : *items) {
      double x = 0, y = 0;
      if (!PointOf(RefOf(&p), &x, &y)) return false;
      xs->push_back(x);
      ys->push_back(y);
    }
    return true;
  };
  // A circle yields two equal radii, so arcs of circles and ellipses share the code below. The
  // ELLIPSE reads its second radius on its own.
  auto conic = [&](Id id, double* cx, double* cy, double* rx, double* ry, double* rotation) {
    const P21Record* c = Simple(id);
    if (!c || (c->keyword != "CIRCLE" && c->keyword != "ELLIPSE")) return false;
    if (!PlacementOf(RefOf(Param(c, 1)), cx, cy, rotation) || !NumOf(Param(c, 2), rx)) return false;
    *ry = *rx;
    return c->keyword == "CIRCLE" || NumOf(Param(c, 3), ry);
  };
  if (k == "POLYLINE") {
    std::vector<double> xs, ys;
    if (!points(Param(r, 1), &xs, &ys)) {
      *why = "折れ線の点が読めません";
      return false;
    }
    // The hint decides first: the writer uses a polyline for a spline of fewer than two points.
    // Without a hint, two points make a line and any other number a polyline.
    if (hint == "spline_feature") {
      *out = SxfSpline{{}, 1, std::move(xs), std::move(ys)};
    } else if (hint == "line_feature" || (hint != "polyline_feature" && xs.size() == 2)) {
      if (xs.size() != 2) {
        *why = "線分の点が二つではありません";
        return false;
      }
      *out = SxfLine{{}, xs[0], ys[0], xs[1], ys[1]};
    } else {
      *out = SxfPolyline{{}, std::move(xs), std::move(ys)};
    }
    return true;
  }
  if (k == "CIRCLE" || k == "ELLIPSE") {
    double cx = 0, cy = 0, rx = 0, ry = 0, rotation = 0;
    if (!conic(geometry, &cx, &cy, &rx, &ry, &rotation)) {
      *why = "円の中心か半径が読めません";
      return false;
    }
    if (k == "CIRCLE") *out = SxfCircle{{}, cx, cy, rx};
    else *out = SxfEllipse{{}, cx, cy, rx, ry, rotation};
    return true;
  }
  if (k == "TRIMMED_CURVE" && KeywordOf(RefOf(Param(r, 1))) == "LINE") {
    // A line between its trims: points, or parameters along the line's
    // vector (its direction's ratios normalised, times its magnitude).
    const P21Record* line = Simple(RefOf(Param(r, 1)));
    double px = 0, py = 0;
    const P21Record* vector = Simple(RefOf(Param(line, 2)));
    const P21Record* direction = vector && vector->keyword == "VECTOR" ? Simple(RefOf(Param(vector, 1))) : nullptr;
    const auto* ratios = direction && direction->keyword == "DIRECTION" ? ListOf(Param(direction, 1)) : nullptr;
    double dx = 0, dy = 0, magnitude = 0;
    // A line whose vector cannot be read may still be trimmed by two points, so this is a
    // condition for the parameter form and not an error in itself.
    const bool has_line = PointOf(RefOf(Param(line, 1)), &px, &py) && ratios && ratios->size() >= 2 &&
                          NumOf(&(*ratios)[0], &dx) && NumOf(&(*ratios)[1], &dy) && NumOf(Param(vector, 2), &magnitude);
    const double length = std::hypot(dx, dy);
    // Points are tried first, then parameters. From (1, 0) along ratios (3, 4) with magnitude 10,
    // the parameter 0.5 gives (1 + 5 * 3 / 5, 5 * 4 / 5) = (4, 4). The length test avoids a
    // division by zero.
    auto end = [&](const V* trim, double* x, double* y) {
      const auto* list = ListOf(trim);
      if (!list) return false;
      for (const V& v : *list)
        if (PointOf(RefOf(&v), x, y)) return true;
      for (const V& v : *list) {
        double t = 0;
        if (v.kind == Kind::kTyped && v.text == "PARAMETER_VALUE" && NumOf(&v, &t) && has_line && length > 0) {
          *x = px + t * magnitude * dx / length;
          *y = py + t * magnitude * dy / length;
          return true;
        }
      }
      return false;
    };
    SxfLine trimmed;
    if (!end(Param(r, 2), &trimmed.start_x, &trimmed.start_y) || !end(Param(r, 3), &trimmed.end_x, &trimmed.end_y)) {
      *why = "線分の端が読めません";
      return false;
    }
    *out = trimmed;
    return true;
  }
  if (k == "TRIMMED_CURVE") {
    const Id basis = RefOf(Param(r, 1));
    double cx = 0, cy = 0, rx = 0, ry = 0, rotation = 0, start = 0, end = 0;
    if (!conic(basis, &cx, &cy, &rx, &ry, &rotation) || !TrimAngle(Param(r, 2), cx, cy, rx, ry, rotation, &start) ||
        !TrimAngle(Param(r, 3), cx, cy, rx, ry, rotation, &end)) {
      *why = "円弧の元の曲線か端が読めません";
      return false;
    }
    const V* sense = Param(r, 4);
    // A missing or different value counts as counter-clockwise, direction 0. The words may put
    // another direction in afterwards.
    const int direction = sense && sense->kind == Kind::kEnumeration && sense->text == "F" ? 1 : 0;
    const bool circle = KeywordOf(basis) == "CIRCLE";
    // A whole circle or ellipse as a member of a composite curve.
    if (hint == "circle_feature" && circle) *out = SxfCircle{{}, cx, cy, rx};
    else if (hint == "ellipse_feature" && !circle) *out = SxfEllipse{{}, cx, cy, rx, ry, rotation};
    else if (circle) *out = SxfArc{{}, cx, cy, rx, direction, start, end};
    else *out = SxfEllipseArc{{}, cx, cy, rx, ry, direction, rotation, start, end};
    return true;
  }
  if (k == "B_SPLINE_CURVE_WITH_KNOTS") {
    SxfSpline spline;
    std::vector<double> xs, ys;
    if (!points(Param(r, 2), &xs, &ys) || xs.empty()) {
      *why = "スプラインの制御点が読めません";
      return false;
    }
    const V* closed = Param(r, 4);
    // In the document, 0 is closed and 1 is open; a missing flag reads as open.
    spline.open_close = closed && closed->kind == Kind::kEnumeration && closed->text == "T" ? 0 : 1;
    double degree = 0;
    NumOf(Param(r, 1), &degree);
    const auto* multiplicities = ListOf(Param(r, 6));
    // Recognises the shape that the writer's Spline makes: 7 control points need 3 multiplicities,
    // since 7 % 3 is 1 and 7 / 3 + 1 is 3. The loop then asks for 4, 3, 4.
    bool pieces = degree == 3 && multiplicities && multiplicities->size() >= 2 && xs.size() % 3 == 1 &&
                  multiplicities->size() == xs.size() / 3 + 1;
    for (std::size_t i = 0; pieces && i < multiplicities->size(); ++i) {
      double m = 0;
      pieces = NumOf(&(*multiplicities)[i], &m) && m == (i == 0 || i + 1 == multiplicities->size() ? 4 : 3);
    }
    if (pieces) {
      // Bezier pieces: the curve passes through every third control point.
      for (std::size_t i = 0; i < xs.size(); i += 3) {
        spline.x.push_back(xs[i]);
        spline.y.push_back(ys[i]);
      }
      if (spline.open_close == 0) {
        // The last control point of a closed curve repeats the first, so it is dropped; otherwise
        // each round trip would add a point.
        spline.x.pop_back();
        spline.y.pop_back();
      }
    } else {
      // For any other B-spline the control points themselves become the points of the spline.
      spline.x = std::move(xs);
      spline.y = std::move(ys);
    }
    *out = std::move(spline);
    return true;
  }
  *why = k + ": 扱わない曲線です";
  return false;
}

// Returns the colour's entity and not its code: the method is const, and making a code may add a
// table entry. The caller passes the id to ColourCode.
Id Ap202Reader::TextColour(const std::vector<V>* styles) const {
  for (const Id id : StyleEntries(styles)) {
    const P21Record* text = Part(id, "TEXT_STYLE");
    if (!text) text = Part(id, "TEXT_STYLE_WITH_BOX_CHARACTERISTICS");
    if (!text) text = Part(id, "TEXT_STYLE_WITH_SPACING");
    const P21Record* font = text ? Simple(RefOf(Param(text, 1))) : nullptr;
    if (font && font->keyword == "TEXT_STYLE_FOR_DEFINED_FONT") return RefOf(Param(font, 0));
  }
  return 0;
}

bool Ap202Reader::TextOf(Id literal, const std::vector<V>* styles, Id* colour, Id* font, std::string* text,
                         SxfTextPlacement* place, const ParsedName& words) const {
  const P21Record* r = Simple(literal);
  if (!r || (r->keyword != "TEXT_LITERAL" && r->keyword != "TEXT_LITERAL_WITH_EXTENT")) return false;
  *text = std::string(platform::TruncateCp932(platform::Utf8ToCp932(StrOf(Param(r, 1))), kSxfMaxString));
  // A text without a readable place is given up; the rest of this method falls back to defaults.
  if (!PlacementOf(RefOf(Param(r, 2)), &place->x, &place->y, &place->angle)) return false;
  // "baseline" rows stand on the bottom row. The SXF common library writes
  // every alignment on the baseline and names the text after its true
  // placement ("$$SXF_topline centre"), which then holds.
  int base = BasePointOf(StrOf(Param(r, 3)));
  bool named_row = false;
  // The first six characters are the prefix, so "$$SXF_topline centre" leaves "topline centre",
  // which is base point 8. The name replaces the alignment parameter when it gives a known label.
  if (const std::string name = StrOf(Param(r, 0)); name.starts_with("$$SXF_"))
    if (const int named = BasePointOf(std::string_view(name).substr(6))) {
      base = named;
      named_row = true;
    }
  place->base_point = base > 0 ? base : 1;
  const V* path = Param(r, 4);
  place->direction = path && path->kind == Kind::kEnumeration && path->text == "DOWN" ? 2 : 1;
  // The words come after the graph so that codes which were written as a substitute return to
  // their true values.
  words.Get("base", &place->base_point);
  words.Get("path", &place->direction);
  *font = RefOf(Param(r, 5));
  *colour = TextColour(styles);
  // The sizes from the box characteristics and the spacing.
  for (const Id id : StyleEntries(styles)) {
    const P21Instance* instance = Get(id);
    if (!instance) continue;
    const bool complex = instance->complex;
    const P21Record* box = Part(id, "TEXT_STYLE_WITH_BOX_CHARACTERISTICS");
    // In a complex instance each record holds just its own attributes, so the list is parameter 0.
    // A simple record has the inherited name and appearance in front, which makes it parameter 2.
    if (const auto* characteristics = ListOf(Param(box, complex ? 0 : 2)))
      for (const V& c : *characteristics) {
        double value = 0;
        if (c.kind != Kind::kTyped || !NumOf(&c, &value)) continue;
        if (c.text == "BOX_HEIGHT") place->height = value;
        else if (c.text == "BOX_WIDTH") place->width = value;
        else if (c.text == "BOX_SLANT_ANGLE") place->slant = Angle(value);
      }
    const P21Record* spacing = Part(id, "TEXT_STYLE_WITH_SPACING");
    NumOf(Param(spacing, complex ? 0 : 2), &place->spacing);
  }
  // A literal with its extent: the extent is the whole text's, the box the
  // characters'. The SFC form gives a horizontal text's whole width and a
  // vertical one's whole height.
  if (r->keyword == "TEXT_LITERAL_WITH_EXTENT")
    if (const P21Record* extent = Simple(RefOf(Param(r, 6))); extent && extent->keyword == "PLANAR_EXTENT") {
      // The extent replaces one size, and only when both of its numbers are positive. It is
      // applied after the box sizes so that it wins over them.
      double x = 0, y = 0;
      if (NumOf(Param(extent, 1), &x) && NumOf(Param(extent, 2), &y) && x > 0 && y > 0) {
        if (place->direction == 2) place->height = y;
        else place->width = x;
      }
    }
  // The SXF common library places a horizontal text named after its row
  // not at its base point but at a point of its own: half the height above
  // it on the bottom row, and on the middle and top rows the text's bottom
  // (as its two forms of one drawing show). The base point is taken back.
  if (named_row && place->direction == 1) {
    static constexpr double kAbove[3] = {-0.5, 0.5, 1};  // bottom, middle, top row
    // Base points 1 to 3, 4 to 6 and 7 to 9 give rows 0, 1 and 2. A horizontal text of height 10
    // named "topline centre" moves up by 10, and one on the bottom row moves down by 5. The height
    // must be final at this point.
    const double d = kAbove[(place->base_point - 1) / 3] * place->height;
    // The shift follows the text's own upward direction, (-sin, cos) of its angle, so turned text
    // moves across its line and not simply in y.
    place->x -= d * std::sin(place->angle * kDegree);
    place->y += d * std::cos(place->angle * kDegree);
  }
  return true;
}

bool Ap202Reader::SymbolTarget(Id symbol, double* x, double* y, double* angle, double* sx, double* sy,
                               std::string* name, std::string* shape) const {
  // Gives the place, scales and name of a symbol. *shape tells the caller how to take the name:
  // "figure", "external", or the keyword of a pre-defined marker or terminator.
  const P21Record* r = Simple(symbol);
  // An annotation symbol written as the complex instance of its mapped item
  // (source, target) has the place of the simple one's name: the same
  // parameters from 1 on.
  P21Record mapped;
  if (!r) {
    const P21Record* item = Part(symbol, "MAPPED_ITEM");
    if (!item || !Part(symbol, "ANNOTATION_SYMBOL")) return false;
    mapped.keyword = "ANNOTATION_SYMBOL";
    // The empty name fills place 0, so that source and target land at 1 and 2 as in the simple
    // form and the code below serves both.
    mapped.parameters.push_back(Text(""));
    mapped.parameters.insert(mapped.parameters.end(), item->parameters.begin(), item->parameters.end());
    r = &mapped;
  }
  if (r->keyword != "DEFINED_SYMBOL" && r->keyword != "ANNOTATION_SYMBOL") return false;
  const P21Record* target = Simple(RefOf(Param(r, 2)));
  if (!target || target->keyword != "SYMBOL_TARGET" || !PlacementOf(RefOf(Param(target, 1)), x, y, angle) ||
      !NumOf(Param(target, 2), sx) || !NumOf(Param(target, 3), sy))
    return false;
  const Id definition = RefOf(Param(r, 1));
  const P21Record* d = Simple(definition);
  if (!d) return false;
  if (d->keyword == "SYMBOL_REPRESENTATION_MAP") {
    // The figure's prefix is removed here in the same way as in Figure, or the placement's name
    // would not match the figure's.
    const P21Record* representation = Simple(RefOf(Param(d, 1)));
    *name = std::string(FigureNameOf(StrOf(Param(representation, 0))));
    *shape = "figure";
  } else if (d->keyword == "EXTERNALLY_DEFINED_SYMBOL") {
    *name = StrOf(Param(d, 0));
    *shape = "external";
  } else {
    *shape = d->keyword;
    *name = StrOf(Param(d, 0));
  }
  return true;
}

bool Ap202Reader::Boundaries(Id area, int* outer, std::vector<int>* holes, std::string* why) const {
  const P21Record* r = Simple(area);
  const auto* boundaries = r && r->keyword == "ANNOTATION_FILL_AREA" ? ListOf(Param(r, 1)) : nullptr;
  if (!boundaries) {
    *why = "塗りつぶしの領域がありません";
    return false;
  }
  for (std::size_t i = 0; i < boundaries->size(); ++i) {
    // curve_codes_ is filled by CompositeCurve during Run, so a boundary counts as missing until
    // its curve has been read.
    const auto found = curve_codes_.find(RefOf(&(*boundaries)[i]));
    if (found == curve_codes_.end()) {
      *why = i == 0 ? "外形の複合曲線がありません" : "穴の複合曲線がありません";
      return false;
    }
    if (i == 0) *outer = found->second;
    else holes->push_back(found->second);
  }
  if (boundaries->empty()) *outer = 0;
  return true;
}

bool Ap202Reader::ReadFill(const Occurrence& o, const ParsedName& words, SxfFeature* out, std::string* why) {
  // The fill style's entries.
  std::vector<Id> entries;
  // Collects the entries of all fill styles into one list. The first entry decides which kind of
  // fill is made.
  for (const Id style : StyleEntries(o.styles)) {
    const P21Record* fill = Simple(style);
    if (!fill || fill->keyword != "FILL_AREA_STYLE") continue;
    if (const auto* styles = ListOf(Param(fill, 1)))
      for (const V& e : *styles) entries.push_back(RefOf(&e));
  }
  if (entries.empty()) {
    *why = "塗りつぶしの様式がありません";
    return false;
  }
  const std::string_view first = KeywordOf(entries[0]);
  if (first == "EXTERNALLY_DEFINED_HATCH_STYLE") {
    // Returns before the boundaries are looked for, as the writer gives this kind an area with
    // none.
    SxfExternalHatch hatch;
    hatch.name = platform::Utf8ToCp932(StrOf(Param(Simple(entries[0]), 0)));
    *out = hatch;
    return true;
  }
  int outer = 0;
  std::vector<int> holes;
  if (!Boundaries(o.item, &outer, &holes, why)) return false;
  if (first == "FILL_AREA_STYLE_COLOUR") {
    SxfFillColour fill{1, 1, outer, std::move(holes)};
    // A colour that has no code leaves the default of 1 in place.
    if (const int c = ColourCode(RefOf(Param(Simple(entries[0]), 1)))) fill.color = c;
    *out = std::move(fill);
    return true;
  }
  if (first == "FILL_AREA_STYLE_HATCHING") {
    SxfFillHatching hatching{1, {}, outer, std::move(holes)};
    for (Id entry : entries) {
      const P21Record* h = Simple(entry);
      // Entries of other kinds mixed in with the hatchings are passed over.
      if (!h || h->keyword != "FILL_AREA_STYLE_HATCHING") continue;
      SxfHatchPattern p;
      const P21Record* curve = Simple(RefOf(Param(h, 1)));
      if (curve && curve->keyword == "CURVE_STYLE") {
        if (const int c = ColourCode(RefOf(Param(curve, 3)))) p.color = c;
        if (const int t = LineTypeCode(RefOf(Param(curve, 1)))) p.type = t;
        if (const int w = WidthCodeOf(Param(curve, 2))) p.line_width = w;
      }
      const P21Record* repeat = Simple(RefOf(Param(h, 2)));
      // The vector's length is the spacing. Its direction is not used, since the angle of the
      // lines is given separately in parameter 5.
      const P21Record* vector = repeat ? Simple(RefOf(Param(repeat, 1))) : nullptr;
      NumOf(Param(vector, 2), &p.spacing);
      PointOf(RefOf(Param(h, 3)), &p.start_x, &p.start_y);
      double angle = 0;
      if (NumOf(Param(h, 5), &angle)) p.angle = Angle(angle);
      const ParsedName pattern = ParseName(StrOf(Param(h, 0)));
      // Restores codes that the writer could not express through the curve style. Keys that are
      // absent change nothing.
      pattern.Get("color", &p.color);
      pattern.Get("type", &p.type);
      pattern.Get("width", &p.line_width);
      hatching.patterns.push_back(p);
    }
    *out = std::move(hatching);
    return true;
  }
  if (first == "FILL_AREA_STYLE_TILES") {
    SxfFillTiles tiles;
    tiles.outer = outer;
    tiles.holes = std::move(holes);
    const P21Record* t = Simple(entries[0]);
    const P21Record* repeat = Simple(RefOf(Param(t, 1)));
    // Accepts a missing repeat factor or vector: the length keeps its default and the angle
    // becomes 0.
    auto vector = [&](std::size_t i, double* length, double* angle) {
      const P21Record* v = repeat ? Simple(RefOf(Param(repeat, i))) : nullptr;
      NumOf(Param(v, 2), length);
      *angle = DirectionAngle(RefOf(Param(v, 1)), 0);
    };
    vector(1, &tiles.vector1_length, &tiles.vector1_angle);
    vector(2, &tiles.vector2_length, &tiles.vector2_angle);
    const auto* shapes = ListOf(Param(t, 2));
    // One tile symbol is read, the first of the list.
    const P21Record* shape = shapes && !shapes->empty() ? Simple(RefOf(&(*shapes)[0])) : nullptr;
    Occurrence tile;
    if (!shape || !ViewOccurrence(RefOf(Param(shape, 1)), &tile)) {
      *why = "タイルの図形がありません";
      return false;
    }
    std::string name, kind;
    if (!SymbolTarget(tile.item, &tiles.origin_x, &tiles.origin_y, &tiles.angle, &tiles.scale_x, &tiles.scale_y,
                      &name, &kind)) {
      *why = "タイルの図形の置き方が読めません";
      return false;
    }
    tiles.name = std::string(platform::TruncateCp932(platform::Utf8ToCp932(name), kSxfMaxString));
    bool coloured = false;
    // A tile has no colour flag, so whether a colour style was found is not used.
    tiles.color = SymbolColour(tile.styles, &coloured);
    *out = std::move(tiles);
    return true;
  }
  *why = std::string(first) + ": 扱わない塗りつぶしです";
  return false;
}

bool Ap202Reader::ReadCallout(const P21Record& record, const ParsedName& words, SxfFeature* out, std::string* why) {
  // Works in two steps: the contents are sorted into curves, extension lines, arrows and text, and
  // then the keyword decides what is built from them. The contents may come in any order between
  // the groups.
  const auto* contents = ListOf(Param(&record, 1));
  if (!contents) {
    *why = "引出しや寸法の中身がありません";
    return false;
  }
  SxfAttributes attr;
  bool styled = false;
  std::vector<SxfFeature> curves;
  std::vector<SxfExtensionLine> extensions;
  std::vector<SxfArrow> arrows;
  SxfDimensionText text;
  std::vector<double> leader_x, leader_y;
  const SxfCircle* balloon = nullptr;
  SxfFeature balloon_circle;
  for (const V& item : *contents) {
    Occurrence o;
    // Contents that are no occurrences are passed over, so an unknown extra does not cost the
    // whole dimension.
    if (!ViewOccurrence(RefOf(&item), &o)) continue;
    const ParsedName part = ParseName(o.name);
    if (o.kind == "DIMENSION_CURVE" || o.kind == "LEADER_CURVE" || o.kind == "ANNOTATION_CURVE_OCCURRENCE") {
      SxfFeature curve;
      // A leader of two points would be read as a line without the hint, and the test below asks
      // for a polyline.
      if (!CurveFeature(o.item, o.kind == "LEADER_CURVE" ? "polyline_feature" : "", &curve, why)) return false;
      // The first curve's style gives the attributes of the whole feature; later curves do not
      // change them.
      if (!styled) {
        CurveCodes(o.styles, &attr.color, &attr.type, &attr.line_width);
        styled = true;
      }
      if (o.kind == "LEADER_CURVE") {
        const auto* line = std::get_if<SxfPolyline>(&curve);
        if (!line) {
          *why = "引出線が折れ線ではありません";
          return false;
        }
        leader_x = line->x;
        leader_y = line->y;
      } else if (o.kind == "ANNOTATION_CURVE_OCCURRENCE") {
        // The curve is copied to a variable that outlives the loop, because balloon points into
        // it. If it is not a circle, the pointer is null and the feature can still become a label.
        balloon_circle = curve;
        balloon = std::get_if<SxfCircle>(&balloon_circle);
      } else {
        curves.push_back(std::move(curve));
      }
    } else if (o.kind == "PROJECTION_CURVE") {
      SxfFeature curve;
      if (!CurveFeature(o.item, "polyline_feature", &curve, why)) return false;
      // The SXF common library writes an extension line as its line from
      // the point on the object, trimmed from the gap's end to the line's.
      if (const auto* trimmed = std::get_if<SxfLine>(&curve)) {
        const P21Record* line = Simple(RefOf(Param(Simple(o.item), 1)));
        double x0 = trimmed->start_x, y0 = trimmed->start_y;
        if (line && line->keyword == "LINE") PointOf(RefOf(Param(line, 1)), &x0, &y0);
        // Three points result: the one on the object, the end of the gap, and the end of the line.
        // If the basis cannot be read, the first two coincide.
        curve = SxfPolyline{{}, {x0, trimmed->start_x, trimmed->end_x}, {y0, trimmed->start_y, trimmed->end_y}};
      }
      const auto* polyline = std::get_if<SxfPolyline>(&curve);
      if (!polyline) {
        *why = "補助線が折れ線ではありません";
        return false;
      }
      const SxfPolyline& line = *polyline;
      SxfExtensionLine extension;
      // An extension line that is present counts as shown unless its name gives another flag.
      extension.flag = 1;
      part.Get("flag", &extension.flag);
      // The points are stored as x and y in turn. A longer polyline is cut to its first three
      // points, and a shorter one leaves the remaining numbers at their defaults.
      for (std::size_t i = 0; i < 3 && i < line.x.size(); ++i) {
        extension.points[2 * i] = line.x[i];
        extension.points[2 * i + 1] = line.y[i];
      }
      extensions.push_back(extension);
    } else if (o.kind == "DIMENSION_CURVE_TERMINATOR" || o.kind == "LEADER_TERMINATOR" ||
               o.kind == "TERMINATOR_SYMBOL") {
      SxfArrow arrow;
      double angle = 0, sy = 0;
      std::string name, shape;
      if (SymbolTarget(o.item, &arrow.x, &arrow.y, &angle, &arrow.size, &sy, &name, &shape)) {
        // The shape's name gives the code, with 1 for an unknown shape. The words then replace it
        // with the exact code when the file has one.
        const int known = IndexIn(kTerminators, name);
        arrow.code = known >= 0 ? known + 1 : 1;
      }
      part.Get("code", &arrow.code);
      part.Get("inside", &arrow.inside);
      arrows.push_back(arrow);
    } else if (o.kind == "ANNOTATION_TEXT_OCCURRENCE") {
      Id colour_id = 0, font_id = 0;
      text.flag = 1;
      part.Get("flag", &text.flag);
      if (!TextOf(o.item, o.styles, &colour_id, &font_id, &text.text, &text.place, part)) {
        *why = "寸法の文字が読めません";
        return false;
      }
      // FontCode gives 0 for a missing or refused font, which becomes 1. A font word, written for
      // codes without an entry, takes precedence.
      text.font = std::max(FontCode(font_id), 1);
      part.Get("font", &text.font);
    }
  }
  attr.layer = 1;
  auto finish = [&](auto* f) {
    // Copies the gathered attributes first and then lets the callout's own words override them.
    // The layer is still 1 here; ReadOccurrence replaces it when no word gave one.
    f->attr = attr;
    words.Get("layer", &f->attr.layer);
    words.Get("color", &f->attr.color);
    words.Get("type", &f->attr.type);
    words.Get("width", &f->attr.line_width);
  };
  // A callout with fewer arrows than its kind expects gets default ones instead of being refused.
  // The extension lines are treated in the same way.
  auto arrow = [&](std::size_t i) { return i < arrows.size() ? arrows[i] : SxfArrow{}; };
  auto extension = [&](std::size_t i) { return i < extensions.size() ? extensions[i] : SxfExtensionLine{}; };
  const std::string& k = record.keyword;
  const auto* line = curves.empty() ? nullptr : std::get_if<SxfLine>(&curves[0]);
  if (k == "LINEAR_DIMENSION" || k == "RADIUS_DIMENSION" || k == "DIAMETER_DIMENSION") {
    if (!line) {
      *why = "寸法線がありません";
      return false;
    }
    if (k == "LINEAR_DIMENSION") {
      SxfLinearDimension d{{}, line->start_x, line->start_y, line->end_x, line->end_y,
                           extension(0), extension(1), arrow(0), arrow(1), text};
      finish(&d);
      *out = d;
    } else if (k == "RADIUS_DIMENSION") {
      // The writer puts the single arrow at the end of the line; here it is simply the first one
      // found.
      SxfRadiusDimension d{{}, line->start_x, line->start_y, line->end_x, line->end_y, arrow(0), text};
      finish(&d);
      *out = d;
    } else {
      SxfDiameterDimension d{{}, line->start_x, line->start_y, line->end_x, line->end_y, arrow(0), arrow(1), text};
      finish(&d);
      *out = d;
    }
    return true;
  }
  if (k == "ANGULAR_DIMENSION") {
    // An arc is required. A dimension curve that is a whole circle or a line is refused.
    const auto* arc = curves.empty() ? nullptr : std::get_if<SxfArc>(&curves[0]);
    if (!arc) {
      *why = "角度寸法の円弧がありません";
      return false;
    }
    SxfAngularDimension d{{},           arc->center_x, arc->center_y, arc->radius, arc->start_angle, arc->end_angle,
                          extension(0), extension(1),  arrow(0),      arrow(1),    text};
    finish(&d);
    *out = d;
    return true;
  }
  // A leader: a balloon when it has its circle.
  const SxfArrow a = arrow(0);
  // The head of the name also makes a balloon when no circle could be read, with centre and radius
  // at their defaults.
  if (balloon || words.head == "balloon_feature") {
    SxfBalloon b;
    b.x = leader_x;
    b.y = leader_y;
    if (balloon) {
      b.center_x = balloon->center_x;
      b.center_y = balloon->center_y;
      b.radius = balloon->radius;
    }
    b.arrow_code = a.code;
    b.arrow_size = a.size;
    b.text = text;
    finish(&b);
    *out = b;
  } else {
    SxfLabel l;
    l.x = leader_x;
    l.y = leader_y;
    l.arrow_code = a.code;
    l.arrow_size = a.size;
    l.text = text;
    finish(&l);
    *out = l;
  }
  return true;
}

// One feature from an occurrence (or a callout); false with why when it is
// not one we can read.
bool Ap202Reader::ReadOccurrence(Id id, SxfFeatureList* features, std::string* why) {
  const P21Record* simple = Simple(id);
  SxfFeature feature;
  P21Record callout;
  // Callouts are tested first, since their keywords are not among those that ViewOccurrence
  // accepts.
  if (Callout(id, &callout)) {
    const ParsedName words = ParseName(StrOf(Param(&callout, 0)));
    if (!ReadCallout(callout, words, &feature, why)) return false;
    VisitFeature(
        [&](auto& f) {
          if constexpr (requires { f.attr; }) {
            // The layer assignment lists the callout itself, so the lookup uses its id and not
            // those of its contents. A layer word has precedence.
            if (!words.values.count("layer")) f.attr.layer = LayerOf(id);
          }
        },
        feature);
  } else {
    Occurrence o;
    if (!ViewOccurrence(id, &o)) {
      *why = (simple ? simple->keyword : std::string("?")) + ": 扱わないインスタンスです";
      return false;
    }
    const ParsedName words = ParseName(o.name);
    const int layer = LayerOf(id);
    auto set_layer = [&](int* target) {
      *target = layer;
      words.Get("layer", target);
    };
    if (o.kind == "ANNOTATION_CURVE_OCCURRENCE") {
      // The head of the name is the hint here, so a two-point polyline from our own files stays a
      // polyline.
      if (!CurveFeature(o.item, words.head, &feature, why)) return false;
      SxfAttributes attr;
      CurveCodes(o.styles, &attr.color, &attr.type, &attr.line_width);
      attr.layer = layer;
      words.Get("layer", &attr.layer);
      words.Get("color", &attr.color);
      words.Get("type", &attr.type);
      words.Get("width", &attr.line_width);
      VisitFeature(
          [&](auto& f) {
            if constexpr (requires { f.attr; }) f.attr = attr;
          },
          feature);
      // Comes after the feature has its geometry, because it overwrites flags that CurveFeature
      // set.
      ApplyCurveWords(words, &feature);
    } else if (o.kind == "ANNOTATION_TEXT_OCCURRENCE") {
      SxfText text;
      Id colour_id = 0, font_id = 0;
      if (!TextOf(o.item, o.styles, &colour_id, &font_id, &text.text, &text.place, words)) {
        *why = "文字の置き方が読めません";
        return false;
      }
      set_layer(&text.layer);
      text.color = std::max(ColourCode(colour_id), 1);
      words.Get("color", &text.color);
      text.font = std::max(FontCode(font_id), 1);
      words.Get("font", &text.font);
      feature = std::move(text);
    } else if (o.kind == "ANNOTATION_SYMBOL_OCCURRENCE") {
      double x = 0, y = 0, angle = 0, sx = 1, sy = 1;
      std::string name, shape;
      if (!SymbolTarget(o.item, &x, &y, &angle, &sx, &sy, &name, &shape)) {
        *why = "記号の置き方が読めません";
        return false;
      }
      bool coloured = false;
      const int colour = SymbolColour(o.styles, &coloured);
      const std::string cp932 = std::string(platform::TruncateCp932(platform::Utf8ToCp932(name), kSxfMaxString));
      if (shape == "figure") {
        SxfFigureLocate locate{1, cp932, x, y, angle, sx, sy};
        set_layer(&locate.layer);
        feature = std::move(locate);
      } else if (shape == "external") {
        // The flag is 1 when the symbol has a colour style. The words then restore a flag or
        // colour that could not be expressed that way.
        SxfExternalSymbol symbol{1, coloured ? 1 : 0, colour, cp932, x, y, angle, sx};
        set_layer(&symbol.layer);
        words.Get("color_flag", &symbol.color_flag);
        words.Get("color", &symbol.color);
        feature = std::move(symbol);
      } else if (shape == "PRE_DEFINED_POINT_MARKER_SYMBOL") {
        const int marker = IndexIn(kMarkers, name);
        // An unknown marker name becomes code 1, and a marker word puts the exact code back.
        SxfPointMarker point{1, colour, x, y, marker >= 0 ? marker + 1 : 1, angle, sx};
        set_layer(&point.layer);
        words.Get("color", &point.color);
        words.Get("marker", &point.marker);
        feature = std::move(point);
      } else {
        *why = shape + ": 扱わない記号です";
        return false;
      }
    } else if (o.kind == "ANNOTATION_FILL_AREA_OCCURRENCE") {
      if (!ReadFill(o, words, &feature, why)) return false;
      VisitFeature(
          [&](auto& f) {
            // The kinds of fill differ in their members: an external hatch and a hatching have no
            // single colour, so each member is tested before it is set.
            if constexpr (requires { f.layer; }) set_layer(&f.layer);
            if constexpr (requires { f.color; }) words.Get("color", &f.color);
          },
          feature);
    } else {
      *why = o.kind + ": 扱わない注記です";
      return false;
    }
  }
  // The same checks as in the writer. The reference check makes a placed figure or a fill fail
  // when the assembly it names has not been given a code yet.
  if (!SfcValuesFit(feature, why) || !codes_.CheckReferences(feature, why)) return false;
  features->push_back(std::move(feature));
  return true;
}

bool Ap202Reader::Callout(Id id, P21Record* out) const {
  static constexpr std::string_view kKinds[] = {"LINEAR_DIMENSION", "ANGULAR_DIMENSION", "RADIUS_DIMENSION",
                                                "DIAMETER_DIMENSION", "LEADER_DIRECTED_CALLOUT"};
  const P21Instance* instance = Get(id);
  if (!instance) return false;
  // Gives both spellings the form (name, contents) that ReadCallout expects. In a complex instance
  // the contents are in DRAUGHTING_CALLOUT and the name in REPRESENTATION_ITEM.
  for (const std::string_view kind : kKinds) {
    if (!instance->complex) {
      if (instance->records.size() != 1 || instance->records[0].keyword != kind) continue;
      *out = instance->records[0];
      return true;
    }
    if (!Part(id, kind)) continue;
    const P21Record* contents = Part(id, "DRAUGHTING_CALLOUT");
    if (!contents) return false;
    out->keyword = std::string(kind);
    out->parameters.clear();
    const P21Record* item = Part(id, "REPRESENTATION_ITEM");
    // The name and the contents must stay at places 0 and 1, so a missing one is replaced by an
    // empty value and not left out.
    out->parameters.push_back(item && Param(item, 0) ? *Param(item, 0) : Text(""));
    out->parameters.push_back(Param(contents, 0) ? *Param(contents, 0) : V::List({}));
    return true;
  }
  return false;
}

// The features among a sheet's or figure's items; mapped views are opened
// and their items taken in turn.
void Ap202Reader::Members(const std::vector<V>* items, SxfFeatureList* features, std::unordered_set<Id>* seen,
                          int depth) {
  // Views are mapped into views only a few levels deep in practice.
  constexpr int kDeepest = 32;
  if (!items) return;
  for (const V& item : *items) {
    const Id id = RefOf(&item);
    // An item listed twice is read once, and views that map each other in a circle come to an end.
    if (!id || !seen->insert(id).second) continue;
    const std::string_view k = KeywordOf(id);
    if (k == "DESCRIPTIVE_REPRESENTATION_ITEM" || k == "AXIS2_PLACEMENT_2D" || k == "CARTESIAN_POINT") continue;
    // The sheet's size (read with the sheet), and the callout that gathers a
    // dimension's text, which the dimension holds itself.
    if (k == "PLANAR_BOX" || Part(id, "STRUCTURED_DIMENSION_CALLOUT")) {
      // Claimed without being read, so that it is neither noted as unknown here nor picked up as
      // an orphan later.
      claimed_.insert(id);
      continue;
    }
    Occurrence o;
    if (ViewOccurrence(id, &o) && KeywordOf(o.item) == "COMPOSITE_CURVE") continue;  // an assembly of its own
    if (k == "MAPPED_ITEM") {
      const P21Record* map = Simple(RefOf(Param(Simple(id), 1)));
      const P21Record* representation = map ? Simple(RefOf(Param(map, 1))) : nullptr;
      // Any other mapped representation is a view whose items belong to the sheet. A mapped figure
      // is a placement and goes on to ReadOccurrence.
      if (representation && representation->keyword != "SYMBOL_REPRESENTATION" &&
          representation->keyword != "DRAUGHTING_SUBFIGURE_REPRESENTATION") {
        claimed_.insert(id);
        if (depth < kDeepest) Members(ListOf(Param(representation, 1)), features, seen, depth + 1);
        else Note(id, "ビューの入れ子が深すぎます");
        continue;
      }
    }
    std::string why;
    // Claimed before the attempt, so an item that cannot be read is noted once here and not again
    // among the orphans.
    claimed_.insert(id);
    if (!ReadOccurrence(id, features, &why)) Note(id, why);
  }
}

void Ap202Reader::Sheet(Id id, const P21Record& record) {
  // Starts with type 9, orient 1 and 420 by 297. The size box, the sheet's name and the paper
  // words then replace these in that order, so the last one found holds.
  SxfSheet sheet{std::string(platform::TruncateCp932(platform::Utf8ToCp932(StrOf(Param(&record, 0))), kSxfMaxString)),
                 9, 1, 420, 297};
  if (const auto box = sheet_sizes_.find(id); box != sheet_sizes_.end()) {
    const P21Record* b = Simple(box->second);
    double x = 0, y = 0;
    if (NumOf(Param(b, 1), &x) && NumOf(Param(b, 2), &y)) {
      sheet.x = IntOf(x);
      sheet.y = IntOf(y);
      // A sheet at least as wide as it is high gets orient 1: 420 by 297 gives 1, and 297 by 420
      // gives 0.
      sheet.orient = sheet.x >= sheet.y ? 1 : 0;
    }
  }
  // The SXF common library names the sheet after its paper ("A1_horizontal").
  if (const std::string& n = sheet.name; n.size() == 13 || n.size() == 11) {
    // The length is checked first, so substr(2) and n[1] are in range. "A1_horizontal" has 13
    // characters and gives type 1 with orient 1; "A3_vertical" has 11 and gives type 3 with orient
    // 0.
    const bool across = n.size() == 13 && n.substr(2) == "_horizontal", upright = n.size() == 11 && n.substr(2) == "_vertical";
    if (n[0] == 'A' && n[1] >= '0' && n[1] <= '4' && (across || upright)) {
      sheet.type = n[1] - '0';
      sheet.orient = across ? 1 : 0;
    }
  }
  const ParsedName paper = ItemWords(record, "paper");
  paper.Get("type", &sheet.type);
  paper.Get("orient", &sheet.orient);
  // Assemble has just added the sheet at the end when it returns true, so the index is the size
  // minus one. A refused sheet leaves the earlier index in place.
  if (Assemble(id, record, sheet)) sheet_index_ = static_cast<int>(document_->assemblies.size()) - 1;
}

void Ap202Reader::Figure(Id id, const P21Record& record) {
  int flag = 1;
  // The flag starts at 1, the name's prefix may change it, and the words of a "figure" item decide
  // last.
  const std::string name(FigureNameOf(StrOf(Param(&record, 0)), &flag));
  SxfCompositeFigure figure{std::string(platform::TruncateCp932(platform::Utf8ToCp932(name), kSxfMaxString)), flag};
  ItemWords(record, "figure").Get("flag", &figure.flag);
  Assemble(id, record, figure);
}

ParsedName Ap202Reader::ItemWords(const P21Record& record, std::string_view name) const {
  // The first item with that name is used. Without one the result is empty, and reading keys from
  // it changes nothing.
  if (const auto* items = ListOf(Param(&record, 1)))
    for (const V& item : *items) {
      const P21Record* d = Simple(RefOf(&item));
      if (d && d->keyword == "DESCRIPTIVE_REPRESENTATION_ITEM" && StrOf(Param(d, 0)) == name)
        return ParseName(StrOf(Param(d, 1)));
    }
  return {};
}

bool Ap202Reader::Assemble(Id id, const P21Record& record, SxfAssembly kind) {
  SfcAssembly assembly;
  std::unordered_set<Id> seen;
  // The members are read before the assembly gets its code, as in the writer. A placement of the
  // figure inside itself therefore fails its reference check.
  Members(ListOf(Param(&record, 1)), &assembly.features, &seen);
  std::string why;
  assembly.assembly = std::move(kind);
  assembly.code = codes_.AssemblyCode(assembly.assembly, &why);
  if (!assembly.code) {
    Note(id, why);
    return false;
  }
  document_->assemblies.push_back(std::move(assembly));
  return true;
}

void Ap202Reader::CompositeCurve(Id id, const Occurrence& o) {
  const ParsedName words = ParseName(o.name);
  // Visible unless the occurrence is listed in an INVISIBILITY; a flag word can still change it.
  SxfCompositeCurve curve{1, 1, 1, invisible_.count(id) ? 0 : 1};
  CurveCodes(o.styles, &curve.color, &curve.type, &curve.line_width);
  words.Get("color", &curve.color);
  words.Get("type", &curve.type);
  words.Get("width", &curve.line_width);
  words.Get("flag", &curve.flag);
  SfcAssembly assembly;
  if (const auto* segments = ListOf(Param(Simple(o.item), 1)))
    for (const V& s : *segments) {
      const P21Record* segment = Simple(RefOf(&s));
      const Id geometry = RefOf(Param(segment, 2));
      const ParsedName member = ParseName(StrOf(Param(Simple(geometry), 0)));
      SxfFeature feature;
      std::string why;
      // A segment that is missing or cannot be read is noted and left out, and the others still
      // make the curve. The lookups above accept the null segment.
      if (!segment || !CurveFeature(geometry, member.head, &feature, &why)) {
        Note(RefOf(&s), why.empty() ? "複合曲線の区間ではありません" : why);
        continue;
      }
      VisitFeature(
          [&](auto& f) {
            if constexpr (requires { f.attr; }) {
              // Members take the curve's own look and layer as defaults; the four words on the
              // geometry's name replace them in files written here.
              f.attr = SxfAttributes{LayerOf(id), curve.color, curve.type, curve.line_width};
              member.Get("layer", &f.attr.layer);
              member.Get("color", &f.attr.color);
              member.Get("type", &f.attr.type);
              member.Get("width", &f.attr.line_width);
            }
          },
          feature);
      ApplyCurveWords(member, &feature);
      if (!SfcValuesFit(feature, &why)) {
        Note(geometry, why);
        continue;
      }
      assembly.features.push_back(std::move(feature));
    }
  std::string why;
  assembly.assembly = curve;
  assembly.code = codes_.AssemblyCode(assembly.assembly, &why);
  // Returns before the curve enters curve_codes_, so a fill that uses the refused curve reports
  // its boundary as missing.
  if (!assembly.code) return Note(id, why);
  // Keyed by the COMPOSITE_CURVE and not by its occurrence, because fill areas refer to the
  // geometry.
  curve_codes_[o.item] = assembly.code;
  document_->assemblies.push_back(std::move(assembly));
}

void Ap202Reader::Run() {
  Index();
  // Instances in the order of their names: our own files give the table
  // entries and assemblies names in the order they had.
  std::vector<std::size_t> order(exchange_.instances.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorted as indexes, since the exchange is const and by_id_ holds positions in it.
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return exchange_.instances[a].id < exchange_.instances[b].id; });
  for (std::size_t i : order) {
    const P21Instance& instance = exchange_.instances[i];
    const Id id = instance.id;
    if (const P21Record* r = Simple(id)) {
      const std::string& k = r->keyword;
      // In the writer's files no unit definition refers to such a measure, but in others one may
      // describe a conversion factor and would otherwise appear as a line width.
      if (k == "LENGTH_MEASURE_WITH_UNIT") {
        // A width unless something other than a curve style refers to it
        // (a unit's definition).
        if (!defining_.count(id)) TableCode(id);
        continue;
      }
      if (k == "PRESENTATION_LAYER_ASSIGNMENT" || k == "DRAUGHTING_PRE_DEFINED_COLOUR" || k == "COLOUR_RGB" ||
          k == "DRAUGHTING_PRE_DEFINED_CURVE_FONT" || k == "CURVE_STYLE_FONT" || k == "EXTERNALLY_DEFINED_TEXT_FONT" ||
          k == "DRAUGHTING_PRE_DEFINED_TEXT_FONT") {
        // TableCode remembers its results, so an entry that an earlier style has already pulled in
        // is not added twice.
        TableCode(id);
        continue;
      }
      if (k == "DRAWING_SHEET_REVISION") {
        Sheet(id, *r);
        continue;
      }
      if (k == "SYMBOL_REPRESENTATION" || k == "DRAUGHTING_SUBFIGURE_REPRESENTATION") {
        Figure(id, *r);
        continue;
      }
    }
    Occurrence o;
    // Reached by complex instances too, which Simple did not return above. Other occurrences wait
    // until a sheet or figure lists them, or until the orphan pass below.
    if (ViewOccurrence(id, &o) && o.kind == "ANNOTATION_CURVE_OCCURRENCE" && KeywordOf(o.item) == "COMPOSITE_CURVE")
      CompositeCurve(id, o);
  }
  // Occurrences no sheet, figure or callout holds go on the sheet (one is
  // made when the file has none).
  SxfFeatureList orphans;
  std::vector<Id> orphan_ids;  // the occurrence of each
  std::unordered_set<Id> seen;
  for (const P21Instance& instance : exchange_.instances) {
    const Id id = instance.id;
    // An occurrence that anything refers to, apart from layers and invisibility, is left to its
    // holder even if that holder was not read.
    if (claimed_.count(id) || referenced_.count(id)) continue;
    const std::string_view k = KeywordOf(id);
    Occurrence o;
    P21Record ignored;
    const bool callout = Callout(id, &ignored);
    if (!callout && !(ViewOccurrence(id, &o) && KeywordOf(o.item) != "COMPOSITE_CURVE")) continue;
    std::string why;
    if (!ReadOccurrence(id, &orphans, &why)) Note(id, why);
    // Keeps the ids in step with the features: the list grows by one id after a success and does
    // not change after a failure.
    orphan_ids.resize(orphans.size(), id);
  }
  if (orphans.empty()) return;
  if (sheet_index_ < 0) {
    // A sheet made here has no name and the same starting size as in Sheet. It goes to the end, so
    // every figure and curve read so far comes before it.
    SfcAssembly sheet;
    sheet.assembly = SxfSheet{"", 9, 1, 420, 297};
    std::string why;
    sheet.code = codes_.AssemblyCode(sheet.assembly, &why);
    sheet_index_ = static_cast<int>(document_->assemblies.size());
    document_->assemblies.push_back(std::move(sheet));
  }
  // They join the sheet where it stands: what they refer to (the figures
  // they place, the curves they fill) must come before it, as for the
  // sheet's own members, or the document would name what follows it.
  SfcCodeBook before_sheet;
  // Replays the assemblies ahead of the sheet into a fresh code book. codes_ knows later ones as
  // well and would accept a reference to something that follows the sheet.
  for (int i = 0; i < sheet_index_; ++i) {
    std::string ignored;
    before_sheet.AssemblyCode(document_->assemblies[static_cast<std::size_t>(i)].assembly, &ignored);
  }
  SxfFeatureList& features = document_->assemblies[static_cast<std::size_t>(sheet_index_)].features;
  for (std::size_t i = 0; i < orphans.size(); ++i) {
    std::string why;
    // An orphan that needs a later assembly is noted under its own id and left out; the others are
    // moved to the end of the sheet's features.
    if (before_sheet.CheckReferences(orphans[i], &why)) features.push_back(std::move(orphans[i]));
    else Note(orphan_ids[i], why);
  }
}

}  // namespace

bool ParseAp202(std::string_view bytes, SfcDocument* document, std::string* error) {
  *document = SfcDocument{};
  // Stands in when the caller passes no error string, so that the code below can write through err
  // without a test.
  std::string local;
  std::string* err = error ? error : &local;
  P21Exchange exchange;
  // Raw CP932 bytes in strings are taken as well: they are how files of
  // older writers hold Japanese text.
  if (!ParseP21(bytes, P21Strictness::kLenient, &exchange, err)) return false;
  // The SFC form is an exchange structure too, with everything in comments:
  // read as this form it would open as an empty drawing.
  if (exchange.instances.empty() && bytes.find("/*SXF") != std::string_view::npos) {
    *err = "SFC の形のファイルです (AP202 の形ではありません)";
    return false;
  }
  // The header is converted to CP932 on its way into the document, like all other text.
  ReadHeader(exchange.header, &document->header);
  for (const P21Record& record : exchange.header)
    if (record.keyword == "FILE_SCHEMA") document->schema = HeaderText(record, 0);
  // The reader and its occurrences point into exchange, which lives until this function returns;
  // the document holds copies. Single entities that cannot be read do not make the call fail, they
  // are listed in document->skipped.
  Ap202Reader(exchange, document).Run();
  return true;
}

bool Ap202CurveMember(const SxfFeature& feature) {
  // The kinds CurveGeometry can write. The writer asks this first and refuses a composite curve
  // that has any other member.
  return std::holds_alternative<SxfLine>(feature) || std::holds_alternative<SxfCircle>(feature) ||
         std::holds_alternative<SxfArc>(feature) || std::holds_alternative<SxfEllipse>(feature) ||
         std::holds_alternative<SxfEllipseArc>(feature) || std::holds_alternative<SxfPolyline>(feature) ||
         std::holds_alternative<SxfSpline>(feature);
}

bool WriteAp202(const SfcDocument& document, const SfcSink& sink, std::string* error) {
  return Ap202Writer(document, sink).Run(error);
}

bool WriteAp202(const SfcDocument& document, std::string* bytes, std::string* error) {
  std::string all;
  // The pieces are gathered in a local string, so *bytes keeps its content when the writing fails
  // partway.
  if (!WriteAp202(document, [&](std::string_view piece) { all.append(piece); return true; }, error)) return false;
  *bytes = std::move(all);
  return true;
}

}  // namespace exchange::sxf
