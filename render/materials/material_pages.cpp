/*
 * Implements the dialog pages that edit one material record: name and colours, transparency and
 * shadow, and a picture page used for texture, alpha and bump. ShowRecord copies the owner's
 * record into the fields with `filling_` set, and during that time the change handlers may move
 * sliders and swatches but leave the record alone. A user's edit goes the other way: the handler
 * parses the text, stores it, tells the owner to update the preview and moves the slider. Sliders
 * and the evaluate, copy and zero buttons only type into the matching edit, so a number has a
 * single way into the record.
 */
#include "render/materials/material_pages.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "exchange/raster/dib_image.h"
#include "geometry/format_double.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "render/materials/material_color_dialog.h"
#include "render/preview/channel_math.h"
#include "render/preview/edit_number.h"
#include "render/preview/image_preview.h"
#include "ui/controls.h"
#include "ui/modal_dialog.h"
#include "ui/spin.h"

namespace render::materials {

using preview::EditNumber;

namespace {

constexpr unsigned kRow = ui::kControlSameRow;
using ui::ControlKind;

// A missing setting counts as on.
bool EditCheckOn() { return platform::AppProfile().GetInt("General", "bEditCheck", 1) != 0; }

// A colour edit as a channel: held to 0..255 (300 is 255, never the low
// byte 44).
int ChannelOfText(const std::string& text) {
  return static_cast<int>(std::clamp(platform::ParseLong(text), 0L, 255L));
}
int Clamp255(int value) { return std::clamp(value, 0, 255); }

std::string Hundredths(double value) {
  return geometry::FormatDoubleString(value, geometry::kDecimalsTrimKeepPoint);
}
std::string Trimmed(double value) { return geometry::FormatDoubleString(value, geometry::kDecimalsTrim); }
std::string Int(int value) { return platform::FormatC("%d", value); }

// Slider position of a typed hundredths value: trunc(x * 100 + 0.1), held
// to the slider's 0..100 (a value of 1.5 stops at the end).
int SliderOfTyped(double x) { return std::clamp(preview::PixelFromDouble(x * 100 + 0.1), 0, 100); }

// Replaces the expression in an edit by its value. Text that cannot be evaluated stays as typed.
// The result is set with UserSetText, so the page's change handler stores it like a typed number;
// `integer` selects the whole-number form used for the exponent and the picture sizes.
void EvaluateInto(ui::DialogModel& page, int edit, bool integer) {
  const ui::ControlDecl* decl = page.dialog_template().Find(edit);
  const bool spin = decl && decl->kind == ControlKind::SpinEdit;
  std::string text;
  if (ui::EvaluateFieldText(page.Text(edit), spin, integer ? ui::kSpinInteger : ui::kSpinReal, &text))
    page.UserSetText(edit, text);
}

void AddNumberRow(std::vector<ui::ControlDecl>& c) {
  c.push_back({ControlKind::SpinEdit, kMaterialNumber, "", "material number", 0, 5, 0, 0});
}

// One colour of the colour page: its edits, sliders, step keys and field.
struct ColorGroup {
  int edits[3], sliders[3];
  const char* keys[3];
  // A pointer to member lets the same loops serve all three colours of whatever record the owner
  // currently edits.
  ColorBlock MaterialRecord::*field;
  int swatch, choose;
};
constexpr ColorGroup kDiffuse{{kDiffuseRed, kDiffuseGreen, kDiffuseBlue},
                              {kDiffuseRedSlider, kDiffuseGreenSlider, kDiffuseBlueSlider},
                              {"incDiffuseRed", "incDiffuseGreen", "incDiffuseBlue"},
                              &MaterialRecord::Diffuse, kDiffuseSwatch, kDiffuseChoose};
constexpr ColorGroup kSpecular{{kSpecularRed, kSpecularGreen, kSpecularBlue},
                               {kSpecularRedSlider, kSpecularGreenSlider, kSpecularBlueSlider},
                               {"incSpecularRed", "incSpecularGreen", "incSpecularBlue"},
                               &MaterialRecord::Specular, kSpecularSwatch, kSpecularChoose};
constexpr ColorGroup kEmission{{kEmissionRed, kEmissionGreen, kEmissionBlue},
                               {kEmissionRedSlider, kEmissionGreenSlider, kEmissionBlueSlider},
                               {"incEmissionRed", "incEmissionGreen", "incEmissionBlue"},
                               &MaterialRecord::Emission, kEmissionSwatch, kEmissionChoose};
// The order matters to OnControlChanged, which picks the swatch by position: 0 is diffuse, 1
// specular and 2 emission.
const ColorGroup* const kGroups[3] = {&kDiffuse, &kSpecular, &kEmission};
// Combined with the group's field this reaches a single byte: for kSpecular and i = 1,
// `(*m).*(g.field).*kChannel[i]` is m->Specular.G.
constexpr std::uint8_t ColorBlock::*kChannel[3] = {&ColorBlock::R, &ColorBlock::G, &ColorBlock::B};

void AddColorGroup(std::vector<ui::ControlDecl>& c, const ColorGroup& g, const char* caption,
                   bool hidden) {
  // This only disables the controls. OnInitDialog takes them out of sight, and EnableControls
  // leaves the emission group out, so they stay disabled.
  const unsigned hide = hidden ? ui::kControlDisabled : 0u;
  const char* labels[3] = {"赤", "緑", "青"};
  c.push_back({ControlKind::GroupBegin, -1, caption, "", 0, 0, 0, 0});
  for (int i = 0; i < 3; ++i) {
    c.push_back({ControlKind::Label, -1, labels[i], "", 0, 0, 0, 0});
    c.push_back({ControlKind::SpinEdit, g.edits[i], "", "", kRow | hide, 6, 0, 0});
    c.push_back({ControlKind::Slider, g.sliders[i], "", "", kRow | hide, 14, 0, 0});
  }
  c.push_back({ControlKind::Picture, g.swatch, "", "the colour", 0, 8, 1, 0});
  c.push_back({ControlKind::Button, g.choose, "参照", "the system colour dialog", kRow | hide, 0, 0, 0});
  c.push_back({ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0});
}

// The edited fields of a picture block (the texture block has padding the
// others lack, so the fields are reached through pointers).
struct PictureFields {
  // These point straight into the record, so a write through them edits the material, and they are
  // good only as long as that record is. FieldsOf is called afresh in each handler for that
  // reason.
  std::int32_t* on;
  char* path;
  double *width, *height, *sphere_width, *sphere_height;
  std::int32_t* flags;
  // The high four bits hold the mapping and the low bits the flips and the rotation, so 0x83 is
  // still a sphere, but 0x90 is not.
  bool Sphere() const { return (*flags & 0xF0) == 0x80; }
  // Under the sphere mapping the width and height edits stand for RepeatsAcross and RepeatsDown;
  // the tile size keeps its own values beside them. Code that reads or writes a size should go
  // through Width() and Height() to hit the pair in use.
  double* Width() const { return Sphere() ? sphere_width : width; }
  double* Height() const { return Sphere() ? sphere_height : height; }
};
template <typename Block>
PictureFields FieldsOf(Block& b) {
  // The initialisers follow the member order of PictureFields. Several neighbours share a type, so
  // a swapped pair would still compile.
  return {&b.On, b.Path, &b.TileWidth, &b.TileHeight, &b.RepeatsAcross, &b.RepeatsDown, &b.MapFlags};
}
PictureFields FieldsOf(MaterialRecord& m, PictureKind kind) {
  switch (kind) {
    case PictureKind::kTexture: return FieldsOf(m.Texture);
    case PictureKind::kAlpha: return FieldsOf(m.Alpha);
    default: return FieldsOf(m.Bump);
  }
}

}  // namespace

// Reads the picture through the default loader just to learn its pixel size. The result is empty
// when the loader fails, and Browse then goes on with 0 by 0.
std::optional<std::pair<int, int>> PictureFileSize(const std::string& path) {
  exchange::raster::CDibImage image;
  if (!preview::DefaultPictureLoader().Load(std::filesystem::path(path), &image)) return std::nullopt;
  return std::pair{image.width(), image.height()};
}

double* PickedField(MaterialRecord& material, int index) {
  if (index < 0 || index >= kMaterialPickFields) return nullptr;
  // Two indexes belong to each picture: 3 / 2 is 1, the alpha picture, and the odd index means its
  // height. This relies on the values of PictureKind running in the order texture, alpha, bump.
  // Unlike LibraryPickedField, the result follows the mapping, so a sphere gives its repeat
  // fields.
  const PictureFields f = FieldsOf(material, static_cast<PictureKind>(index / 2));
  return index % 2 ? f.Height() : f.Width();
}

// ---------------------------------------------------------------------------

void CMaterialPage::OnInitDialog() {
  // The number field is only for owners that keep several materials by number; for others it is
  // hidden and the page shows the one record the owner hands out.
  if (owner_.Numbered()) {
    ui::SpinEditState& spin = Spin(kMaterialNumber);
    spin.SetValueType(ui::kSpinInteger);
    spin.SetRange(owner_.FirstNumber(), owner_.LastNumber());
  } else {
    SetVisible(kMaterialNumber, false);
    SetVisible(kMaterialNumberSpin, false);
  }
  // Only fills a gap: a reader set before the page opens is kept.
  if (!services.picture_size) services.picture_size = PictureFileSize;
}

// Switches the page to another material. The current number has to change first, because
// ShowRecord and EnableControls both ask the owner for it. ShowRecord writes the number field
// again, but with `filling_` set, so HandleNumber does not call back into this method.
void CMaterialPage::TakeNumber(int number) {
  if (number < owner_.FirstNumber() || number > owner_.LastNumber()) return;
  owner_.SetCurrentNumber(number);
  ShowRecord();
  EnableControls();
  owner_.ShowCurrentInList();
  // Loading the record writes every field back, which refreshes the
  // owner's preview; the page fills its fields without those writes, so
  // the preview takes the material switched to here.
  owner_.UpdatePreview(true);
}

// Shows a material chosen outside the page. If the field already reads that number there is no new
// text for the handler, so the record is loaded directly; this also picks up a record whose values
// changed under the same number.
void CMaterialPage::ShowNumber(int number) {
  const std::string text = Int(number);
  if (Text(kMaterialNumber) != text) {
    SetText(kMaterialNumber, text);  // the field's handler takes it
    return;
  }
  if (!owner_.Numbered()) {
    ShowRecord();
    return;
  }
  TakeNumber(number);
}

// Returns true when the id was the number field, which tells the page's handler to stop there.
// While the page is being filled the change is swallowed; otherwise ShowRecord, SetText and
// TakeNumber would call each other in a circle.
bool CMaterialPage::HandleNumber(int id) {
  if (id != kMaterialNumber) return false;
  if (filling_) return true;
  if (!owner_.Numbered()) {
    ShowRecord();
    return true;
  }
  // An empty field is material 0; numbers out of range are ignored.
  const long n = platform::ParseLong(Text(id));
  // The check comes before the cast: where long has 64 bits, 4294967298 would otherwise turn into
  // 2 and select a material nobody typed.
  if (n >= INT_MIN && n <= INT_MAX) TakeNumber(static_cast<int>(n));
  return true;
}

// ---------------------------------------------------------------------------
// "材質名と色".

const ui::DialogTemplate& CMaterialColorPage::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t{kColorPageTemplate, std::string(platform::MessageText(48400)), {}};
    auto& c = t.controls;
    AddNumberRow(c);
    c.push_back({ControlKind::Label, -1, "名前(&N)", "", kRow, 0, 0, 0});
    c.push_back({ControlKind::Edit, kMatName, "", "name of the material", kRow, 18, 0, 0});
    c.push_back({ControlKind::Button, kMatColorDialog, "材質色(&O)...", "material colour and coefficients", kRow, 0, 0, 0});
    c.push_back({ControlKind::Picture, kMaterialPreviewPlace, "", "material preview", 0, 12, 5, 0});
    AddColorGroup(c, kDiffuse, "拡散光係数(&D)", false);
    AddColorGroup(c, kEmission, "放射光(&E)", true);
    AddColorGroup(c, kSpecular, "鏡面反射光係数(&S)", false);
    c.push_back({ControlKind::Label, -1, "鏡面反射光指数(&C)", "", 0, 0, 0, 0});
    c.push_back({ControlKind::SpinEdit, kExponent, "", "specular exponent", kRow, 8, 0, 0});
    c.push_back({ControlKind::Button, kExponentEval, "A", "evaluate the expression", kRow, 0, 0, 0});
    c.push_back({ControlKind::Button, kExponentZero, "0", "set to 0", kRow, 0, 0, 0});
    c.push_back({ControlKind::Label, -1, "環境光(&A)", "", 0, 0, 0, 0});
    c.push_back({ControlKind::Edit, kAmbient, "", "ambient coefficient", kRow, 8, 0, 0});
    c.push_back({ControlKind::Button, kAmbientEval, "A", "evaluate the expression", kRow, 0, 0, 0});
    c.push_back({ControlKind::Button, kAmbientZero, "0", "set to 0", kRow, 0, 0, 0});
    c.push_back({ControlKind::Slider, kAmbientSlider, "", "ambient, hundredths", kRow, 12, 0, 0});
    c.push_back({ControlKind::Picture, kAmbientSwatch, "", "diffuse colour times ambient", kRow, 4, 1, 0});
    c.push_back({ControlKind::CheckBox, kNoShading, "シェーディングなし(&I)", "no shading", 0, 0, 0, 0});
    return t;
  }();
  return kTemplate;
}

