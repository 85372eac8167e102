#include "exchange/jwc/jwc_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/orvane_doc.h"
#include "document/paper.h"
#include "fileio/held_kinds.h"
#include "geometry/angles.h"
#include "platform/cp932.h"
#include "text/font_list.h"
#include "text/style_record.h"
#include "text/text_services.h"

namespace exchange::jwc {
namespace {

namespace sf = text::style_field;

// Drawing paper-size code of each JWC paper code.
int DrawingPaperIndex(int jwc_code) {
  switch (jwc_code) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 8: case 9: case 10: case 11: return 0;
    default: return 2;
  }
}

void SetCurrent(document::COrvaneDoc* doc, const JwcFigureAttributes& a) {
  document::CurrentAttributes& now = doc->current_attributes();
  now.layer = static_cast<std::uint16_t>(std::clamp(a.layer, 0, 4095));
  now.color = static_cast<std::uint8_t>(std::clamp(a.color, 0, 255));
  now.ltype = static_cast<std::uint8_t>(std::clamp(a.line_type, 0, 255));
  now.width = 1;
  now.group = static_cast<std::uint16_t>(std::clamp(a.group, 0, 65535));
}

double Angle(std::uint32_t stored) {
  double degrees = stored / 65536.0;
  return geometry::NormalizeAngleDeg(&degrees);
}

// The records of a file read whole, in its lists (JwcRecordsInPlace, of
// the same shape, has those left in the bytes).
struct RecordLists {
  const JwcRecords<JwcLineRecord>& lines;
  const JwcRecords<JwcArcRecord>& arcs;
  const JwcRecords<JwcTextRecord>& texts;
  const JwcRecords<JwcPointRecord>& points;
};

// Calls `add` with every record of a list, of either kind.
template <typename List, typename Add>
void EachRecord(const List& list, Add add) {
  for (std::size_t i = 0; i < list.size(); ++i) add(list[i]);
}

template <typename Records>
class Importer {
 public:
  Importer(const JwcFile& file, const Records& records, const JwcReadSettings& settings,
           document::COrvaneDoc* doc)
      : f_(file), r_(records), s_(settings), doc_(doc) {
    d_ = file.scale_denominator;
    factor_ = JwcUnitLength(file);
  }

  int Run() {
    ApplyHeader();
    Reserve();
    // The tally follows every record into the array (what stands there
    // already, then each run as it is appended), so that the steps after the
    // read need not walk the array again to learn what it holds.
    kinds_.Add(doc_->records(), doc_->used_count());
    EachRecord(r_.lines, [this](const JwcLineRecord& r) { AddLine(r); });
    EachRecord(r_.arcs, [this](const JwcArcRecord& r) { AddArc(r); });
    EachRecord(r_.texts, [this](const JwcTextRecord& r) { AddText(r); });
    EachRecord(r_.points, [this](const JwcPointRecord& r) { AddPoint(r); });
    Flush();
    NameLayers();
    if (s_.bHankakuWidth) doc_->text_values().single_byte_width_ratio = 0.5;
    return failed_ ? 0 : 1;
  }

  fileio::HeldKinds Held() const { return kinds_.Held(); }

 private:
  int DimensionColor(bool flagged, int color) const {
    return s_.bDimension && flagged ? std::clamp(color, 1, 252) : 0;
  }

  // Figures are made in place behind the drawing's records, with the
  // current attributes (and text setting), and join the drawing in runs:
  // no buffer is copied into the array, and the counts and the end marker
  // move once per run. `most` is the most records `make` writes.
  template <typename Make>
  void Queue(std::size_t most, Make make) {
    if (!RoomFor(most)) {
      failed_ = true;
      return;
    }
    if (!run_open_) {
      run_ = doc_->RecordAt(doc_->used_count());
      end_marker_ = *run_;
      run_open_ = true;
    }
    const int n = make(run_ + batched_);
    if (n <= 0 || static_cast<std::size_t>(n) > most) {
      failed_ = true;
      return;
    }
    batched_ += static_cast<std::size_t>(n);
    if (batched_ >= kBatchRecords) Flush();
  }

  // Room behind the run for `most` more records and the end marker. When
  // the array must grow, the run joins first, so that the next run starts
  // behind the used records wherever the array then lies.
  bool RoomFor(std::size_t most) {
    const long long end = static_cast<long long>(doc_->used_count()) +
                          static_cast<long long>(batched_ + most);
    if (end < doc_->capacity()) return true;
    Flush();
    return most < 0x7FFFFFFF && doc_->MakeRoomToAdd(static_cast<int>(most)) != 0;
  }

