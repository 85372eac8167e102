/*
 * Builds the description in one pass over the bytes of the style record, appending UTF-8 pieces to
 * a string: face, sizes, decorations or slant, placement, then the numeric settings when asked
 * for. Of what it reads, only the face is CP932 and needs converting; the literals are UTF-8
 * already. Separators and line breaks belong to the branch that writes them, so an added or moved
 * piece must bring its own.
 */
#include "text/style_description.h"

#include "platform/cp932.h"
#include "platform/numbers.h"
#include "text/style_record.h"

namespace text {
namespace {

namespace sf = style_field;

// 72 points to 25.4 mm: a stored height of 3.5 in a point style reads as 9.9.
constexpr double kPointsPerMillimetre = 2.8346456692913384;
constexpr const char* kNotSet = "指定なし";

// Sizes are stored in millimetres whichever unit is shown. There is no line break at the end,
// because the vector font's slant continues the same line.
std::string SizeLine(const document::TextStyle& s) {
  const bool points = s.bytes[sf::kPointUnit] != 0;
  const double k = points ? kPointsPerMillimetre : 1.0;
  const char* unit = points ? "ﾎﾟｲﾝﾄ" : "mm";
  const char* number = points ? "%.1f" : "%.2f";
  auto value = [&](int offset) {
    return platform::FormatC(number, StyleDouble(s, offset) * k) + unit;
  };
  return "高さ：" + value(sf::kHeight) + " x 幅：" + value(sf::kWidth) + " x 間隔：" +
         value(sf::kSpacing) + " x 改行幅：" + value(sf::kLineSpacing);
}

}  // namespace

std::string UnitName(int code) {
  static const struct {
    int code;
    const char* name;
  } kNames[] = {{1, "度分秒"},        {2, "度"},          {16, "ｷﾛﾒｰﾄﾙ"},
                {17, "ﾒｰﾄﾙ"},         {18, "ｾﾝﾁﾒｰﾄﾙ"},    {19, "ﾐﾘﾒｰﾄﾙ"},
                {20, "ﾌｨｰﾄ"},         {21, "ｲﾝﾁ"},        {22, "ﾔｰﾄﾞ"},
                {23, "間"},           {24, "尺"},         {25, "寸"},
                {32, "平方ｷﾛﾒｰﾄﾙ"},   {33, "平方ﾒｰﾄﾙ"},   {34, "平方ｾﾝﾁﾒｰﾄﾙ"},
                {35, "平方ﾐﾘﾒｰﾄﾙ"},   {36, "平方ﾌｨｰﾄ"},   {37, "平方ｲﾝﾁ"},
                {38, "平方ﾔｰﾄﾞ"},     {48, "坪"},         {49, "ﾍｸﾀｰﾙ"},
                {50, "ｱｰﾙ"},          {51, "ｴｰｶｰ"},       {52, "畳"}};
  for (const auto& n : kNames)
    if (n.code == code) return n.name;
  return kNotSet;
}

std::string DescribeTextStyle(const document::TextStyle* style, bool numeric) {
  if (style == nullptr) return kNotSet;
  const document::TextStyle& s = *style;
  const std::string face = StyleFaceName(s);
  std::string out = "フォント名：" + platform::Cp932ToUtf8(face) + "\n";
  out += SizeLine(s);
  // The face decides here, in any letter case, not the font kind byte.
  if (!platform::EqualsCp932NoCase(face, kVectorFontFace)) {
    out += "\n";
    std::string decorations;
    if (s.bytes[sf::kBold]) decorations += " ﾎﾞｰﾙﾄﾞ ";
    if (s.bytes[sf::kItalic]) decorations += " ｲﾀﾘｯｸ ";
    if (s.bytes[sf::kUnderline]) decorations += " 下線 ";
    if (s.bytes[sf::kStrikeout]) decorations += " 取消し線 ";
    out += decorations.empty() ? "文字飾り：なし\n" : "文字飾り：" + decorations + "\n";
  } else {
    out += platform::FormatC(" x 傾き：%.1f", StyleDouble(s, sf::kSlant));
    out += s.bytes[sf::kVertical] ? " 縦書き\n" : "\n";
  }
  // The box flag wins over the fit kind; a fit kind above 2 adds no placement words.
  if (s.bytes[sf::kBoxText])
    out += "作図領域指定";
  else if (s.bytes[sf::kFitKind] == 0)
    out += "配置点指定";
  else if (s.bytes[sf::kFitKind] == 1)
    out += "幅固定均等割付";
  else if (s.bytes[sf::kFitKind] == 2)
    out += "間隔固定均等割付";
  out += s.bytes[sf::kScaleIndependent] ? " + 出力スケールで指示" : " + 実スケールで指示";
  if (numeric) {
    out += " 単位：" + UnitName(s.bytes[sf::kUnit]);
    static const char* const kItems[] = {"長さ", "面積", "角度", "半径", "直径"};
    const int item = s.bytes[sf::kItem];
    out += " 表示要素：";
    // Item 1 reads entry 0 and item 5 entry 4; 0 or a value above 5 must not reach the array.
    out += item >= 1 && item <= 5 ? kItems[item - 1] : kNotSet;
    if (s.bytes[sf::kHi5] == 0) {
      const std::uint8_t options = s.bytes[sf::kNumericFlags];
      if (options & sf::kDropTrailingZeros) out += "+末尾０削除";
      if (options & sf::kRoundToFive) out += "+０／５丸め";
      if (options & sf::kGroupDigits) out += "+桁区切符号表示";
      if (options & sf::kTextGiven) out += "+書式指定";
    }
    // The byte holds a signed count: 0xFF prints as -1, not 255.
    out += platform::FormatC(" 小数点以下桁数:%d",
                             static_cast<int>(static_cast<std::int8_t>(s.bytes[sf::kDecimalCount])));
  }
  return out;
}

}  // namespace text
