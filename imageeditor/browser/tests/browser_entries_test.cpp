#include <gtest/gtest.h>

#include "imageeditor/browser/browser_entries.h"
#include "imageeditor/browser/tests/browser_test_entries.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

using testing::Click;
using testing::Fill;
using testing::MakeEntry;
using testing::Selection;

struct Observer : BrowserEntryObserver {
  std::vector<int> redrawn, shown;
  int modified = 0;
  void RedrawEntry(int index) override { redrawn.push_back(index); }
  void ShowEntry(int index) override { shown.push_back(index); }
  void CacheModified() override { ++modified; }
};

TEST(ApplyClickTest, ClickSequences) {
  struct Click_ {
    int index;
    unsigned flags;
  };
  struct Case {
    const char* what;
    std::vector<Click_> clicks;
    const char* selection;
    int current;
  };
  const unsigned C = kClickCtrl, S = kClickShift;
  const Case cases[] = {
      {"plain click selects one", {{3, 0}}, "...x....", 3},
      {"ctrl adds", {{1, 0}, {4, C}}, ".x..x...", 4},
      {"ctrl on the only selected keeps it", {{2, 0}, {2, C}}, "..x.....", 2},
      {"ctrl toggles among several", {{2, 0}, {4, C}, {2, C}}, "....x...", 2},
      {"shift extends forward", {{2, 0}, {5, S}}, "..xxxx..", 5},
      {"shift back before the first", {{2, 0}, {5, S}, {0, S}}, "xxx.....", 0},
      {"shift inside shrinks from the end", {{2, 0}, {6, S}, {4, S}}, "..xxx...", 4},
      {"shift after a gap restarts at the old current",
       {{1, 0}, {3, C}, {5, C}, {7, S}}, ".....xxx", 7},
      {"shift with the anchor clear extends backward", {{5, 0}, {2, S}, {1, S}}, ".xxxxx..", 1},
      {"shift past the end with the anchor clear", {{5, 0}, {3, S}, {6, S}}, ".....xx.", 6},
      {"shift inside with the anchor clear", {{6, 0}, {2, S}, {4, S}}, "....xxx.", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserEntryList list;
    Fill(list, {"a", "b", "c", "d", "e", "f", "g", "h"});
    for (const Click_& click : c.clicks) Click(list, click.index, click.flags);
    EXPECT_EQ(Selection(list), c.selection);
    EXPECT_EQ(list.current(), c.current);
    int count = 0;
    for (int i = 0; i < list.size(); ++i) count += list.IsEntrySelected(i);
    EXPECT_EQ(list.selected_count(), count);
  }
}

TEST(ApplyClickTest, NoPendingClickOrAnIndexOutsideDoesNothing) {
  BrowserEntryList list;
  Fill(list, {"a", "b"});
  list.ApplyClick(0);
  Click(list, 7, 0);
  EXPECT_EQ(Selection(list), "x.");
  EXPECT_EQ(list.pending_click(), -1);
}

TEST(EntryListTest, RemoveCutCopyAndInsert) {
  BrowserEntryList list;
  Observer observer;
  list.SetObserver(&observer);
  Fill(list, {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"});
  Click(list, 4, 0);
  list.RemoveEntryAt(1);  // before the current entry: it moves back
  EXPECT_EQ(list.current(), 3);
  EXPECT_EQ(list.GetEntry(3)->file_name, "e.bmp");
  EXPECT_TRUE(list.modified);

  Click(list, 1, 0);
  Click(list, 3, kClickCtrl);  // c.bmp and e.bmp
  TransferList transfer;
  list.CopySelectedToTransfer(transfer, 0);
  ASSERT_EQ(transfer.size(), 2u);
  EXPECT_EQ(transfer[0].get(), list.GetEntry(1));
  EXPECT_EQ(list.CutSelectedEntries(0), std::make_pair(1, 3));
  EXPECT_EQ(list.size(), 2);
  EXPECT_EQ(Selection(list), ".x");  // the entry now at index 1, alone
  EXPECT_EQ(list.GetEntry(1)->file_name, "d.bmp");

  BrowserEntryList other;
  Fill(other, {"c.bmp", "x.bmp"});
  // c.bmp is there already: only e.bmp goes in.
  EXPECT_EQ(other.InsertTransferEntries(transfer, 0, kInsertAfter | kMoveCopies),
            std::make_pair(1, 1));
  EXPECT_EQ(other.GetEntry(1)->file_name, "e.bmp");
  EXPECT_NE(other.GetEntry(1), transfer[1].get());  // a copy
  EXPECT_EQ(Selection(other), ".x.");
  EXPECT_EQ(other.current(), 1);
  EXPECT_EQ(other.selected_count(), 1);
  // All names present: nothing changes.
  EXPECT_EQ(other.InsertTransferEntries(transfer, 2, 0), std::make_pair(0, 0));
  EXPECT_EQ(Selection(other), ".x.");
  // Without a position the entries go to the head.
  BrowserEntryList empty;
  EXPECT_EQ(empty.InsertTransferEntries(transfer, -1, 0), std::make_pair(0, 1));
  EXPECT_EQ(empty.GetEntry(0), transfer[0].get());
  EXPECT_EQ(Selection(empty), "xx");
  // Nothing selected: a cut takes nothing.
  BrowserEntryList none;
  EXPECT_EQ(none.CutSelectedEntries(kCutDeletes), std::make_pair(0, 0));
}

TEST(EntryListTest, NamesMatchExactlyAsTheFileSystemDoes) {
  BrowserEntryList list;
  Fill(list, {"Photo.JPG", "写真.png", "photo.jpg"});
  EXPECT_EQ(list.FindEntryByName("photo.jpg"), list.GetEntry(2));
  EXPECT_EQ(list.FindEntryByName("写真.png"), list.GetEntry(1));
  EXPECT_FALSE(list.ContainsFileName("写真.PNG"));
  // Both selected and moved: neither is lost for having the other's name
  // in another case.
  for (int i : {0, 2}) {
    list.SetPendingClick(i);
    list.ApplyClick(kClickCtrl);
  }
  TransferList transfer;
  list.CopySelectedToTransfer(transfer, 0);
  list.CutSelectedEntries(0);
  EXPECT_EQ(list.InsertTransferEntries(transfer, 0, kInsertAfter), std::make_pair(1, 2));
  EXPECT_EQ(list.size(), 3);
}

class SearchTest : public ::testing::Test {
 protected:
  SearchTest() {
    list.Clear();
    list.Append(MakeEntry("PHOTO.JPG", 640, 480, 24));
    list.Append(MakeEntry("sea.bmp", 0, 10, 8));
    list.Append(MakeEntry("photo2.jpg", 640, 200, 8));
    list.Append(MakeEntry("map.gif", 0, 10, 8));
  }
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  BrowserEntryList list;
};

TEST_F(SearchTest, SelectByCriterion) {
  struct Case {
    int criterion;
    const char* text;
    const char* selection;
    int current;
  };
  const Case cases[] = {
      {1, "jpg", "x.x.", 0},   // PHOTO.JPG matches jpg
      {0, "sea.BMP", ".x..", 1},
      {2, "abc", ".x.x", 1},   // no number: width 0
      {2, "640", "x.x.", 0},
      {3, "10", ".x.x", 1},
      {4, "8", ".xxx", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(list.SelectByCriterion(c.criterion, c.text));
    EXPECT_EQ(Selection(list), c.selection);
    EXPECT_EQ(list.current(), c.current);
  }
  EXPECT_TRUE(user.messages.empty());
  Click(list, 2, 0);
  EXPECT_FALSE(list.SelectByCriterion(1, "tif"));
  EXPECT_EQ(Selection(list), "..x.");
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "指定した選択項目は見つかりませんでした。");
  EXPECT_EQ(user.messages[0].style, platform::kMbOk | platform::kMbIconInformation);
}

TEST_F(SearchTest, FindNextRunsOutAndStartsAgain) {
  Observer observer;
  list.SetObserver(&observer);
  list.StartFind("photo", false);
  EXPECT_EQ(list.current(), 0);
  EXPECT_TRUE(list.FindNext());
  EXPECT_EQ(list.current(), 2);
  EXPECT_EQ(Selection(list), "..x.");
  EXPECT_EQ(observer.shown, (std::vector<int>{0, 2}));
  EXPECT_FALSE(list.FindNext());
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "他に一致するﾃﾞｰﾀはありません。");
  EXPECT_EQ(Selection(list), "..x.");
  EXPECT_EQ(list.last_found(), -1);
  EXPECT_TRUE(list.FindNext());  // from the beginning again
  EXPECT_EQ(list.current(), 0);

  list.StartFind("Photo", true);  // case counts: only no entry
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(user.messages[1].text, "一致するﾃﾞｰﾀはありません。");
  EXPECT_EQ(Selection(list), "x...");
  list.StartFind("", false);
  EXPECT_FALSE(list.FindNext());
  EXPECT_EQ(user.messages.size(), 2u);
}

TEST(ThumbnailEntryTest, ExtensionsAndCopies) {
  CThumbnailEntry e;
  e.file_name = "a.b.jpeg";
  EXPECT_EQ(e.GetExtension(), "jpeg");
  EXPECT_EQ(e.GetFullPath("/photos"), "/photos/a.b.jpeg");
  EXPECT_EQ(e.GetFullPath("/photos/"), "/photos/a.b.jpeg");
  const FormatRegistry& registry = FormatRegistry::BuiltIn();
  e.SetExtensionFromText("BMP", registry);
  EXPECT_EQ(e.GetPackedExtension(), 0x424D50u);
  EXPECT_EQ(e.GetExtensionText(), "BMP");
  EXPECT_EQ(e.GetTypeCode(), registry.TypeFromExtension("BMP"));
  EXPECT_NE(e.GetTypeCode(), kCodeNone);
  e.SetExtensionFromText("Q", registry);
  EXPECT_EQ(e.GetExtensionText(), "Q  ");
  EXPECT_EQ(e.GetTypeCode(), kCodeNone);
  e.thumbnail = std::make_unique<CThumbnailImage>();
  e.width = 5;
  CThumbnailEntry copy;
  copy.CopyFrom(e);
  ASSERT_TRUE(copy.thumbnail);
  EXPECT_NE(copy.thumbnail.get(), e.thumbnail.get());
  EXPECT_EQ(copy.width, 5u);
  EXPECT_EQ(copy.GetPixelCount(), 0u);
}

}  // namespace
}  // namespace imageeditor
