#include "persistence/replacement_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "persistence/file_errors.h"
#include "persistence/file_stream.h"
#include "persistence/temporary_file.h"

namespace {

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

  TFileStream& Stream() { return stream_; }

  void Commit() {
    // The mode only now: a killed write leaves a file that its user alone can read, and that the
    // next write can open to see that no copy holds it.
    if (::fchmod(fd_, mode_) != 0) throw CreateFileError(target_, errno);
    if (::fsync(fd_) != 0) throw WriteFileError(target_, errno);
    if (::renameat(folder_, temporary_.name.c_str(), folder_, name_.c_str()) != 0)
      throw CreateFileError(target_, errno);
    committed_ = true;
    // It is the target now: another copy may read it at once.
    ::flock(fd_, LOCK_UN);
    SyncFolder();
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
  TFileStream stream_;
  bool committed_ = false;
};

}  // namespace

void ReplaceFile(int folderFd, const std::string& name, const std::string& target, mode_t mode,
                 const std::function<void(TStream&)>& writeContent) {
  TReplacement replacement(folderFd, name, target, mode);
  try {
    writeContent(replacement.Stream());
  } catch (const EWriteError&) {
    // A stream that stopped short knows why; other write errors have no cause to add.
    if (int error = replacement.Stream().LastError()) throw WriteFileError(target, error);
    throw;
  }
  replacement.Commit();
}
