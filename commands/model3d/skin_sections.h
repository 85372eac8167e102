// The sections of a skin and the faces between them: sections as chains
// of 3D edges (open or closed), cleaned of edges without length, trimmed
// to a range of vertices, resampled along their interpolating cubic
// B-spline, brought to equal vertex counts, turned to run as their
// predecessor and started at their nearest vertices; then joined pair by
// pair by corresponding edges (two triangles or one quadrilateral each) or
// by a strip of triangles along the shorter diagonals.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "commands/model3d/solid_kit.h"

namespace document {
class COrvaneDoc;
}

namespace commands::model3d {

struct SectionEdge {
  Point3d a, b;
};

// Vertex k (1-based) is the start of edge k, the last vertex the end of
// the last edge; a closed section's last vertex lies on its first.
struct SkinSection {
  bool closed = false;
  std::vector<SectionEdge> edges;
  // Records of the section's polygon: a head and one per edge.
  int records() const { return static_cast<int>(edges.size()) + 1; }
  Point3d Vertex(int k) const;
};

// Edges without length go; the record count that remains.
int CleanSection(SkinSection* s);
// Keeps vertices a to b (either order) running forward, open; the whole of
// the section (1 to its last vertex) stays as it is.
void TrimSection(SkinSection* s, int a, int b);
// Resampled along the spline through the vertices: per edge `u` points
// from its start (u the division count, or in `by_distance` the edge's
// length over `distance`, rounded), an edge of u below 2 keeping only its
// start; the last vertex kept exactly.
SkinSection SplineDivideSection(const SkinSection& s, bool by_distance, int count,
                                double distance);
// Splits the longest edge of every shorter section, one per section and
// pass, until all have the record count of the longest.
void EqualizeVertexCounts(std::vector<SkinSection>* sections);
// Turns b to run as a: closed sections by their normals seen across the
// line between their centroids, open ones by their ends. True when b
// was turned.
bool OrientSectionPair(const SkinSection& a, SkinSection* b);
// Closed sections start at their nearest pair of vertices. True when a
// start moved.
bool AlignSectionStarts(SkinSection* a, SkinSection* b);
// Faces between corresponding edges: (a.s, a.e, b.e, b.s) with `quads`,
// else (a.s, a.e, b.s) and (b.e, b.s, a.e).
std::vector<Loop> ConnectCorresponding(const SkinSection& a, const SkinSection& b, bool quads);
// A strip of triangles that always takes the shorter diagonal; ties
// advance along b.
std::vector<Loop> ConnectNearest(const SkinSection& a, const SkinSection& b);

// The section "Skin".
struct SkinValues {
  int nConnectType = 0;
  int bDivAround = 0;
  int nDivAroundMode = 1;
  int nDivAround = 4;
  double distDivAround = 1000.0;
  int bRect = 0;
  int bRange = 0;
  int bCheckLineFace = 0;
  int bRemain = 1;
  int bActive = 1;
  int bCaps = 0;
  int bDivFirst = 1;
  bool Corresponding() const { return bRect || nConnectType == 1; }
};

// Every face of the skin through the sections, in the build order:
// resampling (before or after the counts are made equal), the equal
// counts for corresponding edges, the turns of every pair, then per pair
// the start alignment and the faces.
std::vector<Loop> SkinFaces(std::vector<SkinSection> sections, const SkinValues& values);

}  // namespace commands::model3d
