#include "preview/page_origin.h"

#include <string>
#include <string_view>

namespace {

constexpr char NotAnswered[] = "这个地址没有内容：只有 brambleby://page/ 是页面";

// The address without its fragment: a jump within the page stays on it.
std::string_view WithoutFragment(std::string_view uri) {
  return uri.substr(0, uri.find('#'));
}

// A navigation to a local file, or to an address of the program's own scheme that is not the
// page's.
bool Refused(std::string_view uri) {
  gchar* scheme = g_uri_parse_scheme(std::string(uri).c_str());
  const std::string_view name = scheme ? scheme : "";
  const bool refused = name == "file" || (name == TPageOrigin::Scheme &&
                                          WithoutFragment(uri) != TPageOrigin::PageUri);
  g_free(scheme);
  return refused;
}

}  // namespace

void TPageOrigin::Register(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, Scheme, OnRequest, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(context), Scheme);
}

TPageOrigin::TPageOrigin(WebKitWebView* view) : view_(view), page_(g_bytes_new_static(nullptr, 0)) {
  // The view goes before its origin, taking this connection with it.
  g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
}

TPageOrigin::~TPageOrigin() {
  g_bytes_unref(page_);
}

void TPageOrigin::Load(GBytes* bytes) {
  g_bytes_unref(page_);
  page_ = bytes ? bytes : g_bytes_new_static(nullptr, 0);
  Reload();
}

// Through the page's address, at the price of its answer's round trip (about a millisecond), not
// with webkit_web_view_load_bytes at PageUri: the engine leaves a page loaded that way out of the
// view's back/forward list, so that going back after a link skips it, gives it no navigation
// timing, and reads it as UTF-8 whatever charset it declares.
void TPageOrigin::Reload() {
  webkit_web_view_load_uri(view_, PageUri);
}

void TPageOrigin::Answer(WebKitURISchemeRequest* request) const {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(page_);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(g_bytes_get_size(page_)),
                                   "text/html");
  g_object_unref(stream);
}

// Only the page's own address is answered, and only to a view of the preview: a request from no
// view (a worker's) gets nothing either.
void TPageOrigin::OnRequest(WebKitURISchemeRequest* request, gpointer) {
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  if (view && WithoutFragment(webkit_uri_scheme_request_get_uri(request)) == PageUri) {
    Of(view).Answer(request);
    return;
  }
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, NotAnswered);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

gboolean TPageOrigin::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  if (!Refused(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))))
    return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}
