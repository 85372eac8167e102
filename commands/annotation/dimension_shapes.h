// Choosing the dimension kind and the end mark by pictures: the four
// picture sets (classic kinds and end marks, figure kinds and end marks),
// the page buttons that step through a set with the left and right mouse
// buttons, and the modal picker 30909 "形状の選択" that shows a whole set
// as a grid and returns the picture clicked.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "ui/canvas.h"
#include "ui/dialog_model.h"
#include "ui/picture.h"

namespace commands::annotation {

inline constexpr int kShapePickerDialog = 30909;
inline constexpr int kFirstShapeButton = 1039;  // 1039-1051
inline constexpr int kShapeButtons = 13;

// Picture sets: 0 classic kinds (Type1), 1 classic end marks (Type2),
// 2 figure kinds (Type1_O), 3 figure end marks (Type2_O).
std::span<const int> ShapePictureIds(int set);  // empty for another set
int ShapeCount(int set);                        // 12, 8, 13, 12; 0 otherwise
int ShapeColumns(int set);                      // 4, 4, 4, 3; 0 otherwise

// Registers the 45 pictures of the sets (57 x 27, drawn by code).
void RegisterDimensionPictures();

// The face of the picker's buttons and of the page buttons: white, the
// picture at twice its size in the middle, the held-down frame.
void DrawShapeButtonFace(ui::Canvas& canvas, const ui::Rect& item, const ui::Picture& picture);

// The page button (1039 the kind, 1040 the end mark) of a size page.
class CDimShapeButton {
 public:
  int PictureSet = 0;
  int Index = 0;
  int PrevIndex = -1;
  int BitmapId = 0;
  ui::Picture m_Picture;
  // The page's reaction to a change: the kind (sets 0 and 2) or the end
  // mark (sets 1 and 3) changed.
  std::function<void()> OnKindChanged, OnEndChanged;

  // Shows `index` of the set (a page fills the button).
  void SetIndex(int index);
  void LoadPicture(int bitmap_id);
  // The left button steps forward, the right one back, both wrapping
  // around the set; each change tells the page once.
  void OnLeftClick() { Step(+1); }
  void OnRightClick() { Step(-1); }
  void DrawItem(ui::Canvas& canvas, const ui::Rect& item) const {
    DrawShapeButtonFace(canvas, item, m_Picture);
  }

 private:
  void Step(int delta);
};

// The picker, run modally by the "選択" buttons of the size pages.
class CDimShapeDlg : public ui::DialogModel {
 public:
  CDimShapeDlg();

  // Set by the caller: the set shown, and the current index (not marked).
  // After OK, Selection is the index clicked.
  int PictureSet = 0;
  int Selection = 0;

  void Choose(int index, int ok);
  // A right button press on any of the buttons cancels.
  void OnRightButtonDown(int id) { Choose(0, 0); }

  // Columns and rows of the shown buttons (0, 0 for a set outside 0-3).
  int columns() const { return ShapeColumns(PictureSet); }
  int rows() const;
  // Where button i lies for buttons of w x h pixels, edge to edge.
  ui::Rect ButtonRect(int i, int w, int h) const;
  // The window's size for buttons of w x h and the window's frame; false
  // for a set outside 0-3 (the template's size stays).
  bool WindowSize(int w, int h, int frame_w, int frame_h, int caption_h, int* width,
                  int* height) const;
  const ui::Picture& ButtonPicture(int i) const { return pictures_[i]; }

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;

 private:
  std::array<ui::Picture, kShapeButtons> pictures_;
};

// The template of the picker.
const ui::DialogTemplate& ShapePickerTemplate();

}  // namespace commands::annotation
