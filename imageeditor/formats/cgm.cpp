// Binary Computer Graphics Metafiles read into vector elements: element
// headers (short and long, partitioned forms), the precisions and modes
// that shape the parameters, colours by table or direct, and the drawing
// primitives of the first picture placed over its VDC extent.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "imageeditor/formats/metafile.h"
#include "platform/byte_order.h"

namespace imageeditor {

namespace {

// Walks a binary metafile one element at a time and turns it into vector elements in pixel space.
// Reader::Next gathers one element's bytes into data_, a fresh Params reads them under the current
// State, and Apply either changes that State or appends a MetaElement carrying the attributes in
// force. Order matters, because a precision or mode shapes the parameters of the elements after
// it. Coordinates stay in VDC units until Finish maps them into the frame, with scaled_width_ kept
// in step with elements_ so it knows which widths to convert.
constexpr double kPi = 3.14159265358979323846;
// Segments in a full turn; Sweep takes its share of them, so a quarter turn gets 24.
constexpr int kCircleSteps = 96;

// For floating values only the exponent size is looked at: 8 means a 32-bit float, anything else a
// 64-bit double.
struct RealFormat {
  bool fixed = true;
  int whole = 16, fraction = 16;  // fixed: bits of each half; floating: exponent and fraction bits
};

// The state the parameters are read under, with the standard's defaults.
struct State {
  int integer_bits = 16, index_bits = 16, colour_bits = 8, colour_index_bits = 8;
  bool vdc_real = false;
  int vdc_integer_bits = 16;
  // Kept apart because different elements set them: plain reals in Descriptor, VDC reals in
  // Control.
  RealFormat real, vdc_realf;
  std::array<double, 3> colour_min{0, 0, 0}, colour_max{255, 255, 255};
  bool direct_colour = false;
  bool absolute_line_width = false, absolute_edge_width = false;
  bool metric = false;
  // Millimetres to a VDC unit, used only when metric is set.
  double metric_factor = 1;
  // Two opposite corners as x0, y0, x1, y1. Either may be the larger, and the signed differences
  // in Finish carry the direction.
  double extent[4] = {0, 0, 32767, 32767};
  bool extent_set = false;
  // Holds 256 entries once Reader is constructed; a lookup past the end gives black.
  std::vector<std::uint32_t> table;
  std::uint32_t background = 0xFFFFFF;
  // Colours are resolved to 0xRRGGBB when the attribute is read, so a later change to the table
  // does not recolour them.
  std::uint32_t line_colour = 0, fill_colour = 0, edge_colour = 0, marker_colour = 0;
  double line_width = 1, edge_width = 1;
  int interior = 0;  // 0 hollow, 1 solid, 2 pattern, 3 hatch, 4 empty
  bool edge_visible = false;
};

std::vector<std::uint32_t> DefaultTable() {
  std::vector<std::uint32_t> table = {0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00,
                                      0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
  table.resize(256, 0x000000);
  return table;
}

// The parameters of one element, read under the current state; any read
// past their end marks the element damaged.
class Params {
 public:
  // Both arguments are held by reference: they must outlive this object, and a change to the state
  // shows in the very next read.
  Params(const std::vector<std::uint8_t>& data, const State& state) : d_(data), s_(state) {}

  bool ok() const { return ok_; }
  bool more() const { return pos_ < d_.size(); }
  std::size_t left() const { return d_.size() - pos_; }

  std::int64_t Signed(int bits) {
    const std::uint64_t v = Unsigned(bits);
    // Two's complement by hand: 0xFE in 8 bits is 254 with its top bit set, so 254 - 256 = -2. At
    // 64 bits the cast alone does this, and the shift would be out of range.
    if (bits < 64 && (v >> (bits - 1)) & 1) return static_cast<std::int64_t>(v) - (std::int64_t{1} << bits);
    return static_cast<std::int64_t>(v);
  }
  // Values of 1 to 32 bits, most significant bit first, as cell colours
  // are packed.
  std::uint64_t Bits(int bits) {
    // Whole bytes can be taken at once only when no byte is partly used, since Unsigned does not
    // look at bit_.
    if (bit_ == 0 && bits % 8 == 0) return Unsigned(bits);
    std::uint64_t v = 0;
    for (int i = 0; i < bits; ++i) {
      if (pos_ >= d_.size()) return Fail();
      // bit_ counts from the top of the byte, so with 4-bit cells 0x3A gives 3 and then 10.
      v = v << 1 | ((d_[pos_] >> (7 - bit_)) & 1);
      if (++bit_ == 8) bit_ = 0, ++pos_;
    }
    return v;
  }
  // Rows of cells begin on a word of the parameters.
  void AlignWord() {
    // A partly used byte is given up before the parity test. After one 4-bit cell, pos_ goes from
    // 0 to 1 and then to 2.
    if (bit_ != 0) bit_ = 0, ++pos_;
    if (pos_ % 2) ++pos_;
    // The last row may end on an odd byte with no padding held in the data; without the clamp,
    // left() would wrap round to a huge count.
    pos_ = std::min(pos_, d_.size());
  }
  std::uint32_t CellColour(int bits) {
    // Here bits is the size of one index, or of each of the three components when colours are
    // direct.
    if (!s_.direct_colour) {
      const std::uint64_t index = Bits(bits);
      return index < s_.table.size() ? s_.table[index] : 0;
    }
    std::uint32_t rgb = 0;
    for (int i = 0; i < 3; ++i) rgb = rgb << 8 | Level(static_cast<double>(Bits(bits)), i);
    return rgb;
  }

  std::uint64_t Unsigned(int bits) {
    const std::size_t bytes = static_cast<std::size_t>(bits / 8);
    // Sizes below 8 bits come to zero bytes and count as damage; only Bits can read those.
    if (bytes == 0 || left() < bytes) return Fail();
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) v = v << 8 | d_[pos_++];
    return v;
  }
  std::int64_t Integer() { return Signed(s_.integer_bits); }
  std::int64_t Index() { return Signed(s_.index_bits); }
  // Enumerations take 16 bits whatever the integer precision is.
  int Enum() { return static_cast<int>(Signed(16)); }

  double Real(const RealFormat& f) {
    double v = 0;
    if (f.fixed) {
      const std::int64_t whole = Signed(f.whole);
      const std::uint64_t fraction = Unsigned(f.fraction);
      // The fraction is unsigned and always adds, so -1.5 is held as whole -2 and fraction 0x8000:
      // -2 + 0.5.
      v = static_cast<double>(whole) + std::ldexp(static_cast<double>(fraction), -f.fraction);
    } else if (f.whole == 8) {
      // Unsigned has already put the bytes in the machine's order, so the bits can be copied
      // straight into the float.
      const std::uint32_t bits = static_cast<std::uint32_t>(Unsigned(32));
      float x;
      std::memcpy(&x, &bits, 4);
      v = x;
    } else {
      const std::uint64_t bits = Unsigned(64);
      std::memcpy(&v, &bits, 8);
    }
    // Infinities and NaN are treated as damage, which keeps them out of the coordinates and
    // widths.
    if (!std::isfinite(v)) return Fail();
    return v;
  }
  double Real() { return Real(s_.real); }
  double Vdc() {
    return s_.vdc_real ? Real(s_.vdc_realf) : static_cast<double>(Signed(s_.vdc_integer_bits));
  }
  MetaPoint Point() {
    const double x = Vdc();
    return {x, Vdc()};
  }
  std::uint32_t DirectColour() {
    std::uint32_t rgb = 0;
    for (int i = 0; i < 3; ++i) rgb = rgb << 8 | Level(static_cast<double>(Unsigned(s_.colour_bits)), i);
    return rgb;
  }
  // A component within the colour value extent as 0..255.
  std::uint32_t Level(double raw, int component) const {
    const double span = s_.colour_max[component] - s_.colour_min[component];
    // With an extent of 0..1023 a raw 512 gives 127.6 and so 128. An empty extent gives 0 rather
    // than a division by zero, and values outside the extent are clamped on the next line.
    const double level = span == 0 ? 0 : (raw - s_.colour_min[component]) / span * 255;
    return static_cast<std::uint32_t>(std::clamp(std::lround(level), 0L, 255L));
  }
  std::uint32_t Colour() {
    if (s_.direct_colour) return DirectColour();
    // The index is read as unsigned, so only the upper end of the table needs a test.
    const std::uint64_t index = Unsigned(s_.colour_index_bits);
    return index < s_.table.size() ? s_.table[index] : 0;
  }
  std::size_t PointSize() const {
    const int bits = s_.vdc_real ? (s_.vdc_realf.fixed ? s_.vdc_realf.whole + s_.vdc_realf.fraction
                                                       : (s_.vdc_realf.whole == 8 ? 32 : 64))
                                 : s_.vdc_integer_bits;
    // Two coordinates of bits / 8 bytes each, hence bits / 4: 16-bit integers make a point of 4
    // bytes, 16+16 fixed reals one of 8.
    return static_cast<std::size_t>(bits / 4);
  }

 private:
  // Jumping to the end makes every later read of a byte or more fail too and stops the loops that
  // test left(). ok_ is never set again, so callers may read several values and check once. The
  // int 0 converts to whatever the reader returns.
  int Fail() {
    ok_ = false;
    pos_ = d_.size();
    return 0;
  }
  const std::vector<std::uint8_t>& d_;
  const State& s_;
  std::size_t pos_ = 0;
  int bit_ = 0;
  bool ok_ = true;
};

// Takes the full 64-bit value, so an odd size is refused before it is narrowed to int.
bool ValidBits(std::int64_t bits, std::initializer_list<int> allowed) {
  return std::find(allowed.begin(), allowed.end(), bits) != allowed.end();
}

bool ReadRealFormat(Params& p, RealFormat* out) {
  const int form = p.Enum();
  // Declarators in one statement are initialised from left to right, so the reads follow the
  // file's order; the multiple reads in Primitive and CellArray count on this as well.
  const std::int64_t whole = p.Integer(), fraction = p.Integer();
  if (!p.ok()) return false;
  if (form == 1 && ((whole == 16 && fraction == 16) || (whole == 32 && fraction == 32))) {
    *out = {true, static_cast<int>(whole), static_cast<int>(fraction)};
    return true;
  }
  // The file counts the sign bit with the exponent, so 9 and 12 are stored as 8 and 11. Any other
  // pairing is refused, since later reals could not be read.
  if (form == 0 && ((whole == 9 && fraction == 23) || (whole == 12 && fraction == 52))) {
    *out = {false, whole == 9 ? 8 : 11, static_cast<int>(fraction)};
    return true;
  }
  return false;
}

// Points along a circle or ellipse: centre + cos(t) u + sin(t) v for t from
// `from` to `to` (radians).
MetaPath Sweep(MetaPoint c, MetaPoint u, MetaPoint v, double from, double to) {
  // A full turn gives 96 steps and 97 points, the last repeating the first; a very small arc still
  // gets 2 steps.
  const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(to - from) / (2 * kPi) * kCircleSteps)));
  MetaPath path;
  path.reserve(static_cast<std::size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    // Each angle is worked out from i, so rounding does not build up along the curve.
    const double t = from + (to - from) * i / steps;
    path.push_back({c.x + std::cos(t) * u.x + std::sin(t) * v.x, c.y + std::cos(t) * u.y + std::sin(t) * v.y});
  }
  return path;
}

