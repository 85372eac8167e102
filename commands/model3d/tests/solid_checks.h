// Test helpers: the faces of a placed primitive read back from the drawing,
// and the check that faces close a solid that faces outwards.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "commands/model3d/solid_kit.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"

namespace commands::model3d::testing {

// The points of the face whose head is at `index` (its first point, then
// the end of every edge).
inline Loop FaceAt(const document::COrvaneDoc& doc, int index) {
  namespace f = geometry::fields::line3d;
  const geometry::PrimitiveRecord* head = doc.RecordAt(index);
  Loop loop;
  const int n = head->nrec();
  for (int k = 1; k < n; ++k) {
    const geometry::PrimitiveRecord* e = doc.RecordAt(index + k);
    if (k == 1) loop.push_back({geometry::Get(e, f::x1), geometry::Get(e, f::y1), geometry::Get(e, f::z1)});
    loop.push_back({geometry::Get(e, f::x2), geometry::Get(e, f::y2), geometry::Get(e, f::z2)});
  }
  return loop;
}

// The faces of the package whose head is at `index`.
inline std::vector<Loop> PackageFaces(const document::COrvaneDoc& doc, int index) {
  std::vector<Loop> faces;
  const int end = index + doc.RecordAt(index)->nrec();
  for (int i = index + 1; i < end;) {
    faces.push_back(FaceAt(doc, i));
    i += std::max<int>(1, doc.RecordAt(i)->nrec());
  }
  return faces;
}

// Every loop of the faces and faces with holes among the records
// [first, end) (a package head with its members, or loose faces).
inline std::vector<Loop> ShellLoops(const document::COrvaneDoc& doc, int first, int end) {
  std::vector<Loop> loops;
  for (int i = first; i < end;) {
    const geometry::PrimitiveRecord* r = doc.RecordAt(i);
    if (r->type() == geometry::OBJ_3DPOLY) loops.push_back(FaceAt(doc, i));
    // A package head and a face with holes are entered: their loops follow.
    const bool enter = r->type() == geometry::OBJ_PACKAGE || r->type() == geometry::OBJ_3DHOLE;
    i += enter ? 1 : std::max<int>(1, r->nrec());
  }
  return loops;
}

// "" when every edge is used exactly twice, in opposite directions, and the
// signed volume is positive; otherwise what is wrong.
inline std::string SolidFault(const std::vector<Loop>& faces) {
  using Key = std::tuple<long long, long long, long long>;
  auto key = [](Point3d p) {
    return Key{std::llround(p.x * 1000), std::llround(p.y * 1000), std::llround(p.z * 1000)};
  };
  std::map<std::pair<Key, Key>, int> edges;
  double volume = 0;
  for (const Loop& f : faces) {
    if (f.size() < 4) return "a face of fewer than three corners";
    if (key(f.front()) != key(f.back())) return "a face that does not close";
    for (std::size_t i = 0; i + 1 < f.size(); ++i) ++edges[{key(f[i]), key(f[i + 1])}];
    for (std::size_t i = 1; i + 2 < f.size(); ++i) {
      const Point3d a = f[0], b = f[i], c = f[i + 1];
      volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
                 a.z * (b.x * c.y - b.y * c.x)) / 6;
    }
  }
  for (const auto& [e, n] : edges) {
    if (n != 1) return "an edge used twice in one direction";
    auto back = edges.find({e.second, e.first});
    if (back == edges.end() || back->second != 1) return "an edge without its opposite";
  }
  if (!(volume > 0)) return "faces turned inwards (volume " + std::to_string(volume) + ")";
  return "";
}

}  // namespace commands::model3d::testing
