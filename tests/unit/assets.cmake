# The generated assets: the shipped pack, its scene and the build outputs, checked
# through the program's own readers and the asset tool.
zenthor_test(assets_test SHIPPED_PACK
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/assets_pack_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/assets_scene_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/assets_build_test.cpp
  LIBS zassets
  DEFINES ZENTHOR_TEST_PREVIEW_BMP="${ZENTHOR_PREVIEW_BMP}"
          ZENTHOR_TEST_ICON_FILE="${ZENTHOR_ICON_FILE}"
          ZENTHOR_TEST_PACKTOOL="$<TARGET_FILE:packtool>"
          ZENTHOR_TEST_FONT="${ZENTHOR_FONT_TTF}")