CMaterialColorPage::CMaterialColorPage(MaterialPageOwner& owner) : CMaterialPage(Template(), owner) {}

void CMaterialColorPage::OnInitDialog() {
  // Set during the whole setup so that change events raised by the new ranges cannot write to the
  // record.
  filling_ = true;
  CMaterialPage::OnInitDialog();
  const platform::Profile& profile = platform::AppProfile();
  const char* section = owner_.SettingsSection();
  for (const ColorGroup* g : kGroups) {
    for (int i = 0; i < 3; ++i) {
      SetMaximum(g->sliders[i], 255);
      ui::SpinEditState& spin = Spin(g->edits[i]);
      spin.SetValueType(ui::kSpinInteger);
      // The steps are kept in the owner's settings section, so owners with different sections
      // remember them separately. WriteSteps stores them under the same keys, and 1 is used until
      // then.
      spin.int_step = profile.GetInt(section, g->keys[i], 1);
      spin.SetRange(0, 255);
    }
  }
  // The emission colour is kept but not offered.
  for (int i = 0; i < 3; ++i) {
    SetVisible(kEmission.edits[i], false);
    SetVisible(kEmission.sliders[i], false);
  }
  SetVisible(kEmission.swatch, false);
  SetVisible(kEmission.choose, false);
  SetMaximum(kAmbientSlider, 100);
  ui::SpinEditState& exponent = Spin(kExponent);
  exponent.SetValueType(ui::kSpinInteger);
  exponent.int_step = profile.GetInt(section, "incSpecularPower", 1);
  // Only the lower end is set here; the exponent gets no upper limit.
  exponent.minimum = 0;
  filling_ = false;
}

