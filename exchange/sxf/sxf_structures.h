// The tables, assemblies and features of an SXF drawing as plain values.
//
// They cross between SxfFile and the converter in both directions. Strings
// are CP932 bytes of at most kSxfMaxString bytes; coordinates and lengths are
// millimetres on the sheet, angles degrees counter-clockwise. Every feature
// carries the codes SxfFile handed out for its table entries (layer, colour,
// line type, width); the converter maps them to the drawing's numbers.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace exchange::sxf {

// Strings are cut to this many bytes at a whole character.
inline constexpr std::size_t kSxfMaxString = 256;

// ---- Tables (kinds 1-7) ----------------------------------------------------

enum SxfTableKind : int {
  kSxfLayerTable = 1,
  kSxfPredefinedColourTable = 2,
  kSxfUserColourTable = 3,
  kSxfPredefinedLineTypeTable = 4,
  kSxfUserLineTypeTable = 5,
  kSxfWidthTable = 6,
  kSxfFontTable = 7,
};

struct SxfLayer {
  std::string name;
  int lflag = 1;  // 1 shown, 0 hidden
  bool operator==(const SxfLayer&) const = default;
};
struct SxfPredefinedColour {
  std::string name;  // one of the 16 predefined colour names
  bool operator==(const SxfPredefinedColour&) const = default;
};
struct SxfUserColour {
  int red = 0, green = 0, blue = 0;  // 0-255
  bool operator==(const SxfUserColour&) const = default;
};
struct SxfPredefinedLineType {
  std::string name;  // one of the 15 predefined line type names
  bool operator==(const SxfPredefinedLineType&) const = default;
};
struct SxfUserLineType {
  std::string name;
  int segment = 0;                      // count of pitches: even, at most 8
  std::array<double, 8> pitch{};        // mm, dash and gap alternating
  bool operator==(const SxfUserLineType&) const = default;
};
struct SxfWidth {
  double width = 0;  // mm
  bool operator==(const SxfWidth&) const = default;
};
struct SxfFont {
  std::string name;
  bool operator==(const SxfFont&) const = default;
};

using SxfTableEntry = std::variant<SxfLayer, SxfPredefinedColour, SxfUserColour, SxfPredefinedLineType,
                                   SxfUserLineType, SxfWidth, SxfFont>;

// The table kind (1-7) an entry belongs to.
inline int TableKindOf(const SxfTableEntry& entry) { return static_cast<int>(entry.index()) + 1; }

// ---- Assemblies (kinds 1-3) ------------------------------------------------

enum SxfAssemblyKind : int {
  kSxfSheetAssembly = 1,
  kSxfCompositeFigureAssembly = 2,
  kSxfCompositeCurveAssembly = 3,
};

struct SxfSheet {
  std::string name;
  int type = 3;    // paper: 0 A0, 1 A1, 2 A2, 3 A3, 4 A4, 9 free size
  int orient = 1;  // 1 landscape, 0 portrait
  int x = 420;     // paper width, mm
  int y = 297;     // paper height, mm
  bool operator==(const SxfSheet&) const = default;
};
struct SxfCompositeFigure {
  std::string name;
  int flag = 1;  // 1 and 2 partial drawing, 3 drawing group, 4 drawing part
  bool operator==(const SxfCompositeFigure&) const = default;
};
struct SxfCompositeCurve {
  int color = 1, type = 1, line_width = 1;
  int flag = 1;  // 1 shown, 0 not shown
  bool operator==(const SxfCompositeCurve&) const = default;
};

using SxfAssembly = std::variant<SxfSheet, SxfCompositeFigure, SxfCompositeCurve>;

inline int AssemblyKindOf(const SxfAssembly& assembly) { return static_cast<int>(assembly.index()) + 1; }

// ---- Features --------------------------------------------------------------

struct SxfAttributes {
  int layer = 1, color = 1, type = 1, line_width = 1;
  bool operator==(const SxfAttributes&) const = default;
};

// The text fields shared by texts, dimensions and leaders.
struct SxfTextPlacement {
  double x = 0, y = 0, height = 0, width = 0, spacing = 0, angle = 0, slant = 0;
  int base_point = 1;  // 1-9
  int direction = 1;   // 1 horizontal, 2 vertical
  bool operator==(const SxfTextPlacement&) const = default;
};

// The label of a dimension or leader: shown flag, font code, string, place.
struct SxfDimensionText {
  int flag = 0;
  int font = 1;
  std::string text;
  SxfTextPlacement place;
  bool operator==(const SxfDimensionText&) const = default;
};

struct SxfArrow {
  int code = 0;
  int inside = 0;  // inside/outside flag
  double x = 0, y = 0, size = 0;
  bool operator==(const SxfArrow&) const = default;
};

struct SxfExtensionLine {
  int flag = 0;
  std::array<double, 6> points{};  // points 0, 1, 2 as x, y pairs
  bool operator==(const SxfExtensionLine&) const = default;
};

