/*
 * Checks the light and camera pages from loading the selection to pressing OK. Lights in the
 * drawing refer by number to a table of definitions that hold a name and a kind, so the tests fill
 * that table before opening a page. Loading is checked directly on the page data; the other tests
 * open the sheet on a tab, type or select in its controls, and read the live records after OK. A
 * field whose selected objects disagree shows empty and is written only once the user enters
 * something.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/edit/property/light_camera_pages.h"
#include "commands/edit/property/light_camera_records.h"
#include "commands/edit/property/page_data_io.h"
#include "commands/edit/property/tests/property_test_support.h"
#include "document/expanded_copy.h"
#include "document/render_records.h"

namespace commands::edit::property::testing {
namespace {

namespace light = geometry::fields::light;
namespace camera = geometry::fields::camera;

// Light `number` of the drawing's light table, with a name and a kind.
void DefineLight(document::COrvaneDoc& doc, int number, const char* name, int kind) {
  // The record is copied out, changed and copied back whole, so the other fields of the table
  // entry keep their values. A name longer than the field is cut and still ends in a null.
  std::uint8_t* bytes = doc.reference_expansion().tables.light(number);
  render::LightRecord record = render::RecordFromBytes<render::LightRecord>(bytes);
  std::snprintf(record.Name, sizeof record.Name, "%s", name);
  record.Kind = kind;
  render::RecordToBytes(record, bytes);
}

int AddCamera(document::COrvaneDoc& doc, const char* name, double eye_z, double target_z) {
  PrimitiveRecord run[3];
  // A light's three-record run serves as the base and is then retyped as a camera. The type and
  // the camera fields must be set after this call, which fills the run.
  doc.MakeLight(run, 0, 0, 0, 0, 0, 0, 0);
  run[0].set_type(geometry::OBJ_CAMERA);
  geometry::SetText(run, camera::Name, name);
  Set(run, camera::ez, eye_z);
  Set(run, camera::tz, target_z);
  Set(run, camera::fv, 35.0);
  Set(run, camera::ba, 0.0);
  return doc.AddPrimitive(3, run);
}

// Holds one harness per test and the shortcuts for driving it. Tests that need a clean drawing for
// each table row build their own harness and pass it to the same helpers.
class LightCameraTest : public ::testing::Test {
 protected:
  ui::DialogModel* Open(PropertyHarness& harness, const char* tab) {
    return harness.OpenSheetOn(tab);
  }
  void Enter(PropertyHarness& harness, int id, const std::string& text) {
    // A fatal assertion in a helper ends only the helper, so the calling test goes on after a
    // failed entry.
    ASSERT_TRUE(harness.EnterInPage(id, text));
  }
  std::vector<int> LightNumbers(PropertyHarness& harness) {
    std::vector<int> numbers;
    for (const PrimitiveRecord* r : harness.Live(geometry::OBJ_LIGHT))
      numbers.push_back(Get(r, light::refno));
    return numbers;
  }
  PropertyHarness h;
};

TEST_F(LightCameraTest, LoadingLightsAndCameras) {
  document::COrvaneDoc& doc = h.doc();
  DefineLight(doc, 3, "Sun", 1);
  h.Select(doc.AddLight(0, 0, 5, 1, 1, 0, 3));
  h.Select(doc.AddLight(2, 0, 5, 1, 1, 0, 3));
  h.Select(AddCamera(doc, "Front", 10, 0));
  PropertyPages p;
  LoadPageData(doc, 0, &p);
  using L = LightPageData;
  EXPECT_EQ(p.lights.count, 2);
  EXPECT_EQ(p.lights.number, 3);
  EXPECT_EQ(p.lights.kind, 1);
  EXPECT_STREQ(p.lights.name, "Sun");
  EXPECT_EQ(p.lights.state[L::kNumber], kFieldSame);
  // The lights stand at x 0 and 2 but share z 5, so only the x field is mixed.
  EXPECT_EQ(p.lights.state[L::kX0], kFieldMixed);
  EXPECT_EQ(p.lights.state[L::kZ0], kFieldSame);
  EXPECT_EQ(p.cameras.count, 1);
  EXPECT_STREQ(p.cameras.name, "Front");
  EXPECT_EQ(p.cameras.focus, 35);
  EXPECT_EQ(p.cameras.state[CameraPageData::kName], kFieldSame);
  // A light placing another number: number, kind and name mixed. A second
  // camera: the name is mixed, even the same name.
  h.Select(doc.AddLight(0, 0, 5, 1, 1, 0, 4));
  h.Select(AddCamera(doc, "Front", 10, 0));
  LoadPageData(doc, 0, &p);
  for (int field : {L::kNumber, L::kKind, L::kName}) EXPECT_EQ(p.lights.state[field], kFieldMixed);
  EXPECT_EQ(p.cameras.state[CameraPageData::kName], kFieldMixed);
  // Both eyes are at z 10, so this field stays common although the name does not.
  EXPECT_EQ(p.cameras.state[CameraPageData::kEyeZ], kFieldSame);
  EXPECT_FALSE(p.HasChanges());
}

TEST_F(LightCameraTest, ChosenLightPlacedByEveryLightWithItsKindShown) {
  document::COrvaneDoc& doc = h.doc();
  DefineLight(doc, 3, "Sun", 1);
  DefineLight(doc, 4, "Lamp", 2);
  DefineLight(doc, 5, "Spot", 4);
  h.Select(doc.AddLight(0, 0, 5, 1, 1, 0, 3));
  h.Select(doc.AddLight(2, 0, 5, 1, 1, 0, 4));
  ui::DialogModel* page = Open(h, "ライト");
  ASSERT_NE(page, nullptr);
  // The two lights place numbers 3 and 4, so there is no common number to select and no kind to
  // show.
  EXPECT_EQ(page->Text(kLightNumber), "");
  EXPECT_EQ(page->Selection(kLightNumber), -1);
  EXPECT_EQ(page->Text(kLightKind), "");
  ASSERT_EQ(page->Control(kLightNumber).items.size(), 199u);
  // Row 4 holds number 5: a row's index is the light number minus one, which is why selecting row
  // 4 below places light 5.
  EXPECT_EQ(page->Control(kLightNumber).items[4], "5:Spot");
  page->UserSelect(kLightNumber, 4);
  EXPECT_EQ(page->Text(kLightKind), "スポット光源");
  // The position with an operator, the target left alone.
  Enter(h, kPositionX, "+10");
  h.DialogOk();
  EXPECT_EQ(LightNumbers(h), (std::vector<int>{5, 5}));
  std::vector<double> xs;
  for (const PrimitiveRecord* r : h.Live(geometry::OBJ_LIGHT)) {
    xs.push_back(Get(r, light::x0));
    EXPECT_EQ(Get(r, light::x1), 1);
  }
  // The operator works on each light's own x: 0 + 10 and 2 + 10.
  EXPECT_EQ(xs, (std::vector<double>{10, 12}));
}

TEST_F(LightCameraTest, TypedLightNumbers) {
  const struct {
    const char* typed;
    int placed;   // the number both lights place after OK
    const char* kind;
  } cases[] = {
      {"200", 200, "使用しない"},  // beyond the list, still accepted
      {"201", 3, ""}, {"0", 3, ""}, {"", 3, ""}, {"abc", 3, ""},
      {"4:whatever", 4, "点光源"},
  };
  // Numbers up to 200 are taken; 0, 201, empty text and plain words clear the kind and leave both
  // lights on 3. In "4:whatever" only the number before the colon counts, so the name need not
  // match the table.
  for (const auto& c : cases) {
    PropertyHarness fresh;
    DefineLight(fresh.doc(), 4, "Lamp", 2);
    fresh.Select(fresh.doc().AddLight(0, 0, 5, 1, 1, 0, 3));
    fresh.Select(fresh.doc().AddLight(2, 0, 5, 1, 1, 0, 3));
    ui::DialogModel* page = Open(fresh, "ライト");
    ASSERT_NE(page, nullptr);
    Enter(fresh, kLightNumber, c.typed);
    EXPECT_EQ(page->Text(kLightKind), c.kind) << c.typed;
    fresh.DialogOk();
    EXPECT_EQ(LightNumbers(fresh), (std::vector<int>{c.placed, c.placed})) << c.typed;
  }
}

TEST_F(LightCameraTest, KindTexts) {
  const struct {
    int kind;
    const char* text;
  } cases[] = {{1, "平行光源"}, {2, "点光源"}, {4, "スポット光源"}, {3, "使用しない"}, {0, "使用しない"}};
  // Kinds 1, 2 and 4 have their own text; 3 and 0 share the text for an unused light.
  for (const auto& c : cases) {
    PropertyHarness fresh;
    DefineLight(fresh.doc(), 7, "L", c.kind);
    fresh.Select(fresh.doc().AddLight(0, 0, 0, 0, 0, 0, 7));
    ui::DialogModel* page = Open(fresh, "ライト");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Text(kLightKind), c.text) << c.kind;
    EXPECT_EQ(page->Text(kLightNumber), "7:L");
    fresh.DialogCancel();
  }
}

TEST_F(LightCameraTest, SingleCameraShowsItsName) {
  h.Select(AddCamera(h.doc(), "Front", 10, 0));
  ui::DialogModel* page = Open(h, "カメラ");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Text(kCameraName), "Front");
  EXPECT_EQ(page->Text(kCameraFocus), "35");
  h.DialogCancel();
}

TEST_F(LightCameraTest, TwoCamerasShowNoNameAndEachEyeRises) {
  h.Select(AddCamera(h.doc(), "Same", 10, 0));
  h.Select(AddCamera(h.doc(), "Same", 20, 3));
  ui::DialogModel* page = Open(h, "カメラ");
  ASSERT_NE(page, nullptr);
  // Two cameras never share a name field, even when both are called "Same", so the page starts
  // with it empty.
  EXPECT_EQ(page->Text(kCameraName), "");
  EXPECT_EQ(page->Text(kPositionZ), "");
  Enter(h, kPositionZ, "+1000");
  Enter(h, kCameraFocus, "*2");
  Enter(h, kCameraBank, "15");
  h.DialogOk();
  std::vector<double> eyes, targets;
  // Each operator uses the camera's own value: the eyes go from 10 and 20 to 1010 and 1020, the
  // focus from 35 to 70. The bank has no prefix and is replaced by 15.
  for (const PrimitiveRecord* r : h.Live(geometry::OBJ_CAMERA)) {
    eyes.push_back(Get(r, camera::ez));
    targets.push_back(Get(r, camera::tz));
    EXPECT_EQ(Get(r, camera::fv), 70);
    EXPECT_EQ(Get(r, camera::ba), 15);
    // The empty name field was not edited, so OK must not write the blank over the names.
    EXPECT_EQ(geometry::GetText(r, camera::Name), "Same");
  }
  EXPECT_EQ(eyes, (std::vector<double>{1010, 1020}));
  EXPECT_EQ(targets, (std::vector<double>{0, 3}));
}

}  // namespace
}  // namespace commands::edit::property::testing
