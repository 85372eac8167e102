/*
 * Creates the engine's picture, starts a rendering in the mode the settings name, and clears away
 * the scene afterwards. Render reads the profile first and then hands over to OpenGL or to
 * RayTrace, which in turn calls CheckPictureFiles before it builds anything. The drawing's tables
 * supply the materials, background and fog; without a document, defaults stand in for the last
 * two. Painting and replacing the picture are kept apart by picture_lock, and FreeScene gives back
 * the scene's memory in an order its shared block requires.
 */
#include "render/engine/render_engine.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "document/render_records.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "render/render_settings.h"
#include "ui/dialog_model.h"

namespace render::engine {

namespace {
constexpr char kRenderSection[] = "Render";

void AppendIfMissing(std::string* log, std::string_view label, int message,
                     std::string_view cp932_path) {
  // An empty path means that no picture is named, which is not an error.
  if (cp932_path.empty() || PictureFileExists(cp932_path)) return;
  log->append(label);
  log->append(ui::FormatMessage(message, ShownPath(cp932_path)));
}

template <typename Block>
void CheckMaterialPicture(std::string* log, const Block& block, std::string_view label) {
  // A block switched off is not checked, so a stale path in it does not hold up the rendering.
  if (block.On == 0) return;
  AppendIfMissing(log, label, kMsgPictureMissing, FieldText(block.Path));
}

// One hemisphere's pictures: "Upper\t" for the one-picture models, "Upper(1)\t"
// and "Upper(2)\t" for the two-picture ones.
void CheckHemisphere(std::string* log, int kind, const char (&paths)[2][kBackPathSize],
                     std::string_view name) {
  const std::string base(name);
  if (kind == kBackSphere || kind == kBackPlane) {
    AppendIfMissing(log, base + "\t", kMsgBackgroundMissing, FieldText(paths[0]));
  } else if (kind == kBackCylinder || kind == kBackCube) {
    AppendIfMissing(log, base + "(1)\t", kMsgBackgroundMissing, FieldText(paths[0]));
    AppendIfMissing(log, base + "(2)\t", kMsgBackgroundMissing, FieldText(paths[1]));
  }
}
}  // namespace

std::string ShownPath(std::string_view cp932) {
  std::string utf8;
  if (platform::TryCp932ToUtf8(cp932, &utf8)) return utf8;
  return std::string(cp932);
}

bool PictureFileExists(std::string_view cp932_path) {
  return document::FindStoredFile(cp932_path).has_value();
}

std::string MissingPictureLog(const document::RenderTables& tables) {
  std::string log;
  for (int i = 1; i < kMaterialTableSlots; ++i) {
    const auto material = RecordFromBytes<MaterialRecord>(tables.material(i));
    CheckMaterialPicture(&log, material.Texture, "Texture\t");
    CheckMaterialPicture(&log, material.Alpha, "Alpha\t");
    CheckMaterialPicture(&log, material.Bump, "Bump\t");
  }
  const auto background = RecordFromBytes<BackgroundRecord>(tables.background.data());
  // With the environment map on, only the two hemispheres are checked; the plain background path
  // counts only when it is off.
  if (background.EnvMapOn != 0) {
    CheckHemisphere(&log, background.UpperKind, background.UpperPath, "Upper");
    CheckHemisphere(&log, background.LowerKind, background.LowerPath, "Lower");
  } else if (background.BackKind == kBackPlainPicture) {
    AppendIfMissing(&log, "Background\t", kMsgBackgroundMissing, FieldText(background.BackPath));
  }
  return log;
}

RenderEngine::RenderEngine() = default;

RenderEngine::~RenderEngine() {
  filter_copy.reset();
  FreeScene();
}

int RenderEngine::CreatePicture(RenderWindow* window_, document::COrvaneDoc* doc, int width,
                                int height, int bit_count) {
  // The argument is only tested for null; the window member is not set here. The document and
  // screen size below are recorded even if making the picture then fails.
  if (window_ == nullptr) return 0;
  document = doc;
  screen_width = width;
  screen_height = height;
  std::lock_guard lock(picture_lock);
  // Screens are true colour; an 8-bit screen's palette is the window's
  // business when it paints.
  return picture.Create(width, height, bit_count) ? 1 : 0;
}

void RenderEngine::DrawPicture(
    const std::function<void(const exchange::raster::CDibImage&)>& paint) {
  // The lock is held while paint runs and is not recursive, so paint must not call anything that
  // takes picture_lock.
  std::lock_guard lock(picture_lock);
  paint(picture);
}

void RenderEngine::Render(const platform::Profile& profile) {
  auto low_byte = [&](const char* key, std::uint8_t current) {
    // Only the low 8 bits count: a stored 256 reads as 0 and −1 as 255.
    return static_cast<std::uint8_t>(profile.GetInt(kRenderSection, key, current) & 0xFF);
  };
  ambient_red = low_byte("AmbientLightRed", ambient_red);
  ambient_green = low_byte("AmbientLightGreen", ambient_green);
  ambient_blue = low_byte("AmbientLightBlue", ambient_blue);
  // Must come before the test of mode below, as this call sets it. The Z-buffer mode also goes to
  // RayTrace, which branches on it.
  ApplySettings(ReadRenderSettings(profile));
  render_2d = profile.GetInt(kRenderSection, "bRender2D", 1) != 0 ? 1 : 0;
  if (mode == kModeOpenGL)
    RenderOpenGL();
  else
    RayTrace();
}

const document::RenderTables* RenderEngine::tables() const {
  return document == nullptr ? nullptr : &document->reference_expansion().tables;
}

int RenderEngine::CheckPictureFiles() {
  // Emptied first, so that messages from an earlier rendering cannot show again or stop this one.
  error_log.clear();
  if (const document::RenderTables* t = tables()) error_log = MissingPictureLog(*t);
  if (error_log.empty()) return 1;
  // Without a window there is nobody to ask: the rendering goes on, with
  // the missing pictures black.
  if (window == nullptr) return 1;
  return window->ShowErrorLog(error_log, 1);
}

void RenderEngine::FreeScene() {
  // Each table given back, not only emptied (`table = {}` keeps its block):
  // a window that keeps its engine would hold the whole scene between
  // renderings.
  auto give_back = [](auto& table) { std::remove_reference_t<decltype(table)>().swap(table); };
  give_back(cells);
  give_back(cell_occupied);
  // The packed arrays may lie in packed_room_, so they have to go before the room is reset.
  DropPackedCells();
  // Before the room goes: a table in the room is not the heap's to free.
  give_back(scene_table);
  table_in_place_ = false;
  table_cleared_ = 0;
  give_back(face_entries_);
  // The room lies in the block of spent_records_, so it is reset before that block is released.
  packed_room_.Reset();
  spent_records_.Release();
  give_back(entered_faces);
  give_back(hole_contours);
  give_back(bump_edges);
  give_back(x_bounds);
  give_back(y_bounds);
  give_back(z_bounds);
  give_back(lights);
  // TraceBands loads the table again when it finds it empty, so the next rendering takes the
  // materials as they are then.
  materials_.clear();
  for (auto& cache : picture_caches) cache.clear();
}

int RenderEngine::PrepareBackground() {
  BackgroundRecord record;
  // The defaults stay in force when there is no document to take the records from.
  InitBackground(&record);
  InitFog(&fog_);
  if (const document::RenderTables* t = tables()) {
    record = RecordFromBytes<BackgroundRecord>(t->background.data());
    fog_ = RecordFromBytes<FogRecord>(t->fog.data());
  }
  // The pictures must be loaded before Prepare, which is given them together with the screen size.
  LoadBackgroundPictures(record, &background_pictures);
  background_.Prepare(record, &background_pictures, screen_width, screen_height);
  return 1;
}

int RenderEngine::BackgroundColor(const CRtVector& origin, const CRtVector& direction, int* r,
                                  int* g, int* b, double weight, bool primary, int column,
                                  int row) const {
  // Fog replaces the background altogether: a ray that hits nothing takes the fog colour, and no
  // background picture is sampled.
  if (fog_.On != 0) {
    CRtColor fog;
    fog.FromBlock(fog_.Color);
    AddWeighted(fog, weight, r, g, b);
    return 1;
  }
  background_.Sample(origin, direction, r, g, b, weight, primary, column, row);
  return 1;
}

}  // namespace render::engine
