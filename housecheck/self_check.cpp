/*
 * Holds the answer tables and turns a selection into a score, a verdict band and label text. A
 * selection stores one index per group into that group's choices; Score multiplies the factors
 * found there, and BandForScore maps the product to a band. The tables are constant, so the
 * returned references and spans stay valid.
 */
#include "housecheck/self_check.h"

#include "platform/numbers.h"

namespace housecheck {
namespace {

// Grid rows are stored as pairs, left column first, so the index is row * 2 + column: Option4 is
// row 1, column 1, index 3.
constexpr Choice kGround[] = {
    {"Option1", "鉄筋が入ったコンクリート布基礎", 0, 1.0},
    {"Option2", "鉄筋が入ったコンクリート布基礎", 1, 0.7},
    {"Option3", "鉄筋がないコンクリート布基礎", 0, 0.8},
    {"Option4", "鉄筋がないコンクリート布基礎", 1, 0.5},
    {"Option5", "ひび割れのあるコンクリート布基礎", 0, 0.6},
    {"Option6", "ひび割れのあるコンクリート布基礎", 1, 0.4},
    {"Option24", "その他の基礎", 0, 0.5},
    {"Option25", "その他の基礎", 1, 0.3},
};

constexpr Choice kShape[] = {
    {"Option7", "上から見ても横から見ても、整った形", 0, 1.0},
    {"Option8", "上から見て凸凹している", 0, 0.9},
    {"Option9", "横から見て凸凹がある", 0, 0.8},
};

constexpr Choice kWallLayout[] = {
    {"Option10", "外壁の４すみに壁がある", 0, 1.0},
    {"Option11", "外壁に壁の少ない面がある", 0, 0.9},
    {"Option12", "外壁に壁の全くない面がある", 0, 0.7},
};

constexpr Choice kBraces[] = {
    {"Option13", "すじかいは間違いなくあります", 0, 1.5},
    {"Option14", "すじかいは無い或いは不明です", 0, 1.0},
};

constexpr Choice kWallAmount[] = {
    {"Option15", "壁が多い", 0, 1.5},
    {"Option16", "壁が多い", 1, 1.0},
    {"Option17", "壁がやや多い", 0, 1.0},
    {"Option18", "壁がやや多い", 1, 0.7},
    {"Option19", "壁が少ない", 0, 0.7},
    {"Option20", "壁が少ない", 1, 0.5},
};

constexpr Choice kDamage[] = {
    {"Option21", "健全である", 0, 1.0},
    {"Option22", "老朽化している", 0, 0.9},
    {"Option23", "腐ったり、シロアリ浸食状態", 0, 0.8},
};

// The initial choices give 0.3 * 0.8 * 0.7 * 1.0 * 0.5 * 0.8 = 0.0672, which lies in the lowest
// band.
const QuestionGroup kGroups[kGroupCount] = {
    {"第１項目：地盤と基礎", "↓基礎の状態・構造", "地盤の状態良い 悪い", kGround, 7, 2},
    {"第２項目：建物の形", "上から横から建物を見ると、どう？", "", kShape, 2, 1},
    {"第３項目：壁の配置", "上から見て壁はどのようにある？", "", kWallLayout, 2, 1},
    {"第４項目：すじかい", "すじかい・入っているか？", "", kBraces, 1, 1},
    {"第５項目：壁の割合", "壁の量は？", "平屋　２階建", kWallAmount, 5, 2},
    {"第６項目：建物の傷み具合", "建物の手入れ状態？", "", kDamage, 2, 1},
};

// Must stay in the order of the Verdict enum, because BandOf uses the enum value as the index.
constexpr VerdictBand kBands[] = {
    {Verdict::kVeryDangerous, 1, "非常に危険です。",
     "早急に、良識のある建築士による耐震診断を受けて、補強を検討してください。"},
    {Verdict::kDangerous, 2, "危険です。",
     "気を入れて良心的な優良建築士による耐震診断を受けて対処ください。"},
    {Verdict::kUneasy, 3, "不安があります。",
     "信頼の置ける専門家による詳しい耐震診断を受けてください。"},
    {Verdict::kSafe, 4, "安全です。",
     "安全と思われますが、希望があれば信頼の置ける専門家による診断を受けてください。"},
};

}  // namespace

std::span<const QuestionGroup> QuestionGroups() { return kGroups; }

Selection InitialSelection() {
  Selection selection{};
  for (int group = 0; group < kGroupCount; ++group)
    selection[group] = kGroups[group].initial_choice;
  return selection;
}

double GroupFactor(int group, int choice) {
  if (group < 0 || group >= kGroupCount) return 0.0;
  const std::span<const Choice> choices = kGroups[group].choices;
  // Rejects kNoChoice too; the resulting 0 makes the whole product 0, hence the lowest band.
  if (choice < 0 || choice >= static_cast<int>(choices.size())) return 0.0;
  return choices[choice].factor;
}

double Score(const Selection& selection) {
  double score = GroupFactor(0, selection[0]);
  for (int group = 1; group < kGroupCount; ++group) score *= GroupFactor(group, selection[group]);
  return score;
}

const VerdictBand& BandForScore(double score) {
  // Each upper limit is exclusive: exactly 0.7 is already kDangerous.
  if (score < 0.7) return kBands[0];
  if (score < 1.0) return kBands[1];
  if (score < 1.5) return kBands[2];
  return kBands[3];
}

const VerdictBand& BandOf(Verdict verdict) { return kBands[static_cast<int>(verdict)]; }

std::string FormatScore(double score, std::string_view decimal_point) {
  // %.15g rounds to 15 significant digits and drops trailing zeros, so the
  // rounding noise of the product (0.06720000000000001) does not show.
  std::string text = platform::FormatC("%.15g", score);
  const std::size_t point = text.find('.');
  // A whole score such as 1 has no point and stays as it is.
  if (point != std::string::npos) text.replace(point, 1, decimal_point);
  return text;
}

}  // namespace housecheck
