/*
 * Holds the state of one layer's information dialog and turns its buttons and drags into changes
 * of the session's working table. The shown layer number picks the record that the name and flag
 * calls act on, and Step moves it. Transform computes the picture's mapping and keeps it in last_;
 * Drag reads its pixels through that same mapping and sets the zoom that the next Transform uses.
 */
#include "commands/layer/layer_info_dialog.h"

#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"

namespace commands::layer {
namespace {

namespace le = document::layer_entry;
constexpr int kNumberMessage = 48171, kPropertiesMessage = 48150;

std::string Formatted(int message, int value) {
  return platform::FormatC(std::string(platform::MessageText(message)).c_str(), value);
}

}  // namespace

CLayerInfoModel::CLayerInfoModel(LayerPreviewSession& session, int layer)
    : session_(session), layer_(layer), last_(session.picture_base()) {}

std::string CLayerInfoModel::NumberText() const { return Formatted(kNumberMessage, layer_); }

std::string CLayerInfoModel::PropertiesCaption() const {
  return Formatted(kPropertiesMessage, layer_);
}

std::string CLayerInfoModel::Name() const {
  return platform::Cp932ToUtf8(session_.model().table()[layer_].name());
}

void CLayerInfoModel::StoreName(const std::string& utf8) {
  // The edit shows the name as it is stored: left as shown, a name longer
  // than the edit's 29 bytes (one of 30 or 31 from the layer dialog or
  // another program's file) keeps its end.
  if (utf8 == Name()) return;
  StoreLayerInfoName(session_.model().table(), layer_, utf8);
}

// The name must be stored before layer_ changes, or it would land in the neighbour's record. It is
// stored even when there is no neighbour and the step returns false.
bool CLayerInfoModel::Step(bool forward, const std::string& name_utf8) {
  StoreName(name_utf8);
  const CLayerPreviewModel& m = session_.model();
  const int next = forward ? m.NextListedLayer(layer_) : m.PreviousListedLayer(layer_);
  if (next == 0) return false;
  layer_ = next;
  return true;
}

void CLayerInfoModel::ToggleHidden() { session_.model().ToggleHidden(layer_); }
void CLayerInfoModel::ToggleLock() { session_.model().ToggleLock(layer_); }
void CLayerInfoModel::MakeCurrent() { session_.model().SetCurrentLayer(layer_); }

// With show_all the hidden bit is cleared everywhere and the lock bit everywhere but on this
// layer, so a lock still shows in the picture. The flags are a copy; the table itself is
// untouched.
view::PictureLayerFlags CLayerInfoModel::Flags() const {
  if (!show_all) return session_.CellFlags(layer_);
  view::PictureLayerFlags flags = view::PictureFlagsOf(session_.model().table());
  for (int layer = 0; layer < 256; ++layer) {
    std::uint8_t& f = flags[layer];
    f = static_cast<std::uint8_t>(f & ~le::kHidden);
    if (layer != layer_) f = static_cast<std::uint8_t>(f & ~le::kLocked);
  }
  return flags;
}

view::ViewTransform CLayerInfoModel::Transform(int width, int height) {
  if (zoomed_) {
    view::ViewTransform t = view::PictureTransform(session_.picture_base(), width, height);
    // WorldWindow lists both x bounds before the y bounds, while this call takes the minimum
    // corner and then the maximum one.
    t.SetWorldWindow(zoom_.min_x, zoom_.min_y, zoom_.max_x, zoom_.max_y, 0);
    last_ = t;
  } else {
    last_ = LayerPictureTransform(session_.doc(), session_.picture_base(), Flags(), width, height,
                                  session_.settings().fit_extents);
  }
  return last_;
}

void CLayerInfoModel::Drag(int press_x, int press_y, int release_x, int release_y, int width,
                           int height) {
  // The pixels are read through the window the picture last showed.
  view::ViewTransform t = last_;
  // A client size other than the one last_ was made for would map the pixels wrongly, so the
  // transform is made anew. This also covers a drag before the first Transform, when last_ is
  // still the session's base.
  if (static_cast<int>(t.m_ScrRight) != width || static_cast<int>(t.m_ScrBottom) != height)
    t = Transform(width, height);
  double px, py, rx, ry;
  t.ScreenToWorld(press_x, press_y, &px, &py, 0);
  t.ScreenToWorld(release_x, release_y, &rx, &ry, 0);
  const WorldWindow last{t.m_WinXMin, t.m_WinXMax, t.m_WinYMin, t.m_WinYMax};
  zoom_ = LayerInfoZoom(press_x, press_y, release_x, release_y, px, py, rx, ry, last);
  zoomed_ = true;
}

}  // namespace commands::layer
