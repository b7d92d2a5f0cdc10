# Content: the shipped pack, its scene and the build outputs, checked through the
# program's own readers and the asset tool.
add_executable(content_test
  ${CMAKE_CURRENT_LIST_DIR}/content_pack_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/content_scene_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/content_build_test.cpp)
zenthor_target(content_test)
zenthor_link_core(content_test)
target_link_libraries(content_test PRIVATE zassets GTest::gtest_main)
target_include_directories(content_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(content_test PRIVATE
  ZENTHOR_TEST_PACK_FILE="${ZENTHOR_PACK_FILE}"
  ZENTHOR_TEST_PREVIEW_BMP="${ZENTHOR_PREVIEW_BMP}"
  ZENTHOR_TEST_ICON_FILE="${ZENTHOR_ICON_FILE}"
  ZENTHOR_TEST_PACKTOOL="$<TARGET_FILE:packtool>"
  ZENTHOR_TEST_FONT="${ZENTHOR_FONT_TTF}")
add_dependencies(content_test zenthor_pack)
gtest_discover_tests(content_test PROPERTIES LABELS unit)
