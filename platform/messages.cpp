/*
 * Looks up fixed Japanese interface texts by number in a table built into the program. Both public
 * functions go through one binary search, which depends on the table's order, and that order is
 * checked at compile time. Texts come back exactly as stored: placeholders such as %d and %1, '|'
 * separators and line breaks are left for the caller to handle.
 */
#include "platform/messages.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

// The text is a view of a string literal, so the table can be constexpr and needs no allocation or
// set-up at run time.
struct MessageEntry {
  int id;
  std::string_view text;
};

// Sorted by number; add new entries in their place.
constexpr MessageEntry kMessages[] = {
    {40001, "OrvAneﾌｧｲﾙ(*.MPZ)|*.mpz|すべてのﾌｧｲﾙ(*.*)|*.*||"},
    {40003,
     "ORVANE図面ﾌｧｲﾙ(*.mpz)|*.mpz|ORVANE単一図面ﾌｧｲﾙ(*.mpx)|*.mpx|MPWﾌｧｲﾙ(*.mpw)|*.mpw|"
     "MPPﾌｧｲﾙ(*.mpp)|*.mpp|ﾓﾃﾞﾙﾌｧｲﾙ(*.mdl)|*.mdl|DWGﾌｧｲﾙ(*.dwg)|*.dwg|DXFﾌｧｲﾙ(*.dxf)|*.dxf|"
     "JWCﾌｧｲﾙ(*.jwc)|*.jwc|SFCﾌｧｲﾙ(*.sfc)|*.sfc|AP202ﾌｧｲﾙ(*.p21)|*.p21|すべてのﾌｧｲﾙ(*.*)|*.*||"},
    {40100, "ファイルの書き込みエラーです。"},
    {40103, "ファイルがオープンできません。"},
    {40260, "用紙位置移動の基点"},
    {40261, "用紙位置移動の目的点"},
    {40320, "用紙"},
    {40321, "原点と枠"},
    {40322, "ｽﾃｲﾀｽとｺﾒﾝﾄ"},
    {40323, "ﾕｰｻﾞｰ設定ﾌﾟﾛﾊﾟﾃｨ"},
    {40325, "%dKB (%dﾊﾞｲﾄ)"},
    {40326, "名前,値,種類"},
    {40327, "文字列,数値,日付,有無,バイナリ"},
    {40520, "ﾒﾓﾘが足りません。ﾃﾞｰﾀを保存してｱﾌﾟﾘｹｰｼｮﾝを終了してください。"},
    {41000, "直前の操作を取り消しました"},
    {41001, "直前のUNDOを取り消しました"},
    {43000, "点の位置"},
    {43001, "データがいっぱいです。点コマンドを中断します。"},
    {43020, "線分の始点"},
    {43021, "線分の中点"},
    {43022, "データがいっぱいです。線分コマンドを中断します。"},
    {43048, "半径には０より大きな値を入力してください"},
    {43160, "ポリラインの始点"},
    {43161, "ポリラインの中点"},
    {43162, "円弧の方向"},
    {43163, "継続\n円弧(接円弧)\n円弧(3点)\n線分\n一つ戻る\n-\nやり直し\n-\n図形を閉じる\n作図終了"},
    {43164, "データがいっぱいです。ポリラインコマンドを中断します。"},
    {43165, "円弧の終点"},
    {43166, "円弧の通過点"},
    {44085, "個別設定"},
    {44086, "VEL-MOR"},
    {45142, "ﾌﾞﾛｯｸ領域の確保に失敗したか、登録できるﾃﾞｰﾀがありません。"},
    {45260, "図形の挿入点を指示"},
    {47040, "背景色"},
    {47041, "選択色"},
    {47042, "用紙枠"},
    {47050, "現在選択されている色を置き換えますか？\nいいえを選ぶとﾘｽﾄの最後に追加されます。"},
    {47051, "ﾘｽﾄがいっぱいです。追加できません。"},
    {47052, "ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|すべてのﾌｧｲﾙ(*.*)|*.*||"},
    {47053, "ﾌｧｲﾙが開けませんでした。"},
    {47081, "ﾌｧｲﾙの読み込みに失敗しました"},
    {50040, "現在実行中のコマンドを終了します."},
    {50041, "実行中のコマンドの終了(&X)"},
    {51160, "線分の始点、またはｺﾏﾝﾄﾞを入力"},
    {51161, "線分の終点、またはｺﾏﾝﾄﾞを入力"},
    {51162, "図形を選択、またはｺﾏﾝﾄﾞを入力"},
    {51200, "この図形でよいですか？"},
    {51201, "図形を選択してください"},
    {51240, "  なし  "},
    {51280, "ﾃﾞｰﾀがいっぱいです。"},
    {51300, "UNDOのための領域確保に失敗しました。\nUNDOﾃﾞｰﾀを削除します。"},
    {51320, "エラーが発生しました。発生場所は PackSelectedBlock の CopyData です。"},
    {51321, "エラーが発生しました。発生場所は PackSelectedBlock の PackSelectedEach です。"},
    {51420, "参照する図形を指示"},
    {51424, "参照する座標を指示"},
    {57345, "ｺﾏﾝﾄﾞを入力して下さい"},
    {61712, "整数を入力してください。"},
    {61713, "%1 から %2 までの整数を入力してください。"},
    {61715, "数値を入力してください。"},
    {61716, "%1 から %2 までの数値を入力してください。"},
    {61717, "%1 文字以内で入力してください。"},
};

// An entry in the wrong place stops the build; otherwise the binary search could step past it and
// report it as missing. Equal neighbours pass this test, and Find would then return the first of
// them.
static_assert(std::is_sorted(std::begin(kMessages), std::end(kMessages),
                             [](const MessageEntry& a, const MessageEntry& b) {
                               return a.id < b.id;
                             }),
              "the message table must stay sorted by number");

// The search stops at the first number not below id, which need not be id itself: 40002 lands on
// 40003 and gives null. A number above the last entry lands on the end, so that is tested before
// the entry is read.
const MessageEntry* Find(int id) {
  const auto it = std::lower_bound(std::begin(kMessages), std::end(kMessages), id,
                                   [](const MessageEntry& entry, int key) { return entry.id < key; });
  return it != std::end(kMessages) && it->id == id ? it : nullptr;
}

}  // namespace

// An unknown number gives an empty view with a null data pointer. Other views stay valid for the
// whole run, since they refer to literals.
std::string_view MessageText(int id) {
  const MessageEntry* entry = Find(id);
  return entry ? entry->text : std::string_view();
}

bool HasMessage(int id) { return Find(id) != nullptr; }

}  // namespace platform
