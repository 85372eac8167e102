// The readable description of a text style that style lists and dialogs
// show: face, sizes, decorations or slant, placement and, for numeric
// texts, unit, display element, options and decimals.
#pragma once

#include <string>

#include "text/text_style.h"

namespace text {

// The description in UTF-8; "指定なし" without a style.
std::string DescribeTextStyle(const document::TextStyle* style, bool numeric);

// The name of a unit code in style descriptions and unit choosers (UTF-8);
// "指定なし" for a code without one.
std::string UnitName(int unit_code);

}  // namespace text
