# The settings dialog against controls that behave like the standard ones.
zenthor_test(dialog_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialog_test.cpp)
