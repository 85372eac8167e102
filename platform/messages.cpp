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
    {40003,
     "ORVANE図面ﾌｧｲﾙ(*.mpz)|*.mpz|ORVANE単一図面ﾌｧｲﾙ(*.mpx)|*.mpx|MPWﾌｧｲﾙ(*.mpw)|*.mpw|"
     "MPPﾌｧｲﾙ(*.mpp)|*.mpp|ﾓﾃﾞﾙﾌｧｲﾙ(*.mdl)|*.mdl|DWGﾌｧｲﾙ(*.dwg)|*.dwg|DXFﾌｧｲﾙ(*.dxf)|*.dxf|"
     "JWCﾌｧｲﾙ(*.jwc)|*.jwc|SFCﾌｧｲﾙ(*.sfc)|*.sfc|AP202ﾌｧｲﾙ(*.p21)|*.p21|すべてのﾌｧｲﾙ(*.*)|*.*||"},
    {43048, "半径には０より大きな値を入力してください"},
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