struct SxfPointMarker {
  int layer = 1, color = 1;
  double x = 0, y = 0;
  int marker = 1;
  double rotation = 0, scale = 1;
  bool operator==(const SxfPointMarker&) const = default;
};
struct SxfLine {
  SxfAttributes attr;
  double start_x = 0, start_y = 0, end_x = 0, end_y = 0;
  bool operator==(const SxfLine&) const = default;
};
struct SxfCircle {
  SxfAttributes attr;
  double center_x = 0, center_y = 0, radius = 0;
  bool operator==(const SxfCircle&) const = default;
};
struct SxfArc {
  SxfAttributes attr;
  double center_x = 0, center_y = 0, radius = 0;
  int direction = 0;  // 1 clockwise
  double start_angle = 0, end_angle = 0;
  bool operator==(const SxfArc&) const = default;
};
struct SxfEllipse {
  SxfAttributes attr;
  double center_x = 0, center_y = 0, radius_x = 0, radius_y = 0, rotation = 0;
  bool operator==(const SxfEllipse&) const = default;
};
struct SxfEllipseArc {
  SxfAttributes attr;
  double center_x = 0, center_y = 0, radius_x = 0, radius_y = 0;
  int direction = 0;
  double rotation = 0, start_angle = 0, end_angle = 0;
  bool operator==(const SxfEllipseArc&) const = default;
};
struct SxfPolyline {
  SxfAttributes attr;
  std::vector<double> x, y;  // the point count is their common size
  bool operator==(const SxfPolyline&) const = default;
};
struct SxfSpline {
  SxfAttributes attr;
  int open_close = 1;  // 0 closed
  std::vector<double> x, y;
  bool operator==(const SxfSpline&) const = default;
};
struct SxfText {
  int layer = 1, color = 1, font = 1;
  std::string text;
  SxfTextPlacement place;
  bool operator==(const SxfText&) const = default;
};
struct SxfFigureLocate {
  int layer = 1;
  std::string name;  // the composite figure placed
  double x = 0, y = 0, angle = 0, scale_x = 1, scale_y = 1;
  bool operator==(const SxfFigureLocate&) const = default;
};
struct SxfExternalSymbol {
  int layer = 1, color_flag = 0, color = 1;
  std::string name;
  double x = 0, y = 0, angle = 0, scale = 1;
  bool operator==(const SxfExternalSymbol&) const = default;
};
struct SxfLinearDimension {
  SxfAttributes attr;
  double start_x = 0, start_y = 0, end_x = 0, end_y = 0;
  SxfExtensionLine extension1, extension2;
  SxfArrow arrow1, arrow2;
  SxfDimensionText text;
  bool operator==(const SxfLinearDimension&) const = default;
};
struct SxfAngularDimension {
  SxfAttributes attr;
  double center_x = 0, center_y = 0, radius = 0, start_angle = 0, end_angle = 0;
  SxfExtensionLine extension1, extension2;
  SxfArrow arrow1, arrow2;
  SxfDimensionText text;
  bool operator==(const SxfAngularDimension&) const = default;
};
struct SxfRadiusDimension {
  SxfAttributes attr;
  double start_x = 0, start_y = 0, end_x = 0, end_y = 0;
  SxfArrow arrow;
  SxfDimensionText text;
  bool operator==(const SxfRadiusDimension&) const = default;
};
struct SxfDiameterDimension {
  SxfAttributes attr;
  double start_x = 0, start_y = 0, end_x = 0, end_y = 0;
  SxfArrow arrow1, arrow2;
  SxfDimensionText text;
  bool operator==(const SxfDiameterDimension&) const = default;
};
struct SxfLabel {
  SxfAttributes attr;
  std::vector<double> x, y;
  int arrow_code = 0;
  double arrow_size = 0;
  SxfDimensionText text;
  bool operator==(const SxfLabel&) const = default;
};
struct SxfBalloon {
  SxfAttributes attr;
  std::vector<double> x, y;
  double center_x = 0, center_y = 0, radius = 0;
  int arrow_code = 0;
  double arrow_size = 0;
  SxfDimensionText text;
  bool operator==(const SxfBalloon&) const = default;
};
struct SxfFillColour {
  int layer = 1, color = 1;
  int outer = 0;             // composite curve code of the boundary
  std::vector<int> holes;    // composite curve codes of the holes
  bool operator==(const SxfFillColour&) const = default;
};
struct SxfHatchPattern {
  int color = 1, type = 1, line_width = 1;
  double start_x = 0, start_y = 0, spacing = 0, angle = 0;
  bool operator==(const SxfHatchPattern&) const = default;
};
struct SxfFillHatching {
  int layer = 1;
  std::vector<SxfHatchPattern> patterns;  // 1-4
  int outer = 0;
  std::vector<int> holes;
  bool operator==(const SxfFillHatching&) const = default;
};
struct SxfFillTiles {
  int layer = 1;
  std::string name;  // the tile's composite figure
  int color = 1;
  double origin_x = 0, origin_y = 0;
  double vector1_length = 0, vector1_angle = 0, vector2_length = 0, vector2_angle = 0;
  double scale_x = 1, scale_y = 1, angle = 0;
  int outer = 0;
  std::vector<int> holes;
  bool operator==(const SxfFillTiles&) const = default;
};
struct SxfExternalHatch {
  int layer = 1;
  std::string name;
  bool operator==(const SxfExternalHatch&) const = default;
};

