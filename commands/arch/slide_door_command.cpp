/*
 * Binds the sliding door's own settings, sizes and geometry to the shared wall-opening command,
 * which supplies the wall and takes the finished records from door_.
 */
#include "commands/arch/slide_door_command.h"

namespace commands::arch {

CSlideDoor::CSlideDoor()
    : CWallOpeningCommand({kSection, kPromptFirst, kPromptSecond, kPromptDirection, kMessageFull}),
      dialog_(std::make_unique<CSlideDoorDlg>()) {}
CSlideDoor::~CSlideDoor() = default;

bool CSlideDoor::Build(Point2d cursor, bool ctrl) {
  return BuildGeometry(s_, sizes_, wall_, cursor, ctrl, &door_);
}

CWallOpeningCommand::MeasuredValue CSlideDoor::MeasuredTarget(DoorPick pick) {
  // Other picks get an empty value, having no setting here.
  switch (pick) {
    case DoorPick::kOpening: return {draw::Measure::kDistance, &s_.Door, nullptr};
    case DoorPick::kPitch: return {draw::Measure::kDistance, &s_.Pitch, nullptr};
    default: return {};
  }
}

}  // namespace commands::arch
