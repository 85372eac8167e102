// The suites the host puts into a filter's record besides its own routines:
// buffer and handle memory, the (empty) resources, the image services and
// drawing a filter's pixels into its own window. Callable from any thread:
// a run's processing loop calls them on its worker.
#pragma once

#include <cstddef>

#include "imageeditor/processing/plugins/sdk/qrx_filter.h"

namespace imageeditor {

const QrxBufferProcs& PluginBufferSuite();
const QrxHandleProcs& PluginHandleSuite();
const QrxResourceProcs& PluginResourceSuite();
const QrxImageServicesProcs& PluginImageServicesSuite();
int16_t PluginDisplayPixels(const QrxPixelMap* source, const QrxRect* source_rect, int32_t row,
                            int32_t column, void* target);

// The buffers a run left allocated, freed when it ends.
void FreePluginBuffers();
// Every handle still live, disposed with the kept parameters.
void DisposePluginHandles();
std::size_t LivePluginBuffers();
std::size_t LivePluginHandles();

}  // namespace imageeditor
