// Reads arbitrary bytes as an editor state file onto a fresh editor in its window: nothing may
// crash, leak, hang or exhaust memory, whatever the bytes. And whatever the reader accepts, the
// writer writes, and what it wrote reads back and writes out again to the same bytes: a file the
// program wrote is never one it refuses or reads otherwise at the next start. (A value equal to
// its declared default is not written; the fresh editor holds the defaults, so that such a value
// reads back as it was.)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "components/exception.h"
#include "components/form.h"
#include "components/memo.h"
#include "components/memory_edit_control.h"
#include "components/popup_menu.h"
#include "persistence/component_reader.h"
#include "persistence/component_writer.h"
#include "persistence/memory_stream.h"
#include "persistence/resource_header.h"

namespace {

// The window as the program builds it, as far as reading the editor needs it.
struct TWindow {
  TMemoryEditControl control;
  TForm form{nullptr};
  TMemo* memo;

  TWindow() {
    form.SetName("Form1");
    // The editor follows the window's font, and an empty name is the font's declared default.
    form.Font().SetName("");
    memo = new TMemo(&form, control);
    memo->SetName("Memo1");
    memo->SetParent(&form);
    auto* menu = new TPopupMenu(&form);
    menu->SetName("PopupMenu1");
  }
};

// The editor read from `bytes`, written out as the state file is; nothing when the reader
// refuses the bytes.
std::optional<std::string> ReadAndWriteBack(std::string_view bytes) {
  TWindow window;
  TMemoryStream in(bytes);
  try {
    SkipResourceHeader(in);
    ReadComponentStream(in, *window.memo);
  } catch (const Exception&) {
    // Refusing the bytes is the expected outcome for almost all of them.
    return std::nullopt;
  }
  TMemoryStream out;
  try {
    const TResourceHeaderNote note = BeginResourceHeader(out, window.memo->ClassName());
    WriteComponentStream(out, *window.memo);
    EndResourceHeader(out, note);
  } catch (const Exception& error) {
    // Every later close would fail the same way: the window could never close.
    std::fprintf(stderr, "an editor that was read could not be written: %s\n",
                 error.Message().c_str());
    std::abort();
  }
  return out.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<std::string> written =
      ReadAndWriteBack(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!written) return 0;
  std::optional<std::string> again = ReadAndWriteBack(*written);
  if (!again) {
    std::fprintf(stderr, "the reader refused what the writer wrote\n");
    std::abort();
  }
  if (*again != *written) {
    std::fprintf(stderr, "what the writer wrote read back otherwise\n");
    std::abort();
  }
  return 0;
}