// Reads the live spin fields, so it has to run before the page is ended; the library's
// DestroyWindow keeps that order. The hidden emission steps are written too, which hands back the
// values read when the page opened.
void CMaterialColorPage::WriteSteps() {
  platform::Profile& profile = platform::AppProfile();
  const char* section = owner_.SettingsSection();
  for (const ColorGroup* g : kGroups)
    for (int i = 0; i < 3; ++i) profile.WriteInt(section, g->keys[i], Spin(g->edits[i]).int_step);
  profile.WriteInt(section, "incSpecularPower", Spin(kExponent).int_step);
}

void CMaterialColorPage::Repaint() {
  if (repaint_swatches) repaint_swatches();
}

// An ambient of 0.5 over a diffuse red of 200 gives a swatch red of 100. Only the colour is
// computed here; the callers repaint afterwards.
void CMaterialColorPage::AmbientSwatchFrom(const MaterialRecord& m, double ambient) {
  ambient_swatch = ui::MakeRgb(preview::ChannelFromDouble(ambient * m.Diffuse.R),
                               preview::ChannelFromDouble(ambient * m.Diffuse.G),
                               preview::ChannelFromDouble(ambient * m.Diffuse.B));
}

void CMaterialColorPage::ShowRecord() {
  const MaterialRecord* m = owner_.EditedMaterial();
  if (!m) return;
  // Filling the edits runs their handlers, which see no record while this is set and so cannot
  // write back values rounded for display.
  filling_ = true;
  if (owner_.Numbered()) SetText(kMaterialNumber, Int(owner_.CurrentNumber()));
  // The record keeps its text in CP932 and the controls use UTF-8, so names and paths are
  // converted on the way in and out.
  SetText(kMatName, platform::Cp932ToUtf8(FieldText(m->Name)));
  for (const ColorGroup* g : kGroups)
    for (int i = 0; i < 3; ++i) SetText(g->edits[i], Int((*m).*(g->field).*kChannel[i]));
  SetText(kAmbient, Hundredths(m->Ambient));
  SetText(kExponent, Trimmed(m->SpecularExponent));
  // The sliders last: a loaded ambient of 0.29 shows 28, trunc(28.99...).
  for (const ColorGroup* g : kGroups)
    for (int i = 0; i < 3; ++i) SetPosition(g->sliders[i], (*m).*(g->field).*kChannel[i]);
  // Truncated without the extra 0.1 of SliderOfTyped, which the handler of the ambient edit used a
  // moment earlier when the text was filled in. A value such as 1.5 is held to 100.
  SetPosition(kAmbientSlider, std::clamp(preview::PixelFromDouble(m->Ambient * 100), 0, 100));
  SetChecked(kNoShading, (m->Flags & 1) != 0);
  diffuse_swatch = ui::MakeRgb(m->Diffuse.R, m->Diffuse.G, m->Diffuse.B);
  specular_swatch = ui::MakeRgb(m->Specular.R, m->Specular.G, m->Specular.B);
  emission_swatch = ui::MakeRgb(m->Emission.R, m->Emission.G, m->Emission.B);
  AmbientSwatchFrom(*m, m->Ambient);
  Repaint();
  filling_ = false;
}

