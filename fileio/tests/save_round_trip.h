// An edit survives a save and a reopen: the drawing is saved, the file read
// back into a fresh document and compared figure by figure with the drawing
// in memory; then Undo and Redo after the save, each saved and compared in
// turn. The tables of editing commands of every command library share it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/native_files.h"
#include "fileio/tests/test_drawings.h"
#include "geometry/record_walk.h"

namespace fileio::testing {

// Saves the drawing at `path` and reads the file back: the figures read. The
// save must leave the drawing and its undo steps as they were, and the
// header must count exactly the records written: no gap, and their walk
// ends at the count, on the end marker.
inline std::vector<std::string> SaveAndReadBack(document::COrvaneDoc& doc, DrawingFileState* state,
                                                const std::filesystem::path& path) {
  const auto before = LiveFigures(doc);
  const int undo_steps = doc.undo_count();
  EXPECT_TRUE(SaveDrawing(path, &doc, state));
  EXPECT_EQ(FigureDifference(before, LiveFigures(doc)), "") << "the save changed the drawing";
  EXPECT_EQ(doc.undo_count(), undo_steps);
  NativeFileContent content;
  EXPECT_TRUE(ParseNativeDrawing(ReadBytes(path), &content));
  const auto* records = reinterpret_cast<const geometry::PrimitiveRecord*>(content.drawing.RecordBytes());
  const int count = content.drawing.record_count;
  int walked = 0;
  while (walked < count && records[walked].type() != geometry::OBJ_FREE &&
         records[walked].type() != geometry::EMARK)
    walked += geometry::RecordStep(records[walked]);
  EXPECT_EQ(walked, count) << "the records written run to the header's count";
  EXPECT_EQ(records[count].type(), geometry::EMARK);

  document::COrvaneDoc back;
  DrawingFileState back_state;
  EXPECT_TRUE(OpenDrawing(path, &back, &back_state));
  return LiveFigures(back);
}

// After an edit that turned the drawing's `original` figures into what it
// shows now: the edit, Undo after the save and Redo after that each save at
// `path` and read back as the drawing in memory shows them.
inline void ExpectEditUndoAndRedoSurviveSave(document::COrvaneDoc& doc,
                                             const std::vector<std::string>& original,
                                             const std::filesystem::path& path) {
  DrawingFileState state;
  const auto edited = LiveFigures(doc);
  ASSERT_NE(FigureDifference(original, edited), "") << "the edit changed nothing";
  EXPECT_EQ(FigureDifference(edited, SaveAndReadBack(doc, &state, path)), "") << "after the edit";

  doc.OnEditUndo();
  EXPECT_EQ(FigureDifference(original, LiveFigures(doc)), "") << "Undo after the save";
  EXPECT_EQ(FigureDifference(original, SaveAndReadBack(doc, &state, path)), "") << "after Undo";

  doc.OnEditRedo();
  EXPECT_EQ(FigureDifference(edited, LiveFigures(doc)), "") << "Redo after the save";
  EXPECT_EQ(FigureDifference(edited, SaveAndReadBack(doc, &state, path)), "") << "after Redo";
}

}  // namespace fileio::testing