// The counter-clockwise sweep from angle a to angle b, in (0, 2 pi].
double CounterClockwise(double a, double b) {
  // Equal angles give a whole turn, not an empty arc. From 3 pi / 2 to pi / 2 the difference is
  // -pi, which becomes pi.
  double sweep = b - a;
  while (sweep <= 0) sweep += 2 * kPi;
  while (sweep > 2 * kPi) sweep -= 2 * kPi;
  return sweep;
}

// Keeps only a pointer to the bytes, which must outlive it. Finish moves the elements out, so a
// Reader serves for one Read.
class Reader {
 public:
  explicit Reader(std::string_view bytes)
      : p_(reinterpret_cast<const std::uint8_t*>(bytes.data())), n_(bytes.size()) {
    s_.table = DefaultTable();
    s_.line_colour = s_.fill_colour = s_.edge_colour = s_.marker_colour = s_.table[1];
  }

  Status Read(Metafile* out, std::uint16_t* width, std::uint16_t* height) {
    int cls = 0, id = 0;
    // The first element must be class 0, id 1. Input too short for a header, or a right beginning
    // whose parameters are cut off, is a read error; any other start is the wrong kind.
    if (!Next(&cls, &id) || cls != 0 || id != 1) return n_ < 2 || (cls == 0 && id == 1) ? kReadError : kWrongKind;
    bool in_body = false;
    for (;;) {
      // Running out of elements before an end element is a read error, even if something has been
      // drawn.
      if (!Next(&cls, &id)) return kReadError;
      if (cls == 0 && (id == 2 || (id == 5 && in_body))) break;  // the metafile's or the first picture's end
      // From here on Apply lets drawing primitives through; those met earlier are passed over.
      if (cls == 0 && id == 4) in_body = true;
      if (cls == 1 && id == 12) {
        if (!ReplaceDefaults()) return kReadError;
        continue;
      }
      Params params(data_, s_);
      // Only an oversized cell array sets too_large_; every other refusal counts as damage.
      if (!Apply(cls, id, params, in_body)) return too_large_ ? kBadArgument : kReadError;
    }
    return Finish(out, width, height);
  }

