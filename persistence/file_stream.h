#pragma once

#include <cstdint>
#include <string>

#include "persistence/stream.h"

enum class TFileMode {
  // An existing file, for reading; others may read it too but not write it meanwhile.
  OpenRead,
  // A new file, or an existing one emptied, for reading and writing; nobody else may open it
  // meanwhile.
  Create,
};

// A stream over one open file; the destructor closes it. The sharing rules hold between programs
// that lock the file as this one does (an advisory lock).
class TFileStream : public TStream {
 public:
  // Fails with EFOpenError "Cannot open file \"%s\". %s" or EFCreateError "Cannot create file
  // \"%s\". %s": the full path and the system's text for the error.
  TFileStream(const std::string& path, TFileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

 private:
  int fd_;
};
