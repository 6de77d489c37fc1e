#include "app/state_file_keeper.h"

#include <glibmm/main.h>

#include <memory>
#include <utility>

#include "app/error_box.h"
#include "components/memo_snapshot.h"
#include "persistence/editor_state_file.h"
#include "persistence/state_file_location.h"
#include "widgets/editor/gtk_edit_control.h"

namespace {

// Writes the memo to its file. A file that could not be read is first kept beside itself;
// `unread` is cleared once the write that keeps it has succeeded, and a failed copy fails the
// write, so that nothing is lost unseen. Returns the file it left.
std::optional<TFileIdentity> WriteMemo(const std::string& path, TMemo& memo, bool& unread) {
  MakeStateFileFolder(path);
  std::optional<TFileIdentity> written = WriteEditorStateFile(path, memo, unread);
  unread = false;
  return written;
}

}  // namespace

TStateFileKeeper::TStateFileKeeper(TMemo& memo, TGtkEditControl& control, std::string path)
    : memo_(memo), control_(control), path_(std::move(path)) {
  control_.OnChange = [this] { Changed(); };
  workerEnded_.connect([this] { WorkerEnded(); });
}

TStateFileKeeper::~TStateFileKeeper() {
  control_.OnChange = nullptr;
  delay_.disconnect();
  retry_.disconnect();
  if (worker_.joinable()) worker_.join();
}

void TStateFileKeeper::Read() {
  unread_ = true;
  unread_ = !ReadEditorStateFile(path_, memo_);
  // Read whole, the file may still differ from what a write gives: the editor keeps what the
  // file does not hold.
  fileChanges_ = changes_;
  knownFile_.reset();
}

void TStateFileKeeper::Write() {
  Join();
  if (readOnly_) return;
  if (!FileHoldsEditor()) {
    // On this thread the editor itself is written, its text read from the screen a slice at a
    // time.
    knownFile_ = WriteMemo(path_, memo_, unread_);
    fileChanges_ = changes_;
  }
  schedule_.WrittenNow();
  delay_.disconnect();
  Written();
}

// Unchanged since the file was written here or found to hold the editor, the editor is what the
// file holds unless another program has written the file since; unchanged since a read, only the
// bytes can tell. They tell as well when the file was known in a state that another program's
// write could have kept the identity of.
bool TStateFileKeeper::FileHoldsEditor() {
  if (unread_ || fileChanges_ != changes_) return false;
  const std::optional<TFileIdentity> file = FileIdentityAt(path_);
  if (knownFile_ && knownFile_->settled && file == knownFile_) return true;
  // The identity from before the comparison: a file written meanwhile is compared again.
  if (!EditorStateFileHolds(path_, memo_)) return false;
  knownFile_ = file;
  return true;
}

void TStateFileKeeper::WriteInBackground() {
  if (readOnly_ || Writing()) return;
  copy_ =
      control_.TextSnapshotWhenIdle([this](TTextSnapshot text) { StartWorker(std::move(text)); });
  schedule_.WriteStarted();
}

void TStateFileKeeper::StartWorker(TTextSnapshot text) {
  try {
    auto snapshot = std::make_unique<TMemoSnapshot>(memo_, std::move(text));
    workerChanges_ = changes_;
    worker_ = std::thread(
        [this, snapshot = std::move(snapshot), path = path_, unread = unread_]() mutable {
          // Whatever goes wrong here is told on the window's thread, and tried again.
          try {
            workerWrote_ = WriteMemo(path, snapshot->Memo(), unread);
          } catch (...) {
            failure_ = std::current_exception();
          }
          // The copy of the text goes here rather than on the window's thread.
          snapshot.reset();
          stillUnread_ = unread;
          ended_ = true;
          workerEnded_.emit();
        });
  } catch (...) {
    // No snapshot or no thread (out of memory): as a failed write.
    schedule_.WriteEnded();
    BackgroundWriteEnded(std::current_exception());
  }
}

void TStateFileKeeper::Changed() {
  ++changes_;
  if (!started_ || readOnly_ || !schedule_.Changed()) return;
  delay_ = Glib::signal_timeout().connect(
      [this] {
        DelayEnded();
        return false;
      },
      static_cast<unsigned>(TWriteSchedule::Delay.count()));
}

void TStateFileKeeper::DelayEnded() {
  if (schedule_.DelayEnded()) WriteInBackground();
}

void TStateFileKeeper::WorkerEnded() {
  // The copy is done with, unless a close took in this write and a new copy started since.
  if (copy_ && !copy_->Copying()) copy_.reset();
  // A close may have taken in this write already.
  if (ended_ && Join()) WriteInBackground();
}

// A copy under way is dropped: what waits for the write writes the editor itself.
bool TStateFileKeeper::Join() {
  if (copy_ && copy_->Copying()) {
    copy_.reset();
    return schedule_.WriteEnded();
  }
  if (!worker_.joinable()) return false;
  worker_.join();
  ended_ = false;
  unread_ = unread_ && stillUnread_;
  if (!failure_) {
    fileChanges_ = workerChanges_;
    knownFile_ = std::exchange(workerWrote_, std::nullopt);
  }
  const bool next = schedule_.WriteEnded();
  BackgroundWriteEnded(std::exchange(failure_, nullptr));
  return next;
}

void TStateFileKeeper::BackgroundWriteEnded(std::exception_ptr failure) {
  if (!failure) {
    Written();
    return;
  }
  // Tried again as if the text had changed, unless it changes first.
  retry_.disconnect();
  retry_ = Glib::signal_timeout().connect(
      [this] {
        Changed();
        return false;
      },
      static_cast<unsigned>(TWriteSchedule::RetryDelay(++failures_).count()));
  if (OnBackgroundWriteFailed)
    OnBackgroundWriteFailed(StandardErrorText(DescribeError(failure).message));
}

void TStateFileKeeper::Written() {
  failures_ = 0;
  retry_.disconnect();
  if (OnWritten) OnWritten();
}
