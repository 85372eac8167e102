#include "display3d/zbuffer_display.h"

#include <memory>

#include "app/app_settings.h"
#include "document/expanded_copy.h"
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

namespace {

// One picture through a renderer the caller has configured.
RenderResult DrawWithExpandedReferences(CZBufferRenderer& z, document::COrvaneDoc& doc,
                                        view::ViewTransform& view, view::Canvas& canvas,
                                        view::PixelRect* rect) {
  // The picture is drawn from an expanded drawing of its own, made now and
  // never put in the drawing's place: the stop probe lets events through
  // while the picture is drawn (a repaint, an undo, an automation client's
  // line or save), and whatever reaches the drawing meanwhile must go into
  // the drawing itself, not into a copy thrown away at the end. A drawing
  // whose copy is already active (a nested call, or a copy the caller made)
  // is drawn as it stands, and so is one whose copy cannot be had.
  const std::unique_ptr<document::COrvaneDoc> expanded = document::MakeWorkingExpandedCopy(doc);
  z.view = &view;
  z.document = expanded ? expanded.get() : &doc;
  const RenderResult result = z.Render(canvas, rect);
  if (result == RenderResult::kNoDepthBuffer)
    platform::UserServices().MessageBox(kZBufferFailedMessage, "", platform::kMbOk);
  return result;
}

}  // namespace

RenderResult DrawZBufferView(document::COrvaneDoc& doc, view::ViewTransform& view,
                             view::Canvas& canvas, const AppSettings& settings,
                             std::function<bool()> cancel, view::PixelRect* rect) {
  CZBufferRenderer z;
  ConfigureForView(z, settings, view);
  z.cancel = std::move(cancel);
  return DrawWithExpandedReferences(z, doc, view, canvas, rect);
}

RenderResult DrawZBufferPrint(document::COrvaneDoc& doc, view::ViewTransform& cells,
                              view::Canvas& canvas, const AppSettings& settings, int cell,
                              const std::uint32_t* colours) {
  CZBufferRenderer z;
  ConfigureForView(z, settings, cells);
  z.printer_cell_size = cell;
  z.colour_table = colours;
  return DrawWithExpandedReferences(z, doc, cells, canvas, nullptr);
}

}  // namespace display3d
