// Small system services shared by commands and dialogs: settings key trees,
// path characters, folders, popup placement, cancelling long operations and
// the program version.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace platform {
class SettingsStore;
}

namespace geometry {

// Deletes the key root\sub_key with its whole tree; 1, or 0 when it does not
// exist. An empty sub-key name is refused (0), so the root is never deleted
// by accident.
int DeleteRegKeyTree(platform::SettingsStore& store, std::string_view root,
                     std::string_view sub_key);

// The last character of a Shift-JIS text (one byte or both bytes of a
// double-byte character); 1, or 0 with an empty result for an empty text.
int GetLastChar(std::string_view text, std::string* last);
// Removes a trailing single-byte '\' unless the path has 3 bytes or fewer
// (a drive root keeps it); 1 when one was removed.
int RemoveTrailingBackslash(std::string* path);

// Makes sure the stored folder path exists, creating missing folders through
// the process path mapping: 1 when it names an existing file, -1 an existing
// folder, 0 when the missing folders were created, 2 when one could not be
// (or the path cannot be mapped).
int MakeFolderPath(std::string_view stored_path);

// Top-left corner of a window of the rectangle's size placed at the cursor:
// anchor mod 3 chooses left, centre, right and anchor / 3 top, centre,
// bottom; the window is kept inside the work area (0, 0)-(width, height).
struct ScreenPoint {
  int x;
  int y;
};
ScreenPoint PositionRectAtCursor(int left, int top, int right, int bottom, ScreenPoint cursor,
                                 int anchor, int work_width, int work_height);

// Long drawing and calculation loops test this flag instead of polling the
// Esc key; the user interface sets it when Esc is pressed. Testing clears it,
// so one press stops one operation.
void RequestCancel();
int IsEscapePressed();

// The program's version as the build gives it ("1.2.3").
std::string ProgramVersionString();

}  // namespace geometry
