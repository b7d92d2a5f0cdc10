# The Linux settings key file reader under any bytes.
zenthor_fuzz_target(keyfile ${CMAKE_CURRENT_LIST_DIR}/x11_fuzz_keyfile.cpp)
