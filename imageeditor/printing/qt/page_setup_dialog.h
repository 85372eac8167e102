// The page setup dialog "ﾍﾟｰｼﾞ設定" over a QPageLayout: paper size and
// orientation, the four margins (1155 left, 1156 top, 1157 right, 1158
// bottom) and a sample page. For an image it also holds the options
// "縦横比を固定(&M)" (1003), "ﾍﾟｰｼﾞ全体を使用(&U)" (1006), "中央に印刷(&C)"
// (1002) and the printed size (1004 width, 1005 height), placed by the
// page setup rules as fields are left; for a contact sheet the sample shows
// the grid of cells. Lengths are shown in millimetres, or inches where the
// locale measures in inches.
#pragma once

#include <map>

#include <QtGui/QImage>
#include <QtGui/QPageLayout>
#include <QtWidgets/QDialog>

#include "imageeditor/browser/contact_sheet.h"
#include "imageeditor/print_placement.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace imageeditor {

// The paper and minimum margins of a page layout in page units
// (hundredths of a millimetre, thousandths of an inch).
void PaperOfLayout(const QPageLayout& layout, bool us_units, PagePlacement* p);

// A typed length ("100", "12.5mm", "2\"") in page units; -1 when no number.
int ParsePageLength(const QString& text, bool us_units);

class CPageSetupDlg : public QDialog {
  Q_OBJECT

 public:
  enum : int {
    kLeft = 1155, kTop = 1156, kRight = 1157, kBottom = 1158,
    kKeepAspect = 1003, kFullPage = 1006, kCentre = 1002, kWidth = 1004, kHeight = 1005,
    kPortrait = 1056, kLandscape = 1057, kPaperSize = 1137, kSample = 1080,
  };
  // The contact sheet's margins.
  CPageSetupDlg(const QPageLayout& layout, const PageMargins& margins, bool us_units,
                QWidget* parent = nullptr);
  // An image's placement (from "PageSetup"); `sample` is its picture.
  CPageSetupDlg(const QPageLayout& layout, const PagePlacement& placement, const QImage& sample,
                std::uint32_t image_width, std::uint32_t image_height, bool us_units,
                QWidget* parent = nullptr);

  const QPageLayout& page_layout() const { return layout_; }
  const PagePlacement& placement() const { return placement_; }
  PageMargins margins() const;

  // A field by its id (tests type into them and leave them).
  QLineEdit* field(int id) const;
  QCheckBox* option(int id) const;
  // A field was left: the placement follows it.
  void FieldLeft(int id);
  // An option was clicked.
  void OptionClicked(int id);
  // The sample page as drawn.
  QImage SampleImage() const;

 private:
  void Build(bool image);
  void PaperChanged();
  void ShowPlacement();
  void EnableFields();
  void DrawSample(QPainter& painter, const QRect& rect) const;

  QPageLayout layout_;
  PagePlacement placement_;
  QImage picture_;
  std::uint32_t image_width_ = 1, image_height_ = 1;
  bool image_ = false;
  QComboBox* paper_ = nullptr;
  QRadioButton* portrait_ = nullptr;
  QRadioButton* landscape_ = nullptr;
  std::map<int, QLineEdit*> fields_;
  std::map<int, QCheckBox*> options_;
  QWidget* sample_ = nullptr;
};

}  // namespace imageeditor
