#pragma once

#include <webkit/webkit.h>

// The base of an object that a web view keeps for itself, `T`: made on first use and freed with
// the view, under the key `T::AttachmentKey`. T's constructor takes the view.
template <class T>
class TViewAttachment {
 public:
  // The T of `view`.
  static T& Of(WebKitWebView* view) {
    if (auto* attached = static_cast<T*>(g_object_get_data(G_OBJECT(view), T::AttachmentKey)))
      return *attached;
    auto* attached = new T(view);
    g_object_set_data_full(G_OBJECT(view), T::AttachmentKey, attached,
                           [](gpointer data) { delete static_cast<T*>(data); });
    return *attached;
  }

  TViewAttachment(const TViewAttachment&) = delete;
  TViewAttachment& operator=(const TViewAttachment&) = delete;

 protected:
  TViewAttachment() = default;
  ~TViewAttachment() = default;
};