  // METAFILE DEFAULTS REPLACEMENT: the elements it holds (precisions,
  // modes, extents, attributes) applied as if they stood here.
  bool ReplaceDefaults() {
    // The parameters are themselves a run of complete elements, so a second Reader walks them. It
    // points into this copy, which therefore has to live as long as it does.
    const std::vector<std::uint8_t> inner = data_;
    Reader nested(std::string_view(reinterpret_cast<const char*>(inner.data()), inner.size()));
    // Starting from the current state lets precisions already set apply to the held elements.
    nested.s_ = s_;
    while (nested.pos_ < nested.n_) {
      int cls = 0, id = 0;
      // A replacement inside a replacement is refused, so this never nests deeper than one level.
      if (!nested.Next(&cls, &id) || (cls == 1 && id == 12)) return false;
      Params params(nested.data_, nested.s_);
      if (!nested.Apply(cls, id, params, false)) return false;
    }
    // Taken over only after every held element was applied; a failure leaves s_ as it was.
    s_ = nested.s_;
    return true;
  }

 private:
  // The next element's class, id and parameters; false when it runs past
  // the file.
  bool Next(int* cls, int* id) {
    if (pos_ + 2 > n_) return false;
    // The head is 4 bits of class, 7 of id and 5 of length: 0x402C is class 4, id 1, 12 bytes, or
    // three points of 16-bit coordinates.
    const std::uint16_t head = platform::LoadBe16(p_ + pos_);
    pos_ += 2;
    *cls = head >> 12;
    *id = (head >> 5) & 0x7F;
    std::size_t length = head & 0x1F;
    // Params refers to this buffer, so one made for the previous element must not be used after
    // this.
    data_.clear();
    // A length of 31 marks the long form. Each partition then has its own word, 15 bits of length
    // under a bit saying that another follows: 0x8100 and later 0x0010 join into 272 bytes.
    if (length < 31) return Take(length);
    for (;;) {
      if (pos_ + 2 > n_) return false;
      const std::uint16_t word = platform::LoadBe16(p_ + pos_);
      pos_ += 2;
      if (!Take(word & 0x7FFF)) return false;
      if (!(word & 0x8000)) return true;
    }
  }
  bool Take(std::size_t length) {
    // Compared with what is left rather than added to pos_, so the sum cannot overflow. It relies
    // on pos_ never passing n_.
    if (length > n_ - pos_) return false;
    data_.insert(data_.end(), p_ + pos_, p_ + pos_ + length);
    pos_ += length + (length & 1);  // parameters end on a word
    // The padding byte may be absent at the very end of the input; the clamp keeps n_ - pos_ from
    // wrapping.
    if (pos_ > n_) pos_ = n_;
    return true;
  }

