#pragma once

#include <glibmm/dispatcher.h>
#include <sigc++/connection.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "components/text_snapshot.h"
#include "persistence/file_identity.h"
#include "persistence/write_schedule.h"
#include "widgets/editor/idle_buffer_copy.h"

class TGtkEditControl;
class TMemo;

// Keeps the editor's state file current while the program runs: a while after the text or a
// stored setting changes, the editor is written exactly as a close would write it then. The
// window's thread only takes a snapshot, its text a slice at a time while the loop is idle; the
// writing happens on a thread of its own, so that typing never waits for it. A failed background
// write is told (OnBackgroundWriteFailed) and tried again at the next change, or after a while
// without one (TWriteSchedule::RetryDelay), until a write succeeds (OnWritten). The same rule
// holds for every write: a state file that could not be read at start is kept as ".bak" before
// the first write that replaces it. A write that would change nothing in the file is left out.
class TStateFileKeeper {
 public:
  // `path` is where the state file lives, as decided at the start.
  TStateFileKeeper(TMemo& memo, TGtkEditControl& control, std::string path);
  ~TStateFileKeeper();
  TStateFileKeeper(const TStateFileKeeper&) = delete;
  TStateFileKeeper& operator=(const TStateFileKeeper&) = delete;

  // Reads the editor from the file at the path, as ReadEditorStateFile does, and fails as it
  // fails; a file that was not read whole is kept before the first write replaces it.
  void Read();
  // Changes from now on are written in the background.
  void Start() { started_ = true; }
  // Never writes the file from now on, neither in the background nor when asked to: another copy
  // of the program has it open and writes it.
  void KeepReadOnly() { readOnly_ = true; }
  // Writes the editor now, on this thread, after the background write in flight, if any; fails
  // as the write fails. A read-only copy writes nothing, and neither does a write of the editor
  // as the file holds it: unchanged since this program last wrote the file, when nothing else has
  // written it since, or else found the same by a comparison with the file.
  void Write();
  // Starts a background write unless one is in flight or the copy is read-only.
  void WriteInBackground();
  bool Writing() const { return (copy_ && copy_->Copying()) || worker_.joinable(); }

  // A background write failed; `failure` is its message, as the error box would show it.
  std::function<void(const std::string& failure)> OnBackgroundWriteFailed;
  // A write succeeded, in the background or at a close.
  std::function<void()> OnWritten;

 private:
  void Changed();
  void DelayEnded();
  // The text is copied: the write goes on on its own thread.
  void StartWorker(TTextSnapshot text);
  void WorkerEnded();
  // Waits for the background write in flight and takes in what it did; true when the next one
  // is due.
  bool Join();
  // Takes in how the background write that just ended went.
  void BackgroundWriteEnded(std::exception_ptr failure);
  void Written();
  // Whether the file holds the editor as it stands, so that a write would change nothing.
  bool FileHoldsEditor();

  TMemo& memo_;
  TGtkEditControl& control_;
  const std::string path_;
  bool unread_ = false;
  // Counts the changes to the editor's text and settings.
  std::uint64_t changes_ = 0;
  // The count when the file was last read into the editor or written from it, and the file as it
  // was when it was last known to hold the editor at that count (written, or compared).
  std::optional<std::uint64_t> fileChanges_;
  std::optional<TFileIdentity> knownFile_;
  bool started_ = false;
  bool readOnly_ = false;
  TWriteSchedule schedule_;
  sigc::connection delay_;
  // The failed background writes in a row, and the wait for the next try.
  int failures_ = 0;
  sigc::connection retry_;
  std::unique_ptr<TIdleBufferCopy> copy_;
  Glib::Dispatcher workerEnded_;
  std::thread worker_;
  // Set by the worker before it ends; read once it has been joined.
  std::atomic<bool> ended_ = false;
  bool stillUnread_ = false;
  // The count at the background write's snapshot, and the file that it left.
  std::uint64_t workerChanges_ = 0;
  std::optional<TFileIdentity> workerWrote_;
  std::exception_ptr failure_;
};
