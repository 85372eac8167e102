/*
 * Turns chains of 3D edges into closed face loops. SkinFaces drives the work on its own copy of
 * the sections: it resamples them and evens out their counts in the order the settings ask for,
 * turns each section to match the one before it, then aligns and joins them pair by pair. The
 * steps edit sections in place, so each pair starts from what the pair before it left. An edge
 * stores both its ends, so any step that moves or inserts a vertex must write it into both edges
 * that meet there.
 */
#include "commands/model3d/skin_sections.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "command/point3d_math.h"
#include "geometry/cubic_bspline.h"

namespace commands::model3d {

namespace {


// Reversing the order alone would break the chain, so the ends of each edge are swapped too:
// (A,B),(B,C) becomes (C,B),(B,A).
void Reverse(SkinSection* s) {
  std::reverse(s->edges.begin(), s->edges.end());
  for (SectionEdge& e : s->edges) std::swap(e.a, e.b);
}

// The normal of a closed section by Newell's sum (its length twice the
// area), and its area centroid.
Point3d Normal(const SkinSection& s) {
  // The cross products are taken about the origin, but for a closed chain the sum does not depend
  // on where it lies. A unit square run counterclockwise in x and y gives (0,0,2).
  Point3d n;
  for (const SectionEdge& e : s.edges) n = Add(n, Cross(e.a, e.b));
  return n;
}

Point3d Centroid(const SkinSection& s, Point3d n) {
  const Point3d v1 = s.edges.front().a;
  Point3d sum;
  double weight = 0;
  // Fans triangles out from the first vertex; the first and last edges touch that vertex and are
  // left out. Weights are signed against n, so the fan triangles outside a concave outline
  // subtract themselves.
  for (std::size_t k = 1; k + 1 < s.edges.size(); ++k) {
    const Point3d p = s.edges[k].a, q = s.edges[k].b;
    const double w = Dot(Cross(Sub(p, v1), Sub(q, v1)), n);
    sum = Add(sum, Scale(w / 3, Add(Add(v1, p), q)));
    weight += w;
  }
  // A fan without weight, such as that of a two-edge section, falls back to the mean of the
  // vertices instead of dividing by zero.
  if (weight != 0) return Scale(1 / weight, sum);
  Point3d mean;
  for (const SectionEdge& e : s.edges) mean = Add(mean, e.a);
  return Scale(1.0 / static_cast<double>(s.edges.size()), mean);
}

Loop Triangle(Point3d a, Point3d b, Point3d c) { return {a, b, c, a}; }

}  // namespace

Point3d SkinSection::Vertex(int k) const {
  // With 3 edges, k of 1 to 3 gives the edge starts and 4 the end of the last edge. Needs k of at
  // least 1 and a section that has an edge.
  if (k <= static_cast<int>(edges.size())) return edges[k - 1].a;
  return edges.back().b;
}

int CleanSection(SkinSection* s) {
  // Only an exact length of 0 counts. The two ends of such an edge coincide, so its neighbours
  // still join once it is gone. A result of 1 means no edge is left.
  s->edges.erase(std::remove_if(s->edges.begin(), s->edges.end(),
                                [](const SectionEdge& e) { return Distance(e.a, e.b) == 0; }),
                 s->edges.end());
  return s->records();
}

void TrimSection(SkinSection* s, int a, int b) {
  if (b < a) std::swap(a, b);
  const int n = s->records();
  a = std::clamp(a, 1, n);
  b = std::clamp(b, 1, n);
  // The whole range returns before `closed` is cleared, so a closed section stays closed.
  if (a == 1 && b == n) return;
  // Vertices a to b span the edges a to b - 1. With 5 vertices, the range 4, 2 is swapped to 2, 4
  // and keeps the second and third edges. Equal ends leave no edge at all.
  s->edges = std::vector<SectionEdge>(s->edges.begin() + (a - 1), s->edges.begin() + (b - 1));
  s->closed = false;
}

SkinSection SplineDivideSection(const SkinSection& s, bool by_distance, int count,
                                double distance) {
  const int n = s.records();
  if (s.edges.empty()) return s;
  // Each coordinate on its own, indices 0 to n + 1.
  std::vector<double> d[3], q[3];
  for (int c = 0; c < 3; ++c) {
    // Edge j reads control values j to j + 3, and the last j is n - 2, so index n + 1 must exist.
    d[c].assign(n + 2, 0.0);
    q[c].assign(n + 2, 0.0);
  }
  for (int k = 1; k <= n; ++k) {
    const Point3d v = s.Vertex(k);
    d[0][k] = v.x;
    d[1][k] = v.y;
    d[2][k] = v.z;
  }
  for (int c = 0; c < 3; ++c)
    geometry::FitCubicBSplineControlPoints(d[c].data(), q[c].data(), n + 1, s.closed);
  std::vector<Point3d> out;
  for (int j = 0; j <= n - 2; ++j) {
    const Point3d v1 = s.Vertex(j + 1), v2 = s.Vertex(j + 2);
    int u = count;
    if (by_distance) {
      // A distance that is no length divides nothing.
      const double parts = distance > 0 ? Distance(v2, v1) / distance + 0.5 : 1.0;
      // The bound keeps the cast within int; a count beyond it, or one that is not a number,
      // leaves the edge undivided.
      u = parts < 1e9 ? static_cast<int>(parts) : 1;
    }
    if (u < 2) {
      out.push_back(v1);
      continue;
    }
    double p[12];
    for (int i = 0; i < 4; ++i) {
      p[3 * i] = q[0][j + i];
      p[3 * i + 1] = q[1][j + i];
      p[3 * i + 2] = q[2][j + i];
    }
    const double step = 1.0 / u;
    double t = 0;
    // t runs from 0 to (u - 1) / u. The end of the edge is left to the next edge's start or to the
    // last vertex pushed after the loop, so no vertex comes twice.
    for (int i = 0; i < u; ++i) {
      Point3d r;
      geometry::CalcCubicBSplinePoint3D(p, t, &r.x, &r.y, &r.z);
      out.push_back(r);
      t += step;
    }
  }
  out.push_back(s.Vertex(n));
  SkinSection result;
  result.closed = s.closed;
  for (std::size_t k = 0; k + 1 < out.size(); ++k) result.edges.push_back({out[k], out[k + 1]});
  return result;
}

void EqualizeVertexCounts(std::vector<SkinSection>* sections) {
  int most = 0;
  for (const SkinSection& s : *sections) most = std::max(most, s.records());
  for (bool split = true; split;) {
    split = false;
    for (SkinSection& s : *sections) {
      // A section without edges has nothing to split and is passed over. Every other short section
      // gains one edge per pass, so the loop ends when all have reached `most`.
      if (s.records() >= most || s.edges.empty()) continue;
      std::size_t longest = 0;
      for (std::size_t k = 1; k < s.edges.size(); ++k)
        if (Distance(s.edges[k].a, s.edges[k].b) >
            Distance(s.edges[longest].a, s.edges[longest].b))
          longest = k;
      // Copied, not referenced, because the insert below may move the edges in memory. The
      // midpoint lies on the edge, so the section keeps its shape.
      const SectionEdge e = s.edges[longest];
      const Point3d m{(e.a.x + e.b.x) * 0.5, (e.a.y + e.b.y) * 0.5, (e.a.z + e.b.z) * 0.5};
      s.edges[longest].b = m;
      s.edges.insert(s.edges.begin() + static_cast<std::ptrdiff_t>(longest) + 1, {m, e.b});
      split = true;
    }
  }
}

bool OrientSectionPair(const SkinSection& a, SkinSection* b) {
  if (a.edges.empty() || b->edges.empty()) return false;
  if (a.closed && b->closed) {
    const Point3d na = Normal(a), nb = Normal(*b);
    const double la = Length(na), lb = Length(nb);
    if (!(la > 0) || !(lb > 0)) return false;
    const Point3d ua = Scale(1 / la, na), ub = Scale(1 / lb, nb);
    const Point3d d = Sub(Centroid(*b, nb), Centroid(a, na));
    // Opposite signs mean the two sections run in opposite senses when seen along the line between
    // their centroids. With a at z 0 and normal up, and b at z 10 and normal down, the product is
    // 10 * -10, so b is turned. Sections in one plane give 0 and stay.
    if (Dot(d, ub) * Dot(d, ua) < 0) {
      Reverse(b);
      return true;
    }
    return false;
  }
  if (a.closed || b->closed) return false;
  const Point3d sa = a.edges.front().a, ea = a.edges.back().b;
  const Point3d sb = b->edges.front().a, eb = b->edges.back().b;
  // Compares joining start to start and end to end with joining them crosswise, and turns b only
  // if crosswise is strictly shorter.
  if (Distance(sb, sa) + Distance(eb, ea) > Distance(eb, sa) + Distance(sb, ea)) {
    Reverse(b);
    return true;
  }
  return false;
}

bool AlignSectionStarts(SkinSection* a, SkinSection* b) {
  if (!a->closed || !b->closed || a->edges.empty() || b->edges.empty()) return false;
  std::size_t bi = 0, bj = 0;
  double best = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < a->edges.size(); ++i)
    for (std::size_t j = 0; j < b->edges.size(); ++j) {
      // Tries every pair of vertices; the first of equally near pairs wins.
      const double d = Distance(a->edges[i].a, b->edges[j].a);
      if (d < best) {
        best = d;
        bi = i;
        bj = j;
      }
    }
  if (bi == 0 && bj == 0) return false;
  // Rotating is allowed only because the section is closed: its last edge ends where the first
  // begins, so the chain stays joined. Faces already built with the previous section hold their
  // own points and do not change.
  std::rotate(a->edges.begin(), a->edges.begin() + static_cast<std::ptrdiff_t>(bi), a->edges.end());
  std::rotate(b->edges.begin(), b->edges.begin() + static_cast<std::ptrdiff_t>(bj), b->edges.end());
  return true;
}

