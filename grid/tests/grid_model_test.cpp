#include <gtest/gtest.h>

#include "grid/sheet/grid_sheet.h"

namespace grid {
namespace {

TEST(GridModel, Builds) { CGridSheet sheet; EXPECT_EQ(sheet.Create(1, 1, nullptr, 3, 4), 1); }

}  // namespace
}  // namespace grid
