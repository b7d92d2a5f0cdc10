# The numbers behind the picture (camera, light, backdrop, liquid surface, effects,
# frame-rate text), read back from OpenGL state and feedback on the real drawer.
add_executable(render_values_test ${CMAKE_CURRENT_LIST_DIR}/render_values_test.cpp)
zenthor_target(render_values_test)
zenthor_link_offscreen(render_values_test)
target_link_libraries(render_values_test PRIVATE GTest::gtest_main)
gtest_discover_tests(render_values_test PROPERTIES LABELS gl)
