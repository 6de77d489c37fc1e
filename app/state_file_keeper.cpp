#include "app/state_file_keeper.h"

#include <glibmm/main.h>

#include <memory>
#include <utility>

#include "components/memo_snapshot.h"
#include "persistence/editor_state_file.h"
#include "persistence/file_system.h"
#include "widgets/gtk_edit_control.h"

namespace {

// Writes the memo to its file. A file that could not be read is first kept beside itself;
// `unread` is cleared once that copy exists, and a failed copy fails the write, so that nothing
// is lost unseen.
void WriteMemo(const std::string& path, TMemo& memo, bool& unread) {
  if (unread) {
    if (IsExistingFile(path)) BackUpEditorStateFile(path);
    unread = false;
  }
  WriteEditorStateFile(path, memo);
}

}  // namespace

TStateFileKeeper::TStateFileKeeper(TMemo& memo, TGtkEditControl& control, TPath path)
    : memo_(memo), control_(control), path_(std::move(path)) {
  control_.OnChange = [this] { Changed(); };
  workerEnded_.connect([this] { WorkerEnded(); });
}

TStateFileKeeper::~TStateFileKeeper() {
  control_.OnChange = nullptr;
  delay_.disconnect();
  if (worker_.joinable()) worker_.join();
}

void TStateFileKeeper::Write() {
  Join();
  // On this thread the editor itself is written, its text read from the screen a slice at a time.
  WriteMemo(path_(), memo_, unread_);
  schedule_.WrittenNow();
  delay_.disconnect();
}

void TStateFileKeeper::WriteInBackground() {
  if (Writing()) return;
  copy_ =
      control_.TextSnapshotWhenIdle([this](TTextSnapshot text) { StartWorker(std::move(text)); });
  schedule_.WriteStarted();
}

void TStateFileKeeper::StartWorker(TTextSnapshot text) {
  try {
    auto snapshot = std::make_unique<TMemoSnapshot>(memo_, std::move(text));
    worker_ = std::thread(
        [this, snapshot = std::move(snapshot), path = path_(), unread = unread_]() mutable {
          // Whatever goes wrong here is tried again at the next change.
          try {
            WriteMemo(path, snapshot->Memo(), unread);
          } catch (...) {
          }
          // The copy of the text goes here rather than on the window's thread.
          snapshot.reset();
          stillUnread_ = unread;
          ended_ = true;
          workerEnded_.emit();
        });
  } catch (...) {
    // No snapshot or no thread (out of memory): as a failed write, tried again at the next change.
    schedule_.WriteEnded();
  }
}

void TStateFileKeeper::Changed() {
  if (!started_ || !schedule_.Changed()) return;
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
  return schedule_.WriteEnded();
}
