// The engine of CUT3D: the part of a 3D line, an open 3D polyline, a face,
// a face with holes or a package of them that lies on the kept side of a
// plane. Faces are closed again along the cut line; packages marked as
// closed solids get cap faces where they were opened. Pure work on record
// runs: the command adds what comes out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace commands::model3d {

using command::Point3d;

// A point on the plane and the unit direction towards the side removed.
struct CutPlane {
  Point3d p0;
  Point3d n;
};

// Points nearer than this are one point.
inline constexpr double kCutEpsilon = 1e-5;

// The classes of a segment A → B.
inline constexpr int kKept = 0, kEnters = 1, kLeaves = 2, kRemoved = 3, kStraddles = 4;

// The class of a segment (a point with d = (P - p0) · n = 0 is kept, with
// no tolerance) and, for kEnters and kLeaves, its crossing point; a
// crossing segment that runs within 0.001 of parallel to the plane is
// kStraddles and has no point.
int ClassifySegment(const CutPlane& plane, Point3d a, Point3d b, Point3d* x);

// Where a loop's boundary crosses the plane.
struct Crossing {
  int edge = 0;   // record index of the edge in the run
  int flags = 0;  // bit 0 a piece started there, bit 1 finished
  Point3d p;
  double key = 0;  // position along the cut line
  int order = 0;   // when it was recorded
};
inline constexpr int kCrossingStarted = 1, kCrossingFinished = 2;

// The classes of the edges of a run, by record index, and the crossings.
struct EdgeTable {
  std::vector<int> cls;
  std::vector<Point3d> s, e, x;
  std::vector<Crossing> exits, entries;
  int recorded = 0;
  void Reset(int records);
};

// Corrects the class of `edge` by that of `previous` (-1: none) and, with
// `record`, notes its crossing in the exit or entry list.
void AdjustEdgeClass(EdgeTable& t, int edge, int previous, bool record);

// The entry a piece leaving the kept side at `key` comes back through: the
// first (in key order) whose key is greater; one with an equal key only
// when none is greater; -1 when there is none.
int FindPartnerEntry(const std::vector<Crossing>& entries, double key);

// What a cutter gives.
inline constexpr int kCutDone = 0, kCutNothing = -1, kCutFailed = -2;

class PlaneCutter {
 public:
  explicit PlaneCutter(CutPlane plane);
  ~PlaneCutter();

  // The attributes of cap faces (layer, colour, ...).
  void set_cap_attributes(const geometry::PrimitiveRecord& r) { cap_attributes_ = r; }
  // Off, every face goes through the general walk over the edge table, also
  // those the one pass of CutSimpleFace cuts (tests compare the two).
  void set_simple_faces(bool on) { simple_faces_ = on; }

  // The kept part of the primitive at `head` (`count` records readable,
  // none of them in `out`) appended to `out` as whole primitives: kCutDone,
  // kCutNothing (nothing kept) or kCutFailed. A primitive of another kind is
  // copied unchanged.
  int Cut(const geometry::PrimitiveRecord* head, int count,
          std::vector<geometry::PrimitiveRecord>* out);

  int CutLine(const geometry::PrimitiveRecord* r, std::vector<geometry::PrimitiveRecord>* out);
  int CutOpenPolyline(const geometry::PrimitiveRecord* head, int count,
                      std::vector<geometry::PrimitiveRecord>* out);
  int CutFace(const geometry::PrimitiveRecord* head, int count,
              std::vector<geometry::PrimitiveRecord>* out);
  int CutHoleFace(const geometry::PrimitiveRecord* head, int count,
                  std::vector<geometry::PrimitiveRecord>* out);
  int CutPackage(const geometry::PrimitiveRecord* head, int count,
                 std::vector<geometry::PrimitiveRecord>* out);

  // Classifies every loop of the run (a polyline, a face or a face with
  // holes) into the table, keyed along the cut line inside the face of
  // normal `f` and sorted.
  void ClassifyEdges(const geometry::PrimitiveRecord* run, int count, bool closed, Point3d f);
  const EdgeTable& table() const { return table_; }

  // The caps closing the package whose records start at `package` in
  // `out`, from the cut segments gathered while its faces were cut. False
  // when the chains do not close (no cap is added then).
  bool BuildCaps(std::vector<geometry::PrimitiveRecord>* out, std::size_t package);

 private:
  int CutLoops(const geometry::PrimitiveRecord* head, int count, bool hole_face,
               std::vector<geometry::PrimitiveRecord>* out);
  // ClassifyEdges over the loops already found in the run.
  void ClassifyLoops(const geometry::PrimitiveRecord* run, int count, bool closed, Point3d f);
  int NextOpenExit() const;
  // The cut of a face of one loop of plain edges wholly on one side, or
  // with each edge starting on the side its predecessor ends and crossed by
  // the plane once out and once back clear of every vertex: what the walk
  // over the table and the cleaning give, in one pass. kCutNotSimple for
  // any other face.
  static constexpr int kCutNotSimple = -3;
  int CutSimpleFace(const geometry::PrimitiveRecord* head, int count,
                    std::vector<geometry::PrimitiveRecord>* out);
  // Removes the degenerate loops of the faces from `at` on and takes back a
  // result too small or too flat to be a face.
  int FinishFaces(std::vector<geometry::PrimitiveRecord>* out, std::size_t at);

  // Buffers kept across the primitives of one cut.
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
  CutPlane plane_;
  geometry::PrimitiveRecord cap_attributes_{};
  bool simple_faces_ = true;
  EdgeTable table_;
  Point3d f_{0, 0, 1};
  // Cut segments of the closed solid being cut (collecting while on).
  bool collecting_ = false;
  std::vector<std::pair<Point3d, Point3d>> segments_;
};

// Removes the edges of every 3D polygon of `run` whose ends are nearer
// than kCutEpsilon, and the loops left too short (a closed loop of fewer
// than three edges, an open one without an edge); inside a face with
// holes its counts are lowered with them. The run stays whole primitives.
void RemoveDegenerateLoops(std::vector<geometry::PrimitiveRecord>* run);
// The same over the records from `from` on (whole primitives); those
// before it stay as they are.
void RemoveDegenerateLoopsFrom(std::vector<geometry::PrimitiveRecord>* run, std::size_t from);

}  // namespace commands::model3d
