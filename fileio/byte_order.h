// The drawing files' little-endian field access is the platform's.
#pragma once

#include "platform/byte_order.h"

namespace fileio {

using platform::LoadF32;
using platform::LoadF64;
using platform::LoadI32;
using platform::LoadU16;
using platform::LoadU32;
using platform::StoreF32;
using platform::StoreF64;
using platform::StoreI32;
using platform::StoreU16;
using platform::StoreU32;

}  // namespace fileio
