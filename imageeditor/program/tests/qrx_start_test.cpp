/*
 * Checks how a mixed command line is divided: the runner's words keep their order in one list, the
 * image editor's own in another.
 */
#include "imageeditor/program/qrx_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace imageeditor {
namespace {

TEST(QrxStartTest, QtOptionsAndUnknownLongOptionsGoToTheRunner) {
  std::vector<std::string> words = {"qrx", "-platform", "offscreen", "a.png", "--frobnicate",
                                    "-style=fusion", "--Browse", "b", "--screenshot", "p.png"};
  std::vector<char*> argv;
  // These pointers lead into the strings' own buffers, so words must not grow or change while argv
  // is in use.
  for (std::string& word : words) argv.push_back(word.data());
  const QrxArguments split = SplitQrxArguments(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(split.shared, (std::vector<std::string>{"qrx", "-platform", "offscreen", "--frobnicate",
                                                     "-style=fusion", "--screenshot", "p.png"}));
  EXPECT_EQ(split.own, (std::vector<std::string>{"a.png", "--Browse", "b"}));
}

}  // namespace
}  // namespace imageeditor
