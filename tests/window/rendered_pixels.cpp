/*
 * Draws a widget offscreen with its own window's renderer, downloads the picture into memory and
 * picks one pixel from it. The widget must already be shown in a window, which supplies the
 * renderer, and the point must lie inside it.
 */
#include "tests/window/rendered_pixels.h"

#include <gtk/gtk.h>

#include <vector>

TPixel RenderedPixel(Gtk::Widget& widget, int x, int y) {
  GtkWidget* gtkWidget = widget.gobj();
  const int width = gtk_widget_get_width(gtkWidget);
  const int height = gtk_widget_get_height(gtkWidget);
  GdkPaintable* paintable = gtk_widget_paintable_new(gtkWidget);
  GtkSnapshot* snapshot = gtk_snapshot_new();
  gdk_paintable_snapshot(paintable, snapshot, width, height);
  // This also frees the snapshot, which is why only the texture, node and paintable are released
  // below.
  GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
  GskRenderer* renderer = gtk_native_get_renderer(gtk_widget_get_native(gtkWidget));
  graphene_rect_t viewport;
  graphene_rect_init(&viewport, 0, 0, static_cast<float>(width), static_cast<float>(height));
  GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &viewport);
  std::vector<guchar> pixels(static_cast<std::size_t>(width * height * 4));
  gdk_texture_download(texture, pixels.data(), static_cast<gsize>(width * 4));
  g_object_unref(texture);
  gsk_render_node_unref(node);
  g_object_unref(paintable);
  // Downloaded as Cairo's ARGB32: blue, green, red, alpha in memory on this machine.
  const guchar* pixel = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
  return {pixel[2], pixel[1], pixel[0]};
}
