// The expanded copy of a drawing for 3D work (3D display, renderers, sun
// shadows, printing): one flat run in which visible symbol and overlay
// references are replaced by the referenced drawings' records placed where
// they put them, 2D curves by their 3D form, and everything without a 3D
// meaning (texts, dimensions, leaders, images, block references, OLE
// items) is left out. While the copy is active it stands in the document's
// place (COrvaneDoc::BeginReferenceExpansion / EndReferenceExpansion), or it
// is the records of a drawing of its own that work on another thread, or
// work that lets events through, reads (COrvaneDoc::MakeExpandedDrawing).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/render_records.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace document {

class COrvaneDoc;

inline constexpr int kMaterialRecordSize = render::kMaterialRecordBytes;
inline constexpr int kMaterialSlots = render::kMaterialTableSlots;
inline constexpr int kLightRecordSize = render::kLightRecordBytes;
inline constexpr int kLightSlots = render::kLightTableSlots;
// First material number given to the materials of referenced drawings.
inline constexpr int kFirstReferenceMaterial = 256;

// A drawing's rendering data: its lights, materials, fog and background as
// the bytes of their records (the painter, picking and the expanded copy
// read the bytes; the typed records of render_records.h read and write them).
// Made with every table at its defaults.
struct RenderTables {
  RenderTables();
  std::vector<std::uint8_t> materials =
      std::vector<std::uint8_t>(kMaterialSlots * kMaterialRecordSize);
  std::vector<std::uint8_t> lights = std::vector<std::uint8_t>(kLightSlots * kLightRecordSize);
  std::vector<std::uint8_t> fog = std::vector<std::uint8_t>(render::kFogRecordBytes);
  std::vector<std::uint8_t> background =
      std::vector<std::uint8_t>(render::kBackgroundRecordBytes);
  std::uint8_t* material(int number) { return materials.data() + number * kMaterialRecordSize; }
  const std::uint8_t* material(int number) const {
    return materials.data() + number * kMaterialRecordSize;
  }
  std::uint8_t* light(int number) { return lights.data() + number * kLightRecordSize; }
  const std::uint8_t* light(int number) const { return lights.data() + number * kLightRecordSize; }
  // The 32-bit field at byte 36 of a light (its kind: 0 not used, 1
  // parallel, 2 point, 4 spot; bit 1 also marks a light whose box is its
  // position alone); 0 for a number beyond the table.
  std::uint32_t LightKind(int number) const;
  // A light slot is defined when its 32-bit field at byte 36 is not 0.
  bool LightDefined(int number) const;
  // Every table back to its defaults (light 0 all zero, material 0 the base
  // material), as for a new drawing.
  void Reset();
};

// The document's state around the expanded copy.
struct ReferenceExpansion {
  bool active = false;
  geometry::RecordBuffer kept;  // the real array while the copy stands in
  int kept_live = 0;
  int shadow_pass = 0;
  // 1 from construction: 2D primitives appear in their 3D form. The ray
  // tracer clears it when 2D primitives are not to be rendered.
  int convert_2d = 1;
  // 0 from construction: packages are dissolved into their members, which
  // take the package's layer. The ray tracer sets it around its expansion:
  // packages are then kept with their headers and members' own layers.
  int keep_packages = 0;
  RenderTables tables;
  std::vector<RenderTables> saved_tables;  // the save stack, depth 4
  // While active with tables: the document's 256 materials, then those of
  // the referenced drawings from slot 256 on.
  std::vector<std::uint8_t> extended_materials;
  int next_material = kFirstReferenceMaterial;
  // The absolute path of a reference's file (CP932); empty when unknown.
  std::function<std::string(const geometry::PrimitiveRecord* reference, int available)>
      reference_path;
  // Caps the copy's capacity, so that tests can see a growth fail; 0: none.
  int capacity_limit_for_testing = 0;
};

// The capacity the copy grows to when `appended` records would reach
// `capacity`: twice the capacity, or 200,000 more above 999,999 records,
// and at least capacity + appended + 1000.
int NextExpandedCapacity(int capacity, int appended);

// Puts the real records back in the document's place for its lifetime
// while an expanded copy is active (a save must never write the copy);
// does nothing otherwise.
class ExpansionSuspension {
 public:
  explicit ExpansionSuspension(COrvaneDoc& doc);
  ~ExpansionSuspension();
  ExpansionSuspension(const ExpansionSuspension&) = delete;
  ExpansionSuspension& operator=(const ExpansionSuspension&) = delete;

 private:
  COrvaneDoc& doc_;
  bool suspended_ = false;
};

// The expanded copy that work letting events through reads in `doc`'s
// place (the 3D display's build and paints, the hidden-line run), made by
// the drawing's own rules for 2D primitives and packages, with no render
// tables carried. Null when it cannot be made or `doc`'s copy is active.
std::unique_ptr<COrvaneDoc> MakeWorkingExpandedCopy(const COrvaneDoc& doc);

// Keyword of the running command whose copy carries no 3D conversion.
inline constexpr const char* kShadowCommand = "SHADOW";

}  // namespace document
