// What a face looks like where a ray hits it: its material's colours and
// coefficients, replaced per pixel by the texture, alpha and reflection
// pictures, or the drawing colour with the base material for material 0.
#include <cstring>

#include "document/attribute_tables.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "render/engine/render_engine.h"

namespace render::engine {

using exchange::raster::CDibImage;
using exchange::raster::PixelColor;

namespace {
// Maps the whole-number grey 0 to 255 onto 0 to 1; pure red gives 76 / 255, about 0.298.
double GreyShare(const PixelColor& c) {
  return static_cast<int>(0.299 * c.red + 0.587 * c.green + 0.114 * c.blue) *
         0.00392156862745098;
}

// While the expanded copy carries the referenced drawings' materials, its
// records name them by a 16-bit number and the table is the extended one.
const std::vector<std::uint8_t>* ExtendedMaterials(const document::COrvaneDoc* doc) {
  // Null tells LoadMaterials to take the drawing's own table instead.
  if (doc == nullptr) return nullptr;
  const document::ReferenceExpansion& state = doc->reference_expansion();
  if (!state.active || state.extended_materials.empty()) return nullptr;
  return &state.extended_materials;
}
}  // namespace

// Fills the cached copy of the material table. An empty materials_ means not loaded yet, so at
// least one record is always left behind, a base material when there is no table.
void RenderEngine::LoadMaterials() const {
  materials_.clear();
  const std::uint8_t* bytes = nullptr;
  std::size_t count = 0;
  const auto* extended = ExtendedMaterials(document);
  materials_extended_ = extended != nullptr;
  if (extended != nullptr) {
    bytes = extended->data();
    count = extended->size() / kMaterialRecordBytes;
  } else if (const document::RenderTables* t = tables()) {
    bytes = t->materials.data();
    count = t->materials.size() / kMaterialRecordBytes;
  }
  materials_.resize(std::max<std::size_t>(count, 1));
  if (count == 0) {
    InitBaseMaterial(&materials_[0]);
    return;
  }
  // Records are copied as raw bytes, so MaterialRecord must be exactly kMaterialRecordBytes long
  // for the second and later ones to line up. Bytes after the last whole record are left out.
  std::memcpy(static_cast<void*>(materials_.data()), bytes, count * kMaterialRecordBytes);
}

// An index outside the table gives record 0, which exists once the table is loaded. The reference
// holds until LoadMaterials runs again.
const MaterialRecord& RenderEngine::Material(int index) const {
  if (materials_.empty()) LoadMaterials();
  if (index < 0 || index >= static_cast<int>(materials_.size())) index = 0;
  return materials_[static_cast<std::size_t>(index)];
}

int RenderEngine::MaterialOf(int face) const {
  if (document == nullptr || face < 0 || face >= document->used_count()) return 0;
  const geometry::PrimitiveRecord& r =
      static_cast<const document::COrvaneDoc*>(document)->records()[face];
  // The load must come before the choice below, because it also sets materials_extended_, which
  // decides where the number is read from.
  if (materials_.empty()) LoadMaterials();
  int number;
  if (document->material_by_layer() != 0)
    number = r.layer();
  else if (materials_extended_)
    number = r.Get<std::uint16_t>(10);
  else
    number = r.material();
  // A number past the end of the table becomes 0, and EvaluateSurface then draws the face in its
  // drawing colour.
  return number < static_cast<int>(materials_.size()) ? number : 0;
}

// Each channel is light × colour × coefficient / 255, cut to a whole number: light 128, colour 200
// and coefficient 0.5 give 50. A negative or NaN result gives 0.
CRtColor RenderEngine::AmbientColor(const CRtColor& colour, double coefficient) const {
  auto channel = [&](std::uint8_t light, std::uint8_t c) -> std::uint8_t {
    const double value = light * c * coefficient * (1.0 / 255);
    if (!(value > 0)) return 0;
    // A coefficient above 1 must not wrap the byte.
    return value >= 255 ? 255 : static_cast<std::uint8_t>(value);
  };
  return {channel(ambient_red, colour.R), channel(ambient_green, colour.G),
          channel(ambient_blue, colour.B)};
}

// Looks up the pixel of one picture block at the hit. False means the block has no usable picture
// here, because it is off, has no path, failed to load or cannot be mapped, and the caller then
// uses the material's plain value.
template <typename Block>
bool RenderEngine::BlockPixel(int cache, const Block& block, int mapping, const CRtVector& p,
                              const CRtVector& local, PixelColor* colour) {
  if (block.On == 0 || FieldText(block.Path).empty()) return false;
  const std::shared_ptr<const CDibImage> picture = SharedPicture(cache, FieldText(block.Path));
  if (picture == nullptr || picture->empty()) return false;
  int x = 0, y = 0;
  if (!PicturePixelAt(mapping, p, local.x, local.z, picture->width(), picture->height(),
                      PictureMapping::Of(block), &x, &y))
    return false;
  // Outside the picture reads black.
  if (!picture->GetPixel(x, y, colour)) *colour = {};
  return true;
}

CRtColor RenderEngine::TextureColor(const MaterialRecord& material, int mapping,
                                    const CRtVector& p, const CRtVector& local) {
  PixelColor c;
  if (BlockPixel(kTextureCache, material.Texture, mapping, p, local, &c))
    return {c.red, c.green, c.blue};
  CRtColor diffuse;
  diffuse.FromBlock(material.Diffuse);
  return diffuse;
}

// The grey of the alpha picture is the transparency itself, so black is opaque and lighter pixels
// let more through. The picture replaces the material's value and is not multiplied with it.
double RenderEngine::TransparencyAt(const MaterialRecord& material, int mapping,
                                    const CRtVector& p, const CRtVector& local) {
  PixelColor c;
  if (BlockPixel(kAlphaCache, material.Alpha, mapping, p, local, &c)) return GreyShare(c);
  return material.Transparency;
}

double RenderEngine::ReflectivityAt(const MaterialRecord& material, int mapping,
                                    const CRtVector& p, const CRtVector& local) {
  PixelColor c;
  if (BlockPixel(kReflectionCache, material.Reflection, mapping, p, local, &c))
    return GreyShare(c);
  return material.Reflectivity;
}

// The drawing colour is the diffuse colour; record 0 gives only the ambient coefficient and the
// shadow setting. The rest is fixed: opaque, no highlight, no reflection. A negative number or a
// missing table leaves the default colour.
CRtSurface RenderEngine::MaterialZeroSurface(int color_number) const {
  CRtSurface s;
  CRtColor colour;
  if (document != nullptr && color_number >= 0 && document->color_table() != nullptr) {
    colour.SetPacked(document->color_table()[color_number].Get<std::uint32_t>(
        document::color_entry::kColor));
  }
  const MaterialRecord& base = Material(0);
  s.emission = {};
  s.diffuse = colour;
  s.ambient = AmbientColor(colour, base.Ambient);
  s.specular = {};
  s.specular_exponent = 0;
  s.reflectivity = 0;
  s.transparency = 0;
  s.refractive_index = 1.0;
  s.casts_shadow = base.CastsShadow;
  return s;
}

// The order of steps matters: ambient is built from the diffuse colour after the texture has
// replaced it, and both are dimmed by transparency only at the end.
CRtSurface RenderEngine::EvaluateSurface(int face, int mapping, int material, const CRtVector& p,
                                         const CRtVector& local) {
  // A face the engine does not hold passes -1, so no colour is looked up for it.
  if (material <= 0)
    return MaterialZeroSurface(HoldsFace(face) ? HeadOf(face).color : -1);
  const MaterialRecord& m = Material(material);
  CRtSurface s;
  s.specular.FromBlock(m.Specular);
  s.specular_exponent = m.SpecularExponent;
  s.refractive_index = m.RefractiveIndex;
  s.casts_shadow = m.CastsShadow;
  s.diffuse = TextureColor(m, mapping, p, local);
  s.ambient = AmbientColor(s.diffuse, m.Ambient);
  s.transparency = ClampUnit(TransparencyAt(m, mapping, p, local));
  s.emission.FromBlock(m.Emission);
  s.reflectivity = ClampUnit(ReflectivityAt(m, mapping, p, local));
  // Runs before the scaling below, while diffuse and ambient are still at full strength.
  s.emission = s.Emission();
  // Only the share that does not pass through is kept: transparency 0.25 turns a diffuse channel
  // of 200 into 150. The clamp above keeps this factor from going negative.
  s.diffuse.Scale(1 - s.transparency);
  s.ambient.Scale(1 - s.transparency);
  return s;
}

}  // namespace render::engine
