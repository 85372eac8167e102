// A drawing from the field, written by the SXF common library in both forms
// (D0LS004Z.SFC and D0LS004Z.P21, the same drawing): what the reading finds
// of each, kind by kind, against what the file's own text holds as a plain
// scan of it counts (the feature lines of the SFC form, the occurrences of
// the P21 form), and the two forms against each other value by value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "exchange/sxf/sxf_file.h"
#include "platform/cp932.h"

namespace exchange::sxf {
namespace field_drawing {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/sxf/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a reading holds, by kind: features by their kinds' names, composite
// figures by flag ("figure flag 1"), composite curves, and the strings of the
// texts (UTF-8, sorted).
struct Held {
  std::map<std::string, int> kinds;
  std::vector<std::string> texts;
};

Held Read(const std::string& name, int mode, SfcDocument* document = nullptr) {
  SxfFile file;
  SxfOpenParameters parameters;
  parameters.mode = mode;
  Held held;
  EXPECT_EQ(file.OpenBytes(Fixture(name), parameters), 0) << name;
  EXPECT_EQ(file.skipped(), std::vector<std::string>{}) << name;
  for (const SfcAssembly& a : file.document().assemblies) {
    if (const auto* figure = std::get_if<SxfCompositeFigure>(&a.assembly))
      ++held.kinds["figure flag " + std::to_string(figure->flag)];
    if (std::holds_alternative<SxfCompositeCurve>(a.assembly)) ++held.kinds["composite curve"];
    if (std::holds_alternative<SxfSheet>(a.assembly)) ++held.kinds["sheet"];
    for (const SxfFeature& f : a.features) {
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(SxfUnbox(v))>;
            const char* kind = std::is_same_v<T, SxfLine>               ? "line"
                               : std::is_same_v<T, SxfPolyline>         ? "polyline"
                               : std::is_same_v<T, SxfArc>              ? "arc"
                               : std::is_same_v<T, SxfCircle>           ? "circle"
                               : std::is_same_v<T, SxfText>             ? "text"
                               : std::is_same_v<T, SxfLinearDimension>  ? "linear dimension"
                               : std::is_same_v<T, SxfLabel>            ? "label"
                               : std::is_same_v<T, SxfFigureLocate>     ? "figure placed"
                               : std::is_same_v<T, SxfFillHatching>     ? "hatching"
                               : std::is_same_v<T, SxfExternalHatch>    ? "external hatch"
                                                                        : "other";
            ++held.kinds[kind];
            if constexpr (std::is_same_v<T, SxfText>) held.texts.push_back(platform::Cp932ToUtf8(v.text));
          },
          f);
    }
  }
  std::sort(held.texts.begin(), held.texts.end());
  if (document) *document = file.document();
  return held;
}

// ---- The SFC form's text: one feature line after each "/*SXF" ----

Held ScanSfc(const std::string& bytes) {
  static const std::map<std::string, std::string> kKinds = {
      {"line_feature", "line"},
      {"polyline_feature", "polyline"},
      {"arc_feature", "arc"},
      {"circle_feature", "circle"},
      {"text_string_feature", "text"},
      {"linear_dim_feature", "linear dimension"},
      {"label_feature", "label"},
      {"sfig_locate_feature", "figure placed"},
      {"fill_area_style_hatching_feature", "hatching"},
      {"externally_defined_hatch_feature", "external hatch"},
      {"composite_curve_org_feature", "composite curve"},
      {"drawing_sheet_feature", "sheet"}};
  Held held;
  const std::regex line(R"(/\*SXF\r?\n#\d+ = (\w+)\((.*)\)\r?\n)");
  const std::regex figure(R"(^\\'.*\\','(\d)'$)");
  const std::regex text(R"(^'[^']*','[^']*','[^']*',\\'(.*?)\\',)");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), line); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1], args = (*it)[2];
    std::smatch m;
    if (name == "sfig_org_feature" && std::regex_match(args, m, figure)) ++held.kinds["figure flag " + m[1].str()];
    if (const auto k = kKinds.find(name); k != kKinds.end()) ++held.kinds[k->second];
    if (name == "text_string_feature" && std::regex_search(args, m, text))
      held.texts.push_back(platform::Cp932ToUtf8(m[1].str()));
  }
  std::sort(held.texts.begin(), held.texts.end());
  return held;
}

