#include "persistence/file_errors.h"

#include <filesystem>
#include <system_error>

namespace {

struct TRefusalText {
  int refusal;
  const char* text;
};

constexpr TRefusalText RefusalTexts[] = {
    {NotRegularFile, "Not a regular file"},
    {ForeignLink, "A symbolic link that another user owns"},
};

std::string FullPath(const std::string& path) {
  std::error_code ignored;
  std::filesystem::path full = std::filesystem::absolute(path, ignored);
  return full.empty() ? path : full.lexically_normal().string();
}

std::string Detail(const std::string& path, int error) {
  return "\"" + FullPath(path) + "\". " + SystemErrorText(error);
}

}  // namespace

// Trailing dots and white space would clash with the message around the text.
std::string SystemErrorText(int error) {
  for (const TRefusalText& refusal : RefusalTexts)
    if (refusal.refusal == error) return refusal.text;
  std::string text = std::error_code(error, std::generic_category()).message();
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
    text.pop_back();
  return text;
}

EFOpenError OpenFileError(const std::string& path, int error) {
  return EFOpenError("Cannot open file " + Detail(path, error));
}

EFCreateError CreateFileError(const std::string& path, int error) {
  return EFCreateError("Cannot create file " + Detail(path, error));
}

EWriteError WriteFileError(const std::string& path, int error) {
  std::string message = SWriteError;
  message += " in file ";
  message += Detail(path, error);
  return EWriteError(message);
}
