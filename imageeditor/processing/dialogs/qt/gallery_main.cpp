// Renders every dialog of the image menu as a new user first sees it, with
// a sample picture in the preview boxes: qrx_image_menu_gallery <folder>.
// Fails when a text of a dialog does not fit its control.

#include <memory>

#include "imageeditor/processing/dialogs/browser_dialogs.h"
#include "imageeditor/processing/dialogs/custom_filter_dialogs.h"
#include "imageeditor/processing/dialogs/dialog_templates.h"
#include "imageeditor/processing/dialogs/document_dialogs.h"
#include "imageeditor/processing/dialogs/parameter_dialogs.h"
#include "imageeditor/processing/dialogs/qt/image_menu.h"
#include "ui/qt/dialog_gallery.h"

namespace {

using namespace imageeditor;

// Built on the first call and kept until the program ends, so dialogs can hold its address. The
// 24-bit pixels are stored blue, green, red.
const HDIB& SamplePicture() {
  static const HDIB picture = [] {
    HDIB image;
    CreateDIB(&image, 160, 100, 24, false, 0, 0, 0);
    DibAccess a(image);
    for (std::uint32_t y = 0; y < 100; ++y)
      for (std::uint32_t x = 0; x < 160; ++x) {
        std::uint8_t* p = a.row(y) + 3 * x;
        // Blue rises from 0 to 253 across the width and green from 0 to 252 over the rows. The
        // products are formed in 32 bits before the division, so they don't overflow a byte.
        p[0] = static_cast<std::uint8_t>(x * 255 / 160);
        p[1] = static_cast<std::uint8_t>(y * 255 / 100);
        // Red alternates between 40 and 240 in squares of 20 pixels: at x = 25, y = 5 the sum is 1
        // + 0, which is odd and gives 240. The hard edges make distortions and blurs easy to see
        // beside the smooth ramps.
        p[2] = static_cast<std::uint8_t>(((x / 20 + y / 20) % 2) * 200 + 40);
      }
    return image;
  }();
  return picture;
}

// Takes the concrete dialog type because m_hSourceDIB is not reachable through the ui::DialogModel
// pointer it returns. The source must be set before the dialog opens, as OnInitDialog() builds the
// small preview from it. m_pDocument stays null, so the full-size preview button has no effect
// here.
template <typename T>
std::unique_ptr<ui::DialogModel> Previewed(std::unique_ptr<T> dialog) {
  dialog->m_hSourceDIB = &SamplePicture();
  return dialog;
}

// Maps a template id to a fresh dialog filled with fixed sample settings, so the pictures don't
// depend on stored user settings passed in from outside. Dialogs with a preview box are wrapped in
// Previewed(); the others are returned as they are. An id without a case gives null, so a new
// template needs a case here to get a sample model.
std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  switch (t.id) {
    case kResizeTemplate: {
      auto d = std::make_unique<CResizeDlg>(33005);
      // The ratio agrees with the sample picture's size: 160 / 100 = 1.6.
      d->aspect_ratio = 1.6f, d->width = 160, d->height = 100, d->size_group = 5;
      return d;
    }
    case kRotateTemplate: return std::make_unique<CImageRotateDlg>();
    case kCanvasSizeTemplate: {
      auto d = std::make_unique<CCanvasSizeDlg>();
      d->minimum_width = 160, d->minimum_height = 100;
      return d;
    }
    case kAddBorderTemplate: return std::make_unique<CAddBorderDlg>();
    case kDropShadowTemplate: {
      auto d = std::make_unique<CShadowDlg>(false);
      d->colour = 0, d->horizontal = d->vertical = 8;
      return d;
    }
    case kCutoutTemplate: {
      // The same class serves the drop shadow and the cutout; the constructor flag tells them
      // apart, and only the cutout fills in the interior settings.
      auto d = std::make_unique<CShadowDlg>(true);
      d->shadow_colour = 3, d->interior_colour = 2, d->fill_interior = 1, d->blur = 9;
      d->horizontal = d->vertical = 4;
      return d;
    }
    case kChiselTemplate: {
      auto d = std::make_unique<CChiselDlg>();
      d->size = 20, d->colour = 0;
      return d;
    }
    case kAddNoiseTemplate: {
      auto d = std::make_unique<CAddNoiseDlg>();
      d->percent = 30, d->type = 0;
      return Previewed(std::move(d));
    }
    case kMosaicTemplate: {
      auto d = std::make_unique<CMosaicDlg>();
      d->width = d->height = 8;
      return Previewed(std::move(d));
    }
    case kUnsharpMaskTemplate: return Previewed(std::make_unique<CUnsharpMaskDlg>());
    case kWindTemplate: {
      auto d = std::make_unique<CWindDlg>();
      d->strength = 10, d->direction = 0;
      return Previewed(std::move(d));
    }
    case kMotionBlurTemplate: {
      auto d = std::make_unique<CMotionBlurDlg>();
      d->direction = 45, d->distance = 10;
      return Previewed(std::move(d));
    }
    case kButtonizeTemplate: {
      auto d = std::make_unique<CButtonizeDlg>();
      d->edge = 20, d->edge_kind = 0;
      return Previewed(std::move(d));
    }
    case kWarpTemplate: {
      auto d = std::make_unique<CWarpDlg>(33035);
      d->percent = 40;
      return Previewed(std::move(d));
    }
    case kPerspectiveTemplate: {
      auto d = std::make_unique<CPerspectiveDlg>(33043);
      d->percent = 40;
      return Previewed(std::move(d));
    }
    case kSkewTemplate: {
      auto d = std::make_unique<CSkewDlg>();
      d->horizontal = 20;
      return Previewed(std::move(d));
    }
    // One browser class covers both the filter and the deform template, again chosen by the flag.
    case kFilterBrowserTemplate: return Previewed(std::make_unique<CBrowserDlg>(false));
    case kDeformBrowserTemplate: return Previewed(std::make_unique<CBrowserDlg>(true));
    case kCustomFilterTemplate: {
      auto d = std::make_unique<CCustomFilterDlg>();
      CustomFilterRecord sharpen;
      sharpen.name = "Sharpen 3x3";
      sharpen.coefficients[24] = 9;
      d->list = {sharpen};
      return d;
    }
    case kCustomFilterPropertiesTemplate: {
      auto d = std::make_unique<CCustomFilterPropertiesDlg>();
      CustomFilterRecord filter;
      filter.name = "Sharpen 3x3";
      filter.coefficients[24] = -171867;
      // FillFrom() hands the record to the dialog, unlike the list dialog above, which takes its
      // records through a plain member.
      d->FillFrom(filter);
      return d;
    }
    // No documents are open in this program, so the dialog gets an empty list.
    case kArithmeticTemplate: return std::make_unique<CArithmeticDlg>(std::vector<CQRXDoc*>{});
    // Needs no sample settings, so the plain model runs straight from the template.
    case kCombineChannelsTemplate: return std::make_unique<ui::DialogModel>(t);
    default: return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // SampleModel and the registration are passed as callbacks, leaving the gallery program to
  // decide when they run. The registration supplies the factory for the custom-drawn controls,
  // such as the preview box. The program's result becomes the exit code.
  return ui::RunDialogGalleryProgram(argc, argv, "qrx_image_menu_gallery", ProcessingDialogTemplates(),
                                     SampleModel, [] { RegisterImageMenuDialogWidgets(); });
}
