# The scene loader, normals and fitting: no GL context needed.
zenthor_test(scene_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_load_test.cpp)

# Its own program: it replaces the global operator new to fail on request.
zenthor_test(scene_oom_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_oom_test.cpp)
