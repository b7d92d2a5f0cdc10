# Image decoding and the scene (loader, normals, fitting): no GL context needed.
add_executable(unit_images_scene
  ${CMAKE_CURRENT_LIST_DIR}/images_scene_decode_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images_scene_scene_test.cpp)
zenthor_target(unit_images_scene)
zenthor_link_core(unit_images_scene)
target_link_libraries(unit_images_scene PRIVATE GTest::gtest_main)
gtest_discover_tests(unit_images_scene TEST_PREFIX "images_scene." PROPERTIES LABELS unit)

# Its own program: it replaces the global operator new to fail on request.
add_executable(unit_images_scene_oom ${CMAKE_CURRENT_LIST_DIR}/images_scene_oom_test.cpp)
zenthor_target(unit_images_scene_oom)
zenthor_link_core(unit_images_scene_oom)
target_link_libraries(unit_images_scene_oom PRIVATE GTest::gtest_main)
gtest_discover_tests(unit_images_scene_oom TEST_PREFIX "images_scene." PROPERTIES LABELS unit)