  // False ends the whole read. Elements that are not handled return true and are passed over, as
  // their length is already consumed.
  bool Apply(int cls, int id, Params& p, bool in_body) {
    switch (cls) {
      case 1: return Descriptor(id, p);
      case 2: return Picture(id, p);
      case 3: return Control(id, p);
      case 4: return in_body ? Primitive(id, p) : true;
      case 5: return Attribute(id, p);
      default: return true;  // delimiters, escapes, externals, segments
    }
  }

  bool Descriptor(int id, Params& p) {
    switch (id) {
      case 3: s_.vdc_real = p.Enum() == 1; break;
      case 4: {
        // Read under the old precision; the new one takes effect from the next element.
        const std::int64_t bits = p.Integer();
        if (!ValidBits(bits, {8, 16, 24, 32})) return false;
        s_.integer_bits = static_cast<int>(bits);
        break;
      }
      case 5: return ReadRealFormat(p, &s_.real);
      case 6: case 7: case 8: {
        const std::int64_t bits = p.Integer();
        if (!ValidBits(bits, {8, 16, 24, 32})) return false;
        (id == 6 ? s_.index_bits : id == 7 ? s_.colour_bits : s_.colour_index_bits) = static_cast<int>(bits);
        break;
      }
      case 10:
        // Three minimums and then three maximums, at the colour precision in force now.
        for (auto* bound : {&s_.colour_min, &s_.colour_max})
          for (double& v : *bound) v = static_cast<double>(p.Unsigned(s_.colour_bits));
        break;
      default: break;
    }
    return p.ok();
  }

