#include "platform/messages.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

struct MessageEntry {
  int id;
  std::string_view text;
};

// Sorted by number; add new entries in their place.
constexpr MessageEntry kMessages[] = {
    {40520, "ﾒﾓﾘが足りません。ﾃﾞｰﾀを保存してｱﾌﾟﾘｹｰｼｮﾝを終了してください。"},
    {41000, "直前の操作を取り消しました"},
    {41001, "直前のUNDOを取り消しました"},
    {43048, "半径には０より大きな値を入力してください"},
    {45142, "ﾌﾞﾛｯｸ領域の確保に失敗したか、登録できるﾃﾞｰﾀがありません。"},
    {51300, "UNDOのための領域確保に失敗しました。\nUNDOﾃﾞｰﾀを削除します。"},
    {51320, "エラーが発生しました。発生場所は PackSelectedBlock の CopyData です。"},
    {51321, "エラーが発生しました。発生場所は PackSelectedBlock の PackSelectedEach です。"},
    {51420, "参照する図形を指示"},
};

static_assert(std::is_sorted(std::begin(kMessages), std::end(kMessages),
                             [](const MessageEntry& a, const MessageEntry& b) {
                               return a.id < b.id;
                             }),
              "the message table must stay sorted by number");

const MessageEntry* Find(int id) {
  const auto it = std::lower_bound(std::begin(kMessages), std::end(kMessages), id,
                                   [](const MessageEntry& entry, int key) { return entry.id < key; });
  return it != std::end(kMessages) && it->id == id ? it : nullptr;
}

}  // namespace

std::string_view MessageText(int id) {
  const MessageEntry* entry = Find(id);
  return entry ? entry->text : std::string_view();
}

bool HasMessage(int id) { return Find(id) != nullptr; }

}  // namespace platform
