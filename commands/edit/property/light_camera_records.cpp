/*
 * Moves light and camera values between the drawing's records and the blocks that the property
 * sheet edits. The load functions are called once for each primitive and build the block up: the
 * block's count tells the first call, which fills the values, from later ones, which compare with
 * them and mark differences as mixed. A block must therefore arrive with its count at zero. The
 * store functions go the other way and write one block into each primitive that takes part.
 */
#include "commands/edit/property/light_camera_records.h"

#include <cstring>

#include "commands/edit/property/record_fields.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "document/render_records.h"
#include "platform/cp932.h"

namespace commands::edit::property {

using geometry::PrimitiveRecord;
namespace light = geometry::fields::light;
namespace camera = geometry::fields::camera;

namespace {

// A name of at most `size` - 1 bytes, cut at a whole character.
void CopyName(std::string_view name, char* target, std::size_t size) {
  // A size of 0 would wrap round in size - 1, so the target needs at least one byte.
  const std::string_view kept = platform::TruncateCp932(name, size - 1);
  // Zeroing the whole target first ends the name and leaves no old bytes behind it.
  std::memset(target, 0, size);
  std::memcpy(target, kept.data(), kept.size());
}

}  // namespace

int LightKindOf(const document::COrvaneDoc& doc, int number) {
  // The number comes straight from a record, so it is checked before it indexes the table.
  if (number < 0 || number >= document::kLightSlots) return 0;
  return static_cast<int>(doc.reference_expansion().tables.LightKind(number));
}

std::string LightNameOf(const document::COrvaneDoc& doc, int number) {
  if (number < 0 || number >= document::kLightSlots) return {};
  const render::LightRecord light =
      render::RecordFromBytes<render::LightRecord>(doc.reference_expansion().tables.light(number));
  // A name that fills its field has no terminating zero; strnlen then stops at the field's end.
  return std::string(light.Name, strnlen(light.Name, sizeof light.Name));
}

void LoadLight(const document::COrvaneDoc& doc, const PrimitiveRecord* head, int count,
               LightPageData* b) {
  using L = LightPageData;
  const bool first = b->count++ == 0;
  // Two records are 128 bytes, just enough for the last coordinate at bytes 120 to 127. The count
  // has already risen, so a short light is counted too.
  if (Short(count, 2, b)) return;
  const int number = Get(head, light::refno);
  if (first) {
    b->number = number;
    b->kind = LightKindOf(doc, number);
    CopyName(LightNameOf(doc, number), b->name, sizeof b->name);
  } else if (b->number != number) {
    // Kind and name follow from the number, so lights 3 and 7 are mixed in all three even if their
    // kinds agree.
    b->state[L::kNumber] = b->state[L::kKind] = b->state[L::kName] = kFieldMixed;
  }
  Take(first, Get(head, light::x0), &b->x0, &b->state[L::kX0]);
  Take(first, Get(head, light::y0), &b->y0, &b->state[L::kY0]);
  Take(first, Get(head, light::z0), &b->z0, &b->state[L::kZ0]);
  Take(first, Get(head, light::x1), &b->x1, &b->state[L::kX1]);
  Take(first, Get(head, light::y1), &b->y1, &b->state[L::kY1]);
  Take(first, Get(head, light::z1), &b->z1, &b->state[L::kZ1]);
}

void LoadCamera(const PrimitiveRecord* head, int count, CameraPageData* b) {
  using C = CameraPageData;
  const bool first = b->count++ == 0;
  // Three records are 192 bytes, and the bank at byte 184 ends exactly there.
  if (Short(count, 3, b)) return;
  if (first) {
    CopyName(geometry::GetText(head, camera::Name), b->name, sizeof b->name);
  } else {
    // The name is shown for a single camera only.
    b->state[C::kName] = kFieldMixed;
  }
  Take(first, std::int32_t{Get(head, camera::cameratype)}, &b->type, &b->state[C::kType]);
  Take(first, Get(head, camera::fv), &b->focus, &b->state[C::kFocus]);
  Take(first, Get(head, camera::ba), &b->bank, &b->state[C::kBank]);
  Take(first, Get(head, camera::ex), &b->eye_x, &b->state[C::kEyeX]);
  Take(first, Get(head, camera::ey), &b->eye_y, &b->state[C::kEyeY]);
  Take(first, Get(head, camera::ez), &b->eye_z, &b->state[C::kEyeZ]);
  Take(first, Get(head, camera::tx), &b->target_x, &b->state[C::kTargetX]);
  Take(first, Get(head, camera::ty), &b->target_y, &b->state[C::kTargetY]);
  Take(first, Get(head, camera::tz), &b->target_z, &b->state[C::kTargetZ]);
}

void StoreLights(document::COrvaneDoc* doc, const LightPageData& b) {
  using L = LightPageData;
  if (b.count == 0) return;
  // A number outside 1 to 200 is dropped while the coordinates are still written: 201 leaves the
  // light numbers as they were. The range also keeps the cast to 16 bits below from losing
  // anything.
  const bool number = b.state[L::kNumber] == kFieldChanged && b.number >= 1 &&
                      b.number <= kMaxLightNumber;
  ForEachTakingPart(doc, geometry::OBJ_LIGHT, [&](int i, int n) {
    PrimitiveRecord* head = doc->records() + i;
    if (number) Set(head, light::refno, static_cast<std::uint16_t>(b.number));
    WriteNumbers(head, n, b.state, b.op,
                 {{L::kX0, b.x0, light::x0}, {L::kY0, b.y0, light::y0},
                  {L::kZ0, b.z0, light::z0}, {L::kX1, b.x1, light::x1},
                  {L::kY1, b.y1, light::y1}, {L::kZ1, b.z1, light::z1}});
  });
}

void StoreCameras(document::COrvaneDoc* doc, const CameraPageData& b) {
  using C = CameraPageData;
  if (b.count == 0) return;
  ForEachTakingPart(doc, geometry::OBJ_CAMERA, [&](int i, int n) {
    WriteNumbers(doc->records() + i, n, b.state, b.op,
                 {{C::kFocus, b.focus, camera::fv},
                  {C::kBank, b.bank, camera::ba},
                  {C::kEyeX, b.eye_x, camera::ex},
                  {C::kEyeY, b.eye_y, camera::ey},
                  {C::kEyeZ, b.eye_z, camera::ez},
                  {C::kTargetX, b.target_x, camera::tx},
                  {C::kTargetY, b.target_y, camera::ty},
                  {C::kTargetZ, b.target_z, camera::tz}});
  });
}

}  // namespace commands::edit::property
