/*
 * Shows GTK's save dialog without blocking and passes the outcome to the caller's answer, through
 * whichever of two GTK interfaces the headers offer. In both variants the answer moves to the
 * heap, because it must outlive the call, and reaches the callback as its data pointer. The
 * callback gets a GFile or null, lets PathOf turn it into the answer's argument, and only then
 * drops the dialog.
 */
#include "widgets/save_file_dialog.h"

#include <memory>
#include <utility>

namespace {

// The chosen file's path; nothing for a file without one (a location that is not on this machine).
std::optional<std::string> PathOf(GFile* file) {
  // Takes over the caller's reference to `file`, so a caller must not unref it again; null, which
  // a cancel gives, comes out as nothing.
  if (!file) return std::nullopt;
  char* path = g_file_get_path(file);
  g_object_unref(file);
  if (!path) return std::nullopt;
  std::string chosen(path);
  g_free(path);
  return chosen;
}

}  // namespace

// GtkFileDialog exists from GTK 4.10 on, which deprecates GtkFileChooserNative; Debian 12's 4.8 has
// only the latter. Both ask before replacing a file.
#if GTK_CHECK_VERSION(4, 10, 0)

void AskWhereToSave(GtkWindow* parent, const std::string& title, const std::string& folder,
                    const std::string& name, TSaveFileAnswer answer) {
  GtkFileDialog* dialog = gtk_file_dialog_new();
  gtk_file_dialog_set_title(dialog, title.c_str());
  gtk_file_dialog_set_modal(dialog, TRUE);
  gtk_file_dialog_set_initial_name(dialog, name.c_str());
  GFile* start = g_file_new_for_path(folder.c_str());
  gtk_file_dialog_set_initial_folder(dialog, start);
  g_object_unref(start);
  gtk_file_dialog_save(
      dialog, parent, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        // Owns the answer from here on, which frees it when the callback ends.
        std::unique_ptr<TSaveFileAnswer> answered(static_cast<TSaveFileAnswer*>(data));
        // A cancel comes as an error, which says nothing more.
        GFile* file = gtk_file_dialog_save_finish(GTK_FILE_DIALOG(source), result, nullptr);
        (*answered)(PathOf(file));
        g_object_unref(source);
      },
      new TSaveFileAnswer(std::move(answer)));
}

#else

void AskWhereToSave(GtkWindow* parent, const std::string& title, const std::string& folder,
                    const std::string& name, TSaveFileAnswer answer) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  GFile* start = g_file_new_for_path(folder.c_str());
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), start, nullptr);
  g_object_unref(start);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), name.c_str());
  // The answer belongs to the signal connection: the last function deletes it when the handler
  // goes away with the dialog, so the handler itself must not.
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkNativeDialog* native, int response, gpointer data) {
        GFile* file = response == GTK_RESPONSE_ACCEPT
                          ? gtk_file_chooser_get_file(GTK_FILE_CHOOSER(native))
                          : nullptr;
        (*static_cast<TSaveFileAnswer*>(data))(PathOf(file));
        // Drops the reference from gtk_file_chooser_native_new, which has kept the dialog alive
        // while it was shown.
        g_object_unref(native);
      }),
      new TSaveFileAnswer(std::move(answer)),
      [](gpointer data, GClosure*) { delete static_cast<TSaveFileAnswer*>(data); },
      GConnectFlags{});
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

#endif
