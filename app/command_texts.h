// The texts of a command id as the program shows them beside its picture:
// a description and a short name, held as "description\nshort name" the
// way the tool tips, the tool-bar dialog and key assignment read them.
// Menu commands take their menu item's text; the page turn, the empty
// cell and the numeric text command (on no menu) have texts of their own.
#pragma once

#include <string>

// The whole text; empty for an id the program has no text for.
std::string CommandStringText(int id);
// The part after the line break, or the whole text when it has none (or
// the break stands first).
std::string CommandShortName(int id);
// The part before the line break, or the whole text when it has none.
std::string CommandDescription(int id);
