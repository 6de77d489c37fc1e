// Reads arbitrary bytes as an editor state file onto a fresh editor in its window: nothing may
// crash, leak, hang or exhaust memory, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "components/exception.h"
#include "components/form.h"
#include "components/memo.h"
#include "components/memory_edit_control.h"
#include "components/popup_menu.h"
#include "persistence/component_reader.h"
#include "persistence/memory_stream.h"
#include "persistence/resource_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryEditControl control;
  TForm form(nullptr);
  form.SetName("Form1");
  auto* memo = new TMemo(&form, control);
  memo->SetName("Memo1");
  memo->SetParent(&form);
  auto* menu = new TPopupMenu(&form);
  menu->SetName("PopupMenu1");
  TMemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    SkipResourceHeader(stream);
    ReadComponentStream(stream, *memo);
  } catch (const Exception&) {
    // Refusing the bytes is the expected outcome for almost all of them.
  }
  return 0;
}