// Does nothing for an owner without numbers, which leaves the controls as OnInitDialog set them.
// Otherwise the current number decides what can be edited.
void CMaterialColorPage::EnableControls() {
  if (!owner_.Numbered()) return;
  const int n = owner_.CurrentNumber();
  // Material 0 offers only its ambient value. Numbers 1 to kLastStoredMaterial offer the whole
  // page, and anything beyond offers none of these controls.
  const bool any = n >= 0 && n <= kLastStoredMaterial;
  const bool full = n >= 1 && n <= kLastStoredMaterial;
  for (int id : {kAmbient, kAmbientEval, kAmbientZero, kAmbientSlider, kAmbientSwatch}) SetEnabled(id, any);
  for (const ColorGroup* g : {&kDiffuse, &kSpecular}) {
    for (int i = 0; i < 3; ++i) {
      SetEnabled(g->edits[i], full);
      SetEnabled(g->sliders[i], full);
    }
    SetEnabled(g->swatch, full);
    SetEnabled(g->choose, full);
  }
  for (int id : {kMatName, kMatColorDialog, kExponent, kExponentEval, kExponentZero, kNoShading})
    SetEnabled(id, full);
  owner_.EnablePreview(full);
}

void CMaterialColorPage::OnControlChanged(int id) {
  if (HandleNumber(id)) return;
  // With `filling_` set or no material to edit this is null: the sliders and swatches below still
  // follow the text, but nothing is stored.
  MaterialRecord* m = filling_ ? nullptr : owner_.EditedMaterial();
  for (int gi = 0; gi < 3; ++gi) {
    const ColorGroup& g = *kGroups[gi];
    for (int i = 0; i < 3; ++i) {
      if (id == g.sliders[i]) {
        const std::string text = Int(Control(id).position);
        // The edit's handler moves the slider in turn, so the text is typed only if it differs;
        // that ends the exchange after one round.
        if (Text(g.edits[i]) != text) UserSetText(g.edits[i], text);
        return;
      }
      if (id != g.edits[i]) continue;
      const int v = ChannelOfText(Text(id));
      if (m) {
        (*m).*(g.field).*kChannel[i] = static_cast<std::uint8_t>(v);
        owner_.UpdatePreview(true);
        // The ambient swatch is a product of the diffuse colour, so it changes along with it. The
        // channel was stored just above, so the product uses the new value. Of the three colours
        // only this one marks the owner's icon as out of date.
        if (&g == &kDiffuse) {
          AmbientSwatchFrom(*m, m->Ambient);
          owner_.MaterialIconStale();
        }
      }
      // One channel of the swatch is replaced and the other two are kept: over (10, 20, 30), a
      // typed green of 300 is held to 255 and gives (10, 255, 30).
      ui::Rgb& swatch = gi == 0 ? diffuse_swatch : gi == 1 ? specular_swatch : emission_swatch;
      int c[3] = {ui::RedOf(swatch), ui::GreenOf(swatch), ui::BlueOf(swatch)};
      c[i] = v;
      swatch = ui::MakeRgb(c[0], c[1], c[2]);
      SetPosition(g.sliders[i], v);
      Repaint();
      return;
    }
  }
  switch (id) {
    case kAmbient: {
      // The record takes the number as parsed, with no clamp; only the slider position is held to
      // its range.
      const double x = EditNumber(Text(id));
      if (m) {
        m->Ambient = x;
        owner_.UpdatePreview(true);
        AmbientSwatchFrom(*m, x);
      }
      SetPosition(kAmbientSlider, SliderOfTyped(x));
      Repaint();
      return;
    }
    case kAmbientSlider: {
      // Position 45 stands for 0.45. As with the colours, the comparison below keeps the edit and
      // the slider from setting each other endlessly.
      const std::string text = Hundredths(Control(id).position * 0.01);
      if (Text(kAmbient) != text) UserSetText(kAmbient, text);
      return;
    }
    case kExponent:
      if (!m) return;
      m->SpecularExponent = EditNumber(Text(id));
      owner_.UpdatePreview(true);
      return;
    case kMatName:
      if (!m) return;
      // Cut to the 31 bytes of the field on a character boundary.
      SetFieldText(m->Name, platform::Utf8ToCp932(Text(id)));
      owner_.MaterialLabelChanged();
      return;
    case kNoShading:
      if (!m) return;
      // Only the lowest bit belongs to this box; the other bits of Flags are carried over.
      m->Flags = Checked(id) ? (m->Flags | 1) : (m->Flags & ~1);
      owner_.UpdatePreview(true);
      return;
    default: return;
  }
}

