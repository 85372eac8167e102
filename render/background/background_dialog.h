// "背景の設定" (500): the modeless dialog of the BACKGROUND command on a copy
// of the drawing's background record, with the pages "背景色" (501: a plain
// colour or a tiled picture) and "環境マップ" (502: a model per hemisphere
// with up to two pictures or two colours). Every control writes into the
// copy as the user types and asks the preview to follow. The twelve "図面"
// buttons close the dialog as OK with their flag, so that the command
// measures the length in the drawing and opens the dialog again. The spin
// steps of both pages live under "BackGround".
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "document/render_records.h"
#include "render/preview/image_preview.h"
#include "ui/canvas.h"
#include "ui/command_dialog.h"
#include "ui/picture.h"

namespace render::background {

inline constexpr int kBackgroundDialog = 500;
inline constexpr int kColorPageTemplate = 501;
inline constexpr int kEnvMapPageTemplate = 502;
inline constexpr int kBackgroundTabs = 1111;
inline constexpr int kBackgroundPreview = 1658;

// The kinds of a hemisphere by the combo's item index; -1 for a kind the
// combo does not list.
inline constexpr int kHemisphereKinds[7] = {0, 1, 2, 4, 8, 16, 32};
int KindIndex(int kind);

// Colour page controls.
enum ColorPageControl : int {
  kBackColorRadio = 1657,
  kBackPictureRadio = 1656,
  kBackRed = 1745,
  kBackGreen = 1746,
  kBackBlue = 1747,
  kBackRedSlider = 1748,
  kBackGreenSlider = 1749,
  kBackBlueSlider = 1750,
  kBackSwatch = 1764,
  kBackChooseColor = 1763,
  kBackPictureFrame = 1754,
  kBackPath = 1757,
  kBackBrowse = 1758,
  kBackTilesX = 1767,
  kBackEvaluateX = 1768,
  kBackCopyX = 1769,
  kBackTilesY = 1771,
  kBackEvaluateY = 1772,
  kBackCopyY = 1773,
};

inline constexpr int kEnvMapOnCheck = 1670;

// The controls of one hemisphere of the environment-map page; [i] is
// picture or colour i + 1.
struct HemisphereIds {
  int combo;
  int frame[2];
  int path_label[2], path[2], browse[2];
  int width_tiles_label[2], width_length_label[2], width[2], width_evaluate[2], width_copy[2],
      width_pick[2];
  int height_tiles_label[2], height_length_label[2], height[2], height_evaluate[2], height_copy[2],
      height_pick[2];
  int position_label[2], position[2], position_evaluate[2], position_pick[2];
  int color_label[2][3], color[2][3], color_slider[2][3];
  int swatch, choose_color[2], gradient_swatch;
};
extern const HemisphereIds kUpperIds, kLowerIds;

class CBackGroundDlg;

// What the pages ask of the program: the colour dialog and the picture
// open dialog (the Qt side sets them; tests script them).
struct BackgroundServices {
  std::function<std::optional<ui::Rgb>(ui::Rgb)> choose_color;
  // The folder to start in (UTF-8); the chosen file, or nothing.
  std::function<std::optional<std::string>(const std::string& start)> choose_picture;
};

class CBackColorPage : public ui::DialogModel {
 public:
  explicit CBackColorPage(CBackGroundDlg& dialog);
  static const ui::DialogTemplate& Template();
  void WriteSteps();

  // The picture preview over frame 1754 (one picture file) and the swatch;
  // their widgets set the repaints.
  preview::ImagePreview picture;
  std::function<void()> repaint_picture, repaint_swatch;
  CBackGroundDlg& owner() { return dialog_; }

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  void EditCheckColor(bool picture);
  CBackGroundDlg& dialog_;
  bool filling_ = false;
};

class CEnvMapPage : public ui::DialogModel {
 public:
  explicit CEnvMapPage(CBackGroundDlg& dialog);
  static const ui::DialogTemplate& Template();
  void WriteSteps();

  // The picture previews of each hemisphere (0 upper, 1 lower) and picture;
  // their widgets set the repaints, as the swatches do.
  preview::ImagePreview pictures[2][2];
  std::function<void()> repaint_pictures, repaint_swatches;
  CBackGroundDlg& owner() { return dialog_; }
  // Shows the controls of a hemisphere's kind (0 upper, 1 lower).
  void LayOut(int hemisphere);

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  void Fill(int hemisphere);
  void EditChecked();
  CBackGroundDlg& dialog_;
  bool filling_ = false;
};

class CBackGroundDlg : public ui::CCommandDialog {
 public:
  CBackGroundDlg();
  ~CBackGroundDlg() override;
  static const ui::DialogTemplate& Template();

  // The copy the dialog edits, kept between the openings of one run.
  BackgroundRecord record{};
  // The "図面" flags in table order (upper width, height, position of
  // picture 1, the same of picture 2, then the lower hemisphere's).
  std::array<int, 12> pick{};
  // The field flag `index` fills.
  double* PickField(int index);
  // The first flag set, -1 none.
  int FirstPick() const;

  BackgroundServices services;
  // The preview follows the record (its widget sets it).
  std::function<void()> update_preview;
  // The preview's picture, set by the command: the window's client size,
  // and the picture rendered anew for a paint (null: nothing to show).
  std::function<void(int width, int height)> preview_resized;
  std::function<const ui::Picture*()> preview_picture;
  void UpdatePreview();
  int last_tab() const { return last_tab_; }

  CBackColorPage& color_page() { return *color_page_; }
  CEnvMapPage& env_page() { return *env_page_; }
  ui::DialogModel* TabPageModel(int tab_id, int index) override;
  // A "図面" button: its flag, then OK.
  void Pick(int index);
  // Writes both pages' spin steps and closes them, then the window.
  void DestroyWindow() override;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;

 private:
  std::unique_ptr<CBackColorPage> color_page_;
  std::unique_ptr<CEnvMapPage> env_page_;
  int last_tab_ = 0;
};

// Shows a record's path in a picture preview (one picture file); an empty
// path shows nothing.
void ShowPicturePath(preview::ImagePreview& preview, std::string_view cp932_path);

// A picture path chosen through "参照": the folder written to
// "BackGround"/"Path" so the next browse starts there.
void RememberPictureFolder(const std::string& chosen);
std::string PictureBrowseStart();

}  // namespace render::background
