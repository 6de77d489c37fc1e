/*
 * Builds the size query and whole-buffer transfers on the virtual calls, turning a short count
 * into an exception.
 */
#include "persistence/stream.h"

#include "persistence/stream_errors.h"

std::int64_t TStream::Size() {
  // Measuring moves the position, so it is restored.
  std::int64_t position = Position();
  std::int64_t size = Seek(0, TSeekOrigin::End);
  SetPosition(position);
  return size;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(SWriteError);
}