void CMaterialColorPage::OnCommand(int id) {
  switch (id) {
    case kExponentEval: EvaluateInto(*this, kExponent, true); return;
    case kExponentZero: UserSetText(kExponent, "0"); return;
    case kAmbientEval: EvaluateInto(*this, kAmbient, false); return;
    case kAmbientZero: UserSetText(kAmbient, "0"); return;
    case kMatColorDialog: {
      MaterialRecord* m = owner_.EditedMaterial();
      if (!m) return;
      CMaterialColorDlg dialog;
      // The dialog works on copies of the two colours, so leaving it with any result other than 1
      // changes nothing in the record.
      dialog.diffuse = {m->Diffuse.R, m->Diffuse.G, m->Diffuse.B};
      dialog.specular = {m->Specular.R, m->Specular.G, m->Specular.B};
      // Without a service from the owner the dialog keeps whatever chooser it came with.
      if (services.choose_color) dialog.choose_color = services.choose_color;
      if (ui::RunModalDialog(dialog) == 1) {
        // The dialog multiplies out unclamped: each channel is held to
        // 0..255 here, never wrapped into its byte.
        const int d[3] = {dialog.diffuse.red, dialog.diffuse.green, dialog.diffuse.blue};
        const int s[3] = {dialog.specular.red, dialog.specular.green, dialog.specular.blue};
        for (int i = 0; i < 3; ++i) {
          // Typing into the edits lets OnControlChanged store each channel and bring its slider
          // and swatch along; writing the record here would leave the page behind.
          UserSetText(kDiffuse.edits[i], Int(Clamp255(d[i])));
          UserSetText(kSpecular.edits[i], Int(Clamp255(s[i])));
        }
      }
      owner_.UpdatePreview(true);
      Repaint();
      return;
    }
    default: break;
  }
  for (const ColorGroup* g : kGroups) {
    if (id != g->choose) continue;
    MaterialRecord* m = owner_.EditedMaterial();
    // Without a colour chooser the button has no effect, and a cancelled choice returns empty and
    // leaves the colour alone.
    if (!m || !services.choose_color) return;
    const ColorBlock& c = (*m).*(g->field);
    const std::optional<ui::Rgb> chosen = services.choose_color(ui::MakeRgb(c.R, c.G, c.B));
    if (!chosen) return;
    UserSetText(g->edits[0], Int(ui::RedOf(*chosen)));
    UserSetText(g->edits[1], Int(ui::GreenOf(*chosen)));
    UserSetText(g->edits[2], Int(ui::BlueOf(*chosen)));
    return;
  }
}

// ---------------------------------------------------------------------------
// "透過・反射と影".

const ui::DialogTemplate& CMaterialTransparencyPage::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t{kTransparencyPageTemplate, std::string(platform::MessageText(48401)), {}};
    auto& c = t.controls;
    AddNumberRow(c);
    c.push_back({ControlKind::Picture, kMaterialPreviewPlace, "", "material preview", 0, 12, 5, 0});
    c.push_back({ControlKind::Label, -1, "反射率(&R)", "", kRow, 0, 0, 0});
    c.push_back({ControlKind::Edit, kReflectance, "", "reflectance", kRow, 8, 0, 0});
    c.push_back({ControlKind::Button, kReflectanceEval, "A", "evaluate the expression", kRow, 0, 0, 0});
    c.push_back({ControlKind::Button, kReflectanceCopy, "=", "the same as the transmittance", kRow, 0, 0, 0});
    c.push_back({ControlKind::Button, kReflectanceZero, "0", "set to 0", kRow, 0, 0, 0});
    c.push_back({ControlKind::Slider, kReflectanceSlider, "", "reflectance, hundredths", 0, 16, 0, 0});
    c.push_back({ControlKind::Label, -1, "透過率(&T)", "", 0, 0, 0, 0});
    c.push_back({ControlKind::Edit, kTransmittance, "", "transmittance", kRow, 8, 0, 0});
    c.push_back({ControlKind::Button, kTransmittanceEval, "A", "evaluate the expression", kRow, 0, 0, 0});
    c.push_back({ControlKind::Button, kTransmittanceCopy, "=", "the same as the reflectance", kRow, 0, 0, 0});
    c.push_back({ControlKind::Button, kTransmittanceZero, "0", "set to 0", kRow, 0, 0, 0});
    c.push_back({ControlKind::Slider, kTransmittanceSlider, "", "transmittance, hundredths", 0, 16, 0, 0});
    // This label has an id of its own, unlike the others with -1, because OnInitDialog must find
    // it to hide it with its edit and button.
    c.push_back({ControlKind::Label, 1667, "屈折率(&E)", "", ui::kControlDisabled, 0, 0, 0});
    c.push_back({ControlKind::Edit, kRefractiveIndex, "", "refractive index", kRow | ui::kControlDisabled, 8, 0, 0});
    c.push_back({ControlKind::Button, kRefractiveEval, "A", "evaluate the expression", kRow | ui::kControlDisabled, 0, 0, 0});
    c.push_back({ControlKind::CheckBox, kMatCastsShadow, "影生成(&S)", "the material casts shadows", 0, 0, 0, 0});
    return t;
  }();
  return kTemplate;
}

CMaterialTransparencyPage::CMaterialTransparencyPage(MaterialPageOwner& owner)
    : CMaterialPage(Template(), owner) {}

void CMaterialTransparencyPage::OnInitDialog() {
  filling_ = true;
  CMaterialPage::OnInitDialog();
  SetMaximum(kReflectanceSlider, 100);
  SetMaximum(kTransmittanceSlider, 100);
  // The casts give the list a single type, which the loop needs: 1667 is an int and the other two
  // are control constants.
  for (int id : {1667, static_cast<int>(kRefractiveIndex), static_cast<int>(kRefractiveEval)}) {
    SetVisible(id, false);
    SetEnabled(id, false);
  }
  filling_ = false;
}

void CMaterialTransparencyPage::ShowRecord() {
  const MaterialRecord* m = owner_.EditedMaterial();
  if (!m) return;
  // The sliders are not set here. Filling the two edits runs their handlers, which place the
  // sliders even without a record to write, so a loaded 0.29 shows 29 on this page while the
  // ambient slider of the colour page shows 28.
  filling_ = true;
  if (owner_.Numbered()) SetText(kMaterialNumber, Int(owner_.CurrentNumber()));
  SetText(kTransmittance, Hundredths(m->Transparency));
  SetText(kReflectance, Hundredths(m->Reflectivity));
  SetText(kRefractiveIndex, Hundredths(m->RefractiveIndex));
  SetChecked(kMatCastsShadow, m->CastsShadow != 0);
  filling_ = false;
}

