// The message table: every numbered text the programs show, by its number.
//
// Texts are UTF-8. Each subsystem adds its numbers to the one table in
// messages.cpp, kept sorted by number.
#pragma once

#include <string_view>

namespace platform {

// The text of message `id`, or an empty view if the table has no such entry.
std::string_view MessageText(int id);
bool HasMessage(int id);

}  // namespace platform