// A large feature kind kept out of line. Dimensions, labels, balloons and
// tile fills are two to three times the size of a text and rare, while a
// feature takes the room of its largest kind: kept in place they would
// treble the memory of a large drawing's lines and texts. Converts to the
// kind itself, so code written for the kind takes it as it is. A box moved
// from holds nothing and may only be assigned or destroyed.
template <class T>
class SxfBoxed {
 public:
  SxfBoxed() : value_(std::make_unique<T>()) {}
  SxfBoxed(T value) : value_(std::make_unique<T>(std::move(value))) {}  // NOLINT: converts like the kind
  SxfBoxed(const SxfBoxed& other) : value_(std::make_unique<T>(*other.value_)) {}
  SxfBoxed(SxfBoxed&&) noexcept = default;
  SxfBoxed& operator=(const SxfBoxed& other) {
    if (this != &other) value_ = std::make_unique<T>(*other.value_);
    return *this;
  }
  SxfBoxed& operator=(SxfBoxed&&) noexcept = default;

  const T& get() const { return *value_; }
  T& get() { return *value_; }
  operator const T&() const { return *value_; }  // NOLINT: converts like the kind
  operator T&() { return *value_; }              // NOLINT
  bool operator==(const SxfBoxed& other) const { return *value_ == *other.value_; }

 private:
  std::unique_ptr<T> value_;
};

using SxfFeature =
    std::variant<SxfPointMarker, SxfLine, SxfCircle, SxfArc, SxfEllipse, SxfEllipseArc, SxfPolyline, SxfSpline,
                 SxfText, SxfFigureLocate, SxfExternalSymbol, SxfBoxed<SxfLinearDimension>,
                 SxfBoxed<SxfAngularDimension>, SxfBoxed<SxfRadiusDimension>, SxfBoxed<SxfDiameterDimension>,
                 SxfBoxed<SxfLabel>, SxfBoxed<SxfBalloon>, SxfFillColour, SxfFillHatching,
                 SxfBoxed<SxfFillTiles>, SxfExternalHatch>;

// The kind a feature alternative holds: T itself, or what its box holds.
template <class T>
struct SxfUnboxed {
  using type = T;
};
template <class T>
struct SxfUnboxed<SxfBoxed<T>> {
  using type = T;
};
template <class T>
using SxfUnboxedT = typename SxfUnboxed<std::remove_cv_t<T>>::type;

// The alternative of SxfFeature that holds kind T.
template <class T, class Variant>
struct SxfIsAlternative;
template <class T, class... Kinds>
struct SxfIsAlternative<T, std::variant<Kinds...>> : std::bool_constant<(std::is_same_v<T, Kinds> || ...)> {};
template <class T>
using SxfFeatureAlternative = std::conditional_t<SxfIsAlternative<T, SxfFeature>::value, T, SxfBoxed<T>>;

// The value itself, out of its box when it has one.
template <class T>
T& SxfUnbox(T& value) {
  return value;
}
template <class T>
T& SxfUnbox(SxfBoxed<T>& value) {
  return value.get();
}
template <class T>
const T& SxfUnbox(const SxfBoxed<T>& value) {
  return value.get();
}

// std::get_if and std::holds_alternative by the kind, boxed or not.
template <class T>
const T* SxfFeatureIf(const SxfFeature& feature) {
  const auto* held = std::get_if<SxfFeatureAlternative<T>>(&feature);
  return held ? &SxfUnbox(*held) : nullptr;
}
template <class T>
T* SxfFeatureIf(SxfFeature& feature) {
  auto* held = std::get_if<SxfFeatureAlternative<T>>(&feature);
  return held ? &SxfUnbox(*held) : nullptr;
}
template <class T>
bool SxfHolds(const SxfFeature& feature) {
  return std::holds_alternative<SxfFeatureAlternative<T>>(feature);
}

// Calls `use` with the kind the feature holds, out of its box.
template <class Use>
decltype(auto) VisitFeature(Use&& use, const SxfFeature& feature) {
  return std::visit([&](const auto& held) -> decltype(auto) { return use(SxfUnbox(held)); }, feature);
}
template <class Use>
decltype(auto) VisitFeature(Use&& use, SxfFeature& feature) {
  return std::visit([&](auto& held) -> decltype(auto) { return use(SxfUnbox(held)); }, feature);
}

// The feature's name as the converter knows it ("LINE", "TEXT", ...).
const char* FeatureName(const SxfFeature& feature);

}  // namespace exchange::sxf