void CMaterialTransparencyPage::EnableControls() {
  if (!owner_.Numbered()) return;
  const int n = owner_.CurrentNumber();
  const bool full = n >= 1 && n <= kLastStoredMaterial;
  // The shadow box is the one setting here that material 0 offers as well; the rest needs a number
  // from 1 up.
  SetEnabled(kMatCastsShadow, n >= 0 && n <= kLastStoredMaterial);
  for (int id : {kReflectance, kReflectanceEval, kReflectanceCopy, kReflectanceZero, kReflectanceSlider,
                 kTransmittance, kTransmittanceEval, kTransmittanceCopy, kTransmittanceZero,
                 kTransmittanceSlider})
    SetEnabled(id, full);
  owner_.EnablePreview(full);
}

void CMaterialTransparencyPage::OnControlChanged(int id) {
  if (HandleNumber(id)) return;
  MaterialRecord* m = filling_ ? nullptr : owner_.EditedMaterial();
  switch (id) {
    case kTransmittance:
    case kReflectance: {
      const double x = EditNumber(Text(id));
      if (m) {
        (id == kTransmittance ? m->Transparency : m->Reflectivity) = x;
        owner_.UpdatePreview(true);
      }
      // Moved even while the page is being filled, as ShowRecord leaves the sliders to this line.
      SetPosition(id == kTransmittance ? kTransmittanceSlider : kReflectanceSlider, SliderOfTyped(x));
      return;
    }
    case kTransmittanceSlider:
    case kReflectanceSlider: {
      const int edit = id == kTransmittanceSlider ? kTransmittance : kReflectance;
      const std::string text = Hundredths(Control(id).position * 0.01);
      // The same stop as on the colour page: equal text is not typed again, since the edit's
      // handler sets this slider.
      if (Text(edit) != text) UserSetText(edit, text);
      return;
    }
    case kRefractiveIndex:
      if (!m) return;
      m->RefractiveIndex = EditNumber(Text(id));
      owner_.UpdatePreview(true);
      return;
    case kMatCastsShadow:
      if (!m) return;
      m->CastsShadow = Checked(id) ? 1 : 0;
      owner_.UpdatePreview(true);
      return;
    default: return;
  }
}

void CMaterialTransparencyPage::OnCommand(int id) {
  switch (id) {
    case kReflectanceEval: EvaluateInto(*this, kReflectance, false); return;
    case kTransmittanceEval: EvaluateInto(*this, kTransmittance, false); return;
    case kRefractiveEval: EvaluateInto(*this, kRefractiveIndex, false); return;
    case kReflectanceZero: UserSetText(kReflectance, "0"); return;
    case kTransmittanceZero: UserSetText(kTransmittance, "0"); return;
    // The text is copied, not the stored number, so both edits read the same and go through the
    // same parsing.
    case kReflectanceCopy: UserSetText(kReflectance, Text(kTransmittance)); return;
    case kTransmittanceCopy: UserSetText(kTransmittance, Text(kReflectance)); return;
    default: return;
  }
}

// ---------------------------------------------------------------------------
// The picture pages.

const ui::DialogTemplate& CMaterialPicturePage::Template(PictureKind kind) {
  // The three picture pages share one layout and differ in template id, caption and the text of
  // the enabling box. All three are built at the first call, whichever kind is asked for, and then
  // kept.
  auto make = [](int id, int caption, const char* enable) {
    ui::DialogTemplate t{id, std::string(platform::MessageText(caption)), {}};
    auto& c = t.controls;
    AddNumberRow(c);
    c.push_back({ControlKind::CheckBox, kPictureOn, enable, "the picture is used", kRow, 0, 0, 0});
    c.push_back({ControlKind::ComboBox, kPictureMapping, "", "mapping", kRow | ui::kControlDisabled, 10, 0, 0});
    c.push_back({ControlKind::Picture, kMaterialPreviewPlace, "", "picture preview", 0, 10, 5, 0});
    c.push_back({ControlKind::Label, -1, "パス(&P)", "", kRow, 0, 0, 0});
    // The length limit leaves one byte for the terminator. It does not replace the cut in
    // OnControlChanged, which counts CP932 bytes.
    c.push_back({ControlKind::Edit, kPicturePath, "", "picture file", kRow, 24, 0, kPicturePathSize - 1});
    c.push_back({ControlKind::Button, kPictureBrowse, "参照(&R)...", "choose a picture file", kRow, 0, 0, 0});
    c.push_back({ControlKind::Label, -1, "幅(&W)", "", 0, 0, 0, 0});
    c.push_back({ControlKind::SpinEdit, kPictureWidth, "", "width of one tile", kRow, 10, 0, 0});
    c.push_back({ControlKind::Button, kPictureWidthEval, "A", "evaluate the expression", kRow, 0, 0, 0});
    c.push_back({ControlKind::Button, kPictureWidthCopy, "=", "the same as the height", kRow, 0, 0, 0});
    c.push_back({ControlKind::Button, kPictureWidthPick, "図面", "measure in the drawing", kRow, 0, 0, 0});
    c.push_back({ControlKind::Label, -1, "高さ(&H)", "", 0, 0, 0, 0});
    c.push_back({ControlKind::SpinEdit, kPictureHeight, "", "height of one tile", kRow, 10, 0, 0});
    c.push_back({ControlKind::Button, kPictureHeightEval, "A", "evaluate the expression", kRow, 0, 0, 0});
    c.push_back({ControlKind::Button, kPictureHeightCopy, "=", "the same as the width", kRow, 0, 0, 0});
    c.push_back({ControlKind::Button, kPictureHeightPick, "図面", "measure in the drawing", kRow, 0, 0, 0});
    c.push_back({ControlKind::CheckBox, kPictureFlipH, "左右反転(&O)", "flip left to right", 0, 0, 0, 0});
    c.push_back({ControlKind::CheckBox, kPictureFlipV, "上下反転(&V)", "flip top to bottom", kRow, 0, 0, 0});
    c.push_back({ControlKind::CheckBox, kPictureRotate, "回転(&K)", "rotate", kRow, 0, 0, 0});
    return t;
  };
  static const ui::DialogTemplate kTexture = make(kTexturePageTemplate, 48402, "テクスチャマップ有効(&E)");
  static const ui::DialogTemplate kAlpha = make(kAlphaPageTemplate, 48403, "アルファマップ有効(&E)");
  static const ui::DialogTemplate kBump = make(kBumpPageTemplate, 48405, "バンプマップ有効(&E)");
  switch (kind) {
    case PictureKind::kTexture: return kTexture;
    case PictureKind::kAlpha: return kAlpha;
    default: return kBump;
  }
}

