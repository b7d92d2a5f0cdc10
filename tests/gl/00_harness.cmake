# The offscreen GL harness every gl test links (tests/gl/harness). libOSMesa goes on
# the link line ahead of the objects and of libGL, so the gl*/glu* calls of the core
# and of GLU resolve to OSMesa rather than to the GLX dispatch.
find_library(ZENTHOR_OSMESA_LIBRARY OSMesa REQUIRED)
add_library(zgl_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/harness/gl_harness.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/harness/gl_harness.h)
zenthor_target(zgl_harness)
# Pack-file loading and PNG output come from the render tool's support library.
target_link_libraries(zgl_harness PUBLIC zrender_support ${ZENTHOR_GL_LIBS})
target_compile_definitions(zgl_harness PUBLIC ZENTHOR_TEST_PACK_FILE="${ZENTHOR_PACK_FILE}")
target_link_options(zgl_harness INTERFACE
  "SHELL:-Wl,--push-state,--no-as-needed ${ZENTHOR_OSMESA_LIBRARY} -Wl,--pop-state")
# Tests read the shipped pack; the fuzz build needs no pack (nor its generators).
if(TARGET zenthor_pack AND NOT ZENTHOR_FUZZ)
  add_dependencies(zgl_harness zenthor_pack)
endif()
