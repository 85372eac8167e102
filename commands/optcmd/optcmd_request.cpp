/*
 * Flattens one input step into an argument list whose entries point into the object holding the
 * values. The constructor copies the request, so a plug-in writes to the copies, and the list is
 * usable only while the object lives.
 */
#include "commands/optcmd/optcmd_request.h"

namespace command::optcmd {

std::array<double, 22> CoordinateValues(const InputRequest& r) {
  return {r.view_point.x,         r.view_point.y,         r.prev_view_point.x,    r.prev_view_point.y,
          r.drafter_point.x,      r.drafter_point.y,      r.drafter_point.z,      r.prev_drafter_point.x,
          r.prev_drafter_point.y, r.prev_drafter_point.z, r.world.x,              r.world.y,
          r.world.z,              r.prev_world.x,         r.prev_world.y,         r.prev_world.z,
          r.anchor2d.x,           r.anchor2d.y,           r.anchor3d.x,           r.anchor3d.y,
          r.anchor3d.z,           0.0};
}

RequestArguments::RequestArguments(const InputRequest& request, bool all_values, OrvOptCmdHost* host)
    : host_(host),
      screen_{request.cursor.x, request.cursor.y, request.prev_cursor.x, request.prev_cursor.y},
      keys_{request.button, static_cast<std::int32_t>(request.flags), static_cast<std::int32_t>(request.prev_flags),
            request.key} {
  const std::array<double, 22> values = CoordinateValues(request);
  if (all_values) {
    values_.assign(values.begin(), values.end());
  } else {
    // The numbers count from 1, so 11 reads index 10, the world x.
    for (const int number : kPointValues) values_.push_back(values[static_cast<std::size_t>(number - 1)]);
  }
  text_ = host_->new_string(host_, request.text.c_str());
  for (std::int32_t& v : screen_) args_.push_back({ORV_OPTCMD_I4, 0, &v});
  // These are addresses of vector elements, so values_ must have its final size by now; growing it
  // later would leave them dangling.
  for (double& v : values_) args_.push_back({ORV_OPTCMD_R8, 0, &v});
  for (std::int32_t& v : keys_) args_.push_back({ORV_OPTCMD_I4, 0, &v});
  args_.push_back({ORV_OPTCMD_STR, 0, &text_});
}

// Frees the pointer text_ holds at the end, which may be the plug-in's replacement.
RequestArguments::~RequestArguments() { host_->free_string(host_, text_); }

}  // namespace command::optcmd