  bool Picture(int id, Params& p) {
    switch (id) {
      case 1: {
        s_.metric = p.Enum() == 1;
        // The metric factor is a floating-point value even when other
        // reals are fixed.
        const RealFormat factor = s_.real.fixed ? RealFormat{false, 8, 23} : s_.real;
        // A factor that is absent, zero or negative counts as 1, so the scale in Finish stays
        // positive.
        const double f = p.more() ? p.Real(factor) : 1.0;
        s_.metric_factor = f > 0 ? f : 1.0;
        break;
      }
      case 2: s_.direct_colour = p.Enum() == 1; break;
      case 3: s_.absolute_line_width = p.Enum() == 0; break;
      case 5: s_.absolute_edge_width = p.Enum() == 0; break;
      case 6:
        for (double& v : s_.extent) v = p.Vdc();
        s_.extent_set = true;
        break;
      // The background is given as direct components even when the picture's colours are indexed.
      case 7: s_.background = p.DirectColour(); break;
      default: break;
    }
    return p.ok();
  }

  bool Control(int id, Params& p) {
    if (id == 1) {
      const std::int64_t bits = p.Integer();
      // Unlike the plain integer precision, 8 bits is not accepted for coordinates.
      if (!ValidBits(bits, {16, 24, 32})) return false;
      s_.vdc_integer_bits = static_cast<int>(bits);
    } else if (id == 2) {
      return ReadRealFormat(p, &s_.vdc_realf);
    }
    return p.ok();
  }

  bool Attribute(int id, Params& p) {
    switch (id) {
      // The mode decides how the value is coded as well as what it means: a VDC length when
      // absolute, a plain real factor when scaled.
      case 3: s_.line_width = s_.absolute_line_width ? p.Vdc() : p.Real(); break;
      case 4: s_.line_colour = p.Colour(); break;
      case 8: s_.marker_colour = p.Colour(); break;
      case 22: s_.interior = p.Enum(); break;
      case 23: s_.fill_colour = p.Colour(); break;
      case 28: s_.edge_width = s_.absolute_edge_width ? p.Vdc() : p.Real(); break;
      case 29: s_.edge_colour = p.Colour(); break;
      case 30: s_.edge_visible = p.Enum() == 1; break;
      case 34: {
        const std::uint64_t start = p.Unsigned(s_.colour_index_bits);
        const std::size_t each = static_cast<std::size_t>(s_.colour_bits / 8) * 3;
        // The colours run on from the start index to the end of the element: start 10 with six
        // 8-bit components sets entries 10 and 11. Entries past the table are read but dropped.
        for (std::uint64_t i = start; p.ok() && p.left() >= each; ++i) {
          const std::uint32_t rgb = p.DirectColour();
          if (i < s_.table.size()) s_.table[i] = rgb;
        }
        break;
      }
      default: break;
    }
    return p.ok();
  }

  std::vector<MetaPoint> PointsToEnd(Params& p) {
    // The element carries no count; points are taken while a whole one is left, and spare bytes at
    // the end are ignored.
    std::vector<MetaPoint> points;
    while (p.ok() && p.left() >= p.PointSize()) points.push_back(p.Point());
    return points;
  }

  void Lines(std::vector<MetaPath> paths) {
    MetaElement e;
    e.kind = MetaElement::Kind::kPolyline;
    e.paths = std::move(paths);
    e.colour = s_.line_colour;
    // Adds the scaled_width_ entry that must go with the push on the next line.
    Width(&e, s_.line_width, s_.absolute_line_width);
    elements_.push_back(std::move(e));
  }

  // A closed area with the fill and edge attributes; hollow areas show
  // their outline in the fill colour, patterns and hatches fill solid.
  void Area(std::vector<MetaPath> paths) {
    MetaElement e;
    e.kind = MetaElement::Kind::kPolygon;
    e.paths = std::move(paths);
    // Empty interiors (4) are neither filled nor, unless edges are visible, outlined.
    e.filled = s_.interior == 1 || s_.interior == 2 || s_.interior == 3;
    e.colour = s_.fill_colour;
    e.edged = s_.edge_visible || s_.interior == 0;
    e.edge_colour = s_.edge_visible ? s_.edge_colour : s_.fill_colour;
    // Both branches add one scaled_width_ entry, so the two vectors stay in step whichever is
    // taken.
    if (s_.edge_visible) Width(&e, s_.edge_width, s_.absolute_edge_width);
    else scaled_width_.push_back(true);
    elements_.push_back(std::move(e));
  }

