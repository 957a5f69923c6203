/*
 * Calls RestartWithHugePageHeap before the library parses argv, then runs the chosen benchmarks;
 * unrecognized arguments exit with 1.
 */
#include <benchmark/benchmark.h>

#include "Platform/HugePages.h"

int main(int argc, char** argv) {
  platform::RestartWithHugePageHeap(argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
