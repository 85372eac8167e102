// The parameter dialogs' own rules: what a field keeps when a number is
// typed, the corrections, what OK refuses, and the custom filter list
// written at every change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "imageeditor/processing/dialogs/custom_filter_dialogs.h"
#include "imageeditor/processing/dialogs/dialog_templates.h"
#include "imageeditor/processing/dialogs/parameter_dialogs.h"
#include "imageeditor/processing/filters/effects.h"
#include "imageeditor/tests/qrx_doc_fixture.h"
#include "platform/testing/comma_locale.h"

namespace imageeditor {
namespace {

class ParameterDialogsTest : public testing::QrxDocTest {
 protected:
  // The range message the framework shows for a refused value.
  bool RefusedWithRange() const {
    return !messages_.messages.empty() &&
           messages_.messages.back().text == ui::FormatMessage(ui::kMsgIntegerRange, "1", "50");
  }
};

TEST_F(ParameterDialogsTest, ResizeKeepsTheAspectRatioWhenAFieldIsLeft) {
  CResizeDlg dialog(33006);
  dialog.aspect_ratio = 400.0f / 300.0f;
  dialog.width = 400;
  dialog.height = 1;
  dialog.size_group = 5;
  dialog.Open();
  EXPECT_EQ(dialog.caption(), "ﾘｻｲｽﾞ");
  EXPECT_EQ(dialog.Text(CResizeDlg::kRatio), "1.33333");
  EXPECT_EQ(dialog.Text(CResizeDlg::kHeight), "300");  // from the width at opening
  dialog.UserFocus(CResizeDlg::kWidth);
  dialog.UserSetText(CResizeDlg::kWidth, "200");
  dialog.UserLeaveControl(CResizeDlg::kWidth);
  EXPECT_EQ(dialog.Text(CResizeDlg::kHeight), "150");
  dialog.UserFocus(CResizeDlg::kHeight);
  dialog.UserSetText(CResizeDlg::kHeight, "30");
  dialog.PressButton(1);  // OK leaves the field first
  EXPECT_EQ(dialog.width, 40);
  EXPECT_EQ(dialog.size_group, 5);
}

// The resize dialog on a picture three times as high as wide, 300 wide,
// the aspect kept and the custom size chosen.
void OpenOnATallPicture(CResizeDlg& dialog) {
  dialog.aspect_ratio = 100.0f / 300.0f;
  dialog.keep_aspect = 1;
  dialog.width = 300;
  dialog.size_group = 5;
  dialog.Open();
}

// OK leaves only the field that holds the focus: a height typed with the
// aspect kept gives the width, and is not worked out again from that
// rounded width (a picture three times as high as wide: 100 typed is 100,
// not 99; a ratio typed last gives the height from the width).
TEST_F(ParameterDialogsTest, ResizeOkKeepsTheValueTypedInTheFocusedField) {
  struct Case {
    int focus;
    const char* typed;
    int width, height;
  } cases[] = {{CResizeDlg::kHeight, "100", 33, 100},
               {CResizeDlg::kWidth, "50", 50, 150},
               {CResizeDlg::kRatio, "0.5", 300, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CResizeDlg dialog(33006);
    OpenOnATallPicture(dialog);
    ASSERT_EQ(dialog.Text(CResizeDlg::kHeight), "900");
    dialog.UserFocus(c.focus);
    dialog.UserSetText(c.focus, c.typed);
    dialog.PressButton(1);
    EXPECT_EQ(dialog.width, c.width);
    EXPECT_EQ(dialog.height, c.height);
  }
  // Focus gone from the height (the mouse on OK) before OK acts.
  CResizeDlg dialog(33006);
  OpenOnATallPicture(dialog);
  dialog.UserFocus(CResizeDlg::kHeight);
  dialog.UserSetText(CResizeDlg::kHeight, "100");
  dialog.UserLeaveControl(CResizeDlg::kHeight);
  dialog.PressButton(1);
  EXPECT_EQ(dialog.width, 33);
  EXPECT_EQ(dialog.height, 100);
}

// Digits typed full-width through the input method are the same number on
// leaving a field as on OK: a ratio of ０．５ gave the height with ratio 1 when
// its field was left and was then refused by OK.
TEST_F(ParameterDialogsTest, ResizeTakesFullWidthDigitsAsTheirAsciiForms) {
  struct Case {
    int field;
    const char* typed;
    const char* worked_out;  // the other size once the field is left
    int width, height;
  } cases[] = {{CResizeDlg::kRatio, "０．５", "600", 300, 600},
               {CResizeDlg::kWidth, "５０", "150", 50, 150},
               {CResizeDlg::kHeight, "１２０", "40", 40, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CResizeDlg dialog(33006);
    OpenOnATallPicture(dialog);
    dialog.UserFocus(c.field);
    dialog.UserSetText(c.field, c.typed);
    dialog.UserLeaveControl(c.field);
    const int other = c.field == CResizeDlg::kHeight ? CResizeDlg::kWidth : CResizeDlg::kHeight;
    EXPECT_EQ(dialog.Text(other), c.worked_out);
    dialog.PressButton(1);
    EXPECT_TRUE(messages_.messages.empty());
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.width, c.width);
    EXPECT_EQ(dialog.height, c.height);
  }
}

// Under a locale with a decimal comma the ratio stands as it did, with a
// point: it opened as "0,333333", which OK refused, and a typed "1.5" gave
// the height of a ratio of 1.
TEST_F(ParameterDialogsTest, ResizeRatioUnderACommaDecimalLocaleKeepsItsPoint) {
  platform::testing::CommaLocale comma;
  CResizeDlg dialog(33006);
  OpenOnATallPicture(dialog);
  EXPECT_EQ(dialog.Text(CResizeDlg::kRatio), "0.333333");
  dialog.UserFocus(CResizeDlg::kRatio);
  dialog.UserSetText(CResizeDlg::kRatio, "1.5");
  dialog.UserLeaveControl(CResizeDlg::kRatio);
  EXPECT_EQ(dialog.Text(CResizeDlg::kHeight), "200");
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_FLOAT_EQ(dialog.aspect_ratio, 1.5f);
  EXPECT_EQ(dialog.width, 300);
  EXPECT_EQ(dialog.height, 200);
}

TEST_F(ParameterDialogsTest, RotatingAPaletteImageOffersOnlyQuarterTurns) {
  struct Case {
    int bits;
    bool grey;
    bool free_angle;
  } cases[] = {{8, false, false}, {4, false, false}, {8, true, true}, {24, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    CImageRotateDlg dialog;
    dialog.bits = c.bits;
    dialog.grey = c.grey;
    dialog.angle_group = 3;
    dialog.degrees = 0;
    dialog.Open();
    EXPECT_EQ(dialog.Enabled(CImageRotateDlg::kFree), c.free_angle);
    EXPECT_EQ(dialog.Checked(CImageRotateDlg::k90), !c.free_angle);
    EXPECT_EQ(dialog.Text(CImageRotateDlg::kDegrees), "1");
  }
}

TEST_F(ParameterDialogsTest, EditsHeldToTheirRanges) {
  auto doc = MakeDoc(30, 20, 24);
  // Warp: 100 turns into 99.
  CWarpDlg warp(33036);
  warp.m_hSourceDIB = &doc->image;
  warp.Open();
  EXPECT_EQ(warp.caption(), "ﾊﾟﾝﾁ");
  warp.UserSetText(CWarpDlg::kPercent, "100");
  EXPECT_EQ(warp.Text(CWarpDlg::kPercent), "99");
  EXPECT_TRUE(warp.preview_stale());

  // Mosaic, symmetric: 0 leaves 1 in both fields.
  CMosaicDlg mosaic;
  mosaic.m_hSourceDIB = &doc->image;
  mosaic.width = 5;
  mosaic.Open();
  mosaic.UserSetText(CMosaicDlg::kWidth, "0");
  EXPECT_EQ(mosaic.Text(CMosaicDlg::kWidth), "1");
  EXPECT_EQ(mosaic.Text(CMosaicDlg::kHeight), "1");

  // Skew: a value in one field clears the other; 50 becomes 45.
  CSkewDlg skew;
  skew.m_hSourceDIB = &doc->image;
  skew.vertical = 10;
  skew.Open();
  skew.UserSetText(CSkewDlg::kHorizontal, "50");
  EXPECT_EQ(skew.Text(CSkewDlg::kHorizontal), "45");
  EXPECT_EQ(skew.Text(CSkewDlg::kVertical), "0");
}

// Settings that change nothing: the perspective's engine refuses 0 % and is
// told once at opening, the wind at 0 computes nothing; both show the
// source unchanged.
TEST_F(ParameterDialogsTest, FirstUseSettingsShowTheSourceUnchanged) {
  auto doc = MakeDoc(30, 20, 24);
  HDIB source;
  {
    CPerspectiveDlg perspective(33044);
    perspective.m_hSourceDIB = &doc->image;
    perspective.Open();
    EXPECT_EQ(perspective.caption(), "遠近法 - 垂直方向");
    EXPECT_EQ(messages_.messages.size(), 1u);
    const DibLayout box = LayoutOf(perspective.preview_image());
    ASSERT_EQ(ScaleForPreview(doc->image, &source, box.width, box.height), kOk);
    EXPECT_TRUE(perspective.preview_image() == source);
    perspective.Tick();
    perspective.Tick();
    EXPECT_EQ(messages_.messages.size(), 1u);  // nothing stale: not told again
  }
  messages_.Clear();
  CWindDlg wind;
  wind.m_hSourceDIB = &doc->image;
  wind.Open();
  EXPECT_TRUE(wind.preview_image() == source);
  EXPECT_TRUE(wind.Checked(CWindDlg::kFromLeft));
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(ParameterDialogsTest, MotionBlurDialAndFields) {
  auto doc = MakeDoc(30, 20, 24);
  CMotionBlurDlg dialog;
  dialog.m_hSourceDIB = &doc->image;
  dialog.direction = 45;
  dialog.distance = 10;
  dialog.dial_width = dialog.dial_height = 81;
  dialog.Open();
  EXPECT_EQ(dialog.Text(CMotionBlurDlg::kDirection), "45");
  EXPECT_EQ(dialog.Control(CMotionBlurDlg::kSlider).position, 10);
  int x = 0, y = 0;
  dialog.HandEnd(&x, &y);
  EXPECT_GT(x, 40);  // pointing to the upper right
  EXPECT_LT(y, 40);
  // Up 0, right 90, down 180, left 270.
  EXPECT_EQ(dialog.DirectionAt(40, 0), 0);
  EXPECT_EQ(dialog.DirectionAt(80, 40), 90);
  EXPECT_EQ(dialog.DirectionAt(40, 80), 180);
  EXPECT_EQ(dialog.DirectionAt(0, 40), 270);
  dialog.PointDial(80, 40);
  EXPECT_EQ(dialog.Text(CMotionBlurDlg::kDirection), "90");
  dialog.PointDial(200, 40);  // outside the dial: nothing
  EXPECT_EQ(dialog.direction, 90);
  // 400 typed: the hand at 359, the field keeps 400, OK refuses it.
  dialog.UserSetText(CMotionBlurDlg::kDirection, "400");
  EXPECT_EQ(dialog.direction, 359);
  EXPECT_EQ(dialog.Text(CMotionBlurDlg::kDirection), "400");
  dialog.PressButton(1);
  EXPECT_TRUE(dialog.is_open());
  dialog.UserSetText(CMotionBlurDlg::kDirection, "30");
  dialog.UserSetPosition(CMotionBlurDlg::kSlider, 12);
  EXPECT_EQ(dialog.Text(CMotionBlurDlg::kDistance), "12");
  dialog.PressButton(1);
  EXPECT_FALSE(dialog.is_open());
  EXPECT_EQ(dialog.direction, 30);
  EXPECT_EQ(dialog.distance, 12);
}

TEST_F(ParameterDialogsTest, ShadowOffsetsFollowSlidersAndFields) {
  CShadowDlg dialog(false);
  dialog.colour = 0;
  dialog.horizontal = dialog.vertical = 8;
  dialog.Open();
  EXPECT_EQ(dialog.Text(CShadowDlg::kHorizontalText), "8");
  EXPECT_EQ(dialog.Control(CShadowDlg::kColour).items.size(), 7u);
  // The slider's right end: 100 in the field, the shadow clipped by the box.
  dialog.UserSetPosition(CShadowDlg::kHorizontalSlider, 200);
  EXPECT_EQ(dialog.Text(CShadowDlg::kHorizontalText), "100");
  const CShadowDlg::Diagram d = dialog.DiagramIn(80, 60);
  EXPECT_EQ(d.object[0], 20);
  EXPECT_EQ(d.shadow[0], 80);  // 20 + 100, clipped to the box
  EXPECT_EQ(d.shadow[1], 15 + 8);
  // 250 typed: the slider and the offset at 100, the field keeps 250.
  dialog.UserSetText(CShadowDlg::kVerticalText, "250");
  EXPECT_EQ(dialog.vertical, 100);
  EXPECT_EQ(dialog.Control(CShadowDlg::kVerticalSlider).position, 200);
  EXPECT_EQ(dialog.Text(CShadowDlg::kVerticalText), "250");
  dialog.PressButton(1);
  EXPECT_TRUE(dialog.is_open());  // refused
  dialog.UserSetText(CShadowDlg::kVerticalText, "-5");
  dialog.PressButton(1);
  EXPECT_FALSE(dialog.is_open());
  EXPECT_EQ(dialog.horizontal, 100);
  EXPECT_EQ(dialog.vertical, -5);
}

TEST_F(ParameterDialogsTest, ButtonizePreviewsWhatOkRefuses) {
  auto doc = MakeDoc(40, 40, 24);
  CButtonizeDlg dialog;
  dialog.m_hSourceDIB = &doc->image;
  dialog.edge = 20;
  dialog.edge_kind = 1;
  dialog.Open();
  struct Case {
    const char* typed;
    int used;
  } cases[] = {{"75", 75}, {"150", 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialog.UserSetText(CButtonizeDlg::kEdge, c.typed);
    dialog.Tick();
    dialog.Tick();
    const DibLayout box = LayoutOf(dialog.preview_image());
    HDIB expected, source;
    ScaleForPreview(doc->image, &source, box.width, box.height);
    ASSERT_EQ(ButtonizeDIB(nullptr, source, &expected, static_cast<int>(box.width) * c.used / 100,
                           static_cast<int>(box.height) * c.used / 100, false, dialog.background),
              kOk);
    EXPECT_TRUE(dialog.preview_image() == expected);
    dialog.PressButton(1);
    EXPECT_TRUE(dialog.is_open());
    EXPECT_TRUE(RefusedWithRange());
  }
}

class CustomFilterDialogsTest : public testing::QrxDocTest {
 protected:
  CustomFilterDialogsTest() { path_ = folder_ / "DEVUR.FLT"; }
  static CustomFilterRecord Filter(const std::string& name) {
    CustomFilterRecord r;
    r.name = name;
    r.coefficients[24] = 1;
    return r;
  }
  std::filesystem::path path_;
};

TEST_F(CustomFilterDialogsTest, PropertiesRefuseValuesThatCannotBeSaved) {
  struct Case {
    int id;
    const char* text;
    std::string message;
  } cases[] = {
      {111 + 30, "171868", "無効な値: -171867 と 171867 の間を指定する必要があります"},
      {111, "-171868", "無効な値: -171867 と 171867 の間を指定する必要があります"},
      {161, "0", "除数を 0 に設定することはできません。"},
      {161, "1073741824", "無効な値: -1073741823 と 1073741823 の間を指定する必要があります"},
      {162, "-1073741824", "無効な値: -1073741823 と 1073741823 の間を指定する必要があります"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CCustomFilterPropertiesDlg dialog;
    dialog.FillFrom(Filter("a"));
    dialog.Open();
    dialog.UserSetText(c.id, c.text);
    dialog.PressButton(1);
    EXPECT_TRUE(dialog.is_open());
    ASSERT_FALSE(messages_.messages.empty());
    EXPECT_EQ(messages_.messages.back().text, c.message);
    EXPECT_EQ(dialog.focus_request(), c.id);
  }
  // All zeros cannot be saved either.
  CCustomFilterPropertiesDlg zeros;
  zeros.FillFrom(Filter("a"));
  zeros.Open();
  zeros.UserSetText(111 + 24, "0");
  zeros.PressButton(1);
  EXPECT_TRUE(zeros.is_open());
  EXPECT_EQ(messages_.messages.back().text, "ﾌｨﾙﾀには少なくとも 1つの 0 以外の値が必要です");
  // An empty name is "Untitled".
  zeros.UserSetText(111, "3");
  zeros.UserSetText(101, "");
  zeros.PressButton(1);
  EXPECT_FALSE(zeros.is_open());
  EXPECT_EQ(zeros.record.name, "Untitled");
  EXPECT_EQ(zeros.record.coefficients[0], 3);
}

TEST_F(CustomFilterDialogsTest, NewFilterIsWrittenAtOnceAndTheLastEntryIsSelected) {
  ASSERT_EQ(WriteCustomFilterFile(path_, {Filter("m"), Filter("t")}), kOk);
  CCustomFilterDlg dialog;
  dialog.path = path_;
  ASSERT_EQ(ReadCustomFilterFile(path_, &dialog.list), kOk);
  dialog.Open();
  ScriptDialog([](ui::DialogModel& d) {
    d.UserSetText(101, "a first");
    d.UserSetText(111 + 24, "2");
    d.PressButton(1);
    return d.result();
  });
  dialog.PressButton(CCustomFilterDlg::kNew);
  std::vector<CustomFilterRecord> stored;
  ASSERT_EQ(ReadCustomFilterFile(path_, &stored), kOk);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].name, "a first");
  EXPECT_EQ(dialog.Selection(CCustomFilterDlg::kList), 2);
  // Cancel after the addition keeps it on disk.
  dialog.PressButton(2);
  ASSERT_EQ(ReadCustomFilterFile(path_, &stored), kOk);
  EXPECT_EQ(stored.size(), 3u);
}

TEST_F(CustomFilterDialogsTest, RenamedFilterIsResortedAndStaysSelected) {
  ASSERT_EQ(WriteCustomFilterFile(path_, {Filter("a"), Filter("m"), Filter("t")}), kOk);
  CCustomFilterDlg dialog;
  dialog.path = path_;
  ASSERT_EQ(ReadCustomFilterFile(path_, &dialog.list), kOk);
  dialog.Open();
  ScriptDialog([](ui::DialogModel& d) {
    d.UserSetText(101, "z");
    d.PressButton(1);
    return d.result();
  });
  dialog.PressButton(CCustomFilterDlg::kProperties);  // entry 0, "a"
  EXPECT_EQ(dialog.Selection(CCustomFilterDlg::kList), 2);
  EXPECT_EQ(dialog.Control(CCustomFilterDlg::kList).items,
            (std::vector<std::string>{"m", "t", "z"}));
  std::vector<CustomFilterRecord> stored;
  ASSERT_EQ(ReadCustomFilterFile(path_, &stored), kOk);
  EXPECT_EQ(stored[2].name, "z");
  // Deleting asks first; Yes writes the list without it.
  messages_.QueueReply(platform::kIdYes);
  dialog.PressButton(CCustomFilterDlg::kDelete);
  ASSERT_EQ(ReadCustomFilterFile(path_, &stored), kOk);
  EXPECT_EQ(stored.size(), 2u);
  EXPECT_EQ(dialog.Control(CCustomFilterDlg::kList).items.size(), 2u);
}

TEST_F(CustomFilterDialogsTest, ChannelsAndTheEmptyList) {
  CCustomFilterDlg grey;
  grey.path = path_;
  grey.bits = 8;
  grey.Open();
  EXPECT_FALSE(grey.Enabled(CCustomFilterDlg::kChannels));
  grey.PressButton(CCustomFilterDlg::kDelete);
  EXPECT_EQ(messages_.messages.back().text, "削除するﾌｨﾙﾀがありません。");
  grey.PressButton(1);
  EXPECT_EQ(grey.channel_flags, 8);

  CCustomFilterDlg colour;
  colour.path = path_;
  colour.list = {Filter("x")};
  colour.Open();
  for (int id : {CCustomFilterDlg::kRed, CCustomFilterDlg::kGreen, CCustomFilterDlg::kBlue})
    colour.UserSetChecked(id, false);
  colour.PressButton(1);
  EXPECT_TRUE(colour.is_open());
  EXPECT_EQ(messages_.messages.back().text, "少なくとも 1つの原色要素を選択する必要があります。");
  colour.UserSetChecked(CCustomFilterDlg::kGreen, true);
  colour.PressButton(1);
  EXPECT_EQ(colour.channel_flags, 2);
}

TEST_F(CustomFilterDialogsTest, UnreadableFileEndsTheCommandBeforeTheDialog) {
  // A file announcing more records than it holds, where the program
  // keeps it (in this test's folder).
  setenv("XDG_DATA_HOME", folder_.c_str(), 1);
  std::filesystem::create_directories(CustomFilterFilePath().parent_path());
  {
    std::ofstream out(CustomFilterFilePath(), std::ios::binary);
    out << "TARQ_FILT\r\n0150\r\n" << '\x05' << '\x00';
  }
  bool shown = false;
  ScriptDialog([&](ui::DialogModel&) {
    shown = true;
    return 2;
  });
  auto doc = MakeDoc(10, 10, 24);
  ImageJobRecord r;
  r.document = doc.get();
  r.bits = 24;
  int filter = 0, flags = 0;
  EXPECT_EQ(AskCustomFilter(r, &filter, &flags), kReadError);
  EXPECT_FALSE(shown);
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace imageeditor
