/*
 * Keeps the one program-wide host pointer, which it does not own.
 */
#include "view/input/view_host.h"

namespace view {

namespace {
ViewHost* g_host = nullptr;
}  // namespace

ViewHost* TheViewHost() { return g_host; }
void SetViewHost(ViewHost* host) { g_host = host; }

}  // namespace view
