// What the application's last point input for a command (the up to three
// reference points of CCommand::RequestPoints) left behind: for each pick
// the client pixel it was clicked at and its drawing point. It outlives the
// input, so that a command can read it after the input has ended; a pick
// that was not made keeps what the input before recorded there.
#pragma once

#include "command/input_request.h"

struct PointInputResult {
  command::Point2i cursor[3];
  command::Point3d world[3];
};

// The last result; zeros until the first pick of the application's run.
const PointInputResult& LastPointInputResult();
// The application records pick `slot` (0-2) as it is entered, and starts a
// new run with zeros.
void RecordPointInputPick(int slot, command::Point2i cursor, command::Point3d world);
void ClearPointInputResult();
