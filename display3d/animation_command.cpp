/*
 * Runs the camera path command as a small state machine held in step_. Closing the option dialog
 * with OK leads either to steps 0 and 1, which take eye and target clicks in turn and gather them
 * in keys_, or to step 2, which picks a stored path. Both ways end in Play, which enters step 3
 * and hands the frames to a player shared by the whole program. PlaybackStopped then returns to
 * the dialog or ends the command. BeginStep posts the prompt for the current step and OnPoint
 * handles the answer.
 */
#include "display3d/animation_command.h"

#include <utility>

#include "app/command_dispatch.h"
#include "app/app_access.h"
#include "app/app_settings.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "display3d/camera_rules.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "view/navigation/navigation_target.h"

namespace display3d {

namespace {

// Borrowed, not owned: nothing here deletes it, so whoever sets it must keep it alive or set null
// first. With null, Play goes straight on to PlaybackStopped.
WalkThroughPlayer* g_player = nullptr;

}  // namespace

void SetWalkThroughPlayer(WalkThroughPlayer* player) { g_player = player; }

// ----- Dialog 531

const ui::DialogTemplate& CAnimateDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    using ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kAnimationDialog;
    t.caption = "アニメーション";
    t.controls = {
        {ControlKind::GroupBegin, -1, "処理", "", 0, 0, 0, 0},
        {ControlKind::Radio, kAnimNew, "新規作成(&N)", "click a new camera path", 0, 0, 0, 0},
        {ControlKind::Radio, kAnimReplay, "既存カメラの再生", "replay a stored path", 0, 0, 0, 0},
        {ControlKind::Radio, kAnimEdit, "既存カメラの編集", "edit a stored path",
         ui::kControlDisabled, 0, 0, 0},
        {ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0},
        {ControlKind::Label, -1, "焦点距離：", "", 0, 0, 0, 0},
        {ControlKind::Edit, kAnimLens, "", "lens of new keys (mm)", kControlSameRow, 10, 0, 0},
        {ControlKind::Label, -1, "基準Z値：", "", 0, 0, 0, 0},
        {ControlKind::Edit, kAnimHeight, "", "height of eye and target", kControlSameRow, 10, 0,
         0},
        {ControlKind::Label, -1, "基準フレーム数：", "", 0, 0, 0, 0},
        {ControlKind::Edit, kAnimFrames, "", "frames per path segment", kControlSameRow, 10, 0,
         0},
        {ControlKind::CheckBox, kAnimMaterials, "材質使用", "draw materials and textures", 0, 0,
         0, 0},
        {ControlKind::CheckBox, kAnimWireFrame, "ワイヤーフレーム", "draw as wire frame", 0, 0,
         0, 0},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", kControlSameRow, 0, 0, 0},
    };
    return t;
  }();
  return kTemplate;
}

CAnimateDlg::CAnimateDlg() : ui::CCommandDialog(Template()) {}

bool CAnimateDlg::ExchangeData(bool save) {
  static constexpr int kModes[] = {kAnimNew, kAnimReplay, kAnimEdit};
  // The exchange works on a copy, so a refused number leaves options as they were, even if a radio
  // button or an earlier field was already read.
  AnimationOptions o = options;
  if (!save) {
    // The position in kModes is the exec_mode value: 0 new path, 1 replay, 2 edit.
    for (int m = 0; m < 3; ++m) SetChecked(kModes[m], o.exec_mode == m);
  } else {
    for (int m = 0; m < 3; ++m)
      if (Checked(kModes[m])) o.exec_mode = m;
  }
  const bool ok = ExchangeDouble(save, kAnimLens, &o.lens) &&
                  ExchangeDouble(save, kAnimHeight, &o.height) &&
                  ExchangeIntRange(save, kAnimFrames, &o.frames, 0, 10000);
  if (!ok) return false;
  ExchangeCheck(save, kAnimMaterials, &o.materials);
  ExchangeCheck(save, kAnimWireFrame, &o.wire_frame);
  if (save) options = o;
  return true;
}

// ----- The command

CAnimate::CAnimate() : dialog_(std::make_unique<CAnimateDlg>()) {}
CAnimate::~CAnimate() {
  // step_ leaves 3 first so the player's report does not come back here.
  step_ = 0;
  if (std::exchange(playing_, false) && g_player) g_player->Stop(3);
}

