# The pack reader against crafted images, and TGA and JPEG entries decoded.
zenthor_test(resources_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/resources_pack_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/resources_decode_test.cpp)
