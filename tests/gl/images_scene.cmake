# Textures and scene drawing rendered offscreen through the harness.
add_executable(gl_images_scene ${CMAKE_CURRENT_LIST_DIR}/images_scene_test.cpp)
zenthor_target(gl_images_scene)
target_link_libraries(gl_images_scene PRIVATE zgl_harness)
# The rendered desk is saved here for a look, wherever the test is started from.
target_compile_definitions(gl_images_scene PRIVATE IMAGES_SCENE_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
zenthor_link_core(gl_images_scene)
target_link_libraries(gl_images_scene PRIVATE GTest::gtest_main)
gtest_discover_tests(gl_images_scene TEST_PREFIX "images_scene_gl." PROPERTIES LABELS gl
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
