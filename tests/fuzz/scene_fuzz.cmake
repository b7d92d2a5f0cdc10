# The scene loader under any bytes, with an offscreen GL context for its textures.
zenthor_fuzz_target(scene ${CMAKE_CURRENT_LIST_DIR}/scene_fuzz_scene.cpp zgl_harness)
