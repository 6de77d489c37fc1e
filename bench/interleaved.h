#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

// A figure and its floor, measured alternately so that both see the same state of the machine
// (other work on it, caches, the heap). Each run returns its own seconds, so that set-up and
// teardown stay outside what is measured. The figure's time is the benchmark's (manual time); the
// counters give both medians and their ratio. Without a floor, the figure's median alone.
void RunInterleaved(benchmark::State& state, const std::function<double()>& figure,
                    const std::function<double()>& floor);

// The seconds that `run` takes.
template <class TRun>
double Seconds(TRun&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values);
