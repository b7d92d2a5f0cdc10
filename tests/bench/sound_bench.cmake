# Sound costs on the fake device (Google Benchmark): a request for a cached sound
# (one duplication, no parsing), the per-frame update with every voice playing, and
# an ambient tick. The ctest entry is a short smoke run.
find_package(benchmark REQUIRED)
add_executable(bench_sound ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp)
zenthor_target(bench_sound)
zenthor_link_core(bench_sound)
target_link_libraries(bench_sound PRIVATE benchmark::benchmark benchmark::benchmark_main)
add_test(NAME bench_sound COMMAND bench_sound --benchmark_min_time=0.01)
set_tests_properties(bench_sound PROPERTIES LABELS bench)
