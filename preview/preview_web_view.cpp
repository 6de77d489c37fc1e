#include "preview/preview_web_view.h"

#include <unistd.h>

#include <algorithm>

namespace {

constexpr unsigned LargestPageMemory = 2048;

// How often the page's process measures itself, in seconds. The engine's own half minute lets a
// runaway script take gigabytes before it is seen; a measurement is cheap.
constexpr double MemoryPollInterval = 0.5;

WebKitWebContext* NewWebContext(unsigned memoryLimit) {
  WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(memory, memoryLimit);
  // Ended at the limit itself; below it the engine's own thresholds have it free memory first.
  webkit_memory_pressure_settings_set_kill_threshold(memory, 1.0);
  webkit_memory_pressure_settings_set_poll_interval(memory, MemoryPollInterval);
  auto* context = WEBKIT_WEB_CONTEXT(
      g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memory, nullptr));
  webkit_memory_pressure_settings_free(memory);
  return context;
}

}  // namespace

unsigned PageMemoryLimit() {
  const double megabytes = static_cast<double>(sysconf(_SC_PHYS_PAGES)) *
                           static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  return std::min(LargestPageMemory, static_cast<unsigned>(megabytes / 2));
}

WebKitWebView* NewPreviewWebView(unsigned memoryLimit) {
  WebKitWebContext* context = NewWebContext(memoryLimit);
  WebKitNetworkSession* session = webkit_network_session_new_ephemeral();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "network-session", session, nullptr));
  // The view holds both from here on.
  g_object_unref(session);
  g_object_unref(context);
  return view;
}
