# The offscreen GL harness every gl test links (tests/gl/harness), over the render
# tool's OSMesa context: linking it puts libOSMesa on the link line ahead of the
# objects and of libGL, so the gl*/glu* calls of the core and of GLU resolve to
# OSMesa rather than to the GLX dispatch.
add_library(zgl_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/harness/gl_harness.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/harness/gl_harness.h)
zenthor_target(zgl_harness)
# The context, pack-file loading and PNG output come from the render tool's libraries.
target_link_libraries(zgl_harness PUBLIC zrender_offscreen ${ZENTHOR_GL_LIBS})
target_compile_definitions(zgl_harness PUBLIC ZENTHOR_TEST_PACK_FILE="${ZENTHOR_PACK_FILE}")
# Tests read the shipped pack; the fuzz build needs no pack (nor its generators).
if(TARGET zenthor_pack AND NOT ZENTHOR_FUZZ)
  add_dependencies(zgl_harness zenthor_pack)
endif()
