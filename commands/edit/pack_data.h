// PACKDATA: tidies a drawing in one run. It deletes primitives that
// duplicate an earlier primitive of the same kind on the same layer (lines,
// circles, arcs, texts, block references, polylines, 3D lines, 3D polylines,
// faces with holes), deletes unused block definitions, may empty the undo
// data, refreshes the cached external references and shrinks the record and
// undo stores. Every deletion of a run is one undo step. Options are kept
// in the settings section "PackData".
//
// Of a group of duplicates the one with the lowest index stays. Members of
// polylines and packages are compared against but never deleted. With
// "Round" 1 positions and lengths compare within "RoundValue".
#pragma once

#include <memory>

#include "command/command.h"
#include "geometry/primitive_record.h"
#include "ui/command_dialog.h"

namespace ui {
class ProgressWindow;
}

namespace commands::edit {

struct PackDataSettings {
  int DoubleLine = 0, DoubleCircle = 0, DoubleText = 0, DoubleBlock = 0, DoublePolyline = 0,
      DoubleLine3D = 0, DoublePoly3D = 0, DoubleHole3D = 0;
  int Block = 0, Select = 0, Undo = 0, bExtRef = 1, Round = 0;
  double RoundValue = 0;
};

// How two primitives are compared: exactly, or points within `tolerance`
// of each other (distance) and lengths within it (difference).
struct DuplicateRule {
  bool round = false;
  double tolerance = 0;
};

// The duplicate tests. Each takes the two primitives' heads and the records
// readable from them; a test never reads beyond those.
bool IsDoubleLine(const geometry::PrimitiveRecord* a, const geometry::PrimitiveRecord* b,
                  const DuplicateRule& rule);
bool IsDoubleCircle(const geometry::PrimitiveRecord* a, int an, const geometry::PrimitiveRecord* b,
                    int bn, const DuplicateRule& rule);
bool IsDoubleArc(const geometry::PrimitiveRecord* a, int an, const geometry::PrimitiveRecord* b,
                 int bn, const DuplicateRule& rule);
// Texts compare what they display, so the drawing expands their field codes.
bool IsDoubleText(const document::COrvaneDoc& doc, const geometry::PrimitiveRecord* a, int an,
                  const geometry::PrimitiveRecord* b, int bn, const DuplicateRule& rule);
bool IsDoubleBlock(const geometry::PrimitiveRecord* a, int an, const geometry::PrimitiveRecord* b,
                   int bn, const DuplicateRule& rule);
bool IsDoublePolyline(const geometry::PrimitiveRecord* a, int an,
                      const geometry::PrimitiveRecord* b, int bn, const DuplicateRule& rule);
bool IsDouble3DLine(const geometry::PrimitiveRecord* a, const geometry::PrimitiveRecord* b,
                    const DuplicateRule& rule);
bool IsDouble3DPoly(const geometry::PrimitiveRecord* a, int an,
                    const geometry::PrimitiveRecord* b, int bn, const DuplicateRule& rule);
bool IsDoubleHole(const geometry::PrimitiveRecord* a, int an, const geometry::PrimitiveRecord* b,
                  int bn, const DuplicateRule& rule);

// Dialog 370.
class CPackDataDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 370;
  static constexpr int kDoubleLine = 1508, kDoubleCircle = 1509, kDoubleText = 1512,
                       kBlock = 1510, kSelect = 144, kUndo = 145, kExtRef = 147, kRound = 146,
                       kRoundValue = 1511;
  CPackDataDlg();
  PackDataSettings values;

 protected:
  bool ExchangeData(bool save) override;
};

class CPackData : public command::CCommand {
 public:
  static constexpr int kMessageNoMemory = 49280;

  CPackData();
  ~CPackData() override;

  const char* GetRuntimeClass() const override { return "CPackData"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;

  // The clean-up of the bound drawing, as the settings ask.
  void Run();
  // The duplicate passes over the bound drawing from the scan start; each
  // returns the primitives deleted.
  int RemoveDoubleLines() { return RemoveDoubles(geometry::OBJ_LINE); }
  int RemoveDoubleCircles() { return RemoveDoubles(geometry::OBJ_CIRCLE); }
  int RemoveDoubleArcs() { return RemoveDoubles(geometry::OBJ_ARC); }
  int RemoveDoubleTexts() { return RemoveDoubles(geometry::OBJ_TEXT); }
  int RemoveDoubleBlocks() { return RemoveDoubles(geometry::OBJ_BLOCK); }
  int RemoveDoublePolylines() { return RemoveDoubles(geometry::OBJ_POLYLINE); }
  int RemoveDouble3DLines() { return RemoveDoubles(geometry::OBJ_3DLINE); }
  int RemoveDouble3DPolys() { return RemoveDoubles(geometry::OBJ_3DPOLY); }
  int RemoveDoubleHoles() { return RemoveDoubles(geometry::OBJ_3DHOLE); }
  void PurgeBlocks();

  PackDataSettings& settings() { return s_; }
  void Bind(document::COrvaneDoc* doc) { doc_ = doc; }
  void set_scan_start(int start) { scan_start_ = start; }
  // The comparison the settings ask for ("RoundValue" that is not a
  // finite number of 0 or more counts as 0).
  DuplicateRule Rule() const;

 private:
  int RemoveDoubles(int type);
  void RunOrSelect();
  // Builds the generated block packages and curves that the run removed.
  void RebuildGenerated();
  void ShrinkStores();

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CPackDataDlg> dialog_;
  PackDataSettings s_;
  int scan_start_ = 0;
  ui::ProgressWindow* progress_ = nullptr;  // while a pass runs
};

}  // namespace commands::edit
