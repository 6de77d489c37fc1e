#include "persistence/replacement_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "persistence/file_errors.h"
#include "persistence/file_place.h"
#include "persistence/file_stream.h"
#include "persistence/temporary_file.h"

namespace {

// The target's folder, cleared of the strays of killed copies.
TFilePlace PlaceOf(const std::string& target) {
  TFilePlace place = OpenPlaceOf(target);
  if (place.error != 0) throw CreateFileError(target, place.error);
  RemoveStrayTemporaryFiles(place.folder.Get());
  return place;
}

TTemporaryFile TemporaryIn(const TFilePlace& place, const std::string& target) {
  TTemporaryFile temporary = CreateTemporaryFile(place.folder.Get());
  if (temporary.error != 0) throw CreateFileError(target, temporary.error);
  return temporary;
}

// The temporary file, removed unless it has been renamed over the target.
class TReplacement {
 public:
  TReplacement(const std::string& target, mode_t mode)
      : target_(target),
        mode_(mode),
        place_(PlaceOf(target)),
        temporary_(TemporaryIn(place_, target)),
        fd_(temporary_.handle.Get()),
        stream_(std::move(temporary_.handle)) {}
  ~TReplacement() {
    // Removed while it is still locked, so that no other copy takes it for a stray meanwhile.
    if (!committed_) ::unlinkat(place_.folder.Get(), temporary_.name.c_str(), 0);
  }
  TReplacement(const TReplacement&) = delete;
  TReplacement& operator=(const TReplacement&) = delete;

  TFileStream& Stream() { return stream_; }

  void Commit() {
    // The mode only now: a killed write leaves a file that its user alone can read, and that the
    // next write can open to see that no copy holds it.
    if (::fchmod(fd_, mode_) != 0) throw CreateFileError(target_, errno);
    if (::fsync(fd_) != 0) throw WriteFileError(target_, errno);
    const int folder = place_.folder.Get();
    if (::renameat(folder, temporary_.name.c_str(), folder, place_.name.c_str()) != 0)
      throw CreateFileError(target_, errno);
    committed_ = true;
    // It is the target now: another copy may read it at once.
    ::flock(fd_, LOCK_UN);
    SyncFolder();
  }

 private:
  // The rename has happened either way; this only makes it survive a power cut sooner.
  void SyncFolder() const {
    TFileHandle folder(::openat(place_.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder) ::fsync(folder.Get());
  }

  std::string target_;
  mode_t mode_;
  TFilePlace place_;
  TTemporaryFile temporary_;
  int fd_;
  TFileStream stream_;
  bool committed_ = false;
};

}  // namespace

void ReplaceFile(const std::string& target, mode_t mode,
                 const std::function<void(TStream&)>& writeContent) {
  TReplacement replacement(target, mode);
  try {
    writeContent(replacement.Stream());
  } catch (const EWriteError&) {
    // A stream that stopped short knows why; other write errors have no cause to add.
    if (int error = replacement.Stream().LastError()) throw WriteFileError(target, error);
    throw;
  }
  replacement.Commit();
}