CMaterialPicturePage::CMaterialPicturePage(PictureKind kind, MaterialPageOwner& owner)
    : CMaterialPage(Template(kind), owner), kind_(kind) {}

namespace {
// The first index is the picture kind, the second is 0 for the width and 1 for the height; the
// rows have to follow the order of PictureKind.
const char* const kStepKeys[3][2] = {
    {"incTexWidth", "incTexHeight"}, {"incAlphaWidth", "incAlphaHeight"}, {"incBumpWidth", "incBumpHeight"}};
}

const char* CMaterialPicturePage::FolderKey() const {
  // Texture and alpha share one remembered folder, so browsing for either moves the starting point
  // of both; bump has its own.
  return kind_ == PictureKind::kBump ? "BumpPath" : "TexPath";
}

void CMaterialPicturePage::OnInitDialog() {
  filling_ = true;
  CMaterialPage::OnInitDialog();
  const platform::Profile& profile = platform::AppProfile();
  const char* section = owner_.SettingsSection();
  const int k = static_cast<int>(kind_);
  for (int i = 0; i < 2; ++i) {
    ui::SpinEditState& spin = Spin(i == 0 ? kPictureWidth : kPictureHeight);
    spin.SetValueType(ui::kSpinInteger);
    spin.int_step = profile.GetInt(section, kStepKeys[k][i], 1);
    spin.template_kind = 1;  // lengths
    // Sizes have a lower end of 0 and no upper one. Browse treats 0 as not set yet and replaces it
    // with the picture's pixels.
    spin.minimum = 0;
  }
  // The item order has to match the numbers ShowRecord derives from the flags, where item 4 is the
  // sphere. The box is hidden and its changes are not handled, so this page shows sizes by the
  // record's mapping but does not alter the mapping itself.
  SetItems(kPictureMapping, {"ポリゴンラップ", "XYラップ", "XZラップ", "YZラップ", "球ラップ"});
  SetVisible(kPictureMapping, false);
  filling_ = false;
}

// Like the colour page's version, this has to run while the spin fields still hold their state.
void CMaterialPicturePage::WriteSteps() {
  platform::Profile& profile = platform::AppProfile();
  const int k = static_cast<int>(kind_);
  profile.WriteInt(owner_.SettingsSection(), kStepKeys[k][0], Spin(kPictureWidth).int_step);
  profile.WriteInt(owner_.SettingsSection(), kStepKeys[k][1], Spin(kPictureHeight).int_step);
}

void CMaterialPicturePage::ShowRecord() {
  MaterialRecord* m = owner_.EditedMaterial();
  if (!m) return;
  const PictureFields f = FieldsOf(*m, kind_);
  // Besides protecting the record, this keeps AutoTick from switching the picture on merely
  // because its values are being shown.
  filling_ = true;
  if (owner_.Numbered()) SetText(kMaterialNumber, Int(owner_.CurrentNumber()));
  // The length is bounded by the field, so a path that fills it to the last byte without a
  // terminator is not read past its end.
  SetText(kPicturePath, platform::Cp932ToUtf8(std::string_view(f.path, strnlen(f.path, kPicturePathSize))));
  SetText(kPictureWidth, Trimmed(*f.Width()));
  SetText(kPictureHeight, Trimmed(*f.Height()));
  // A flags value of 0x26 reads as XZ mapping (0x20), rotated (0x04) and flipped left to right
  // (0x02).
  SetChecked(kPictureFlipH, (*f.flags & 0x02) != 0);
  SetChecked(kPictureFlipV, (*f.flags & 0x01) != 0);
  SetChecked(kPictureRotate, (*f.flags & 0x04) != 0);
  int mapping = 0;
  // Each mapping other than the first is a single bit. A value without an entry here, such as 0x00
  // or 0x30, shows as item 0.
  switch (*f.flags & 0xF0) {
    case 0x10: mapping = 1; break;
    case 0x20: mapping = 2; break;
    case 0x40: mapping = 3; break;
    case 0x80: mapping = 4; break;
    default: break;
  }
  SetSelection(kPictureMapping, mapping);
  SetChecked(kPictureOn, *f.on != 0);
  filling_ = false;
  // Sent after `filling_` is cleared. The picture pages refresh the preview themselves when shown;
  // the ShowRecord of the other two pages does not.
  owner_.UpdatePreview(true);
}

void CMaterialPicturePage::EnableControls() {
  if (!owner_.Numbered()) return;
  const int n = owner_.CurrentNumber();
  // Material 0 has no picture to edit, so here the whole page is either on or off.
  const bool full = n >= 1 && n <= kLastStoredMaterial;
  for (int id : {kPictureMapping, kPictureBrowse, kPictureWidthPick, kPictureHeightPick, kPictureWidthCopy,
                 kPictureHeightCopy, kPictureWidthEval, kPictureHeightEval, kPictureWidth, kPictureHeight,
                 kPicturePath, kPictureFlipH, kPictureFlipV, kPictureRotate, kPictureOn})
    SetEnabled(id, full);
  owner_.EnablePreview(full);
}

// Stores the state of the box in the record. It serves both a click and AutoTick, which is why it
// reads the control instead of taking a value.
void CMaterialPicturePage::EnableClicked() {
  MaterialRecord* m = filling_ ? nullptr : owner_.EditedMaterial();
  if (!m) return;
  *FieldsOf(*m, kind_).on = Checked(kPictureOn) ? 1 : 0;
  owner_.UpdatePreview(true);
  // The icon depends on the texture and bump pictures being in use, not on the alpha one.
  if (kind_ != PictureKind::kAlpha) owner_.MaterialIconStale();
}

