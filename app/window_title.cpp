/*
 * Builds a drawing window's title from a bare or already suffixed one.
 */
#include "app/window_title.h"

std::string TitleWithProjection(std::string_view title, std::string_view projection_name) {
  // With no suffix, find returns npos and substr keeps the whole title.
  std::string result(title.substr(0, title.find(" - [")));
  if (!projection_name.empty()) {
    result += " - [";
    result += projection_name;
    result += "]";
  }
  return result;
}
