#include "preview/scroll_keeper.h"

namespace {

constexpr char World[] = "brambleby-scroll";
constexpr char Handler[] = "scroll";

// Listens in capture, ahead of every listener the page adds, so the page cannot stop the event
// before it is reported; scrolls of elements inside the page pass by.
constexpr char Reporter[] = R"js(
addEventListener('scroll', event => {
  if (event.target === document)
    webkit.messageHandlers.scroll.postMessage([scrollX, scrollY]);
}, {capture: true, passive: true});
)js";

// Runs as the async body of a function with the arguments x and y. It reports where the page
// stands afterwards also when it does not move it: that is the position the next refresh keeps.
constexpr char Restorer[] = R"js(
const restore = () => requestAnimationFrame(() => {
  if (scrollX === 0 && scrollY === 0) scrollTo(x, y);
  webkit.messageHandlers.scroll.postMessage([scrollX, scrollY]);
});
if (document.readyState === 'complete') restore();
else addEventListener('load', restore, {once: true});
)js";

double Coordinate(JSCValue* position, unsigned index) {
  JSCValue* value = jsc_value_object_get_property_at_index(position, index);
  const double coordinate = jsc_value_is_number(value) ? jsc_value_to_double(value) : 0;
  g_object_unref(value);
  return coordinate;
}

}  // namespace

TScrollKeeper::TScrollKeeper(WebKitWebView* view)
    : view_(view),
      content_(WEBKIT_USER_CONTENT_MANAGER(
          g_object_ref(webkit_web_view_get_user_content_manager(view)))) {
  g_signal_connect(content_, "script-message-received::scroll", G_CALLBACK(OnScrolled), this);
  webkit_user_content_manager_register_script_message_handler(content_, Handler, World);
  WebKitUserScript* script = webkit_user_script_new_for_world(
      Reporter, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      World, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_, script);
  webkit_user_script_unref(script);
  // The view goes before its keeper, taking this connection with it.
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
}

TScrollKeeper::~TScrollKeeper() {
  g_signal_handlers_disconnect_by_data(content_, this);
  g_object_unref(content_);
}

void TScrollKeeper::Committed() {
  if (!refreshing_) {
    // Any other page, one the user followed a link to, begins at its top.
    position_ = {};
    return;
  }
  refreshing_ = false;
  Restore(position_);
}

void TScrollKeeper::Restore(TPosition position) {
  if (position.x == 0 && position.y == 0) return;
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "x", "d", position.x);
  g_variant_dict_insert(&arguments, "y", "d", position.y);
  GVariant* values = g_variant_ref_sink(g_variant_dict_end(&arguments));
  webkit_web_view_call_async_javascript_function(view_, Restorer, -1, values, World, nullptr,
                                                 nullptr, nullptr, nullptr);
  g_variant_unref(values);
}

void TScrollKeeper::OnScrolled(WebKitUserContentManager*, JSCValue* position, gpointer keeper) {
  if (!jsc_value_is_array(position)) return;
  static_cast<TScrollKeeper*>(keeper)->position_ = {Coordinate(position, 0),
                                                    Coordinate(position, 1)};
}

void TScrollKeeper::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer keeper) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<TScrollKeeper*>(keeper)->Committed();
}
