// The pages of the primitives that show another file: overlays (slot 17,
// template 30928), symbols (slot 18, 30927) and images (slot 19, 30929).
//
// Each page edits the file name and folder of the referenced file, typed
// or picked through "参照..." (a file dialog filling both, a folder browser
// filling the folder), and the display options of its kind; the symbol
// and image pages also the placement. On the image page a scale and the
// size along the same axis are alternatives: entering one empties the
// other; with "縦横比を保持(&K)" (one image only) the other axis follows.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "commands/edit/property/property_pages.h"
#include "commands/edit/property/property_sheet.h"
#include "ui/canvas.h"

namespace commands::edit::property {

enum ReferencePageControl : int {
  kReferenceFile = 1123,
  kBrowseFile = 1994,
  kReferenceFolder = 1471,
  kBrowseFolder = 1995,
  kOverlayShown = 1004,
  kOverlayPrinted = 1005,
  kOverlaySnap = 129,
  kOverlayDisplayColor = 134,
  kReferenceLayerMode = 1068,
  kReferenceDisplay = 1004,  // symbols and images
  kSymbolSnap = 129,
  kImageAlpha = 1005,
  kImageMask = 1006,
  kImageMaskColor = 1007,
  kImageTransparency = 1463,
};

// The file filters of the file dialog: drawings for overlays and symbols,
// pictures for images.
inline constexpr int kDrawingFileFilter = 45321;
inline constexpr int kImageFileFilter = 45341;

// The choosers behind the pages' buttons; the window layer installs the
// real dialogs, tests script them. No answer: nothing changes.
struct ReferenceChoosers {
  // A file to open: the filter text (the message's "a|b||" form), the
  // start folder and name (local, UTF-8); the chosen local path.
  std::function<std::optional<std::string>(const std::string& filter, const std::string& folder,
                                           const std::string& name)>
      file;
  // A folder, starting at the given local folder; the chosen local folder.
  std::function<std::optional<std::string>(const std::string& start)> folder;
  // A colour, starting at the one shown.
  std::function<std::optional<ui::Rgb>(ui::Rgb start)> color;
};
// The choosers every new page starts with.
ReferenceChoosers& DefaultReferenceChoosers();

// What the three pages share: the file name and folder fields and their
// buttons. Texts are UTF-8 on the page and CP932 in the page data, cut to
// 259 bytes at a whole character.
class ReferencePropPage : public PropertyPage {
 public:
  ReferenceChoosers choosers = DefaultReferenceChoosers();

 protected:
  ReferencePropPage(const ui::DialogTemplate& dialog_template, int slot, int filter_message);

  struct PathFields {
    char (*name)[kReferencePathBytes];
    char (*folder)[kReferencePathBytes];
    std::int32_t* name_state;
    std::int32_t* folder_state;
  };
  virtual PathFields Paths() = 0;
  // Controls the template shows disabled and empty.
  virtual std::vector<int> DisabledControls() const { return {}; }

  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  void OnCommand(int id) override;

 private:
  void ShowPaths();
  void BrowseFile();
  void BrowseFolder();
  int filter_message_;
};

class COverlayPropPage : public ReferencePropPage {
 public:
  static constexpr int kTemplateId = 30928;
  static const ui::DialogTemplate& Template();
  COverlayPropPage();

 protected:
  void BindFields() override;
  PathFields Paths() override;
  std::vector<int> DisabledControls() const override;
};

class CSymbolPropPage : public ReferencePropPage {
 public:
  static constexpr int kTemplateId = 30927;
  static const ui::DialogTemplate& Template();
  CSymbolPropPage();

 protected:
  void BindFields() override;
  PathFields Paths() override;
  std::vector<int> DisabledControls() const override;
};

class CImagePropPage : public ReferencePropPage {
 public:
  static constexpr int kTemplateId = 30929;
  static const ui::DialogTemplate& Template();
  CImagePropPage();

  // The colour button 1007 shows: the page data's mask colour, light grey
  // while the images differ.
  ui::Rgb shown_mask_color() const { return shown_mask_color_; }

 protected:
  void BindFields() override;
  PathFields Paths() override;
  std::vector<int> DisabledControls() const override;
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  void OnCommand(int id) override;

 private:
  // The field of a linked control, the one it empties, and the one that
  // follows it with keep-ratio.
  struct Link {
    int id, field, emptied_id, emptied_field, follower_id, follower_field;
  };
  static const Link* LinkOf(int id);
  // The value the writer would give the single image for a field.
  double Resulting(int field) const;
  void EmptyLinked(const Link& link);
  bool loaded_taken_ = false;
  double loaded_[9] = {};
  ui::Rgb shown_mask_color_ = ui::kWhite;
};

// Registers the three pages with the sheet.
void RegisterReferencePages();

}  // namespace commands::edit::property
