#include "persistence/file_errors.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "components/type_info.h"

namespace {

// The texts of the program's own refusals, as names of their codes.
constexpr TIdentMapEntry RefusalTexts[] = {
    {"Not a regular file", NotRegularFile},
    {"A symbolic link that another user owns", ForeignLink},
};
const TTypeInfo Refusals{.names = RefusalTexts};

std::string FullPath(const std::string& path) {
  std::error_code ignored;
  std::filesystem::path full = std::filesystem::absolute(path, ignored);
  return full.empty() ? path : full.lexically_normal().string();
}

// Only another copy of the program locks the file against this one: the system's words for that
// ("Resource temporarily unavailable") would tell the user nothing.
std::string Detail(const std::string& path, int error) {
  const std::string reason = error == EWOULDBLOCK
                                 ? "Another copy of the program is writing the file"
                                 : SystemErrorText(error);
  return "\"" + FullPath(path) + "\". " + reason;
}

}  // namespace

// Trailing dots and white space would clash with the message around the text.
std::string SystemErrorText(int error) {
  if (const auto refusal = Refusals.NameOf(error)) return std::string(*refusal);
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
