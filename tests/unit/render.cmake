# The renderer's simulation rules that need no OpenGL: the liquid field, the
# particle pools and spawns, the font grid.
zenthor_test(render_sim_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_sim_test.cpp)
