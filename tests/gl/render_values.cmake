# The numbers behind the picture (camera, light, backdrop, liquid surface, effects,
# frame-rate text), read back from OpenGL state and feedback on the real drawer.
zenthor_test(render_values_test LABEL gl OFFSCREEN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_values_test.cpp)
