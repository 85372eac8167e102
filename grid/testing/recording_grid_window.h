// Fakes for driving a grid table without a window: a window that records
// what was invalidated and validated, scroll bars and a status bar that
// keep what they were told, and an owner with cell texts in a map that
// records the calls the table makes.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "grid/sheet/grid_editor_view.h"
#include "grid/sheet/grid_owner.h"
#include "grid/sheet/grid_window_port.h"
#include "platform/testing/memory_clipboard_text.h"

namespace grid::testing {

// Appends each rectangle to a list, so a test can check order and repeats; the lists grow until
// the test clears them.
class RecordingWindow : public GridWindowPort {
 public:
  void Invalidate(const ui::Rect& rect) override { invalidated.push_back(rect); }
  void Validate(const ui::Rect& rect) override { validated.push_back(rect); }
  void UpdateNow() override { ++updates; }
  ui::Rect ClientRect() const override { return client; }
  // Fixed metrics: 8 pixels per character.
  int WindowTextWidth(std::string_view utf8) override;

  // ClientRect answers with this; a test that needs another size sets it before the table asks.
  ui::Rect client{0, 0, 400, 300};
  std::vector<ui::Rect> invalidated, validated;
  int updates = 0;
};

// Keeps only the last value told per bar id. An id missing from a map was never given that value,
// which is different from being given 0 or false.
class RecordingScrollBars : public GridScrollBars {
 public:
  void SetRange(int id, int min, int max) override { ranges[id] = {min, max}; }
  void SetPos(int id, int pos) override { positions[id] = pos; }
  void Place(int id, const ui::Rect& rect) override { places[id] = rect; }
  // The parameter hides the map of the same name, hence this->.
  void Show(int id, bool shown) override { this->shown[id] = shown; }
  std::map<int, std::pair<int, int>> ranges;
  std::map<int, int> positions;
  std::map<int, ui::Rect> places;
  std::map<int, bool> shown;
};

// Remembers the last placement, the last part edges and the last text of each part. Destroy leaves
// them as they are, so they can still be checked afterwards.
class RecordingStatusBar : public GridStatusBar {
 public:
  bool Create(bool) override { exists = true; return true; }
  bool Destroy() override {
    // Lets a test play a bar that refuses to go: Exists stays true after the false answer.
    if (refuse_destroy) return false;
    exists = false;
    return true;
  }
  bool Exists() const override { return exists; }
  // Fixed at 20 whether or not the bar exists, so Exists has to be asked separately.
  int Height() const override { return 20; }
  void Place(const ui::Rect& rect) override { placed = rect; }
  void SetParts(const std::array<int, 3>& edges) override { parts = edges; }
  void SetText(int part, const std::string& utf8) override { texts[part] = utf8; }
  bool exists = false, refuse_destroy = false;
  ui::Rect placed;
  std::array<int, 3> parts{};
  std::map<int, std::string> texts;
};

// One SetCellText call as the owner received it.
struct CellWrite {
  // Tests fill this by position in braces, and swapped ints would still compile, so the order has
  // to stay that of the SetCellText arguments.
  int flags, column, row, column2, row2;
  std::string text;
  int choice, further;
  // Compares member by member, so a test can check a whole list of writes with one comparison.
  bool operator==(const CellWrite&) const = default;
};

// Cell texts and choices by (column, data row), and the writes received.
struct CellStore {
  std::string Text(int column, int row, std::string* choices) const;
  void Record(const CellWrite& write);
  std::map<std::pair<int, int>, std::string> texts;
  std::map<std::pair<int, int>, std::string> choices;  // "\n"-separated
  std::vector<CellWrite> writes;
};

using FakeClipboardText = platform::testing::MemoryClipboardText;

class RecordingOwner : public GridOwner {
 public:
  std::string GetCellText(int column, int row, int part, int sub_part,
                          std::string* choices) override;
  bool SetCellText(int flags, int column, int row, int column2, int row2, std::string text,
                   int choice, int further) override;
  bool DrawCell(ui::Canvas& canvas, int column, int row, const ui::Rect& inner) override;
  bool DrawColumnLabel(ui::Canvas& canvas, int column, int header_row, const std::string& text,
                       const ui::Rect& cell, const ui::Rect& clip) override;
  bool DrawRowLabel(ui::Canvas& canvas, int label_column, int index, const std::string& text,
                    const ui::Rect& cell, const ui::Rect& clip) override;
  void GetCellPartRect(int column, int row, int part, int sub_part, ui::Rect* rect) override;
  int GetCellPartCount(int column, int row, int a, int b) override;
  bool OnDrawCurrentCell(ui::Canvas& canvas, int column, int row, const ui::Rect& cell,
                         const ui::Rect& part) override;

  CellStore store;
  // Another name for store.texts, so both spellings change one map. store has to be declared
  // before it, and the reference in a copied owner would still name the first owner's map.
  std::map<std::pair<int, int>, std::string>& texts = store.texts;  // by (column, data row)
  std::map<std::pair<int, int>, int> part_counts;    // cells of several equal parts
  std::vector<std::string> calls;                    // "DrawCell 2 3" ...
  struct Label {
    int column, row;
    std::string text;
    ui::Rect cell, clip;
  };
  // In column_labels, row holds the header row; in row_labels, column holds the label column and
  // row the index.
  std::vector<Label> column_labels, row_labels;
};

// Editor windows that keep what they were told; `open` false once closed.
class RecordingEditorView : public GridEditorView {
 public:
  // Clears list so a test can tell an edit field from a list opened earlier; choices and selected
  // keep their old values.
  void OpenEdit(const ui::Rect& r, const std::string& t, bool caret_to_end) override {
    open = true;
    list = false;
    rect = r;
    text = t;
    caret_at_end = caret_to_end;
  }
  // The list starts hidden and shown turns true only on ShowList, so a test can tell opening from
  // showing. The last argument is not kept.
  void OpenList(const ui::Rect& r, const std::vector<std::string>& c, int s, int) override {
    open = true;
    list = true;
    shown = false;
    rect = r;
    choices = c;
    selected = s;
  }
  void ShowList() override { shown = true; }
  void Move(const ui::Rect& r) override { rect = r; }
  std::string EditText() const override { return text; }
  int ListSelection() const override { return selected; }
  void CancelComposition() override { ++compositions_cancelled; }
  void SetEditText(const std::string& t, std::size_t from, std::size_t to) override {
    text = t;
    selection = {from, to};
  }
  // Only the flag falls; text, rectangle and selection can still be read after closing.
  void Close() override { open = false; }

  bool open = false, list = false, shown = false, caret_at_end = false;
  ui::Rect rect;
  std::string text;
  std::vector<std::string> choices;
  // ListSelection returns selected, so a test can set it to play the user's pick; it is -1 until
  // then or until OpenList passes one.
  int selected = -1, compositions_cancelled = 0;
  std::pair<std::size_t, std::size_t> selection{0, 0};
};

}  // namespace grid::testing
