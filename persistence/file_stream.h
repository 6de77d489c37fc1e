#pragma once

#include <cstdint>
#include <string>

#include "persistence/file_handle.h"
#include "persistence/stream.h"

// A stream over one open file; the destructor closes it.
class TFileStream : public TStream {
 public:
  // An existing regular file, for reading; others may read it too but not write it meanwhile
  // (between programs that lock the file as this one does: an advisory lock). Fails with
  // EFOpenError "Cannot open file \"%s\". %s": the full path and the system's text for the error.
  explicit TFileStream(const std::string& path);
  // A file that the caller has opened.
  explicit TFileStream(TFileHandle handle) : handle_(std::move(handle)) {}

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

  // The system's error code of the last read or write that stopped short; 0 if none did.
  int LastError() const { return lastError_; }

 protected:
  int Handle() const { return handle_.Get(); }

 private:
  template <class TBytes, class TTransfer>
  std::int64_t Transfer(TBytes* buffer, std::int64_t count, TTransfer transfer);

  TFileHandle handle_;
  int lastError_ = 0;
};