  // The run joins the drawing: counted in, the end marker moved behind it.
  void Flush() {
    if (!run_open_) return;
    const int head = doc_->used_count();
    const int n = static_cast<int>(batched_);
    kinds_.Add(doc_->RecordAt(head), n);
    doc_->set_live_count(doc_->live_count() + n);
    doc_->set_used_count(head + n);
    *doc_->RecordAt(head + n) = end_marker_;
    batched_ = 0;
    run_open_ = false;
  }

  // What the attributes of a figure are mapped from.
  struct AttributeSource {
    int layer = 0, pen = 0, line_type = 0, dimension_color = 0;
    int text_color = 0;  // above 0: the colour of a dimension text
    bool operator==(const AttributeSource&) const = default;
  };

  // Neighbouring figures mostly share layer, pen and line type: the
  // attributes are mapped and made current only when their source changes.
  void UseAttributes(const AttributeSource& source) {
    if (attributes_set_ && source == attributes_source_) return;
    JwcFigureAttributes a =
        MapJwcAttributes(s_, source.layer, source.pen, source.line_type, source.dimension_color);
    if (source.text_color > 0) a.color = source.text_color;
    SetCurrent(doc_, a);
    attributes_source_ = source;
    attributes_set_ = true;
  }

  // Grows the array once to what the figures will take.
  void Reserve() {
    long long records = static_cast<long long>(r_.lines.size()) + 2LL * r_.arcs.size() +
                        (s_.bPointCircle ? 2LL : 1LL) * r_.points.size();
    EachRecord(r_.texts, [&](const JwcTextRecord& t) {
      const auto text = f_.TextString(t);
      if (text) records += geometry::TextRecordCount(text->size());
    });
    const long long wanted = doc_->used_count() + records + 1001;
    if (wanted > doc_->capacity() && wanted < 0x7FFFFFFF)
      doc_->ResizePrimitiveArray(static_cast<int>(wanted));  // on failure the adds grow it
  }

  void ApplyHeader() {
    doc_->set_comment(f_.comment);
    const JwcPaper paper = JwcPaperOfCode(f_.paper_code);
    document::PageSettings& page = doc_->page_settings();
    page.drawing_scale = 1.0 / d_;
    page.paper_size_index = DrawingPaperIndex(f_.paper_code);
    page.paper_orientation = 0;
    page.paper_width = paper.width;
    page.paper_height = paper.height;
    page.paper_origin_x = 0;
    page.paper_origin_y = paper.height / page.drawing_scale;
    document::UpdatePaperFrame(*doc_);

    // Layer states follow the JWC layer's position, not the layer table.
    for (int k = 0; k < kJwcLayers - 1; ++k) {
      if (!f_.layer_visible[k]) doc_->ShowLayer(k + 1, 0, 0);
      if (!f_.layer_editable[k]) doc_->LockLayer(k + 1, 1, 0);
    }
    for (int g = 0; g < kJwcGroups; ++g) {
      for (int layer = 16 * g + 1; layer <= std::min(16 * g + 16, 255); ++layer) {
        if (!f_.group_visible[g]) doc_->ShowLayer(layer, 0, 0);
        if (!f_.group_editable[g]) doc_->LockLayer(layer, 1, 0);
      }
    }
  }

  void AddLine(const JwcLineRecord& r) {
    UseAttributes({r.layer, r.pen, r.line_type,
                   DimensionColor(r.flags & kJwcLineDimension, s_.DimLine)});
    Queue(2, [&](geometry::PrimitiveRecord* b) {
      return doc_->MakeLine(b, r.x1 * factor_, r.y1 * factor_, r.x2 * factor_, r.y2 * factor_, 0, 0);
    });
  }

  void AddArc(const JwcArcRecord& r) {
    UseAttributes({r.layer, r.pen, r.line_type,
                   DimensionColor(r.flags & kJwcArcDimension, s_.DimLine)});
    const double cx = r.cx * factor_, cy = r.cy * factor_, radius = r.radius * factor_;
    const double s = r.start / 65536.0, e = r.end / 65536.0, rotation = r.rotation / 65536.0;
    if (r.flatness == 0 || r.flatness == 10000) {
      double start = s + rotation, end = e + rotation;
      geometry::NormalizeAngleDeg(&start);
      geometry::NormalizeAngleDeg(&end);
      if (start != end) {
        Queue(2, [&](geometry::PrimitiveRecord* b) {
          return doc_->MakeArc(b, cx, cy, radius, start, end, 0, 0);
        });
      } else {
        Queue(2, [&](geometry::PrimitiveRecord* b) {
          return doc_->MakeCircle(b, cx, cy, radius, 0, 0);
        });
      }
      return;
    }
    const double a = radius;
    const double b = static_cast<std::uint16_t>(r.flatness) * a * 0.0001;
    const double start = Angle(r.start), end = Angle(r.end), rot = Angle(r.rotation);
    if (start != end) {
      Queue(2, [&](geometry::PrimitiveRecord* made) {
        return doc_->MakeEllipticArc(made, cx, cy, a, b, rot, start, end, 0, 0);
      });
    } else {
      Queue(2, [&](geometry::PrimitiveRecord* made) {
        return doc_->MakeEllipse(made, cx, cy, a, b, rot, 0, 0);
      });
    }
  }

