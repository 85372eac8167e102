// RAYTRACESECTION: partial rendering. The user drags a rectangle in a
// drawing view (or types its corners) and a ray-trace window opens on that
// part of the view; a right click first shows dialog 509 "部分レンダリング"
// with the last rectangle, whose "図面" button asks for the rectangle in the
// drawing again.
#pragma once

#include <functional>
#include <memory>

#include "command/command.h"
#include "render/raytrace/raytrace_camera.h"
#include "ui/command_dialog.h"

namespace render {

inline constexpr int kSectionDialog = 509;
inline constexpr int kMsgSectionBase = 48206;  // "矩形範囲の基点を指示"
inline constexpr int kMsgSectionEnd = 48207;   // "矩形範囲の終点を指示"
inline constexpr int kMsgNoDocument = 48200;  // "ドキュメントのポインタが取得できませんでした。"

enum SectionControl : int {
  kSectionLeft = 1470,
  kSectionTop = 1471,
  kSectionRight = 1472,
  kSectionBottom = 1473,
  kSectionPick = 1657,
  kSectionMatchWindow = 1671,
};

// What partial rendering needs of the frame: the client rectangle of a
// drawing view, and a ray-trace window opened on a section of it.
struct SectionWindows {
  std::function<PixelBox(command::CommandView* view)> client_rect;
  // False when no window could be had.
  std::function<bool(command::CommandView* view, document::COrvaneDoc* doc, const PixelBox& section,
                     bool match_window)>
      open;
};
void SetSectionWindows(SectionWindows windows);
const SectionWindows& CurrentSectionWindows();

class CRaytraceSectionDlg : public ui::CCommandDialog {
 public:
  CRaytraceSectionDlg();
  static const ui::DialogTemplate& Template();

  PixelBox client;          // the source view's client rectangle
  bool after_pick = false;  // reopened with a picked rectangle
  bool pick_request = false;
  bool match_window = false;
  PixelBox rect;

  void DestroyWindow() override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
};

class CRaytraceSection : public command::CCommand {
 public:
  static constexpr int kCommandId = 33266;

  CRaytraceSection();
  ~CRaytraceSection() override;
  const char* GetRuntimeClass() const override { return "CRaytraceSection"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;

  CRaytraceSectionDlg& dialog() { return *dialog_; }
  int step() const { return step_; }

 private:
  void BeginStep();
  void OpenWindow();

  std::unique_ptr<CRaytraceSectionDlg> dialog_;
  int step_ = 0;
  command::Point2i first_;
  command::Point2d first_view_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
};

}  // namespace render
