# The pack image parser, the TGA decoder and the JPEG decoder under any bytes.
foreach(name pack tga jpeg)
  zenthor_fuzz_target(${name} ${CMAKE_CURRENT_LIST_DIR}/resources_fuzz_${name}.cpp)
endforeach()
