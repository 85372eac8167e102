#include "display3d/zbuffer_display.h"

#include "app/app_settings.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace display3d {

void ConfigureForView(CZBufferRenderer& z, const AppSettings& s, const view::ViewTransform& v) {
  z.colour_on = s.bHSColor;
  z.back_faces_hidden = s.bHSBackface;
  z.shadows_on = s.bZbufShadow;
  z.shadow_ratio = s.ZbufShadowRatio;
  z.prepass_on = s.bZbufFirst;
  z.printer_cell_size = s.nZbufPrintPixel > 0 ? s.nZbufPrintPixel : 1;
  z.view_2d = s.nView2D;
  z.view_3d = s.nView3D;
  z.light = v.m_LightDir;
}

RenderResult DrawZBufferView(document::COrvaneDoc& doc, view::ViewTransform& view,
                             view::Canvas& canvas, const AppSettings& settings,
                             std::function<bool()> cancel, view::PixelRect* rect) {
  // A drawing already expanded (a nested call) is drawn as it stands.
  const bool expanded =
      !doc.IsReferenceExpansionActive() && doc.BeginReferenceExpansion(0, 0, 0, 0) == 1;
  RenderResult result;
  {
    CZBufferRenderer z;
    ConfigureForView(z, settings, view);
    z.view = &view;
    z.document = &doc;
    z.cancel = std::move(cancel);
    result = z.Render(canvas, rect);
  }
  if (expanded) doc.EndReferenceExpansion(0);
  if (result == RenderResult::kNoDepthBuffer)
    platform::UserServices().MessageBox(kZBufferFailedMessage, "", platform::kMbOk);
  return result;
}

}  // namespace display3d