// ---- The P21 form's text: its instances, their keywords and references ----

struct Instance {
  std::set<std::string> keywords;
  std::vector<long> refs;
  std::string text;
};

// A string of the P21 text as UTF-8: '' is an apostrophe, \X2\...\X0\ holds
// UTF-16 code units in hexadecimal.
std::string P21String(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    if (s.compare(i, 4, "\\X2\\") == 0) {
      i += 4;
      while (i + 4 <= s.size() && s.compare(i, 4, "\\X0\\") != 0) {
        const unsigned c = static_cast<unsigned>(std::stoul(s.substr(i, 4), nullptr, 16));
        if (c < 0x80) {
          out += static_cast<char>(c);
        } else if (c < 0x800) {
          out += static_cast<char>(0xC0 | (c >> 6));
          out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
          out += static_cast<char>(0xE0 | (c >> 12));
          out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (c & 0x3F));
        }
        i += 4;
      }
      i += 4;
    } else if (s.compare(i, 2, "''") == 0) {
      out += '\'';
      i += 2;
    } else {
      out += s[i++];
    }
  }
  return out;
}

Held ScanP21(const std::string& bytes) {
  std::map<long, Instance> all;
  const std::regex instance(R"(#(\d+)=([\s\S]*?);\r?\n)");
  const std::regex keyword(R"(([A-Z_0-9]+)\()"), ref(R"(#(\d+))");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), instance); it != std::sregex_iterator(); ++it) {
    Instance& in = all[std::stol((*it)[1])];
    in.text = (*it)[2];
    for (auto k = std::sregex_iterator(in.text.begin(), in.text.end(), keyword); k != std::sregex_iterator(); ++k)
      in.keywords.insert((*k)[1]);
    for (auto r = std::sregex_iterator(in.text.begin(), in.text.end(), ref); r != std::sregex_iterator(); ++r)
      in.refs.push_back(std::stol((*r)[1]));
  }
  const auto is = [&](long id, const char* k) { return all.count(id) && all[id].keywords.count(k); };
  // What the callouts (dimensions, leaders) gather is part of them.
  std::set<long> in_callout;
  for (const auto& [id, in] : all)
    if (in.keywords.count("DRAUGHTING_CALLOUT"))
      for (long r : in.refs) in_callout.insert(r);
  Held held;
  const std::regex literal(R"(^TEXT_LITERAL\w*\('[^']*','((?:[^']|'')*)')");
  for (const auto& [id, in] : all) {
    const auto& k = in.keywords;
    if (k.count("DRAUGHTING_SUBFIGURE_REPRESENTATION")) {
      const bool partial = in.text.find("'$$SXF_FM_") != std::string::npos;
      ++held.kinds[partial ? "figure flag 1" : "figure flag 3"];
    }
    if (k.count("DRAWING_SHEET_REVISION")) ++held.kinds["sheet"];
    if (k.count("LINEAR_DIMENSION")) ++held.kinds["linear dimension"];
    if (k.count("LEADER_DIRECTED_CALLOUT")) ++held.kinds["label"];
    // The members of a composite curve are features of its own.
    if (k.count("COMPOSITE_CURVE_SEGMENT") && is(in.refs.back(), "POLYLINE")) ++held.kinds["polyline"];
    if (in_callout.count(id) || !k.count("STYLED_ITEM")) continue;
    const long item = in.refs.back();  // STYLED_ITEM(styles, item) closes the instance
    if (k.count("ANNOTATION_SUBFIGURE_OCCURRENCE")) ++held.kinds["figure placed"];
    if (k.count("ANNOTATION_CURVE_OCCURRENCE")) {
      if (is(item, "COMPOSITE_CURVE")) ++held.kinds["composite curve"];
      if (is(item, "POLYLINE")) ++held.kinds["polyline"];
      if (is(item, "CIRCLE")) ++held.kinds["circle"];
      if (is(item, "TRIMMED_CURVE")) {
        const long basis = all[item].refs.front();
        ++held.kinds[is(basis, "LINE") ? "line" : is(basis, "CIRCLE") ? "arc" : "other"];
      }
    }
    if (k.count("ANNOTATION_TEXT_OCCURRENCE")) {
      ++held.kinds["text"];
      std::smatch m;
      if (std::regex_search(all[item].text, m, literal)) held.texts.push_back(P21String(m[1]));
    }
    if (k.count("ANNOTATION_FILL_AREA_OCCURRENCE")) {
      // styles -> assignment -> fill style -> its entries
      const long assignment = in.refs[in.refs.size() - 2];
      const long fill = all[assignment].refs.front();
      const long entry = all[fill].refs.front();
      ++held.kinds[is(entry, "FILL_AREA_STYLE_HATCHING") ? "hatching" : "external hatch"];
    }
  }
  std::sort(held.texts.begin(), held.texts.end());
  return held;
}

