// A DocumentView that draws nothing and records every call, for tests of
// the document and of commands.
#pragma once

#include <string>
#include <vector>

#include "document/document_view.h"

namespace document {

class RecordingDocumentView : public DocumentView {
 public:
  // One call: its name, the primitive's index (-1 for a call by record), the
  // type byte of the record for calls by record, and the flags passed.
  struct Call {
    std::string name;
    int index = -1;
    int record_type = -1;
    int on = -1;
    int rop = 0;
    int target = -1;  // 0 window, 1 off-screen copy
    int value = 0;    // layer, colour, mode or start index, by call
    int highlight = -1;
  };

  bool drawing_view = true;
  bool offscreen_copy = false;
  bool work_plane_shown = false;
  bool rendering = false;
  // When set, GetTextExtents answers with this box.
  bool measures_text = false;
  double text_box[6] = {0, 0, 0, 0, 0, 0};
  std::vector<Call> calls;

  bool IsDrawingView() const override { return drawing_view; }
  bool HasOffscreenCopy() const override { return offscreen_copy; }
  bool ShowsWorkPlane() const override { return work_plane_shown; }
  bool IsRendering() const override { return rendering; }

  void DrawPrimitiveAt(int index, const ViewDrawArgs& args, int rop) override;
  void DrawPrimitive(const geometry::PrimitiveRecord* record, const ViewDrawArgs& args,
                     int rop) override;
  void DrawOrEraseAt(int index, bool on) override;
  void DrawOrErase(const geometry::PrimitiveRecord* record, bool on) override;
  void DrawUndoRecord(const geometry::PrimitiveRecord* record) override;
  void DrawSelectedAt(int index, bool on, int rop) override;
  void DrawSelected(const geometry::PrimitiveRecord* record, bool on, int rop) override;
  void DrawMarksAt(DrawTarget target, int index, bool on, int rop) override;
  void DrawMarks(DrawTarget target, const geometry::PrimitiveRecord* record, bool on,
                 int rop) override;
  void DrawSelection(DrawTarget target, bool highlight, bool on, int start, int rop) override;
  void DrawBoxMarker(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax,
                     int mode) override;
  void DrawGrid(unsigned color) override;
  void DrawLayer(DrawTarget target, int layer, bool on) override;
  bool GetTextExtents(const geometry::PrimitiveRecord* text, double& xmin, double& ymin,
                      double& zmin, double& xmax, double& ymax, double& zmax) override;

  // The names of the calls made, in order.
  std::vector<std::string> Names() const;
  // Calls with this name.
  int Count(const std::string& name) const;
};

}  // namespace document
