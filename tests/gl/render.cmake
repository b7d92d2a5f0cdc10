# Pixel probes on frames of the real drawer, rendered offscreen through OSMesa.
zenthor_test(render_gl_test LABEL gl OFFSCREEN SHIPPED_PACK
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_gl_test.cpp)
