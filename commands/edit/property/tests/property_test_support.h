// A headless program with PROPERTY in its command table, and small drawings
// for the property tests.
#pragma once

#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/edit/edit_commands.h"
#include "commands/edit/property/page_data.h"
#include "commands/edit/property/property_command.h"
#include "commands/edit/property/property_sheet.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"

namespace commands::edit::property::testing {

using geometry::PrimitiveRecord;

class PropertyHarness : public command::testing::CommandHarness {
 public:
  static constexpr int kPropertyId = 33022;
  static constexpr int kUndoId = 57643;

  PropertyHarness() {
    platform::SetAppProfile(&profile());
    RegisterEditCommands();
    RegisterPropertyCommand();
    app().CreateCommands();
  }
  ~PropertyHarness() override { platform::SetAppProfile(nullptr); }
  void Select(int index) {
    doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
    doc().CountSelected();
  }
  int SelectNew(int index) {
    Select(index);
    return index;
  }
  // The live primitives of a type, in array order.
  std::vector<const PrimitiveRecord*> Live(int type) {
    std::vector<const PrimitiveRecord*> heads;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(doc().records(), doc().used_count()))
      if (doc().records()[p.index].type() == type) heads.push_back(doc().records() + p.index);
    return heads;
  }
  bool StartMenu(int id) {
    const bool started = app().OnMenuCommand(id);
    RunUntilIdle();
    return started;
  }
  // PROPERTY started on the selection, the tab with this text shown: its
  // page, or null.
  ui::DialogModel* OpenSheetOn(const char* tab) {
    if (!StartMenu(kPropertyId) || Sheet() == nullptr) return nullptr;
    const std::vector<std::string> tabs = Sheet()->Control(CEntityPropertySheet::kTabs).items;
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
      if (tabs[i] == tab && DialogSelectTab(i)) return Sheet()->ShownPage();
    return nullptr;
  }
  // Types into a field of the page on show and leaves the field.
  bool EnterInPage(int id, const std::string& text) {
    if (!DialogPageSetText(id, text)) return false;
    Sheet()->ShownPage()->UserLeaveControl(id);
    return true;
  }
  CProperty* Command() { return dynamic_cast<CProperty*>(app().current_command()); }
  CEntityPropertySheet* Sheet() {
    return dynamic_cast<CEntityPropertySheet*>(app().CurrentOptionDialog());
  }
};

// A plain polyline through the points (n - 1 line segments).
inline int AddPolyline(document::COrvaneDoc& doc, std::vector<double> xs, std::vector<double> ys,
                       int kind = 0, int flags = 0) {
  std::vector<PrimitiveRecord> run(xs.size() + 1);
  const int n = doc.MakePolyline(run.data(), static_cast<int>(xs.size()), xs.data(), ys.data(),
                                 static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(flags),
                                 0, 0, 0);
  return doc.AddPrimitive(n, run.data());
}

}  // namespace commands::edit::property::testing
