# Textures and scene drawing rendered offscreen through the harness.
# The rendered desk is saved in the build folder for a look, wherever the test is
# started from.
zenthor_test(scene_gl_test LABEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_gl_test.cpp
  LIBS zgl_harness
  DEFINES SCENE_GL_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