// With "bEditCheck": editing a picture's values switches the picture on.
void CMaterialPicturePage::AutoTick() {
  // A page being filled, the setting turned off or a box already ticked all end it here. Otherwise
  // typing a width for an unused picture ticks the box, and EnableClicked carries the tick into
  // the record.
  if (filling_ || !EditCheckOn() || Checked(kPictureOn)) return;
  SetChecked(kPictureOn, true);
  EnableClicked();
}

void CMaterialPicturePage::OnControlChanged(int id) {
  if (HandleNumber(id)) return;
  MaterialRecord* m = filling_ ? nullptr : owner_.EditedMaterial();
  switch (id) {
    case kPictureOn: EnableClicked(); return;
    case kPictureFlipH:
    case kPictureFlipV:
    case kPictureRotate: {
      if (m) {
        // Each box owns one bit, so setting or clearing it leaves the mapping bits and the other
        // two boxes alone.
        const int bit = id == kPictureFlipH ? 0x02 : id == kPictureFlipV ? 0x01 : 0x04;
        std::int32_t* flags = FieldsOf(*m, kind_).flags;
        *flags = Checked(id) ? (*flags | bit) : (*flags & ~bit);
        // The owner gets the new values without a request to repaint; if AutoTick then switches
        // the picture on, EnableClicked asks for one.
        owner_.UpdatePreview(false);
      }
      AutoTick();
      return;
    }
    case kPictureWidth:
    case kPictureHeight: {
      if (m) {
        // Under the sphere mapping the number typed here goes into the repeat fields and not into
        // the tile size, matching what ShowRecord displays.
        const PictureFields f = FieldsOf(*m, kind_);
        *(id == kPictureWidth ? f.Width() : f.Height()) = EditNumber(Text(id));
        owner_.UpdatePreview(false);
      }
      AutoTick();
      return;
    }
    case kPicturePath: {
      if (m) {
        // The field holds 263 bytes: a longer path is cut on a character
        // boundary and the edit shows what was kept.
        const std::string cp932 = platform::Utf8ToCp932(Text(id));
        // This is a view into `cp932`, so the string has to live until the copying and the text
        // for the edit are done.
        const std::string_view kept = platform::TruncateCp932(cp932, kPicturePathSize - 1);
        std::memcpy(FieldsOf(*m, kind_).path, kept.data(), kept.size());
        // Clearing the rest ends the path and removes what a longer one left behind: 10 kept bytes
        // are followed by 254 zeros. At least one zero fits, because at most kPicturePathSize - 1
        // bytes are kept.
        std::memset(FieldsOf(*m, kind_).path + kept.size(), 0, kPicturePathSize - kept.size());
        if (kept.size() != cp932.size()) {
          // Setting the shortened text runs this handler again; with the flag set that inner call
          // stores nothing and AutoTick returns at once. The flag was clear on the way in, since
          // the record pointer is null otherwise, so resetting it to false is right.
          filling_ = true;
          SetText(id, platform::Cp932ToUtf8(kept));
          filling_ = false;
        }
        owner_.UpdatePreview(true);
        if (kind_ != PictureKind::kAlpha) owner_.MaterialIconStale();
      }
      AutoTick();
      return;
    }
    default: return;
  }
}

// Asks for a picture file and enters it as if typed, so the path handler does the cutting, the
// storing and the ticking of the box. A cancelled choice leaves the path, the sizes and the
// remembered folder as they were.
void CMaterialPicturePage::Browse() {
  if (!services.choose_picture) return;
  platform::Profile& profile = platform::AppProfile();
  const std::string folder = profile.GetString(owner_.SettingsSection(), FolderKey(), "");
  const std::optional<std::string> chosen =
      services.choose_picture(folder + std::string(platform::MessageText(48455)));
  if (!chosen) return;
  UserSetText(kPicturePath, *chosen);
  // A picture whose size cannot be read counts as 0 by 0, and a size still unset then stays 0.
  std::pair<int, int> size{0, 0};
  if (services.picture_size)
    if (const std::optional<std::pair<int, int>> s = services.picture_size(*chosen)) size = *s;
  // Only a size still zero (below 0.001) takes the picture's pixels.
  const auto zero = [this](int edit) { return std::trunc(EditNumber(Text(edit)) * 1000) == 0; };
  // Width and height are judged separately: with a width of 0, a height of 300 and a picture of
  // 640 by 480, the width becomes 640 and the height stays 300.
  if (zero(kPictureWidth)) UserSetText(kPictureWidth, Int(size.first));
  if (zero(kPictureHeight)) UserSetText(kPictureHeight, Int(size.second));
  std::string dir = std::filesystem::path(*chosen).parent_path().string();
  // The stored folder ends in a slash because the next call puts the message text directly behind
  // it. A bare file name has no folder and stores an empty string.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  profile.WriteString(owner_.SettingsSection(), FolderKey(), dir);
}

void CMaterialPicturePage::OnCommand(int id) {
  switch (id) {
    case kPictureBrowse: Browse(); return;
    // Sizes are evaluated as whole numbers, in line with the integer type their spin fields were
    // given.
    case kPictureWidthEval: EvaluateInto(*this, kPictureWidth, true); return;
    case kPictureHeightEval: EvaluateInto(*this, kPictureHeight, true); return;
    case kPictureWidthCopy: UserSetText(kPictureWidth, Text(kPictureHeight)); return;
    case kPictureHeightCopy: UserSetText(kPictureHeight, Text(kPictureWidth)); return;
    // The page does not measure anything itself. It hands the owner the number of the wanted
    // field; the library dialog, for one, notes it and closes so that two points can be picked.
    case kPictureWidthPick: owner_.RequestPick(PickIndex(kind_, false)); return;
    case kPictureHeightPick: owner_.RequestPick(PickIndex(kind_, true)); return;
    default: return;
  }
}

}  // namespace render::materials
