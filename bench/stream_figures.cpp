/*
 * Times a memo's component stream being written to and read from memory, each run paired with a
 * memcpy of the same text. The caller supplies the edit control, so the same figures serve
 * different controls. Each figure fills the editor and writes the stream once untimed, then hands
 * both timed bodies to RunInterleaved.
 */
#include "bench/stream_figures.h"

#include <cstring>
#include <vector>

#include "bench/interleaved.h"
#include "components/memo.h"
#include "persistence/component_reader.h"
#include "persistence/component_writer.h"
#include "persistence/memory_stream.h"

namespace {

constexpr int LineCount = 100000;

// The floor of both directions: the text copied into memory that is already there.
class TTextCopy {
 public:
  // Copying once here touches the target's pages, so later runs don't pay for first use. The text
  // is held by reference and must outlive this object.
  explicit TTextCopy(const std::string& text) : text_(text), target_(text.size()) { Run(); }
  double Run() {
    return Seconds([&] {
      std::memcpy(target_.data(), text_.data(), text_.size());
      // Nothing reads the copy, so without these two the compiler could drop it.
      benchmark::DoNotOptimize(target_.data());
      benchmark::ClobberMemory();
    });
  }

 private:
  const std::string& text_;
  std::vector<char> target_;
};

struct TEditor {
  TMemo memo;
  TEditor(TEditControl& control, const std::string& text) : memo(nullptr, control) {
    memo.SetName("Memo1");
    memo.SetText(text);
  }
};

}  // namespace

std::string StreamBenchText(bool chinese) {
  constexpr const char* Chinese[] = {"刷", "新", "编", "辑", "代", "码", "显", "示"};
  std::string line;
  // Stops at the first length of 100 bytes or more: 100 ASCII letters, or 34 Chinese characters of
  // 3 UTF-8 bytes, 102 in all.
  for (int i = 0; line.size() < 100; ++i)
    line += chinese ? Chinese[i % 8] : std::string(1, static_cast<char>('a' + i % 26));
  std::string text;
  text.reserve(LineCount * (line.size() + 2));
  for (int i = 0; i < LineCount; ++i) text.append(line).append("\r\n");
  return text;
}

void WriteFigure(benchmark::State& state, TEditControl& control, const std::string& text) {
  TEditor editor(control, text);
  TMemoryStream stream;
  WriteComponentStream(stream, editor.memo);  // the stream keeps this room from now on
  const auto streamBytes = stream.Bytes().size();
  TTextCopy copy(text);
  RunInterleaved(
      state,
      [&] {
        // Emptied outside the timed part, so each write starts from an empty stream.
        stream.Clear();
        return Seconds([&] { WriteComponentStream(stream, editor.memo); });
      },
      [&] { return copy.Run(); });
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["stream_bytes"] = static_cast<double>(streamBytes);
}

void ReadFigure(benchmark::State& state, TEditControl& control, const std::string& text) {
  TEditor editor(control, text);
  TMemoryStream stream;
  WriteComponentStream(stream, editor.memo);
  TTextCopy copy(text);
  bool whole = true;
  RunInterleaved(
      state,
      [&] {
        // Back to one line, so text left from the run before can't pass the line check.
        editor.memo.SetText("Memo1\r\n");
        stream.SetPosition(0);
        const double seconds = Seconds([&] { ReadComponentStream(stream, editor.memo); });
        // The text ends in a line break, so the empty line after it makes 100001.
        whole = whole && control.LineCount() == LineCount + 1;
        return seconds;
      },
      [&] { return copy.Run(); });
  if (!whole) state.SkipWithError("the lines did not come back");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

bool RegisterStreamFigures(const std::string& prefix, TStreamFigure write, TStreamFigure read) {
  for (const bool chinese : {false, true}) {
    const std::string text = chinese ? "/chinese" : "/ascii";
    for (const auto& [name, figure] : {std::pair{"Write", write}, {"Read", read}}) {
      benchmark::RegisterBenchmark((prefix + name + text).c_str(), figure, chinese)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  // Returning a value lets a caller register from a static initializer, before main runs.
  return true;
}
