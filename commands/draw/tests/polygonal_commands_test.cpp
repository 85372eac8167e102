#include <gtest/gtest.h>

#include "commands/draw/polygonal_arc_command.h"
#include "commands/draw/polygonal_circle_command.h"
#include "commands/draw/tests/draw_test_support.h"

namespace commands::draw::testing {
namespace {
}  // namespace
}  // namespace commands::draw::testing
