# Scene load and smoothing times on the shipped pack (Google Benchmark). The ctest
# entry is a short smoke run; `bench_scene` on its own gives the real figures.
find_package(benchmark REQUIRED)
add_executable(bench_scene ${CMAKE_CURRENT_LIST_DIR}/scene_bench.cpp)
zenthor_target(bench_scene)
target_link_libraries(bench_scene PRIVATE zgl_harness)
zenthor_link_core(bench_scene)
target_link_libraries(bench_scene PRIVATE benchmark::benchmark)
add_test(NAME bench_scene COMMAND bench_scene --benchmark_min_time=0.01)
set_tests_properties(bench_scene PROPERTIES LABELS bench)
