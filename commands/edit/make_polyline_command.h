// MAKEPLINE: lines, arcs and open polylines that meet end to end (or 3D
// lines and open 3D polylines) become one polyline, grown from a base
// primitive within a search range; a single selected circle becomes a
// polyline of two semicircles. One undo step per conversion; the command
// then asks for the next selection until it is cancelled. Its options are
// the "PolyPack" settings.
#pragma once

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/polyline_chain.h"

namespace commands::edit {

// The "PolyPack" settings, clamped when read.
struct PolyPackSettings {
  int Detail = 0;
  double Scope = 1.0;  // search range in paper units
  int Attribute = 0, Delete = 0, Close = 0;
  int Layer = 1, Color = 1, Ltype = 1, Width = 1, Group = 0, Height = 1, Thickness = 1;
  int Increment = 1;
  int Type = 0;     // special conversion: 0 curve to polyline, 1 quadratic, 2 cubic spline
  int Divide = 10;  // division count of the special conversion's splines (1-255)
  int IncrementD = 1;

  void Read();
  void Write() const;
  geometry::ChainFilterSwitches Compared() const;
};

// A polyline of two semicircles (0 to 180 and 180 to 360 degrees) on the
// circle whose records are at `circle_records`; closed when `close`.
RecordRun CircleToPolyline(const geometry::PrimitiveRecord* circle_records, bool close);

class CPolypack : public command::CCommand {
 public:
  static constexpr int kPromptBase = 46260, kMessageNoMemory = 46261, kMessageFull = 46262;
  // Lines, arcs, polylines, 3D polylines and 3D lines.
  static constexpr std::uint32_t kBaseMask = 0x6010A;

  const char* GetRuntimeClass() const override { return "CPolypack"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  void RequestSelection() override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void BeginStep();

  int step() const { return step_; }
  const PolyPackSettings& settings() const { return settings_; }

 private:
  // What follows the options: the selection checked and converted, or the
  // next selection asked for.
  void GoOn(bool deselect);
  bool CheckSelection(bool deselect);
  int PickBase(command::CommandView* view, command::Point2d p);
  // False when the command ended (its message shown).
  bool ConvertChain();
  bool ConvertCircle(int index);
  bool BuildChain(int base);
  // Called after a conversion: ends with "KeepSel", else the next selection.
  void AfterConversion();
  void TakePiece(int index);
  void SetResultAttributes(RecordRun* run, bool circle_case) const;
  bool Cancelled();
  void RestoreConfirmation();

  PolyPackSettings settings_;
  command::InputRequest request_;
  PickCycler cycler_;
  int step_ = 0;
  bool circle_ = false;
  int picked_base_ = -1, picked_type_ = 0;
  geometry::PrimitiveRecord base_{};  // the base's head as the conversion started
  double tolerance_ = 0;
  int saved_confirmation_ = -1;
};

}  // namespace commands::edit
