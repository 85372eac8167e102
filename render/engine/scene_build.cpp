// Scene building: the faces and lights of the drawing's records become the
// table by record, the grid's face lists and the prepared lights.
#include <algorithm>
#include <cmath>

#include "document/orvane_doc.h"
#include "document/expanded_copy.h"
#include "geometry/polygon_normals.h"
#include "geometry/primitive_record.h"
#include "platform/fresh_memory.h"
#include "render/engine/render_engine.h"

namespace render::engine {

using geometry::PrimitiveRecord;

namespace {
constexpr double kBand = 1e-6;
constexpr int kStatusFinishing = 5;

CRtVector FirstPoint(const PrimitiveRecord& r) {
  return {r.Get<double>(16), r.Get<double>(24), r.Get<double>(32)};
}
CRtVector SecondPoint(const PrimitiveRecord& r) {
  return {r.Get<double>(40), r.Get<double>(48), r.Get<double>(56)};
}
bool Finite(const CRtVector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
void Widen(CRtVector* lo, CRtVector* hi, const CRtVector& p) {
  lo->Set(std::min(lo->x, p.x), std::min(lo->y, p.y), std::min(lo->z, p.z));
  hi->Set(std::max(hi->x, p.x), std::max(hi->y, p.y), std::max(hi->z, p.z));
}
bool Live(const PrimitiveRecord& r) { return r.creundo() >= 0 && r.delundo() <= 0; }
// The box of a face of records k … k + n − 1 whose edges begin at
// `first_edge`: the first point of the first edge, the second point of
// every edge (outer contour and holes).
void FaceBox(const PrimitiveRecord* r, int k, int n, int first_edge, CRtVector* lo,
             CRtVector* hi) {
  *lo = *hi = FirstPoint(r[first_edge]);
  for (int i = first_edge; i < k + n; ++i)
    if (r[i].type() == geometry::OBJ_3DLINE) Widen(lo, hi, SecondPoint(r[i]));
}
// A face whose vertices leave its plane (a twisted quad, an imported
// terrain facet) is hit where its outline, as its 2D frame sees it, meets
// the plane: the frame's axes U and W take a vertex to the plane along
// U × W, which for such a face is not the normal, and those points can lie
// outside the vertices' box, in cells the box does not reach, where no ray
// would find the face. The box is widened by every vertex so taken to the
// plane that lies off it.
void WidenToPlaneFeet(const PrimitiveRecord* r, int k, int n, int first_edge, const CRtPlane& plane,
                      const CRtVector& u, const CRtVector& w, CRtVector* lo, CRtVector* hi) {
  const CRtVector normal(plane.x, plane.y, plane.z), across = u.Cross(w);
  const double slant = normal.Dot(across);
  if (!(std::fabs(slant) > kBand)) return;
  auto widen = [&](const CRtVector& p) {
    const double off = normal.Dot(p) + plane.w;
    if (off > kBand || off < -kBand) Widen(lo, hi, p - across.Scaled(off / slant));
  };
  widen(FirstPoint(r[first_edge]));
  for (int i = first_edge; i < k + n; ++i)
    if (r[i].type() == geometry::OBJ_3DLINE) widen(SecondPoint(r[i]));
}
}  // namespace

void RenderEngine::BinFace(int face, const CRtVector& minimum, const CRtVector& maximum) {
  CRtVector lo, hi;
  // Widened by the 1e-6 band, so that a face lying on a boundary plane is
  // entered into the cells on both sides.
  BoundsToCells(minimum - CRtVector(kBand, kBand, kBand), maximum + CRtVector(kBand, kBand, kBand),
                &lo, &hi);
  BinPolygon(face, lo, hi);
}

void RenderEngine::BinSceneFaces() {
  const PrimitiveRecord* r = static_cast<const document::COrvaneDoc*>(document)->records();
  const int count = std::min<int>(document->used_count(), static_cast<int>(entered_faces.size()));
  // The faces the conversion entered, in record order as it entered them.
  for (int k = 0; k < count; ++k) {
    const int type = r[k].type();
    if ((type != geometry::OBJ_3DPOLY && type != geometry::OBJ_3DHOLE) || !entered_faces[k] ||
        !(projected[k].Dot(projected[k]) > 0))
      continue;
    CRtVector lo, hi;
    const int first_edge = type == geometry::OBJ_3DHOLE ? k + 2 : k + 1;
    FaceBox(r, k, r[k].nrec(), first_edge, &lo, &hi);
    WidenToPlaneFeet(r, k, r[k].nrec(), first_edge, FacePlane(k), projected[k], projected[k + 1],
                     &lo, &hi);
    BinFace(k, lo, hi);
  }
}

void RenderEngine::Include(const CRtVector& minimum, const CRtVector& maximum) {
  if (scene_box_empty_) {
    scene_min_ = minimum;
    scene_max_ = maximum;
    scene_box_empty_ = false;
    return;
  }
  Widen(&scene_min_, &scene_max_, minimum);
  Widen(&scene_min_, &scene_max_, maximum);
}

bool RenderEngine::MayReachBeyondGrid() const {
  const PrimitiveRecord* r = static_cast<const document::COrvaneDoc*>(document)->records();
  const int count = document->used_count();
  // The bounds the build's own test below holds the scene box to.
  const CRtVector lo = grid_min + CRtVector(1, 1, 1), hi = grid_max - CRtVector(1, 1, 1);
  auto beyond = [&](const CRtVector& p) {
    return p.x < lo.x || p.y < lo.y || p.z < lo.z || p.x > hi.x || p.y > hi.y || p.z > hi.z;
  };
  for (int m = 0; m < count; ++m) {
    const int type = r[m].type();
    if (type == geometry::OBJ_3DLINE) {
      if (beyond(SecondPoint(r[m]))) return true;
    } else if (type == geometry::OBJ_3DPOLY || type == geometry::OBJ_3DHOLE ||
               type == geometry::OBJ_LIGHT) {
      for (int i = m + 1; i <= m + 2 && i < count; ++i)
        if (beyond(FirstPoint(r[i]))) return true;
    }
  }
  return false;
}

void RenderEngine::ClearTableTo(int end) {
  if (!table_in_place_) return;
  end = std::min(end, static_cast<int>(scene_table.size()));
  if (end <= table_cleared_) return;
  std::fill(scene_table.begin() + table_cleared_, scene_table.begin() + end, SceneEntry());
  table_cleared_ = end;
}

int RenderEngine::BuildScene() {
  FreeScene();  // never a new table beside an old grid
  const int count = document == nullptr ? 0 : document->used_count();
  entered_faces.assign(count, false);
  CRtVector extents_min, extents_max;
  if (document != nullptr) {
    const double* e = document->extents();
    extents_min.Set(e[0], e[1], e[2]);
    extents_max.Set(e[3], e[4], e[5]);
  }
  const bool grid_laid = SetUpGrid(extents_min, extents_max) != 0;
  // The rendering's own copy is read by this build alone, and its records
  // walked once, front to back, when no face is entered anew: the table
  // then lies over them, 48 bytes an entry behind 64 a record, each entry
  // written once the walk has read the records under it. Its block keeps
  // the packed grid after it, so neither takes fresh pages.
  if (grid_laid && count > 0 && reads_own_copy() && !copy_records_released_ &&
      !MayReachBeyondGrid()) {
    // The whole block, to its capacity: the records past the used ones are
    // never read, and their pages are as present as the others.
    packed_room_.Reset(own_copy_->records(),
                       static_cast<std::size_t>(own_copy_->capacity()) * sizeof(PrimitiveRecord));
    scene_table = SceneTable(InPlaceAllocator<SceneEntry>(&packed_room_));
    scene_table.reserve(static_cast<std::size_t>(count));
    if (packed_room_.Holds(scene_table.data())) {
      scene_table.resize(static_cast<std::size_t>(count));  // the records' bytes, for now
      packed_room_.KeepTaken();
      table_in_place_ = true;
      table_cleared_ = 0;
    } else {
      SceneTable().swap(scene_table);
      packed_room_.Reset();
    }
  }
  if (!table_in_place_) {
    // Fresh pages made present in one step rather than one fault a page:
    // every record's entry is written below.
    scene_table.reserve(static_cast<std::size_t>(count));
    platform::MakePagesPresent(scene_table.data(), scene_table.capacity() * sizeof(SceneEntry));
    scene_table.assign(count, {});
  }
  // The copy's records are spent however the build ends.
  struct SpendCopiedRecords {
    RenderEngine* engine;
    ~SpendCopiedRecords() {
      if (!engine->table_in_place_) return;
      engine->ClearTableTo(static_cast<int>(engine->scene_table.size()));
      engine->ReleaseCopiedRecords();
    }
  } spend{this};
  if (!grid_laid) {
    if (window != nullptr) {
      window->PostStatus(kStatusFinishing);
      window->PostStatus(0);
    }
    return 0;
  }
  view_direction = target - eye;

  std::vector<LightRecord> light_list;
  // Each face is entered into the grid as it is converted: a list of the
  // faces to enter once all are converted would take fresh pages for
  // every face, at once or grown in copies.
  scene_box_empty_ = true;
  const int converted = ConvertPrimitives(&light_list);
  if (!converted || (window != nullptr && window->StopRequested())) {
    for (std::vector<int>& list : cells) list = {};
    return 0;
  }
  // The extents need not hold every face and light (hidden members of
  // packages, stale extents): grow the grid until they fit, so that no
  // cell index leaves the grid, and enter the faces into it anew. A grid
  // that holds them stays as it was. (A build whose `projected` lies over
  // the copy's records never gets here: MayReachBeyondGrid found every
  // point the scene box takes inside these bounds.)
  if (!scene_box_empty_) {
    const CRtVector lo = grid_min + CRtVector(1, 1, 1), hi = grid_max - CRtVector(1, 1, 1);
    if (scene_min_.x < lo.x || scene_min_.y < lo.y || scene_min_.z < lo.z ||
        scene_max_.x > hi.x || scene_max_.y > hi.y || scene_max_.z > hi.z) {
      CRtVector new_lo = lo, new_hi = hi;
      Widen(&new_lo, &new_hi, scene_min_);
      Widen(&new_lo, &new_hi, scene_max_);
      SetUpGrid(new_lo, new_hi);
      BinSceneFaces();
    }
  }
  IndexOccupiedCells();
  PrepareLights(&light_list, auto_light_angle);
  PrepareBackground();
  return 1;
}

int RenderEngine::ConvertPrimitives(std::vector<LightRecord>* light_list) {
  if (document == nullptr) return 1;
  const PrimitiveRecord* records = static_cast<const document::COrvaneDoc*>(document)->records();
  const int count = document->used_count();
  int package = -1, package_end = -1;
  for (int m = 0; m < count;) {
    if (window != nullptr && window->StopRequested()) return 0;
    ClearTableTo(m);
    const PrimitiveRecord& head = records[m];
    const int n = head.nrec() == 0 ? 1 : head.nrec();
    const int type = head.type();
    const bool in_package = m < package_end;
    if (type == 0 || type >= geometry::kFirstSystemType || !Live(head) ||
        (document->IsLayerHidden(head.layer()) && !in_package)) {
      m += n;
      continue;
    }
    const bool fits = static_cast<long long>(m) + n <= count;
    switch (type) {
      case geometry::OBJ_PACKAGE:
        if (fits && m + n >= package_end) {
          package = m;
          package_end = m + n;
          package_min_ = package_max_ = {};
        }
        m += 1;  // the members are converted one by one
        continue;
      case geometry::OBJ_3DPOLY:
        if (fits && (head.bytes[17] & 1) != 0 && n >= 4)
          ConvertFace(m, n, false, in_package ? package : -1);
        break;
      case geometry::OBJ_3DHOLE:
        if (fits && n >= 6) ConvertFace(m, n, true, in_package ? package : -1);
        break;
      case geometry::OBJ_LIGHT:
        if (fits && n >= 2) TakeLight(m, light_list);
        break;
      default:
        break;
    }
    m += n;
  }
  ClearTableTo(count);
  return 1;
}

void RenderEngine::ConvertFace(int k, int n, bool with_holes, int package) {
  SceneEntry* const table = scene_table.data() + k;
  // Over the copy's records, the entries of a long face near the front
  // would cover records of its own not yet read: those are gathered aside
  // and laid once the face is converted.
  const bool aside = table_in_place_ && static_cast<std::size_t>(k + n) * sizeof(SceneEntry) >
                                            static_cast<std::size_t>(k) * sizeof(PrimitiveRecord);
  SceneEntry* entries = table;
  if (aside) {
    face_entries_.assign(static_cast<std::size_t>(n), {});
    entries = face_entries_.data();
  } else if (table_in_place_) {
    std::fill_n(entries, n, SceneEntry());
  }
  CRtVector lo, hi, bin_lo, bin_hi;
  const bool entered =
      ConvertFaceInto(k, n, with_holes, package, entries, &lo, &hi, &bin_lo, &bin_hi);
  if (aside) std::copy_n(face_entries_.data(), n, table);
  if (table_in_place_) table_cleared_ = k + n;
  // Binned once the face's entries lie in the table, where the cells'
  // walks read them. The scene box keeps to the vertices, which the grid
  // was sized for: feet beyond it lie in its border cells.
  if (entered) {
    BinFace(k, bin_lo, bin_hi);
    Include(lo, hi);
  }
}

bool RenderEngine::ConvertFaceInto(int k, int n, bool with_holes, int package,
                                   SceneEntry* entries, CRtVector* box_lo, CRtVector* box_hi,
                                   CRtVector* bin_lo, CRtVector* bin_hi) {
  const PrimitiveRecord* r = static_cast<const document::COrvaneDoc*>(document)->records();
  // entries[i - k] is the entry of record i for the face's records.
  const int first_edge = with_holes ? k + 2 : k + 1;
  int outer_end = k + n - 1;  // the last record of the outer contour
  if (with_holes) {
    const int c = r[k + 1].nrec();
    if (r[k + 1].type() != geometry::OBJ_3DPOLY || c < 4 || k + 1 + c > k + n) return false;
    outer_end = k + c;
  }

  CRtVector& lo = *box_lo;
  CRtVector& hi = *box_hi;
  FaceBox(r, k, n, first_edge, &lo, &hi);
  if (!Finite(lo) || !Finite(hi)) return false;  // left out of everything
  *bin_lo = lo;
  *bin_hi = hi;
  // The sphere holds every point where the face can be hit (the box's, or
  // once the plane is known the wider box of its feet).
  const auto set_sphere = [&] {
    const CRtVector centre = *bin_lo + (*bin_hi - *bin_lo).Scaled(0.5);
    FaceShares::SetSphere(entries, {centre.x, centre.y, centre.z, (*bin_hi - *bin_lo).Length() / 2});
  };
  set_sphere();

  bool entered = false;
  CRtVector normal;
  const CRtVector origin = FirstPoint(r[first_edge]);
  FaceHead head;
  head.material = MaterialOf(k);
  head.color = r[k].color();
  head.records = r[k].nrec();
  head.holes = with_holes;
  // A package ends within its head's 16-bit record count.
  if (package >= 0 && k - package <= 0xFFFF) head.package_offset = k - package;
  FaceShares::SetOrigin(entries, origin);
  if (with_holes) {
    // The holes as IsInsideFace walks them: each contour's head gives the
    // contour's length; records that head no contour are stepped over.
    const int first = static_cast<int>(hole_contours.size());
    for (int h = outer_end + 1; h < k + n;) {
      const int c = std::max<int>(r[h].nrec(), 1);
      const int last = std::min(h + c - 1, k + n - 1);
      if (r[h].type() == geometry::OBJ_3DPOLY && last >= h + 1) hole_contours.emplace_back(h, last);
      h += c;
    }
    entries[2].projected.Set(outer_end, first, static_cast<int>(hole_contours.size()) - first);
  }
  const MaterialRecord& material = Material(head.material);
  if (material.Bump.On != 0 && !FieldText(material.Bump.Path).empty())
    bump_edges.emplace_back(k, SecondPoint(r[first_edge]) - origin);
  const CRtVector v = FirstPoint(r[k + 2]);
  if (geometry::CalcPolylineNormal(&r[k], document->used_count() - k, &normal.x, &normal.y,
                                   &normal.z) &&
      Finite(normal)) {
    const double length = normal.Length();
    if (length != 0) normal.Scale(1 / length);
    double w = -normal.Dot(v);
    FaceShares::SetPlane(entries, {normal.x, normal.y, normal.z, w});
    const double s = (origin - eye).Dot(normal);
    const bool back = s > kBand;
    if (length != 0 && std::isfinite(w) && !(draw_back == 0 && back)) {
      // The 2D frame: U along the first edge that is not a zero edge.
      CRtVector u_axis, w_axis;
      bool framed = false;
      for (int i = first_edge; i <= outer_end && !framed; ++i) {
        CRtVector edge = SecondPoint(r[i]) - FirstPoint(r[i]);
        try {
          edge.Normalize();
          w_axis = normal.Cross(edge);
          w_axis.Normalize();
          u_axis = edge;
          framed = true;
        } catch (const RenderError&) {
        }
      }
      if (framed) {
        entries[0].projected = u_axis;
        entries[1].projected = w_axis;
        WidenToPlaneFeet(r, k, n, first_edge, {normal.x, normal.y, normal.z, w}, u_axis, w_axis,
                         bin_lo, bin_hi);
        if (Finite(*bin_lo) && Finite(*bin_hi)) {
          set_sphere();
        } else {
          *bin_lo = lo;
          *bin_hi = hi;
        }
        auto project = [&](int i) {
          entries[i - k].projected =
              ProjectToFrame2D(FirstPoint(r[i]) - origin, u_axis, w_axis);
        };
        for (int i = first_edge + 1; i <= outer_end; ++i) project(i);
        for (int i = outer_end + 1; i < k + n; ++i)
          if (r[i].type() != geometry::OBJ_3DPOLY) project(i);
        if (draw_back == 1 && back) {
          FaceShares::SetPlane(entries, {-normal.x, -normal.y, -normal.z, -w});
          head.turned = true;
        }
        entered = true;
      }
    }
  }
  FaceShares::SetHeadBits(entries, head.Bits());
  // Package bookkeeping, for faces that were not entered as well.
  if (package >= 0) {
    double& frame_face = scene_table[static_cast<std::size_t>(package)].share.x;
    if (frame_face == 0) {  // (a member lies after its package's head)
      frame_face = k;  // PackageFrameFace
      package_min_ = lo;
      package_max_ = hi;
    } else {
      Widen(&package_min_, &package_max_, lo);
      Widen(&package_min_, &package_max_, hi);
    }
    projected[package] = package_min_ + (package_max_ - package_min_).Scaled(0.5);
  }
  return entered;
}

CRtVector RenderEngine::BumpEdgeOf(int face) const {
  const auto at = std::lower_bound(
      bump_edges.begin(), bump_edges.end(), face,
      [](const std::pair<int, CRtVector>& entry, int record) { return entry.first < record; });
  return at != bump_edges.end() && at->first == face ? at->second : CRtVector();
}

void RenderEngine::FaceTangentFrame(int face, const CRtVector& edge, double matrix[3][3]) const {
  CRtVector n = FaceNormal(face);
  const double length = n.Length();
  if (length == 0) return;
  n.Scale(1 / length);
  CRtVector t(1, 0, 0);
  if (n.x != 0 || n.z != 0) {
    t = edge - n.Scaled(edge.Dot(n));
    const double t_length = t.Length();
    t = t_length > kZeroLength ? t.Scaled(1 / t_length) : CRtVector();
  }
  const CRtVector b = n.Cross(t);
  const CRtVector columns[3] = {t, b, n};
  for (int c = 0; c < 3; ++c) {
    matrix[0][c] = columns[c].x;
    matrix[1][c] = columns[c].y;
    matrix[2][c] = columns[c].z;
  }
}

void RenderEngine::TakeLight(int m, std::vector<LightRecord>* light_list) {
  const PrimitiveRecord* r = static_cast<const document::COrvaneDoc*>(document)->records();
  const int number = r[m].Get<std::uint16_t>(20);
  const document::RenderTables* t = tables();
  if (t == nullptr || number < 1 || number > 199) return;
  const auto slot = RecordFromBytes<LightRecord>(t->light(number));
  if (slot.Kind == 0) return;
  const CRtVector first = FirstPoint(r[m + 1]), second = SecondPoint(r[m + 1]);
  if (!Finite(first) || !Finite(second)) return;
  LightRecord copy;
  if (!ConvertLight(slot, first, second, &copy)) return;
  if (copy.Kind != 1) Include(first, first);
  light_list->push_back(copy);
}

}  // namespace render::engine
