// The numeric library reports every failure by throwing one exception type
// whose text is a fixed Japanese message. Callers outside the library catch it
// and return their empty result; the text is informative only and is never
// shown to the user.
#pragma once

#include <stdexcept>

namespace geometry::numeric {

class NumericError : public std::runtime_error {
 public:
  explicit NumericError(const char* message) : std::runtime_error(message) {}
};

[[noreturn]] void ThrowNumericError(const char* message);

// Every message the library throws.
namespace msg {
inline constexpr char kFactorialStartBelowEnd[] = "階乗の初期値が終了値より小さい";
inline constexpr char kFactorialEndBelowOne[] = "階乗の終了値が１未満";
// A product that does not fit a signed 32-bit integer.
inline constexpr char kFactorialOverflow[] = "階乗の値が大きすぎる";
inline constexpr char kDivisorZero[] = "除数が０";
inline constexpr char kIndexOutOfRange[] = "添字が配列の上限を超えている";
inline constexpr char kZeroLength[] = "長さが０です。";
inline constexpr char kLineCoefficientsZero[] = "ＸＹの係数が共に０";
inline constexpr char kAllCoefficientsZero[] = "全ての係数が０";
inline constexpr char kUnsupportedDegree[] = "適用外の次数";
inline constexpr char kNotQuadratic[] = "２次式ではない";
inline constexpr char kOrderZero[] = "次数が０";
inline constexpr char kNewtonCotesSampleCount[] = "（CNewton_Cotes）分点数が合わない";
inline constexpr char kMajorAxisZero[] = "長軸が０";
inline constexpr char kMinorAxisZero[] = "短軸が０";
inline constexpr char kArcLengthZero[] = "弧長が０になる";
inline constexpr char kNoNormalFoot[] = "頂点は円の中心";
inline constexpr char kArcLengthOrder[] =
    "（CArcOfEllipse）楕円弧の弧長を求める場合の次数が合わない";
inline constexpr char kArcLengthDivisions[] =
    "（CArcOfEllipse）楕円弧の弧長を求める場合の分割数が合わない";
inline constexpr char kArcLengthSamples[] =
    "（CArcOfEllipse）楕円弧の弧長を求める場合の分点数が合わない";
inline constexpr char kLinePairRows[] = "結果を格納する行列の行の数がおかしい。";
inline constexpr char kLinePairColumns[] = "結果を格納する行列の列の数がおかしい。";
inline constexpr char kXLengthZero[] = "Ｘ軸長が０";
inline constexpr char kYLengthZero[] = "Ｙ軸長が０";
inline constexpr char kDegreeArcLengthZero[] = "弧長が０";
}  // namespace msg

}  // namespace geometry::numeric