  void AddText(const JwcTextRecord& r) {
    const std::optional<std::string_view> found = f_.TextString(r);
    if (!found || found->empty()) return;  // outside the area, unterminated or empty
    const std::string_view string = *found;
    const JwcTextType& type = f_.text_types[r.type <= 10 ? r.type : 0];
    const double wt = type.width * 0.1, ht = type.height * 0.1, st = type.spacing * 0.1;
    const double dx = r.x2 - r.x1, dy = r.y2 - r.y1;
    const double angle = dx == 0 && dy == 0 ? 0.0 : geometry::CalcAngleDeg(dx, dy);
    const int code = f_.base_horizontal + 4 * f_.base_vertical;
    const bool vertical = (r.flags & kJwcTextVertical) != 0;
    const bool dimension =
        (r.flags & kJwcTextDimension) != 0 && (r.flags2 & kJwcTextDimension2) != 0;
    UseAttributes({r.layer, type.pen, 1, 0,
                   s_.bDimension && dimension ? std::clamp(s_.DimText, 1, 252) : 0});

    const JwcTextMeasure m = MeasureJwcText(string, wt);
    const bool mixed = m.full > 0 && m.half > 0;
    double w = wt, sp = st;
    if (s_.nTextWidth == 0) {
      w = m.count() > 0 ? m.width / m.count() : 0;
      if (s_.bZeroWidthZenHanMix && mixed) w = 0;
      const double length = std::hypot(dx, dy) * factor_ / d_;
      if (m.count() >= 2) {
        const double fitted = (length - m.width) / (m.count() - 1);
        sp = std::fabs(fitted - st) > 0.0001 ? fitted : st;
      } else {
        sp = 0;
      }
    } else if (s_.nTextWidth == 1) {
      if (s_.bZeroWidthZenHanMix && mixed) w = 0;
      if (s_.bHalfWidthAllHan && m.full == 0) w = wt / 2;
    }

    document::TextStylesForDocument& styles = document::DocumentTextStyles();
    document::TextStyle style = BaseStyle(vertical);
    text::SetStyleDouble(&style, sf::kHeight, ht * d_);
    text::SetStyleDouble(&style, sf::kWidth, w * d_);
    text::SetStyleDouble(&style, sf::kSpacing, sp * d_);

    const double x1 = r.x1 * factor_, y1 = r.y1 * factor_, x2 = r.x2 * factor_,
                 y2 = r.y2 * factor_;
    const double xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
    const double a = angle * geometry::kTwoPi / 360.0;
    const double lift = ht * d_ * (code / 4) / 2.0;  // 0, half or the whole height
    const double bx = code % 4 == 0 ? x1 : code % 4 == 1 ? xm : x2;
    const double by = code % 4 == 0 ? y1 : code % 4 == 1 ? ym : y2;

    styles.PushTextSetting();
    document::CurrentTextSetting& current = styles.CurrentSetting();
    current.style = style;
    current.alignment = code;
    current.angle = angle;
    const double x = bx - lift * std::sin(a), y = by + lift * std::cos(a);
    const std::size_t records = static_cast<std::size_t>(geometry::TextRecordCount(string.size()));
    Queue(records, [&](geometry::PrimitiveRecord* b) {
      // Zeroed as a fresh buffer would be: the maker leaves unused bytes.
      std::memset(static_cast<void*>(b), 0, records * sizeof(geometry::PrimitiveRecord));
      return doc_->MakeText(b, string, x, y, 0);
    });
    styles.PopTextSetting();
  }

