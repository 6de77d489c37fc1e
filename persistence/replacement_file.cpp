#include "persistence/replacement_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "persistence/background_flush.h"
#include "persistence/file_errors.h"
#include "persistence/file_stream.h"
#include "persistence/temporary_file.h"
#include "persistence/write_behind_stream.h"

namespace {

// The disk is asked to flush the new file's bytes a piece at a time as they come, so that it
// writes them while the rest is made, and the flush at the end has little left to wait for.
constexpr std::int64_t FlushedEvery = 2 << 20;

class TReplacementStream : public TFileStream {
 public:
  explicit TReplacementStream(TFileHandle handle) : TFileStream(std::move(handle)) {}

  std::int64_t Write(const void* buffer, std::int64_t count) override {
    // A flush that failed fails the writing at once: what it lost is not on the disk.
    if (flush_.Error() != 0) return 0;
    const std::int64_t written = TFileStream::Write(buffer, count);
    unflushed_ += written;
    if (unflushed_ >= FlushedEvery) {
      flush_.Written();
      unflushed_ = 0;
    }
    return written;
  }

  // Why the writing stopped short or a flush failed; 0 if neither.
  int LastError() {
    const int error = TFileStream::LastError();
    return error != 0 ? error : flush_.Error();
  }

  // Waits for the flush under way; the error of the first that failed, or 0.
  int FinishFlushes() { return flush_.Finish(); }

 private:
  std::int64_t unflushed_ = 0;
  TBackgroundFlush flush_{Handle()};
};

// A temporary file in the folder, cleared of the strays of killed copies first.
TTemporaryFile TemporaryIn(int folderFd, const std::string& target) {
  RemoveStrayTemporaryFiles(folderFd);
  TTemporaryFile temporary = CreateTemporaryFile(folderFd);
  if (temporary.error != 0) throw CreateFileError(target, temporary.error);
  return temporary;
}

// The temporary file, removed unless it has been renamed over the target.
class TReplacement {
 public:
  TReplacement(int folderFd, const std::string& name, const std::string& target, mode_t mode)
      : folder_(folderFd),
        name_(name),
        target_(target),
        mode_(mode),
        temporary_(TemporaryIn(folderFd, target)),
        fd_(temporary_.handle.Get()),
        stream_(std::move(temporary_.handle)) {}
  ~TReplacement() {
    // Removed while it is still locked, so that no other copy takes it for a stray meanwhile.
    if (!committed_) ::unlinkat(folder_, temporary_.name.c_str(), 0);
  }
  TReplacement(const TReplacement&) = delete;
  TReplacement& operator=(const TReplacement&) = delete;

  TReplacementStream& Stream() { return stream_; }

  std::optional<TFileIdentity> Commit() {
    if (const int error = stream_.FinishFlushes()) throw WriteFileError(target_, error);
    // The mode only now: a killed write leaves a file that its user alone can read, and that the
    // next write can open to see that no copy holds it.
    if (::fchmod(fd_, mode_) != 0) throw CreateFileError(target_, errno);
    if (::fsync(fd_) != 0) throw WriteFileError(target_, errno);
    // Taken before the rename, which changes neither: after it, another program may already
    // have replaced the file at the target.
    std::optional<TFileIdentity> identity = FileIdentityOf(fd_);
    // The mode given again changes the file's status after the flush, which has most often
    // outlasted the clock's tick of the last write: an identity settled so saves the next unchanged
    // close a comparison.
    if (identity && !identity->settled && ::fchmod(fd_, mode_) == 0) identity = FileIdentityOf(fd_);
    if (::renameat(folder_, temporary_.name.c_str(), folder_, name_.c_str()) != 0)
      throw CreateFileError(target_, errno);
    committed_ = true;
    // It is the target now: another copy may read it at once.
    ::flock(fd_, LOCK_UN);
    SyncFolder();
    return identity;
  }

 private:
  // The rename has happened either way; this only makes it survive a power cut sooner. The folder
  // is held for its path alone, which cannot be flushed; "." in it is the same folder.
  void SyncFolder() const {
    TFileHandle folder(::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder) ::fsync(folder.Get());
  }

  int folder_;
  const std::string& name_;
  const std::string& target_;
  mode_t mode_;
  TTemporaryFile temporary_;
  int fd_;
  TReplacementStream stream_;
  bool committed_ = false;
};

}  // namespace

std::optional<TFileIdentity> ReplaceFile(int folderFd, const std::string& name,
                                         const std::string& target, mode_t mode,
                                         const std::function<void(TStream&)>& writeContent) {
  TReplacement replacement(folderFd, name, target, mode);
  try {
    TWriteBehindStream behind(replacement.Stream());
    writeContent(behind);
    behind.Finish();
  } catch (const EWriteError&) {
    // A stream that stopped short knows why; other write errors have no cause to add.
    if (int error = replacement.Stream().LastError()) throw WriteFileError(target, error);
    throw;
  }
  return replacement.Commit();
}