std::vector<Loop> ConnectCorresponding(const SkinSection& a, const SkinSection& b, bool quads) {
  std::vector<Loop> faces;
  // Edges beyond the shorter section's count get no face.
  const std::size_t n = std::min(a.edges.size(), b.edges.size());
  for (std::size_t k = 0; k < n; ++k) {
    const SectionEdge& ea = a.edges[k];
    const SectionEdge& eb = b.edges[k];
    if (quads) {
      faces.push_back({ea.a, ea.b, eb.b, eb.a, ea.a});
    } else {
      // The two triangles share the diagonal from ea.b to eb.a and run along it in opposite
      // directions, so both face the same way.
      faces.push_back(Triangle(ea.a, ea.b, eb.a));
      faces.push_back(Triangle(eb.b, eb.a, ea.b));
    }
  }
  return faces;
}

std::vector<Loop> ConnectNearest(const SkinSection& a, const SkinSection& b) {
  std::vector<Loop> faces;
  if (a.edges.empty() || b.edges.empty()) return faces;
  const int na = static_cast<int>(a.edges.size()), nb = static_cast<int>(b.edges.size());
  auto va = [&](int k) { return k == 0 ? a.edges[0].a : a.edges[k - 1].b; };
  auto vb = [&](int k) { return k == 0 ? b.edges[0].a : b.edges[k - 1].b; };
  constexpr double kFar = std::numeric_limits<double>::max();
  // Each pass adds one triangle and moves one vertex on along a or b, so the strip has na + nb
  // triangles. A side that has reached its end gets the distance kFar, which makes the other side
  // advance.
  for (int i = 0, j = 0; i < na || j < nb;) {
    const double db = j < nb ? Distance(vb(j + 1), va(i)) : kFar;
    const double da = i < na ? Distance(va(i + 1), vb(j)) : kFar;
    if (db <= da) {
      faces.push_back(Triangle(va(i), vb(j), vb(j + 1)));
      ++j;
    } else {
      faces.push_back(Triangle(va(i), vb(j), va(i + 1)));
      ++i;
    }
  }
  return faces;
}

std::vector<Loop> SkinFaces(std::vector<SkinSection> sections, const SkinValues& v) {
  const bool by_distance = v.nDivAroundMode == 1;
  auto resample = [&] {
    for (SkinSection& s : sections)
      s = SplineDivideSection(s, by_distance, v.nDivAround, v.distDivAround);
  };
  if (v.bDivAround && v.bDivFirst) resample();
  if (v.Corresponding()) EqualizeVertexCounts(&sections);
  if (v.bDivAround && !v.bDivFirst) resample();
  // Runs front to back over all pairs before any face is built: a turned section is the measure
  // for the next one, and a later reversal would undo the start alignment.
  for (std::size_t i = 0; i + 1 < sections.size(); ++i)
    OrientSectionPair(sections[i], &sections[i + 1]);
  std::vector<Loop> faces;
  for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
    AlignSectionStarts(&sections[i], &sections[i + 1]);
    const std::vector<Loop> pair =
        v.Corresponding() ? ConnectCorresponding(sections[i], sections[i + 1], v.bRect != 0)
                          : ConnectNearest(sections[i], sections[i + 1]);
    faces.insert(faces.end(), pair.begin(), pair.end());
  }
  return faces;
}

}  // namespace commands::model3d
