#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/unit/editor_fixture.h"

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The state file of the editor as the first start leaves it: the default page template, at 96
// pixels per inch, in a window of the designed size.
inline std::string TemplateStateFile() {
  std::string lines;
  for (const char* line :
       {"<html>", "<head>", "<title></title>", "<script type=\"text/javascript\">",
        "alert(\"Hi\");", "</script>", "</head>", "<body>", "Brambleby<hr/>", "Edit -> F5",
        "</body>", "</html>"})
    lines += Bytes({0x06}) + Name(line);
  const std::string stream = EditorStream(lines);
  return MemoHeader(stream.size()) + stream;
}
