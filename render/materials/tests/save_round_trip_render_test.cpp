// Material and light changes survive a save and a reopen: MPROP gives a
// line, an ellipse and the polyline of the drawing that holds every kind of
// figure material 9, LIGHTPROPERTY gives its light and a second one light
// 12 (the changed records move behind the others); the drawing is saved as
// MPX and as MPZ and read back as it shows, and so are Undo and Redo after
// the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "commands/edit/tests/every_kind_drawing.h"
#include "document/expanded_copy.h"
#include "document/render_records.h"
#include "fileio/tests/save_round_trip.h"
#include "platform/settings_store.h"
#include "render/lights/light_property.h"
#include "render/materials/material_property.h"

namespace render {
namespace {

using command::testing::CommandHarness;
using commands::edit::testing::FirstOf;
using fileio::testing::LiveFigures;

int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

void Select(CommandHarness& h, int index) {
  h.doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  h.doc().CountSelected();
}

struct Row {
  const char* name;
  std::function<void(CommandHarness&)> prepare, edit;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class SaveRoundTripRender : public ::testing::TestWithParam<Row> {};

TEST_P(SaveRoundTripRender, EditUndoAndRedoSurviveSaveAndReopen) {
  const std::filesystem::path folder =
      fileio::testing::TestFolder(std::string("save_round_trip_render_") + GetParam().name);
  for (const char* name : {"EDIT.MPX", "EDIT.MPZ"}) {
    SCOPED_TRACE(name);
    CommandHarness h;
    platform::SetAppProfile(&h.profile());
    h.doc().reference_expansion().tables.Reset();
    commands::edit::testing::MakeDrawing(h.doc(), true);
    GetParam().prepare(h);
    const auto original = LiveFigures(h.doc());
    const int steps = h.undo_steps();
    GetParam().edit(h);
    if (command::CCommand* c = h.app().current_command()) c->End();
    h.RunUntilIdle();
    ASSERT_EQ(h.undo_steps(), steps + 1) << "the change was not made";
    fileio::testing::ExpectEditUndoAndRedoSurviveSave(h.doc(), original, folder / name);
    platform::SetAppProfile(nullptr);
  }
}

const Row kRows[] = {
    {"MPROP",
     [](CommandHarness& h) {
       h.Put<materials::CMaterialProperty>(SlotOf("MATERIALPROPERTY"));
       h.doc().RecordAt(FirstOf(h.doc(), geometry::OBJ_LINE))->set_material(4);
     },
     [](CommandHarness& h) {
       for (int type : {geometry::OBJ_LINE, geometry::OBJ_ELLIPSE, geometry::OBJ_POLYLINE})
         Select(h, FirstOf(h.doc(), type));
       if (!h.app().OnMenuCommand(materials::CMaterialProperty::kCommandId)) return;
       h.RunUntilIdle();
       auto* cmd = dynamic_cast<materials::CMaterialProperty*>(h.app().current_command());
       if (cmd == nullptr) return;
       cmd->dialog().ChooseItem(9);
       h.DialogOk();
     }},
    {"LIGHTPROPERTY",
     [](CommandHarness& h) {
       h.Put<lights::CLightProperty>(SlotOf("LIGHTPROPERTY"));
       // Point lights, which the dialog's OK accepts.
       document::RenderTables& t = h.doc().reference_expansion().tables;
       for (int n = 1; n <= 200; ++n) {
         LightRecord l = RecordFromBytes<LightRecord>(t.light(n));
         l.Kind = 2;
         RecordToBytes(l, t.light(n));
       }
       h.doc().AddLight(500, 500, 500, 1, 1, -1, 6);
     },
     [](CommandHarness& h) {
       for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
         if (h.doc().records()[p.index].type() == geometry::OBJ_LIGHT) Select(h, p.index);
       if (!h.app().OnMenuCommand(lights::CLightProperty::kCommandId)) return;
       h.RunUntilIdle();
       auto* cmd = dynamic_cast<lights::CLightProperty*>(h.app().current_command());
       if (cmd == nullptr) return;
       cmd->dialog().ChooseItem(11);  // light 12
       cmd->dialog().PressButton(1);
       h.RunUntilIdle();
     }},
};

INSTANTIATE_TEST_SUITE_P(RenderCommands, SaveRoundTripRender, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace render
