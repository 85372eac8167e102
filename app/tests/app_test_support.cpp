/*
 * Gives the fake document a working table of text styles and the fixture its application, built on
 * the fake host and the in-memory profile.
 */
#include "app/tests/app_test_support.h"

#include "platform/cp932.h"

// Takes the lowest free slot from 1 to 31; a full table gives -2, unlike the -1 of a failed
// search.
int FakeDocument::AddTextStyle(const TextStyle& style) {
  for (int slot = 1; slot <= 31; ++slot) {
    if (IsFreeStyle(slots[slot])) {
      slots[slot] = style;
      return slot;
    }
  }
  return -2;
}

int FakeDocument::FindTextStyle(std::string_view name) const {
  for (int slot = 1; slot <= 31; ++slot)
    if (!IsFreeStyle(slots[slot]) && platform::EqualsCp932NoCase(slots[slot].name(), name))
      return slot;
  return -1;
}

TextStyle NamedStyle(std::string_view utf8_name, std::string_view face) {
  TextStyle style = MakeDefaultTextStyle();
  style.set_name(platform::Utf8ToCp932(utf8_name));
  SetStyleFace(&style, face);
  return style;
}

AppTest::AppTest() { app = MakeApp(); }

AppTest::~AppTest() {
  // The application goes first, then the pens, which are released by free functions and not by its
  // destructor.
  app.reset();
  DeleteColorPens();
  DeleteRubberBandPens();
}

std::unique_ptr<COrvaneApp> AppTest::MakeApp() {
  auto made = std::make_unique<COrvaneApp>(&host);
  made->set_profile(&profile);
  return made;
}

std::string AppTest::Section(std::string_view section) const {
  return profile.SectionKey(section);
}
