// Helpers shared by the numeric library's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "geometry/numeric/numeric_error.h"

// Runs the statement and checks that it throws the library's error with
// exactly the given message.
#define EXPECT_NUMERIC_ERROR(statement, message)                             \
  do {                                                                       \
    try {                                                                    \
      statement;                                                             \
      ADD_FAILURE() << "no exception, expected " << (message);               \
    } catch (const geometry::numeric::NumericError& error) {                 \
      EXPECT_EQ(std::string(error.what()), std::string(message));            \
    }                                                                        \
  } while (0)
