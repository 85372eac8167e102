/*
 * Flattens the figures of a drawing into maps of named numbers and strings, once from the
 * program's own records and once from the JSON an independent script returns, and lists where the
 * two differ. ProgramFigures and IndependentFigures produce the same shape, and
 * ReaderDisagreements pairs their figures kind by kind, whatever order each reader gives them in.
 * The field names are the contract between the two sides: a key written here has to be spelled as
 * the script spells it, or the field is reported as missing. An empty result means agreement on
 * the fields the program gives.
 */
#include "journeys/readers_agree.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "document/dimensions.h"
#include "document/leaders.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "journeys/independent_script.h"
#include "platform/cp932.h"
#include "text/text_string.h"

namespace journeys {

namespace {

namespace f = geometry::fields;
using geometry::Get;
using geometry::PrimitiveRecord;

// The prefix goes in front of each key, so one helper can fill a figure's own fields or those of a
// part; ProgramFigures passes an empty one.
void PutAttributes(const PrimitiveRecord* head, const std::string& prefix, DecodedFigure* out) {
  out->numbers[prefix + "layer"] = head->layer();
  out->numbers[prefix + "color"] = head->color();
  out->numbers[prefix + "ltype"] = head->ltype();
  out->numbers[prefix + "width"] = head->width();
  out->numbers[prefix + "group"] = head->group();
}

// `available` is the number of records from `head` on that the text may occupy: the rest of the
// used records for a text of its own, the member's count for a label inside a dimension or leader.
void PutText(const PrimitiveRecord* head, int available, const std::string& prefix, DecodedFigure* out) {
  auto& n = out->numbers;
  n[prefix + "x"] = Get(head, f::text::x);
  n[prefix + "y"] = Get(head, f::text::y);
  n[prefix + "takasa"] = Get(head, f::text::takasa);
  n[prefix + "haba"] = Get(head, f::text::haba);
  n[prefix + "kankaku"] = Get(head, f::text::kankaku);
  n[prefix + "kaiten"] = Get(head, f::text::kaiten);
  n[prefix + "genten"] = Get(head, f::text::genten);
  n[prefix + "tateflag"] = Get(head, f::text::tateflag);
  // Only a numeric text has a value of its own, so a plain text gets no such key and none is asked
  // of the independent side.
  if (head->type() == geometry::OBJ_NUMTEXT) n[prefix + "value"] = Get(head, f::text::value);
  std::string raw;
  ::text::GetTextStringRaw(head, available, &raw);
  // The record holds CP932 bytes while the strings taken from the JSON are UTF-8, so without the
  // conversion any Japanese text would be reported as different.
  out->strings[prefix + "text"] = platform::Cp932ToUtf8(raw);
}

// A line or an arc of a polyline, under the independent reader's names.
void PutSegment(const PrimitiveRecord* segment, const std::string& prefix, DecodedFigure* out) {
  // A segment of another type adds no fields here, yet the caller has already used up an index for
  // it.
  auto& n = out->numbers;
  if (segment->type() == geometry::OBJ_LINE) {
    n[prefix + "x1"] = Get(segment, f::line::x1);
    n[prefix + "y1"] = Get(segment, f::line::y1);
    n[prefix + "x2"] = Get(segment, f::line::x2);
    n[prefix + "y2"] = Get(segment, f::line::y2);
  } else if (segment->type() == geometry::OBJ_ARC) {
    n[prefix + "x"] = Get(segment, f::circle::x);
    n[prefix + "y"] = Get(segment, f::circle::y);
    n[prefix + "r"] = Get(segment, f::circle::r);
    n[prefix + "sdeg"] = Get(segment, f::circle::sdeg);
    n[prefix + "edeg"] = Get(segment, f::circle::edeg);
    // The flag bit is reduced to 1 or 0, the same form IndependentFigures gives a JSON boolean, so
    // that the two compare as numbers.
    n[prefix + "reversed"] = (segment->flag() & geometry::kFlagReversed) ? 1 : 0;
  }
}

void PutLine3d(const PrimitiveRecord* line, const std::string& prefix, DecodedFigure* out) {
  auto& n = out->numbers;
  n[prefix + "x1"] = Get(line, f::line3d::x1), n[prefix + "y1"] = Get(line, f::line3d::y1);
  n[prefix + "z1"] = Get(line, f::line3d::z1), n[prefix + "x2"] = Get(line, f::line3d::x2);
  n[prefix + "y2"] = Get(line, f::line3d::y2), n[prefix + "z2"] = Get(line, f::line3d::z2);
}

// Dimension and leader members are read by plain offsets from the document headers, not through
// the typed field descriptors that Get takes.
double At(const PrimitiveRecord* record, int offset) { return record->Get<double>(offset); }

// The parts of a dimension or a leader a user sees: a dimension's measured
// points, a leader's lines, and the text either shows.
void PutAnnotation(const PrimitiveRecord* records, int head, int used, DecodedFigure* out) {
  auto& n = out->numbers;
  // Both counters serve twice: as the index in the keys while walking and as the total stored at
  // the end.
  int extension_lines = 0, leader_lines = 0;
  bool labelled = false;
  for (geometry::PrimitiveSpan member : geometry::WalkMembers(records, head, used)) {
    const PrimitiveRecord* m = records + member.index;
    namespace d = document::dim;
    switch (m->type()) {
      case geometry::OBJ2_DIML:
        n["diml.xdim1"] = At(m, d::kX1), n["diml.ydim1"] = At(m, d::kY1);
        n["diml.xdim2"] = At(m, d::kX2), n["diml.ydim2"] = At(m, d::kY2);
        break;
      case geometry::OBJ2_DIMA:
        n["dima.xdim"] = At(m, d::kCX), n["dima.ydim"] = At(m, d::kCY), n["dima.rdim"] = At(m, d::kR);
        n["dima.sdim"] = At(m, d::kS), n["dima.edim"] = At(m, d::kE);
        break;
      case geometry::OBJ2_EXTL: {
        // The index is taken before it is raised, so the first extension line is "extl[0]." and
        // the second "extl[1].", in the order the members are walked.
        const std::string at = "extl[" + std::to_string(extension_lines++) + "].";
        n[at + "xext"] = At(m, d::kEX), n[at + "yext"] = At(m, d::kEY);
        break;
      }
      case geometry::OBJ2_LEADL: {
        const std::string at = "segments[" + std::to_string(leader_lines++) + "].";
        n[at + "x1"] = At(m, document::lead::kX1), n[at + "y1"] = At(m, document::lead::kY1);
        n[at + "x2"] = At(m, document::lead::kX2), n[at + "y2"] = At(m, document::lead::kY2);
        break;
      }
      case geometry::OBJ_TEXT:
      case geometry::OBJ_NUMTEXT:
        // Only the first text member becomes the label; a later one would overwrite its fields.
        // The break leaves the switch, and the walk goes on to the remaining members.
        if (labelled) break;
        labelled = true;
        PutText(m, member.count, "label.", out);
        out->strings["text"] = out->strings["label.text"];
        break;
      default:
        break;
    }
  }
  // The head's type decides which total is written, even when it is 0, so a dimension without
  // extension lines still has its count compared.
  if (records[head].type() == geometry::OBJ_DIM) {
    n["dimid"] = Get(records + head, document::dim::dimid);
    n["extl#"] = extension_lines;
  } else {
    n["segments#"] = leader_lines;
  }
}

// Numbers agree within a billionth of the larger (the two readers decode the
// same bytes, so only the printing of a double may differ).
bool SameNumber(double a, double b) {
  // NaN is unequal even to itself, so two NaNs are accepted here explicitly and a NaN against a
  // number is a difference.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // The equality test comes first because the difference of two equal infinities is NaN and would
  // fail the tolerance. The floor of 1.0 keeps the tolerance at 1e-9 for small values, where a
  // purely relative one would shrink towards zero; at 20000 it is 0.00002.
  return a == b || std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// The fields the program gives that the independent reading lacks or reads
// otherwise, each "field: program against independent".
std::vector<std::string> DifferingFields(const DecodedFigure& program, const DecodedFigure& independent) {
  // The loops run over the program's fields alone, so a field that only the independent reading
  // has is not listed.
  std::vector<std::string> differ;
  std::ostringstream out;
  // The default six digits would print 20000.01 and 20000.02 both as 20000; twelve show any
  // difference that exceeds the tolerance.
  out.precision(12);
  for (const auto& [name, value] : program.numbers) {
    const auto found = independent.numbers.find(name);
    if (found != independent.numbers.end() && SameNumber(value, found->second)) continue;
    // The one stream serves every message: its text is emptied for each, while its precision stays
    // set.
    out.str("");
    out << name << ": " << value << " against ";
    if (found == independent.numbers.end())
      out << "none";
    else
      out << found->second;
    differ.push_back(out.str());
  }
  for (const auto& [name, value] : program.strings) {
    const auto found = independent.strings.find(name);
    // Strings have no tolerance: they agree only byte for byte.
    if (found != independent.strings.end() && found->second == value) continue;
    differ.push_back(name + ": '" + value + "' against " +
                     (found == independent.strings.end() ? std::string("none") : "'" + found->second + "'"));
  }
  return differ;
}

// The independent reader's name of a kind, for messages.
std::string KindName(int type) {
  static const std::map<int, const char*> names = {
      {geometry::OBJ_POINT, "OBJ_POINT"},     {geometry::OBJ_LINE, "OBJ_LINE"},
      {geometry::OBJ_CIRCLE, "OBJ_CIRCLE"},   {geometry::OBJ_ARC, "OBJ_ARC"},
      {geometry::OBJ_TEXT, "OBJ_TEXT"},       {geometry::OBJ_BLOCK, "OBJ_BLOCK"},
      {geometry::OBJ_ELLIPSE, "OBJ_ELLIPSE"}, {geometry::OBJ_EARC, "OBJ_EARC"},
      {geometry::OBJ_POLYLINE, "OBJ_POLYLINE"}, {geometry::OBJ_3DPOLY, "OBJ_3DPOLY"},
      {geometry::OBJ_3DLINE, "OBJ_3DLINE"},   {geometry::OBJ_NUMTEXT, "OBJ_NUMTEXT"},
      {geometry::OBJ_DIM, "OBJ_DIM"},         {geometry::OBJ_LEADER, "OBJ_LEADER"},
      {geometry::OBJ_PACKAGE, "OBJ_PACKAGE"},
  };
  const auto found = names.find(type);
  // Kinds not in the table, such as cameras and lights, are still compared and appear in messages
  // by their number.
  return found != names.end() ? found->second : "type " + std::to_string(type);
}

// Whether a figure is one the program derives from another after every read
// (a block reference's, a dimension's or a leader's package, a curve's
// generated polyline), which a writer may leave out of the file: its owner
// is compared instead.
bool Derived(const DecodedFigure& figure) {
  // A missing field reads as -1, which equals none of the kinds tested below, so a figure without
  // it counts as not derived and is compared.
  auto number = [&figure](const char* name) {
    const auto found = figure.numbers.find(name);
    return found == figure.numbers.end() ? -1.0 : found->second;
  };
  if (figure.type == geometry::OBJ_PACKAGE) {
    const double kind = number("packageid");
    // Packages of other kinds are compared like any figure, as they have no owner to stand for
    // them.
    return kind == 1 || kind == 3 || kind == 4;
  }
  return figure.type == geometry::OBJ_POLYLINE && number("polyid") == 1;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
  return joined;
}

}  // namespace

DecodedDrawing ProgramFigures(const document::COrvaneDoc& doc) {
  DecodedDrawing figures;
  const PrimitiveRecord* records = doc.records();
  const int used = doc.used_count();
  for (geometry::PrimitiveSpan span : geometry::WalkLivePrimitives(records, used)) {
    const PrimitiveRecord* r = records + span.index;
    DecodedFigure figure;
    figure.type = r->type();
    // Attributes are taken before the switch, so a kind without a case of its own is still
    // compared by layer, colour, line type, width and group.
    PutAttributes(r, "", &figure);
    auto& n = figure.numbers;
    switch (r->type()) {
      case geometry::OBJ_POINT:
        n["x"] = Get(r, f::point::x), n["y"] = Get(r, f::point::y);
        break;
      case geometry::OBJ_LINE:
        n["x1"] = Get(r, f::line::x1), n["y1"] = Get(r, f::line::y1);
        n["x2"] = Get(r, f::line::x2), n["y2"] = Get(r, f::line::y2);
        break;
      case geometry::OBJ_CIRCLE:
      case geometry::OBJ_ARC:
        n["x"] = Get(r, f::circle::x), n["y"] = Get(r, f::circle::y), n["r"] = Get(r, f::circle::r);
        n["fillcolor"] = Get(r, f::circle::fillcolor);
        // Circles and arcs share one record layout; the angles are given for arcs only, so a
        // circle's are left out of the comparison.
        if (r->type() == geometry::OBJ_ARC) n["sdeg"] = Get(r, f::circle::sdeg), n["edeg"] = Get(r, f::circle::edeg);
        break;
      case geometry::OBJ_ELLIPSE:
      case geometry::OBJ_EARC:
        n["x"] = Get(r, f::ellipse::x), n["y"] = Get(r, f::ellipse::y);
        n["xr"] = Get(r, f::ellipse::xr), n["yr"] = Get(r, f::ellipse::yr);
        n["rotate"] = Get(r, f::ellipse::rotate);
        if (r->type() == geometry::OBJ_EARC)
          n["sdeg"] = Get(r, f::ellipse::sdeg), n["edeg"] = Get(r, f::ellipse::edeg);
        break;
      case geometry::OBJ_TEXT:
      case geometry::OBJ_NUMTEXT:
        PutText(r, used - span.index, "", &figure);
        break;
      case geometry::OBJ_POLYLINE: {
        n["polyid"] = Get(r, f::polyline::polyid);
        // One bit of polyflag is compared; the others are not looked at.
        n["closed"] = (Get(r, f::polyline::polyflag) & f::polyline::kClosed) ? 1 : 0;
        int segments = 0;
        // Each member takes an index, whatever its type, so "segments#" is the number of members
        // walked. The 3D polyline below differs: there only 3D lines are numbered and counted.
        for (geometry::PrimitiveSpan member : geometry::WalkMembers(records, span.index, used))
          PutSegment(records + member.index, "segments[" + std::to_string(segments++) + "].", &figure);
        n["segments#"] = segments;
        break;
      }
      case geometry::OBJ_3DLINE:
        PutLine3d(r, "", &figure);
        break;
      case geometry::OBJ_DIM:
      case geometry::OBJ_LEADER:
        PutAnnotation(records, span.index, used, &figure);
        break;
      case geometry::OBJ_3DPOLY: {
        int segments = 0;
        for (geometry::PrimitiveSpan member : geometry::WalkMembers(records, span.index, used)) {
          const PrimitiveRecord* m = records + member.index;
          if (m->type() == geometry::OBJ_3DLINE) PutLine3d(m, "segments[" + std::to_string(segments++) + "].", &figure);
        }
        n["segments#"] = segments;
        break;
      }
      case geometry::OBJ_CAMERA:
        figure.strings["camera_name"] = platform::Cp932ToUtf8(geometry::GetText(r, f::camera::Name));
        n["ex"] = Get(r, f::camera::ex), n["ey"] = Get(r, f::camera::ey), n["ez"] = Get(r, f::camera::ez);
        n["tx"] = Get(r, f::camera::tx), n["ty"] = Get(r, f::camera::ty), n["tz"] = Get(r, f::camera::tz);
        break;
      case geometry::OBJ_LIGHT:
        n["x0"] = Get(r, f::light::x0), n["y0"] = Get(r, f::light::y0), n["z0"] = Get(r, f::light::z0);
        n["x1"] = Get(r, f::light::x1), n["y1"] = Get(r, f::light::y1), n["z1"] = Get(r, f::light::z1);
        break;
      case geometry::OBJ_PACKAGE:
        n["packageid"] = Get(r, f::package::packageid);
        break;
      default:
        break;
    }
    figures.push_back(std::move(figure));
  }
  return figures;
}

// An empty drawing comes back both on failure and for a file without figures, so the caller has to
// look at `error`, which is cleared on success. It is written through unchecked and must not be
// null.
DecodedDrawing IndependentFigures(const std::filesystem::path& file, std::string* error) {
  QJsonObject o;
  if (!RunIndependentScript(ORV_JOURNEY_INDEPENDENT_FIGURES, {QString::fromStdString(file.string())}, file.string(),
                            &o, error))
    return {};
  DecodedDrawing figures;
  for (const QJsonValue& entry : o.value(QStringLiteral("figures")).toArray()) {
    DecodedFigure figure;
    figure.type = entry.toObject().value(QStringLiteral("type")).toInt();
    const QJsonObject fields = entry.toObject().value(QStringLiteral("fields")).toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const std::string name = it.key().toStdString();
      // Booleans become 1 or 0 to meet "closed" and "reversed" of the program's side. Whatever is
      // neither number nor boolean lands among the strings.
      if (it.value().isDouble())
        figure.numbers[name] = it.value().toDouble();
      else if (it.value().isBool())
        figure.numbers[name] = it.value().toBool() ? 1 : 0;
      else
        figure.strings[name] = it.value().toString().toStdString();
    }
    figures.push_back(std::move(figure));
  }
  error->clear();
  return figures;
}

std::vector<std::string> ReaderDisagreements(const DecodedDrawing& program, const DecodedDrawing& independent) {
  std::vector<std::string> disagreements;
  // The union of both sides' types makes a kind that only one reader found show up as a count
  // difference. Being a set, it also gives the messages in ascending order of type.
  std::set<int> types;
  for (const DecodedFigure& figure : program) types.insert(figure.type);
  for (const DecodedFigure& figure : independent) types.insert(figure.type);
  for (int type : types) {
    // These point into the two arguments, which stay unchanged throughout, and derived figures are
    // dropped from both sides before anything is counted.
    std::vector<const DecodedFigure*> ours, theirs;
    for (const DecodedFigure& figure : program)
      if (figure.type == type && !Derived(figure)) ours.push_back(&figure);
    for (const DecodedFigure& figure : independent)
      if (figure.type == type && !Derived(figure)) theirs.push_back(&figure);
    if (ours.size() != theirs.size())
      disagreements.push_back("the program reads " + std::to_string(ours.size()) + " " + KindName(type) +
                              ", the independent reader " + std::to_string(theirs.size()));
    // First every figure that has its exact match, so that a figure which
    // differs is named against the nearest of those left over.
    std::vector<bool> taken(theirs.size(), false);
    // With program lines A and B against B and a changed A, naming A at once could take B as its
    // nearest and leave the true B without its match. Hence A waits here until B has been paired.
    std::vector<const DecodedFigure*> unmatched;
    // A figure of the other side can be taken once, so two identical lines in the program need two
    // in the independent reading.
    for (const DecodedFigure* figure : ours) {
      bool matched = false;
      for (size_t k = 0; k < theirs.size() && !matched; ++k)
        if (!taken[k] && DifferingFields(*figure, *theirs[k]).empty()) taken[k] = matched = true;
      if (!matched) unmatched.push_back(figure);
    }
    for (const DecodedFigure* figure : unmatched) {
      std::vector<std::string> nearest;
      // The size of `theirs` stands for "none found yet". The nearest is the one with the fewest
      // differing fields, and on a tie the earlier one stays.
      size_t nearest_at = theirs.size();
      for (size_t k = 0; k < theirs.size(); ++k) {
        if (taken[k]) continue;
        std::vector<std::string> differ = DifferingFields(*figure, *theirs[k]);
        if (nearest_at == theirs.size() || differ.size() < nearest.size()) nearest = std::move(differ), nearest_at = k;
      }
      // With 3 figures against 2, the last one unmatched finds everything taken; the count message
      // above already covers it, so it adds nothing.
      if (nearest_at == theirs.size()) {
        if (ours.size() == theirs.size())
          disagreements.push_back("an " + KindName(type) + " has no match");
        continue;
      }
      // Marking it keeps two differing figures from being named against the same counterpart.
      taken[nearest_at] = true;
      disagreements.push_back("an " + KindName(type) + " reads differently: " + Join(nearest));
    }
  }
  return disagreements;
}

}  // namespace journeys
