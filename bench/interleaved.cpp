/*
 * Runs the two measurements in alternation and reduces each one's seconds to a median, reported in
 * milliseconds.
 */
#include "bench/interleaved.h"

#include <algorithm>

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2 != 0) return *middle;
  // nth_element leaves nothing larger before the middle, so the greatest value there is the other
  // middle one: 4, 1, 3, 2 gives (3 + 2) / 2 = 2.5.
  return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

void RunInterleaved(benchmark::State& state, const std::function<double()>& figure,
                    const std::function<double()>& floor) {
  std::vector<double> figures, floors;
  for (auto _ : state) {
    const double seconds = figure();
    state.SetIterationTime(seconds);
    figures.push_back(seconds);
    if (floor) floors.push_back(floor());
  }
  const double figureMedian = Median(figures);
  state.counters["median_ms"] = 1000 * figureMedian;
  if (!floor) return;
  const double floorMedian = Median(floors);
  state.counters["floor_ms"] = 1000 * floorMedian;
  state.counters["ratio"] = floorMedian > 0 ? figureMedian / floorMedian : 0;
}
