/*
 * Turns WebKit's asynchronous script call into a blocking one by running the default main context
 * until the callback has stored a result.
 */
#include "tests/window/test_world.h"

#include <glib.h>

std::string RunInTestWorld(WebKitWebView* view, const std::string& body) {
  // The callback writes to this object on the stack, so the function must not return before `done`
  // is set, on success and on failure alike.
  struct TResult {
    bool done = false;
    std::string value;
  } outcome;
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), -1, nullptr, "brambleby-test", nullptr, nullptr,
      +[](GObject* source, GAsyncResult* async, gpointer data) {
        auto* result = static_cast<TResult*>(data);
        GError* error = nullptr;
        if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
                WEBKIT_WEB_VIEW(source), async, &error)) {
          char* text = jsc_value_to_string(value);
          result->value = text;
          g_free(text);
          g_object_unref(value);
        } else {
          result->value = std::string("error: ") + error->message;
          g_error_free(error);
        }
        result->done = true;
      },
      &outcome);
  while (!outcome.done) g_main_context_iteration(nullptr, TRUE);
  return outcome.value;
}