  // Absolute widths are in VDC units; a scaled width of 1 is one unit of
  // the frame (a pixel at the frame's own size), placed as such in Finish.
  void Width(MetaElement* e, double width, bool absolute) {
    e->line_width = std::abs(width);
    scaled_width_.push_back(!absolute);
  }

  void Arc(MetaPoint c, MetaPoint start, MetaPoint end, double r, int close) {
    // start and end are directions from the centre, not points; their length does not matter, and
    // equal directions draw the whole circle.
    const double a = std::atan2(start.y, start.x), b = std::atan2(end.y, end.x);
    MetaPath path = Sweep(c, {r, 0}, {0, r}, a, a + CounterClockwise(a, b));
    Curve(std::move(path), c, close);
  }
  // close: -1 open, 0 pie, 1 chord.
  void Curve(MetaPath path, MetaPoint c, int close) {
    if (close < 0) return Lines({std::move(path)});
    // Ending a pie at the centre makes the closed polygon run along both radii; a chord closes
    // straight from end to start.
    if (close == 0) path.push_back(c);
    Area({std::move(path)});
  }

  bool Primitive(int id, Params& p) {
    switch (id) {
      case 1: Lines({PointsToEnd(p)}); break;
      case 2: {
        const std::vector<MetaPoint> points = PointsToEnd(p);
        std::vector<MetaPath> pairs;
        // Each pair is a separate segment, and an odd last point is dropped.
        for (std::size_t i = 0; i + 1 < points.size(); i += 2) pairs.push_back({points[i], points[i + 1]});
        Lines(std::move(pairs));
        break;
      }
      case 3:
        for (const MetaPoint& point : PointsToEnd(p)) {
          MetaElement e;
          e.paths = {{point}};
          e.colour = s_.marker_colour;
          // Markers have no width to convert, but the entry is still needed to keep the vectors in
          // step.
          scaled_width_.push_back(true);
          elements_.push_back(std::move(e));
        }
        break;
      case 7: Area({PointsToEnd(p)}); break;
      case 8: {
        std::vector<MetaPath> loops(1);
        // The extra 2 bytes are the 16-bit flag after each point.
        while (p.ok() && p.left() >= p.PointSize() + 2) {
          loops.back().push_back(p.Point());
          const int flag = p.Enum();
          // Flags 2 and 3 close the current loop, so the next point starts another loop of the
          // same area.
          if ((flag == 2 || flag == 3) && !loops.back().empty()) loops.emplace_back();
        }
        Area(std::move(loops));
        break;
      }
      case 11: {
        const MetaPoint a = p.Point(), b = p.Point();
        Area({{a, {b.x, a.y}, b, {a.x, b.y}}});
        break;
      }
      case 12: {
        const MetaPoint c = p.Point();
        const double r = std::abs(p.Vdc());
        Area({Sweep(c, {r, 0}, {0, r}, 0, 2 * kPi)});
        break;
      }
      case 13: case 14: {
        const MetaPoint a = p.Point(), m = p.Point(), b = p.Point();
        const int close = id == 14 ? p.Enum() : -1;
        // Failed reads give zeros, so this stops before any geometry is computed from them.
        if (!p.ok()) return false;
        ThreePointArc(a, m, b, close);
        break;
      }
      case 15: case 16: {
        const MetaPoint c = p.Point(), start = p.Point(), end = p.Point();
        const double r = std::abs(p.Vdc());
        const int close = id == 16 ? p.Enum() : -1;
        if (!p.ok()) return false;
        Arc(c, start, end, r, close);
        break;
      }
      case 17: {
        const MetaPoint c = p.Point(), d1 = p.Point(), d2 = p.Point();
        // The two points are ends of conjugate diameters; taking the centre away gives the vectors
        // Sweep needs.
        Area({Sweep(c, {d1.x - c.x, d1.y - c.y}, {d2.x - c.x, d2.y - c.y}, 0, 2 * kPi)});
        break;
      }
      case 18: case 19: {
        const MetaPoint c = p.Point(), d1 = p.Point(), d2 = p.Point(), start = p.Point(), end = p.Point();
        const int close = id == 19 ? p.Enum() : -1;
        if (!p.ok()) return false;
        // Only the diameter ends are made relative to the centre; start and end are used as
        // vectors already.
        EllipticalArc(c, {d1.x - c.x, d1.y - c.y}, {d2.x - c.x, d2.y - c.y}, start, end, close);
        break;
      }
      case 9: return CellArray(p);
      default: break;  // text and the rest are not drawn
    }
    return p.ok();
  }

