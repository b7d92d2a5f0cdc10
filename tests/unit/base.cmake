# Holders, vectors and the random generator.
zenthor_test(base_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/base_test.cpp)