int CAnimate::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  step_ = 0;
  keys_.clear();
  LoadAnimationOptions(platform::AppProfile(), &options_);
  RequestOptionDialog();
  return 0;
}

// Step 0 is set before the player is stopped because PlaybackStopped ignores reports outside step
// 3; otherwise a report made during Stop would call End again. Clearing playing_ along with the
// test keeps the destructor from stopping the player a second time.
int CAnimate::End() {
  step_ = 0;
  if (std::exchange(playing_, false) && g_player) g_player->Stop(3);
  // Swapping with an empty vector releases the memory, which clear() need not do.
  std::vector<CameraKey>().swap(keys_);
  step_ = 0;
  const AppSettings* app_settings = TheAppSettings();
  // Missing settings count the same as KeepSel being 0, so the call is made then too.
  if (doc_ && !(app_settings && app_settings->KeepSel != 0)) doc_->SelectAll(0, 0, 1);
  return CCommand::End();
}

// Reopening the dialog drops the keys clicked so far. The dialog gets its own copy of the options,
// and options_ takes it back only on OK.
int CAnimate::ShowOptionDialog() {
  keys_.clear();
  dialog_->options = options_;
  commands::draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CAnimate::OptionDialogClosed(int result) {
  if (result != 1) {
    End();
    return 0;
  }
  options_ = dialog_->options;
  SaveAnimationOptions(platform::AppProfile(), options_);
  // Keys are clicked in the plan of the model.
  if (view::navigation::NavigationTarget* nav = view::navigation::NavigationOf(view_)) {
    view::ViewTransform& t = nav->Transform();
    const view::Box3 extent = nav->DrawingExtent();
    const int old_kind = t.m_nProjection;
    t.m_nProjection = view::kPlanCamera;
    t.FitCameraToExtents(extent);
    t.SetupProjection(extent);
    t.ZoomExtents3D(extent);
    // Told only on a real change of projection, and after the new one has been fitted and set up.
    if (old_kind != t.m_nProjection) nav->ProjectionChanged(old_kind);
    nav->InvalidateView();
  }
  step_ = options_.exec_mode == 0 ? 0 : 2;
  BeginStep();
  return 0;
}

void CAnimate::BeginStep() {
  commands::draw::StepRow row;
  // The path so far is previewed from the first complete key on. The records sit in the member
  // keys_shown_ because row.preview points into them and they must outlive this function.
  if ((step_ == 0 || step_ == 1) && !keys_.empty() && doc_) {
    geometry::PrimitiveRecord attributes;
    attributes.Clear();
    doc_->GetCurrentAttributes(&attributes);
    keys_shown_ = PathRecords(keys_, attributes);
    if (!keys_shown_.empty()) {
      // Drawn only, never stored: the package header is left off.
      keys_shown_.erase(keys_shown_.begin());
      geometry::PrimitiveRecord end;
      end.Clear();
      end.set_type(geometry::EMARK);
      keys_shown_.push_back(end);
      row.preview = keys_shown_.data();
      // The end mark is in the buffer but not in the count: a header and 5 records become 5
      // records plus the mark, and the count is 5.
      row.preview_count = static_cast<int>(keys_shown_.size()) - 1;
    }
  }
  switch (step_) {
    case 0:
      row.prompt = kPromptEye;
      row.input_kind = command::kKindSelect;
      break;
    case 1:
      row.prompt = kPromptTarget;
      row.input_kind = command::kKindSelect;
      row.shape = command::kShapeLine3D;
      row.anchor3d = {pending_eye_[0], pending_eye_[1], pending_eye_[2]};
      break;
    case 2:
      row.prompt = kPromptPath;
      row.input_kind = command::kKindReferencePoint;
      row.snap = 0;
      break;
    default:
      row.prompt = kPromptStop;
      row.input_kind = command::kKindButtonOnly;
      row.snap = 0;
      break;
  }
  commands::draw::PostStep(*this, &request_, row, doc_);
}

// Adds the clicked path to the drawing as one package with the current attributes. The undo step
// is opened only after the add has succeeded, so a refused add leaves no empty step behind.
void CAnimate::StorePath() {
  if (!doc_) return;
  geometry::PrimitiveRecord attributes;
  attributes.Clear();
  doc_->GetCurrentAttributes(&attributes);
  const std::vector<geometry::PrimitiveRecord> records = PathRecords(keys_, attributes);
  if (records.empty()) return;
  const int index = doc_->AddPrimitive(static_cast<int>(records.size()), records.data());
  if (index < 0) {
    platform::ErrorBeep();
    return;
  }
  doc_->BeginUndoStep();
  doc_->MarkPrimitiveCreated(index);
  doc_->SetModifiedFlag();
}

void CAnimate::Play() {
  const std::vector<CameraKey> frames = BuildFrames(keys_, options_.frames);
  // Step 3 has to be set before the player receives the callback, since PlaybackStopped acts in
  // that step alone.
  step_ = 3;
  BeginStep();
  playing_ = g_player && !frames.empty() &&
             g_player->Play(view_, frames, options_, [this](int reason) { PlaybackStopped(reason); });
  // No playback could run: the command ends as after the left button.
  if (!playing_) PlaybackStopped(-1);
}

void CAnimate::PlaybackStopped(int reason) {
  // Drops a report that comes after the command has left step 3, for example one caused by End.
  if (step_ != 3) return;
  playing_ = false;
  step_ = 0;
  if (view::navigation::NavigationTarget* nav = view::navigation::NavigationOf(view_))
    nav->InvalidateView();
  // Reason 2 is a step back and reopens the dialog; others, such as 1 for a left click or -1 for
  // no playback, end the command.
  if (reason == 2) {
    RequestOptionDialog();
  } else {
    End();
  }
}

void CAnimate::OnPoint(command::CommandView* view) {
  const bool back = commands::draw::StepsBack(request_);
  if (step_ == 3) {
    // A click reaching the command while the frames play stops them.
    if (back || request_.button == 1) {
      if (playing_ && g_player) {
        g_player->Stop(back ? 2 : 1);
      } else {
        PlaybackStopped(back ? 2 : 1);
      }
    }
    return;
  }
  if (back) {
    switch (step_) {
      case 0:
        // Stepping back while an eye point is awaited finishes the path. Two keys or more are
        // stored and played; with none or one the dialog reopens and a single key is lost.
        if (keys_.size() >= 2) {
          StorePath();
          Play();
        } else {
          RequestOptionDialog();
        }
        return;
      case 1:
        // Gives up the pending eye point but keeps the completed keys.
        step_ = 0;
        BeginStep();
        return;
      default:
        RequestOptionDialog();
        return;
    }
  }
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  switch (step_) {
    case 0:
      pending_eye_ = {request_.world.x, request_.world.y, request_.world.z};
      step_ = 1;
      break;
    case 1:
      // Only x and y of the two clicks enter the key; the height comes from the options. A refused
      // key beeps, and the eye has to be clicked again as well.
      if (!AddEnteredKey(&keys_, KeyAt(options_.lens, options_.height, pending_eye_[0],
                                       pending_eye_[1], request_.world.x, request_.world.y)))
        platform::ErrorBeep();
      step_ = 0;
      break;
    case 2: {
      const int index =
          commands::draw::PickFigureAt(view ? view : view_, {request_.world.x, request_.world.y},
                                       kPackageMask);
      const geometry::PrimitiveRecord* record =
          doc_ && index >= 0 ? doc_->RecordAt(index) : nullptr;
      if (!record || !IsAnimationPackage(record)) {
        platform::ErrorBeep();
        break;
      }
      if (options_.exec_mode == 2) {
        RequestOptionDialog();
        return;
      }
      // The second argument is the number of records from the picked one to the end of the
      // drawing, a bound for the reading: index 40 of 100 used records gives 60.
      keys_ = PathKeys(record, doc_->used_count() - index);
      if (keys_.empty()) {
        // A package without cameras has no frame to show.
        platform::ErrorBeep();
        break;
      }
      Play();
      // Play has already posted its own step or ended the command, so the BeginStep below must not
      // run.
      return;
    }
    default:
      break;
  }
  BeginStep();
}

}  // namespace display3d
