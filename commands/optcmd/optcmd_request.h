// The values of an input step as the plug-in methods receive them: the four
// screen values, the 22 coordinate values, the button, the two key-state
// flags, the key code and the typed text, all by reference.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "command/input_request.h"
#include "commands/optcmd/sdk/orv_optcmd.h"

namespace command::optcmd {

// Coordinate values 1-22 of a request, numbered from 1 in this order: the
// view-plane point and the previous one (1-4), the drafter-frame point and
// the previous one (5-10), the world point and the previous one (11-16),
// the 2D anchor (17-18) and the 3D anchor (19-21); 22 is 0.
std::array<double, 22> CoordinateValues(const InputRequest& request);

// The numbers of the values the point method carries, in its order.
inline constexpr int kPointValues[8] = {11, 12, 14, 15, 5, 6, 8, 9};

// One call's argument list over its own storage; the typed text is a
// program string the plug-in may replace, freed with the list.
class RequestArguments {
 public:
  // `all_values`: all 22 coordinate values, else the eight of kPointValues.
  RequestArguments(const InputRequest& request, bool all_values, OrvOptCmdHost* host);
  ~RequestArguments();
  RequestArguments(const RequestArguments&) = delete;
  RequestArguments& operator=(const RequestArguments&) = delete;

  OrvOptCmdArg* args() { return args_.data(); }
  std::int32_t count() const { return static_cast<std::int32_t>(args_.size()); }

 private:
  OrvOptCmdHost* host_;
  std::int32_t screen_[4];
  std::vector<double> values_;
  std::int32_t keys_[4];
  char* text_ = nullptr;
  std::vector<OrvOptCmdArg> args_;
};

}  // namespace command::optcmd
