// Loading and writing the light and camera blocks of the property sheet.
//
// A light entity places light `number` (u16 at byte 20) of the drawing's
// light table at a position (bytes 80, 88, 96) aimed at a target (104, 112,
// 120); its kind and name are the table's and never written. A camera keeps
// its type (byte 18), name (32 bytes at 32), eye (80, 88, 96), target (104,
// 112, 120), focus (160) and bank (184); type and name are never written.
#pragma once

#include <string>

#include "commands/edit/property/page_data.h"

namespace document {
class COrvaneDoc;
}
namespace geometry {
struct PrimitiveRecord;
}

namespace commands::edit::property {

// The highest light number a light entity may place.
inline constexpr int kMaxLightNumber = 200;

// The kind and name of light `number` in the drawing's light table (0 and
// empty for a number beyond it).
int LightKindOf(const document::COrvaneDoc& doc, int number);
std::string LightNameOf(const document::COrvaneDoc& doc, int number);  // CP932

// One loaded light or camera of `count` records into its block. A light
// placing another number than the first makes the number, kind and name
// mixed; a second camera makes the name mixed whatever it is.
void LoadLight(const document::COrvaneDoc& doc, const geometry::PrimitiveRecord* head, int count,
               LightPageData* block);
void LoadCamera(const geometry::PrimitiveRecord* head, int count, CameraPageData* block);

// The changed fields into every light or camera that takes part.
void StoreLights(document::COrvaneDoc* doc, const LightPageData& block);
void StoreCameras(document::COrvaneDoc* doc, const CameraPageData& block);

}  // namespace commands::edit::property