  // CELL ARRAY: corners P (the first cell's), Q (the last row's last) and
  // R (the first row's last), the grid, a local colour precision (0: the
  // metafile's) and the rows packed or run-length coded, each on a word.
  bool CellArray(Params& p) {
    const MetaPoint first = p.Point(), last = p.Point(), row_end = p.Point();
    const std::int64_t columns = p.Integer(), rows = p.Integer(), local = p.Integer();
    const int mode = p.Enum();
    if (!p.ok() || columns <= 0 || rows <= 0) return false;
    // Both counts come from at most 32 bits, so the product fits in 64. The limit of 2^24 cells
    // just admits 4096 x 4096.
    if (columns * rows > (std::int64_t{1} << 24)) {
      too_large_ = true;
      return false;
    }
    const int bits = local != 0 ? static_cast<int>(local) : s_.direct_colour ? s_.colour_bits : s_.colour_index_bits;
    // Indices may be packed below a byte, but direct components take whole bytes.
    if (s_.direct_colour ? !ValidBits(bits, {8, 16, 24, 32}) : !ValidBits(bits, {1, 2, 4, 8, 16, 24, 32})) return false;
    MetaElement e;
    e.kind = MetaElement::Kind::kCells;
    // The file gives the corners as P, Q, R; the path holds them as P, R, Q, so it runs along the
    // first row and then to the last.
    e.paths = {{first, row_end, last}};
    e.columns = static_cast<std::uint32_t>(columns);
    e.rows = static_cast<std::uint32_t>(rows);
    // A packed cell takes at least one bit, so the bits left bound the reserve and a short element
    // cannot claim memory for a huge grid. Run-length cells may grow past it.
    e.cells.reserve(static_cast<std::size_t>(std::min<std::int64_t>(columns * rows, static_cast<std::int64_t>(p.left()) * 8)));
    for (std::int64_t row = 0; row < rows && p.ok(); ++row) {
      if (mode == 1) {
        for (std::int64_t i = 0; i < columns && p.ok(); ++i) e.cells.push_back(p.CellColour(bits));
      } else {
        for (std::int64_t filled = 0; filled < columns && p.ok();) {
          // Read with Bits because the colour before it may have ended inside a byte.
          const std::int64_t run = static_cast<std::int64_t>(p.Bits(s_.integer_bits));
          const std::uint32_t colour = p.CellColour(bits);
          // A run may not be empty, which would leave the row unfinished for ever, nor cross into
          // the next row.
          if (run <= 0 || run > columns - filled) return false;
          e.cells.insert(e.cells.end(), static_cast<std::size_t>(run), colour);
          filled += run;
        }
      }
      p.AlignWord();
    }
    if (!p.ok() || e.cells.size() != static_cast<std::size_t>(columns * rows)) return false;
    scaled_width_.push_back(true);
    elements_.push_back(std::move(e));
    return true;
  }

  void ThreePointArc(MetaPoint a, MetaPoint m, MetaPoint b, int close) {
    // Twice the cross product of the triangle's sides; it nears zero as the points fall into line,
    // and the centre below is divided by it.
    const double d = 2 * (a.x * (m.y - b.y) + m.x * (b.y - a.y) + b.x * (a.y - m.y));
    // With no centre to close a pie through, both closed forms become chords here.
    if (std::abs(d) < 1e-12) return Curve({a, b}, a, close < 0 ? -1 : 1);  // collinear: a straight line
    const double a2 = a.x * a.x + a.y * a.y, m2 = m.x * m.x + m.y * m.y, b2 = b.x * b.x + b.y * b.y;
    const MetaPoint c{(a2 * (m.y - b.y) + m2 * (b.y - a.y) + b2 * (a.y - m.y)) / d,
                      (a2 * (b.x - m.x) + m2 * (a.x - b.x) + b2 * (m.x - a.x)) / d};
    const double r = std::hypot(a.x - c.x, a.y - c.y);
    const double ta = std::atan2(a.y - c.y, a.x - c.x), tm = std::atan2(m.y - c.y, m.x - c.x),
                 tb = std::atan2(b.y - c.y, b.x - c.x);
    // Through the middle point: counter-clockwise when it lies on that way.
    const double ccw = CounterClockwise(ta, tb);
    // With a at 0, b at pi / 2 and m at pi / 4, the sweep is pi / 2. With m at pi it is pi / 2 - 2
    // pi, clockwise the long way round.
    const double sweep = CounterClockwise(ta, tm) < ccw ? ccw : ccw - 2 * kPi;
    Curve(Sweep(c, {r, 0}, {0, r}, ta, ta + sweep), c, close);
  }

