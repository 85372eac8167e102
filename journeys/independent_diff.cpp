/*
 * Turns the differences an external script prints for two drawing files into a typed list, and
 * gathers that flat list into changes per figure. IndependentDiff fills the list; ChangesInPlace
 * groups its field entries by figure, and PairOneSided matches the figures listed on one side
 * only. FigureChanges joins both results, while OnlyBefore and OnlyAfter return what the pairing
 * left over. The pairing is worked out anew at each call from the same list, so the three agree as
 * long as the list is not altered in between.
 */
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <tuple>

#include "journeys/independent_script.h"
#include "journeys/journey_harness.h"

namespace journeys {

namespace {

// A boolean becomes the number 1 or 0 and so compares with numbers. A value that is missing, null
// or a list becomes an empty text, because toString gives an empty string for whatever is not one.
DiffValue ValueOf(const QJsonValue& value) {
  DiffValue read;
  if (value.isDouble()) {
    read.is_number = true;
    read.number = value.toDouble();
  } else if (value.isBool()) {
    read.is_number = true;
    read.number = value.toBool() ? 1 : 0;
  } else {
    read.text = value.toString().toStdString();
  }
  return read;
}

// As the reader's diff compares: numbers within a millionth of the larger.
bool SameValue(const DiffValue& a, const DiffValue& b) {
  // A number and a text are never the same, not even 5 and "5".
  if (a.is_number != b.is_number) return false;
  if (!a.is_number) return a.text == b.text;
  // The 1.0 keeps the tolerance from shrinking to nothing near zero: values around 0.5 may lie
  // 0.000001 apart, values around 2000000 may lie 2 apart.
  return std::abs(a.number - b.number) <= 1e-6 * std::max({1.0, std::abs(a.number), std::abs(b.number)});
}

// The figures the diff lists on one side only, with what FigureChanges
// pairs of them: a removed figure with an added one of its kind in its
// block that holds the same values, then the k-th of those left with the
// k-th added one left.
struct Pairing {
  // The pointers lead into the list given to PairOneSided; they hold only while that list lives
  // and is not resized.
  std::vector<std::pair<const DrawingDifference*, const DrawingDifference*>> pairs;
  std::vector<const DrawingDifference*> only_before, only_after;
};

// Entries of the kinds kChanged and kOther take no part. Each removed or added entry ends up
// either in one pair or in one of the two leftover lists.
Pairing PairOneSided(const std::vector<DrawingDifference>& differences) {
  Pairing pairing;
  std::vector<const DrawingDifference*> removed, added;
  for (const DrawingDifference& d : differences) {
    if (d.kind == DrawingDifference::kOnlyBefore) removed.push_back(&d);
    if (d.kind == DrawingDifference::kOnlyAfter) added.push_back(&d);
  }
  // Shared by both passes, so that an added figure the first pass used is not given out again by
  // the second.
  std::vector<bool> taken(added.size(), false);
  // A figure rewritten unchanged at another record first finds its twin:
  // figures an undo brings back at the end of the records would otherwise
  // pair by file order with other figures of their kind and show changes
  // no figure has.
  std::vector<const DrawingDifference*> unpaired;
  // With A and B removed and B and A added, this pass pairs A with A and B with B. Pairing by
  // order alone would give A with B and B with A, two changes where there are none.
  for (const DrawingDifference* gone : removed) {
    bool paired = false;
    for (size_t k = 0; k < added.size() && !paired; ++k) {
      if (taken[k] || added[k]->figure != gone->figure || added[k]->block != gone->block ||
          !FigureChange::Between(*gone, *added[k]).fields.empty())
        continue;
      taken[k] = paired = true;
      pairing.pairs.push_back({gone, added[k]});
    }
    if (!paired) unpaired.push_back(gone);
  }
  // Here the values may differ, which is what makes the pair a change. With three removed and two
  // added of one kind and block, the third removed one stays in only_before.
  for (const DrawingDifference* gone : unpaired) {
    bool paired = false;
    for (size_t k = 0; k < added.size() && !paired; ++k) {
      if (taken[k] || added[k]->figure != gone->figure || added[k]->block != gone->block) continue;
      taken[k] = paired = true;
      pairing.pairs.push_back({gone, added[k]});
    }
    if (!paired) pairing.only_before.push_back(gone);
  }
  for (size_t k = 0; k < added.size(); ++k)
    if (!taken[k]) pairing.only_after.push_back(added[k]);
  return pairing;
}

}  // namespace

// Texts stand in quotes, so '5' and 5 can be told apart in a message. Numbers show at most 12
// significant digits.
std::string DiffValue::Describe() const {
  if (!is_number) return "'" + text + "'";
  std::ostringstream out;
  out.precision(12);
  out << number;
  return out.str();
}

std::string FigureChange::FieldNames() const {
  std::string names;
  for (const auto& [name, values] : fields) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// Block and kind are taken from the removed figure alone; PairOneSided pairs only figures that
// agree in both.
FigureChange FigureChange::Between(const DrawingDifference& removed, const DrawingDifference& added) {
  FigureChange change{removed.block, removed.figure, removed.before_record, added.after_record, {}};
  // The names of both sides are needed: a value that only the added figure holds would otherwise
  // go unnoticed.
  std::set<std::string> names;
  for (const auto& [name, value] : removed.values) names.insert(name);
  for (const auto& [name, value] : added.values) names.insert(name);
  for (const std::string& name : names) {
    DiffValue none;
    none.text = "(none)";
    const auto a = removed.values.find(name), b = added.values.find(name);
    const DiffValue& before = a == removed.values.end() ? none : a->second;
    const DiffValue& after = b == added.values.end() ? none : b->second;
    if (!SameValue(before, after)) change.fields[name] = {before, after};
  }
  return change;
}

// The list has one entry for each changed field. A figure with a new layer and a new width gives
// two entries, which become one FigureChange with two fields.
std::vector<FigureChange> DrawingDiff::ChangesInPlace() const {
  std::vector<FigureChange> changes;
  for (const DrawingDifference& d : differences) {
    if (d.kind != DrawingDifference::kChanged) continue;
    auto same_figure = [&d](const FigureChange& c) {
      return c.block == d.block && c.before_record == d.before_record && c.after_record == d.after_record;
    };
    auto found = std::find_if(changes.begin(), changes.end(), same_figure);
    if (found == changes.end()) {
      changes.push_back({d.block, d.figure, d.before_record, d.after_record, {}});
      // The push_back may have moved the vector's storage, so the iterator from the search cannot
      // be used any more.
      found = changes.end() - 1;
    }
    found->fields[d.field] = {d.before, d.after};
  }
  return changes;
}

std::vector<FigureChange> DrawingDiff::FigureChanges() const {
  std::vector<FigureChange> changes = ChangesInPlace();
  for (const auto& [gone, come] : PairOneSided(differences).pairs) changes.push_back(FigureChange::Between(*gone, *come));
  // Orders by block, then by the record the figure had before. Being stable, it leaves a change in
  // place ahead of a paired one where both are equal.
  std::stable_sort(changes.begin(), changes.end(), [](const FigureChange& a, const FigureChange& b) {
    return std::tie(a.block, a.before_record) < std::tie(b.block, b.before_record);
  });
  return changes;
}

// The pointers lead into this object's own differences, so they must not be kept longer than it.
std::vector<const DrawingDifference*> DrawingDiff::OnlyBefore() const {
  return PairOneSided(differences).only_before;
}

std::vector<const DrawingDifference*> DrawingDiff::OnlyAfter() const {
  return PairOneSided(differences).only_after;
}

std::string DrawingDiff::Describe() const {
  if (!read) return error;
  std::string lines;
  for (const DrawingDifference& d : differences) lines += "  " + d.line + "\n";
  return lines.empty() ? std::string("  (no difference)\n") : lines;
}

// On failure `read` stays false, `error` says why and the list is empty. Names to ignore go out as
// one argument: layer and width become "--ignore=layer,width".
DrawingDiff IndependentDiff(const std::filesystem::path& before, const std::filesystem::path& after,
                            const std::vector<std::string>& ignore) {
  DrawingDiff diff;
  QStringList arguments = {QString::fromStdString(before.string()), QString::fromStdString(after.string())};
  if (!ignore.empty()) {
    QStringList names;
    for (const std::string& name : ignore) names << QString::fromStdString(name);
    arguments << QStringLiteral("--ignore=") + names.join(QLatin1Char(','));
  }
  QJsonObject o;
  if (!RunIndependentScript(ORV_JOURNEY_INDEPENDENT_DIFF, arguments, before.string() + " and " + after.string(), &o,
                            &diff.error))
    return diff;
  for (const QJsonValue& entry : o.value(QStringLiteral("differences")).toArray()) {
    const QJsonObject e = entry.toObject();
    DrawingDifference d;
    const QString sign = e.value(QStringLiteral("sign")).toString();
    // An unfamiliar sign is kept as kOther. Neither ChangesInPlace nor PairOneSided takes it up,
    // but Describe still prints its line.
    d.kind = sign == QLatin1String("~")   ? DrawingDifference::kChanged
             : sign == QLatin1String("-") ? DrawingDifference::kOnlyBefore
             : sign == QLatin1String("+") ? DrawingDifference::kOnlyAfter
                                          : DrawingDifference::kOther;
    d.block = e.value(QStringLiteral("block")).toString().toStdString();
    d.figure = e.value(QStringLiteral("figure")).toString().toStdString();
    // -1 marks a side on which the entry has no record number, as 0 could be a real one.
    d.before_record = e.value(QStringLiteral("before_record")).toInt(-1);
    d.after_record = e.value(QStringLiteral("after_record")).toInt(-1);
    d.field = e.value(QStringLiteral("field")).toString().toStdString();
    d.before = ValueOf(e.value(QStringLiteral("before")));
    d.after = ValueOf(e.value(QStringLiteral("after")));
    const QJsonObject values = e.value(QStringLiteral("values")).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) d.values[it.key().toStdString()] = ValueOf(it.value());
    d.line = e.value(QStringLiteral("line")).toString().toStdString();
    diff.differences.push_back(std::move(d));
  }
  diff.read = true;
  return diff;
}

}  // namespace journeys
