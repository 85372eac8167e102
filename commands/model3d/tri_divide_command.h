// TRIDIV: replaces the selected faces by triangles: quadrilaterals and
// polygons of five or more sides as the options choose (concave ones only,
// if asked), faces with holes, and the faces inside 3D bodies, which are
// rebuilt around their split faces. Each split top-level face can get a
// package of its own. A click confirms; one undo step; the results stay
// selected. Option dialog 507.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/model3d/solid_dialog.h"
#include "ui/dialog_template.h"

namespace commands::model3d {

struct TriDivideOptions {
  int rectangle = 0;   // split quadrilaterals
  int poly = 0;        // split polygons of five or more sides
  int hole = 1;        // split faces with holes
  int concaved = 1;    // split polygons only when concave
  int area_check = 1;  // the triangulation's area check
  int package = 1;     // a package per split top-level face
};

class CTriDivide : public command::CCommand {
 public:
  static constexpr const char* kSection = "TriDivide";
  static constexpr int kTemplateId = 507, kPromptConfirm = 43860;
  static constexpr int kRectangle = 1671, kConcaved = 1672, kPoly = 1673, kHole = 1674,
                       kAreaCheck = 1675, kPackage = 1077;
  // The most records a package head can count after itself.
  static constexpr int kMostFollowing = 65534;

  CTriDivide();
  ~CTriDivide() override;
  static const ui::DialogTemplate& Template();

  const char* GetRuntimeClass() const override { return "CTriDivide"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;

  TriDivideOptions& options() { return options_; }
  SolidDialog& dialog() { return *dialog_; }

 private:
  std::vector<draw::SettingBinding> Bindings();
  // Asks for the confirming click, as a step of its own.
  void BeginStep();
  // False when the drawing could not take a result (the message is due).
  bool Process();
  // Appends what replaces the primitive at `index`; its first index, or
  // -1 when the drawing is full.
  int DividePrimitive(int index, bool inside_package);
  int Copy(int index, bool inside_package);

  TriDivideOptions options_;
  std::unique_ptr<SolidDialog> dialog_;
  command::InputRequest request_;
};

}  // namespace commands::model3d
