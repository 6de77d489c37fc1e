#include "persistence/backup_name.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "persistence/name_hash.h"

namespace {

constexpr std::string_view Suffix = ".bak";
// "~" and eight hex digits.
constexpr std::size_t HashLength = 9;
// An extension longer than this is taken for part of the stem.
constexpr std::size_t LongestExtension = 16;

std::string_view ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name.size() - dot > LongestExtension) return {};
  return name.substr(dot);
}

// The first `size` bytes of `text` or fewer, ending between two UTF-8 characters.
std::string_view CutBetweenCharacters(std::string_view text, std::size_t size) {
  if (size >= text.size()) return text;
  while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
  return text.substr(0, size);
}

}  // namespace

std::string BackupName(const std::string& name, std::size_t longest) {
  return SuffixedName(name, Suffix, longest);
}

std::string SuffixedName(const std::string& name, std::string_view suffix, std::size_t longest) {
  if (name.size() + suffix.size() <= longest) return name + std::string(suffix);
  std::string_view extension = ExtensionOf(name);
  // An extension that leaves no room for the stem's first byte is cut with the stem.
  if (HashLength + extension.size() + suffix.size() >= longest) extension = {};
  const std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());
  const std::size_t room =
      longest - std::min(longest, HashLength + extension.size() + suffix.size());
  char hash[HashLength + 1];
  std::snprintf(hash, sizeof hash, "~%08x", NameHash(name));
  std::string backup(CutBetweenCharacters(stem, room));
  backup += hash;
  backup += extension;
  backup += suffix;
  return backup;
}

std::size_t LongestNameIn(int folderFd) {
  const long longest = ::fpathconf(folderFd, _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}
