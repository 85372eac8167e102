/*
 * Supplies the door's own geometry and measurable sizes to the shared wall opening steps.
 */
#include "commands/arch/door_command.h"

namespace commands::arch {

CDoor::CDoor()
    : CWallOpeningCommand({kSection, kPromptFirst, kPromptSecond, kPromptDirection, kMessageFull}),
      dialog_(std::make_unique<CDoorDlg>()) {}
CDoor::~CDoor() = default;

bool CDoor::Build(Point2d cursor, bool ctrl) {
  return BuildGeometry(s_, sizes_, wall_, cursor, ctrl, &door_);
}

// Gives the value a pick fills and, for the second width, the flag switching it on; other picks
// yield an empty target.
CWallOpeningCommand::MeasuredValue CDoor::MeasuredTarget(DoorPick pick) {
  switch (pick) {
    case DoorPick::kDoor1: return {draw::Measure::kDistance, &s_.Door1, nullptr};
    case DoorPick::kDoor2: return {draw::Measure::kDistance, &s_.Door2, &s_.Door2Flag};
    case DoorPick::kAngle: return {draw::Measure::kSweepAngle, &s_.DAngle, nullptr};
    default: return {};
  }
}

}  // namespace commands::arch
