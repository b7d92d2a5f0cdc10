# The renderer's simulation rules that need no OpenGL: the liquid field, the
# particle pools and spawns, the font grid.
add_executable(render_sim_test ${CMAKE_CURRENT_LIST_DIR}/render_sim_test.cpp)
zenthor_target(render_sim_test)
zenthor_link_core(render_sim_test)
target_link_libraries(render_sim_test PRIVATE GTest::gtest_main)
gtest_discover_tests(render_sim_test PROPERTIES LABELS unit)
