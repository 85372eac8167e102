// The flight of STAIR in section: its settings (section "Stair"), the
// values of one stair from the two clicked points, and its lines in the
// order they are added. Pure functions of the points, the settings, the
// unit factor and the drafter angle, so the preview and the drawn stair are
// the same lines.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "commands/draw/draw_kit.h"

namespace commands::arch {

struct StairSettings {
  int Dansuu = 20;  // number of steps
  double Fumizura = 250.0, Keage = 200.0, Kekomi = 20.0, Shiageatsu = 20.0, Surabuatsu = 150.0,
         Tesuriatsu = 20.0, Tesurikou = 900.0;
  int Tesuriauu = 2;  // balusters per tread
  // Use flags: the value is fixed (rise, going, steps) or the part drawn.
  int ChkDansuu = 1, ChkFumizura = 1, ChkKeage = 1, ChkShiageatsu = 1, ChkSurabuatsu = 1,
      ChkTesuriatsu = 1, ChkTesurikou = 1, ChkTesuriauu = 1, ChkKekomi = 1;
  int KeageInc = 1, FumizuraInc = 1, DansuuInc = 1, KekomiInc = 1, ShiageatsuInc = 1,
      TesurikouInc = 1, TesuriatsuInc = 1, TesuriauuInc = 1, SurabuatsuInc = 1;
  // Layer and colour of the body (K), finish (S) and handrail (T) lines.
  int KLayer = 1, SLayer = 2, TLayer = 3, KLayerInc = 1, SLayerInc = 1, TLayerInc = 1;
  int KColor = 1, SColor = 2, TColor = 3, KColorInc = 1, SColorInc = 1, TColorInc = 1;
  // The start point lies on the body (0) or on the finish surface (1).
  int StartPoint = 0;

  // Keys of the stair's dimensions and numeric texts: nothing draws them,
  // they are read and written back unchanged.
  int Size = 0, SizeDown = 0, SizeLeft = 0, SizeRight = 0, SizeUp = 0;
  double Kankaku = 0.0;
  int SizeInc = 1, LayerInc = 1, ColorInc = 1, SSLayer = 4, SSColor = 4;
  int Comma = 0, Marume = 0, Zero = 0;
  double Uki = 0.0, Float = 0.0;
  int Unit = 0, UkiInc = 1, FloatInc = 1, SOLayerInc = 1, SOColorInc = 1, SOLayer = 5,
      SOColor = 5;

  // The start point may lie on the finish only when a finish is drawn.
  int StoredStartPoint() const;

  // Every key of the section.
  std::vector<draw::SettingBinding> Bindings();
};

// The values of one stair, in drawing units.
struct StairValues {
  int N = 0;  // number of steps
  double T = 0, R = 0, K = 0, F = 0, S = 0, HT = 0, HH = 0;
  int HN = 0;             // balusters per tread
  double rotation = 0.0;  // degrees the stair is turned about its start point
  // The second point turned back by the rotation: the run lies along x.
  command::Point2d second;
};

// The drafter in force in the view the stair is drawn in.
struct StairDrafter {
  bool on = false;
  double angle = 0.0;  // degrees
};

StairValues CalcStairParameters(const StairSettings& s, command::Point2d start,
                                command::Point2d second, double unit_factor,
                                StairDrafter drafter = {});

// False for a stair that draws nothing: no steps, a finish not thinner
// than the rise, or a going not longer than the nosing recess.
bool IsBuildable(const StairValues& v);

// Which layer and colour a line takes.
enum class StairPart { kBody, kFinish, kHandrail };

struct StairLine {
  command::Point2d a, b;
  StairPart part = StairPart::kBody;
};

// The lines of the stair, in drawing coordinates, in the order they are
// added: per segment (start piece, then risers and treads) the finish
// segment, the tread's balusters and the body segment; then the start
// post, end post, handrail top and underside; last the slab line. Empty
// when the stair is not buildable. Level points follow the ascending rules.
std::vector<StairLine> BuildStair(const StairSettings& s, const StairValues& v,
                                  command::Point2d start);

// The number of preview records for these values: the most lines the
// settings can give, so one buffer size serves every cursor position.
int PreviewRecordCount(const StairSettings& s, const StairValues& v);

// Layer and colour of a part.
int LayerOf(const StairSettings& s, StairPart part);
int ColorOf(const StairSettings& s, StairPart part);

}  // namespace commands::arch
