/*
 * Runs JavaScript in a web view and turns WebKit's asynchronous answer into a plain return value.
 * Each call keeps a TResult in its own stack frame and hands WebKit the address; Keep fills it in
 * from the main loop, which Await turns until `done` is set. The frame must outlive the callback,
 * so neither function may return before Await does.
 */
#include "tests/window/page_scripts.h"

#include <glib.h>

namespace {

struct TResult {
  bool done = false;
  std::string value;
};

using TFinish = JSCValue* (*)(WebKitWebView*, GAsyncResult*, GError**);

// The callback of either call: keeps the value, or the error, as text.
template <TFinish Finish>
void Keep(GObject* source, GAsyncResult* async, gpointer data) {
  auto* result = static_cast<TResult*>(data);
  GError* error = nullptr;
  if (JSCValue* value = Finish(WEBKIT_WEB_VIEW(source), async, &error)) {
    char* text = jsc_value_to_string(value);
    result->value = text;
    g_free(text);
    g_object_unref(value);
  } else {
    result->value = std::string("error: ") + error->message;
    g_error_free(error);
  }
  // Set after success and failure alike, since Await loops until it is.
  result->done = true;
}

// WebKit answers every call, a failed one too, so this ends.
std::string Await(const TResult& outcome) {
  while (!outcome.done) g_main_context_iteration(nullptr, TRUE);
  return outcome.value;
}

}  // namespace

std::string EvaluateInPage(WebKitWebView* view, const std::string& script) {
  TResult outcome;
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                      Keep<webkit_web_view_evaluate_javascript_finish>, &outcome);
  return Await(outcome);
}

std::string RunInTestWorld(WebKitWebView* view, const std::string& body) {
  TResult outcome;
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), -1, nullptr, "brambleby-test", nullptr, nullptr,
      Keep<webkit_web_view_call_async_javascript_function_finish>, &outcome);
  return Await(outcome);
}
