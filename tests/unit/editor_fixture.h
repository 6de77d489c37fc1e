#pragma once

#include <cctype>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "app/form1_design.h"
#include "components/form.h"
#include "components/memo.h"
#include "components/memory_edit_control.h"
#include "components/popup_menu.h"
#include "components/screen.h"
#include "persistence/component_writer.h"
#include "persistence/memory_stream.h"

// Bytes written out one by one.
inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

// The name of a case of a table of GoogleTest's for what it tests: its `what`, with every character
// but letters and digits made "_".
inline constexpr auto CaseName = [](const auto& test) {
  std::string name;
  for (char c : std::string(test.param.what)) name += std::isalnum(c) ? c : '_';
  return name;
};

// A name string: its length byte and its bytes.
inline std::string Name(std::string_view name) {
  return static_cast<char>(name.size()) + std::string(name);
}

// The window as the program builds it: Form1 owning Memo1 (over an in-memory edit control),
// PopupMenu1 and its item N1, with the editor set up as at the end of the window's creation
// handler, before the state file is read.
struct EditorWindow {
  TMemoryEditControl control;
  TForm form{nullptr};
  TMemo* memo;
  TPopupMenu* popupMenu;
  TMenuItem* item;

  explicit EditorWindow(int pixelsPerInch = 96) {
    Screen().SetPixelsPerInch(pixelsPerInch);
    DesignForm1(form);
    memo = new TMemo(&form, control);
    DesignControl(*memo, form, Memo1Design);
    popupMenu = new TPopupMenu(&form);
    item = new TMenuItem(&form);
    DesignEditorAndMenu(*memo, *popupMenu, *item);
    GiveEditorItsLook(*memo);
  }
  ~EditorWindow() { Screen().SetPixelsPerInch(96); }

  void SetLines(std::initializer_list<std::string_view> lines) {
    memo->Lines().Clear();
    for (std::string_view line : lines) memo->Lines().Add(line);
  }
};

// The component stream that `root` writes.
inline std::string WriteStream(TComponent& root) {
  TMemoryStream stream;
  WriteComponentStream(stream, root);
  return stream.Bytes();
}

// The component stream of that editor, 289 by 303 at 96 pixels per inch, with `lines` as the
// value bytes of "Lines.Strings" (none: no record) and `tail` before the end of its properties.
inline std::string EditorStream(const std::string& lines = "", const std::string& tail = "",
                                const std::string& height = Bytes({0x03, 0x2F, 0x01}),
                                const std::string& fontHeight = Bytes({0x02, 0xF3})) {
  std::string s = "TPF0" + Name("TMemo") + Name("Memo1");
  s += Name("Left") + Bytes({0x02, 0x00});
  s += Name("Top") + Bytes({0x02, 0x00});
  s += Name("Width") + Bytes({0x03, 0x21, 0x01});
  s += Name("Height") + height;
  s += Name("Align") + Bytes({0x07}) + Name("alLeft");
  s += Name("Font.Charset") + Bytes({0x07}) + Name("DEFAULT_CHARSET");
  s += Name("Font.Color") + Bytes({0x07}) + Name("clMaroon");
  s += Name("Font.Height") + fontHeight;
  s += Name("Font.Name") + Bytes({0x06}) + Name("Verdana");
  s += Name("Font.Style") + Bytes({0x0B, 0x00});
  if (!lines.empty()) s += Name("Lines.Strings") + Bytes({0x01}) + lines + Bytes({0x00});
  s += Name("ParentFont") + Bytes({0x08});
  s += Name("PopupMenu") + Bytes({0x07}) + Name("Form1.PopupMenu1");
  s += Name("ScrollBars") + Bytes({0x07}) + Name("ssBoth");
  s += Name("TabOrder") + Bytes({0x02, 0x00});
  s += tail;
  s += Bytes({0x00, 0x00});
  return s;
}

// The 16-bit resource header for "TMemo" with the given data size.
inline std::string MemoHeader(std::size_t size) {
  return Bytes({0xFF, 0x0A, 0x00, 'T', 'M', 'E', 'M', 'O', 0x00, 0x30, 0x10,
                static_cast<int>(size & 0xFF), static_cast<int>((size >> 8) & 0xFF),
                static_cast<int>((size >> 16) & 0xFF), static_cast<int>(size >> 24)});
}

// The template as the editor holds it.
inline std::string TemplateText() {
  std::string text;
  for (std::string_view line : DefaultPageTemplate) (text += line) += "\r\n";
  return text;
}

// The whole state file of the editor holding `lines`, 289 by 303 at 96 pixels per inch: each line
// must be ASCII and shorter than 256 bytes, so that each takes tag 0x06.
inline std::string StateFileOfLines(std::span<const std::string_view> lines) {
  std::string values;
  for (std::string_view line : lines) values += Bytes({0x06}) + Name(line);
  const std::string stream = EditorStream(values);
  return MemoHeader(stream.size()) + stream;
}

// The whole state file of the editor holding the template, as a stored file keeps it.
inline std::string TemplateStateFile() {
  std::ifstream in(BRAMBLEBY_TEST_DATA "/seeds/template.dat", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
