// The title of a drawing window with the projection its view shows.
#pragma once

#include <string>
#include <string_view>

// Cuts `title` before its first " - [" and, when `projection_name` is not
// empty, appends " - [name]"; so a title never carries two suffixes.
std::string TitleWithProjection(std::string_view title, std::string_view projection_name);