  void EllipticalArc(MetaPoint c, MetaPoint u, MetaPoint v, MetaPoint start, MetaPoint end, int close) {
    // The vectors' angles in the frame of the two conjugate diameters.
    const double det = u.x * v.y - u.y * v.x;
    // Parallel or zero diameters span no ellipse, so nothing is drawn and reading goes on.
    if (std::abs(det) < 1e-12) return;
    const auto angle = [&](MetaPoint w) {
      // Solves w = p u + q v by Cramer's rule and takes the angle of (p, q), the same t that Sweep
      // uses. With u (2, 0), v (0, 1) and w (2, 1) both are 1, so t is pi / 4, not the direction
      // of w on the page.
      return std::atan2((u.x * w.y - u.y * w.x) / det, (w.x * v.y - w.y * v.x) / det);
    };
    const double a = angle(start);
    Curve(Sweep(c, u, v, a, a + CounterClockwise(a, angle(end))), c, close);
  }

  Status Finish(Metafile* out, std::uint16_t* width, std::uint16_t* height) {
    // Real coordinates with no extent given default to the unit square, not to 0..32767.
    if (!s_.extent_set && s_.vdc_real) s_.extent[2] = s_.extent[3] = 1;
    const double x0 = s_.extent[0], y0 = s_.extent[1], x1 = s_.extent[2], y1 = s_.extent[3];
    const double w = std::abs(x1 - x0), h = std::abs(y1 - y0);
    if (!(w > 0) || !(h > 0)) return kBadArgument;
    double scale;  // pixels a VDC unit
    if (s_.metric) {
      // Millimetres to inches to pixels at 96 an inch: 210 units at factor 1 come to 794 pixels.
      scale = s_.metric_factor / 25.4 * 96;
    } else {
      const double longer = std::max(w, h);
      // Without a metric scale the longer side is brought into 64..1024: 32767 shrinks to 1024, 16
      // grows to 64, 500 stays.
      scale = longer > 1024 ? 1024 / longer : longer < 64 ? 64 / longer : 1;
    }
    // Holds a metric picture to 4096 pixels a side, which also keeps both sides within 16 bits.
    if (std::max(w, h) * scale > 4096) scale = 4096 / std::max(w, h);
    // A very thin picture still gets one pixel: 10000 x 1 would otherwise round to a height of 0.
    const double pw = std::max(1.0, std::round(w * scale)), ph = std::max(1.0, std::round(h * scale));
    // VDC to the frame: the extent's first corner is its lower left.
    const double sx = pw / (x1 - x0), sy = ph / (y1 - y0);
    // Rows count downwards, so y1 falls on 0 and y0 on the full height: in a 100 x 100 extent at
    // scale 1, (10, 20) goes to (10, 80).
    const auto place = [&](MetaPoint p) { return MetaPoint{(p.x - x0) * sx, (y1 - p.y) * sy}; };
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      MetaElement& e = elements_[i];
      for (auto& path : e.paths)
        for (auto& point : path) point = place(point);
      // Absolute widths follow the horizontal scale; scaled ones are already in frame units.
      if (!scaled_width_[i]) e.line_width *= pw / w;
    }
    out->wmf.clear();
    out->background = s_.background;
    out->elements = std::move(elements_);
    *width = static_cast<std::uint16_t>(pw);
    *height = static_cast<std::uint16_t>(ph);
    return kOk;
  }

  const std::uint8_t* p_;
  std::size_t n_;
  std::size_t pos_ = 0;
  std::vector<std::uint8_t> data_;
  State s_;
  std::vector<MetaElement> elements_;
  std::vector<bool> scaled_width_;  // per element
  bool too_large_ = false;          // a cell array beyond what is drawn
};

}  // namespace

// The output is emptied before reading, while width and height are written only on success.
Status DecodeCGM(std::string_view bytes, Metafile* out, std::uint16_t* width, std::uint16_t* height) {
  if (!out || !width || !height) return kBadArgument;
  *out = Metafile();
  Reader reader(bytes);
  return reader.Read(out, width, height);
}

}  // namespace imageeditor