TEST(SxfFieldDrawing, EachFormReadsEveryFeatureItsTextHolds) {
  struct Form {
    const char* file;
    int mode;
    Held (*scan)(const std::string&);
  };
  for (const Form& form : {Form{"D0LS004Z.SFC", 1, ScanSfc}, Form{"D0LS004Z.P21", 2, ScanP21}}) {
    SCOPED_TRACE(form.file);
    const Held scanned = form.scan(Fixture(form.file));
    const Held read = Read(form.file, form.mode);
    EXPECT_EQ(read.kinds, scanned.kinds);
    EXPECT_EQ(read.texts, scanned.texts);
    // The scan finds the drawing, not nothing.
    EXPECT_EQ(scanned.kinds.at("figure flag 1"), 2);
    EXPECT_GT(scanned.kinds.at("line"), 500);
  }
}

// The texts as placed, those of dimensions and labels too: string, base
// point, place, height and width.
std::multiset<std::string> Texts(const SfcDocument& d) {
  std::multiset<std::string> texts;
  char buffer[160];
  for (const SfcAssembly& a : d.assemblies)
    for (const SxfFeature& f : a.features)
      std::visit(
          [&](const auto& v) {
            const auto& feature = SxfUnbox(v);
            using T = std::decay_t<decltype(feature)>;
            const SxfTextPlacement* place = nullptr;
            const std::string* string = nullptr;
            const char* kind = "";
            if constexpr (std::is_same_v<T, SxfText>) {
              place = &feature.place, string = &feature.text, kind = "text ";
            } else if constexpr (requires { feature.text.place; }) {
              if (feature.text.flag == 0) return;
              place = &feature.text.place, string = &feature.text.text, kind = "callout ";
            }
            if (!place) return;
            std::snprintf(buffer, sizeof buffer, " base %d at %.3f %.3f h %.3f w %.3f angle %.3f", place->base_point,
                          place->x, place->y, place->height, place->width, place->angle);
            texts.insert(kind + platform::Cp932ToUtf8(*string) + buffer);
          },
          f);
  return texts;
}