  // The text style every imported text starts from: the default style with
  // the face of the read settings. Made once for each direction, as the
  // face lookup and the conversion of its name are the same for every text.
  const document::TextStyle& BaseStyle(bool vertical) {
    BaseTextStyle& base = base_styles_[vertical ? 1 : 0];
    if (base.made) return base.style;
    document::TextStyle& style = base.style;
    document::DocumentTextStyles().GetDefaultTextStyle(&style);
    text::SetStyleDouble(&style, sf::kSlant, 0);
    text::SetStyleDouble(&style, sf::kLineSpacing, 0);
    style.bytes[sf::kVertical] = vertical ? 1 : 0;
    style.bytes[sf::kFontKind] = 0;
    text::SetStyleFaceName(&style, "");
    const std::string face = JwcFontFace(s_.nFont, vertical);
    text::FontListEntry font;
    if (!face.empty() && text::LookupFont(face, &font)) {
      style.bytes[sf::kFontKind] = 1;
      text::SetStyleFaceName(&style, face);
      style.bytes[sf::kCharset] = font.charset;
      style.bytes[sf::kPitchAndFamily] = font.pitch_and_family;
    }
    base.made = true;
    return style;
  }

  void AddPoint(const JwcPointRecord& r) {
    UseAttributes({r.layer, r.pen, 1,
                   DimensionColor(r.flags & kJwcPointDimension, s_.DimCircle)});
    if (s_.bPointCircle) {
      Queue(2, [&](geometry::PrimitiveRecord* b) {
        return doc_->MakeCircle(b, r.x * factor_, r.y * factor_, s_.PointCircleR, 0, 0);
      });
    } else {
      const auto kind = static_cast<std::uint8_t>(std::clamp(s_.nPointType, 0, 255));
      Queue(2, [&](geometry::PrimitiveRecord* b) {
        return doc_->MakePoint(b, r.x * factor_, r.y * factor_, 0, kind);
      });
    }
  }

  void NameLayers() {
    document::AttributeEntry* layers = doc_->layer_table();
    for (int k = 0; k < kJwcLayers - 1; ++k) {
      const std::string& name = f_.layer_names[k];
      layers[k + 1].set_name(name.empty() ? JwcLayerDisplayName(k) : name);
    }
  }

  const JwcFile& f_;
  const Records& r_;
  const JwcReadSettings& s_;
  document::COrvaneDoc* doc_;
  double d_ = 1, factor_ = 1;
  bool failed_ = false;
  // A run is joined while its records are still in the cache, for the
  // tally of what they hold.
  static constexpr std::size_t kBatchRecords = 8192;
  std::size_t batched_ = 0;
  bool run_open_ = false;
  geometry::PrimitiveRecord* run_ = nullptr;  // its first record, while open
  geometry::PrimitiveRecord end_marker_;
  fileio::KindsTally kinds_;
  AttributeSource attributes_source_;
  bool attributes_set_ = false;
  struct BaseTextStyle {
    bool made = false;
    document::TextStyle style;
  };
  BaseTextStyle base_styles_[2];
};

}  // namespace

JwcFigureAttributes MapJwcAttributes(const JwcReadSettings& s, int layer, int pen, int line_type,
                                     int dimension_color) {
  if (pen < 1 || pen > 252) pen = 1;
  if (line_type < 1 || line_type > 32) line_type = 1;
  const int i = std::clamp(layer, 0, 255) + 1;
  JwcFigureAttributes a;
  if (line_type == kJwcAuxiliaryLineType) {
    a.layer = s.layers[257];
    a.group = s.groups[17];
    a.color = s.colors[7];
    a.line_type = s.line_types[9];
    return a;
  }
  a.layer = s.layers[i];
  a.group = s.groups[(i + 15) / 16];
  a.color = dimension_color > 0 ? dimension_color : pen <= 16 ? s.colors[pen] : pen;
  a.line_type = line_type <= 9 ? s.line_types[line_type] : line_type;
  return a;
}

std::string JwcFontFace(int font, bool vertical) {
  const char* face = font == 1 ? "ＭＳ ゴシック" : font == 2 ? "ＭＳ 明朝" : nullptr;
  if (!face) return {};
  return platform::Utf8ToCp932(std::string(vertical ? "@" : "") + face);
}

namespace {

template <typename Records>
int Import(const JwcFile& file, const Records& records, const JwcReadSettings& settings,
           document::COrvaneDoc* doc, fileio::HeldKinds* kinds) {
  Importer<Records> importer(file, records, settings, doc);
  const int result = importer.Run();
  if (kinds) *kinds = importer.Held();
  return result;
}

}  // namespace

int ImportJwcDrawing(const JwcFile& file, const JwcReadSettings& settings,
                     document::COrvaneDoc* doc, fileio::HeldKinds* kinds) {
  const RecordLists lists{file.lines, file.arcs, file.texts, file.points};
  return Import(file, lists, settings, doc, kinds);
}

int ImportJwcDrawing(const JwcFile& file, const JwcRecordsInPlace& records,
                     const JwcReadSettings& settings, document::COrvaneDoc* doc,
                     fileio::HeldKinds* kinds) {
  return Import(file, records, settings, doc, kinds);
}

}  // namespace exchange::jwc
