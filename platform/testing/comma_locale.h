// Runs a test's body with the process in a comma-decimal locale, as a user's
// process is after Qt's start-up under LC_ALL=de_DE.UTF-8, and puts the
// previous locale back afterwards. The locale must be installed (the test
// set-up generates it); without it the test fails, since it would prove
// nothing.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace platform::testing {

class CommaLocale {
 public:
  CommaLocale() {
    const char* now = std::setlocale(LC_ALL, nullptr);
    previous_ = now ? now : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
      if (std::setlocale(LC_ALL, name)) break;
    const char* point = std::localeconv()->decimal_point;
    EXPECT_STREQ(point, ",") << "the de_DE.UTF-8 locale is missing: run the test set-up "
                                "(scripts/test.sh generates it with localedef)";
  }
  ~CommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

 private:
  std::string previous_;
};

}  // namespace platform::testing
