#include "app/key_assign.h"

namespace {

struct DefaultKey {
  int column;
  int key;      // virtual-key code
  int command;  // command id, 0 for a text
  const char* text;
};

constexpr DefaultKey kDefaults[] = {
    {KeyAssignTables::kAlone, 33, 33030, ""},  // Page Up: zoom down
    {KeyAssignTables::kAlone, 34, 33029, ""},  // Page Down: zoom up
    {KeyAssignTables::kAlone, 36, 32774, ""},  // Home: drawing range
    {KeyAssignTables::kAlone, 37, 33031, ""},  // arrows: pan
    {KeyAssignTables::kAlone, 38, 33025, ""},
    {KeyAssignTables::kAlone, 39, 33032, ""},
    {KeyAssignTables::kAlone, 40, 33026, ""},
    {KeyAssignTables::kAlone, 46, 32915, ""},  // Delete: single delete
    {KeyAssignTables::kAlone, 112, 32853, ""},  // F1-F7: snap modes
    {KeyAssignTables::kAlone, 113, 32854, ""},
    {KeyAssignTables::kAlone, 114, 32855, ""},
    {KeyAssignTables::kAlone, 115, 32856, ""},
    {KeyAssignTables::kAlone, 116, 32857, ""},
    {KeyAssignTables::kAlone, 117, 32858, ""},
    {KeyAssignTables::kAlone, 118, 32859, ""},
    {KeyAssignTables::kAlone, 119, 32861, ""},  // F8: end point and crossing
    {KeyAssignTables::kAlone, 120, 0, "L*"},    // F9
    {KeyAssignTables::kAlone, 121, 0, "G*"},    // F10
    {KeyAssignTables::kShift, 38, 33040, ""},   // 3D forward / back
    {KeyAssignTables::kShift, 40, 33041, ""},
    {KeyAssignTables::kShift, 45, 57637, ""},   // Insert: paste
    {KeyAssignTables::kShift, 46, 57635, ""},   // Delete: cut
    {KeyAssignTables::kShift, 112, 32863, ""},  // F1-F4: selection types
    {KeyAssignTables::kShift, 113, 32864, ""},
    {KeyAssignTables::kShift, 114, 32865, ""},
    {KeyAssignTables::kShift, 115, 32866, ""},
    {KeyAssignTables::kShift, 116, 32951, ""},  // F5: cross line
    {KeyAssignTables::kShift, 117, 32867, ""},  // F6-F10: by attribute
    {KeyAssignTables::kShift, 118, 32869, ""},
    {KeyAssignTables::kShift, 119, 32870, ""},
    {KeyAssignTables::kShift, 120, 32871, ""},
    {KeyAssignTables::kShift, 121, 32872, ""},
    {KeyAssignTables::kShift, 122, 33048, ""},  // F11: by kind
    {KeyAssignTables::kCtrl, 36, 32773, ""},    // Home: all
    {KeyAssignTables::kCtrl, 37, 33036, ""},    // arrows: 3D rotation
    {KeyAssignTables::kCtrl, 38, 33038, ""},
    {KeyAssignTables::kCtrl, 39, 33037, ""},
    {KeyAssignTables::kCtrl, 40, 33039, ""},
    {KeyAssignTables::kCtrl, 45, 57634, ""},    // Insert: copy
    {KeyAssignTables::kCtrl, 'A', 57644, ""},   // redo
    {KeyAssignTables::kCtrl, 'C', 57634, ""},
    {KeyAssignTables::kCtrl, 'E', 33087, ""},   // 3D editing
    {KeyAssignTables::kCtrl, 'N', 57600, ""},
    {KeyAssignTables::kCtrl, 'O', 57601, ""},
    {KeyAssignTables::kCtrl, 'P', 57607, ""},
    {KeyAssignTables::kCtrl, 'Q', 32848, ""},   // invert shown layers
    {KeyAssignTables::kCtrl, 'R', 32772, ""},   // redraw
    {KeyAssignTables::kCtrl, 'S', 57603, ""},
    {KeyAssignTables::kCtrl, 'T', 33348, ""},   // hidden surfaces
    {KeyAssignTables::kCtrl, 'V', 57637, ""},
    {KeyAssignTables::kCtrl, 'W', 32781, ""},   // grid
    {KeyAssignTables::kCtrl, 'X', 57635, ""},
    {KeyAssignTables::kCtrl, 'Z', 57643, ""},   // undo
};

}  // namespace

int SetDefaultKeyAssignments(KeyAssignTables* tables) {
  for (int key = 0; key < KeyAssignTables::kKeys; ++key) {
    for (int column = 0; column < KeyAssignTables::kColumns; ++column) {
      tables->ids[key][column] = 0;
      tables->flags[key][column] = 0;
      tables->texts[key][column].clear();
    }
  }
  for (const DefaultKey& entry : kDefaults) {
    tables->ids[entry.key][entry.column] = entry.command;
    tables->texts[entry.key][entry.column] = entry.text;
  }
  return 1;
}