// The lines by their end points, the arcs by centre, radius and angles, the
// linear dimensions by their lines, extension lines and arrows.
std::multiset<std::string> Curves(const SfcDocument& d) {
  std::multiset<std::string> curves;
  char buffer[160];
  for (const SfcAssembly& a : d.assemblies)
    for (const SxfFeature& f : a.features) {
      if (const auto* l = std::get_if<SxfLine>(&f)) {
        std::snprintf(buffer, sizeof buffer, "line %.3f %.3f %.3f %.3f", l->start_x, l->start_y, l->end_x, l->end_y);
        curves.insert(buffer);
      } else if (const auto* boxed = std::get_if<SxfBoxed<SxfLinearDimension>>(&f)) {
        const SxfLinearDimension& d = SxfUnbox(*boxed);
        std::string text = "dimension";
        for (const double v : {d.start_x, d.start_y, d.end_x, d.end_y}) text += " " + std::to_string(std::lround(v * 1000));
        for (const SxfExtensionLine* e : {&d.extension1, &d.extension2}) {
          text += " extension " + std::to_string(e->flag);
          if (e->flag)
            for (const double v : e->points) text += " " + std::to_string(std::lround(v * 1000));
        }
        // (The arrows' codes are left out: the P21 form names this drawing's
        // arrows "open arrow" where the SFC form gives code 9.)
        for (const SxfArrow* a : {&d.arrow1, &d.arrow2})
          text += " arrow at " + std::to_string(std::lround(a->x * 1000)) + " " + std::to_string(std::lround(a->y * 1000)) +
                  " size " + std::to_string(std::lround(a->size * 1000));
        curves.insert(text);
      } else if (const auto* c = std::get_if<SxfArc>(&f)) {
        std::snprintf(buffer, sizeof buffer, "arc %.3f %.3f r %.3f %.3f-%.3f", c->center_x, c->center_y, c->radius,
                      c->start_angle, c->end_angle);
        curves.insert(buffer);
      }
    }
  return curves;
}

// What only one of the two holds, shown on each side.
void ExpectSame(const std::multiset<std::string>& sfc, const std::multiset<std::string>& p21) {
  std::vector<std::string> only_sfc, only_p21;
  std::set_difference(sfc.begin(), sfc.end(), p21.begin(), p21.end(), std::back_inserter(only_sfc));
  std::set_difference(p21.begin(), p21.end(), sfc.begin(), sfc.end(), std::back_inserter(only_p21));
  EXPECT_EQ(only_sfc, std::vector<std::string>{}) << "only in the SFC form's reading";
  EXPECT_EQ(only_p21, std::vector<std::string>{}) << "only in the P21 form's reading";
}

// Where the forms hold the same values, the readings agree: the P21 form's
// lines given by directions of any length and its texts of every placement
// come out as the SFC form's.
TEST(SxfFieldDrawing, BothFormsOfTheDrawingReadToTheSameTextsAndLines) {
  SfcDocument sfc, p21;
  Read("D0LS004Z.SFC", 1, &sfc);
  Read("D0LS004Z.P21", 2, &p21);
  const std::multiset<std::string> sfc_texts = Texts(sfc), p21_texts = Texts(p21);
  EXPECT_GT(std::count_if(sfc_texts.begin(), sfc_texts.end(), [](const std::string& t) { return t.starts_with("callout "); }),
            100);
  std::set<int> bases;
  for (const SfcAssembly& a : sfc.assemblies)
    for (const SxfFeature& f : a.features)
      if (const auto* t = std::get_if<SxfText>(&f)) bases.insert(t->place.base_point);
  EXPECT_GE(bases.size(), 5u) << "the drawing holds texts of several placements";
  ExpectSame(sfc_texts, p21_texts);
  ExpectSame(Curves(sfc), Curves(p21));
  // The sheet: A1 across, 841 by 594.
  for (const SfcDocument* d : {&sfc, &p21}) {
    const auto sheet = std::find_if(d->assemblies.begin(), d->assemblies.end(),
                                    [](const SfcAssembly& a) { return std::holds_alternative<SxfSheet>(a.assembly); });
    ASSERT_NE(sheet, d->assemblies.end());
    const SxfSheet& s = std::get<SxfSheet>(sheet->assembly);
    EXPECT_EQ(std::vector<int>({s.type, s.orient, s.x, s.y}), std::vector<int>({1, 1, 841, 594}));
  }
}

}  // namespace
}  // namespace field_drawing
}  // namespace exchange::sxf
