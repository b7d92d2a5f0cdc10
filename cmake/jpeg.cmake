# libjpeg (6b API, from libjpeg-turbo).
# Host: Debian's libjpeg62-turbo-dev. Cross: a static build made for MinGW from
# Debian's source package by scripts/build-libjpeg-mingw.sh, cached in the build tree.
add_library(zenthor_jpeg INTERFACE)
if(CMAKE_CROSSCOMPILING)
  set(ZENTHOR_JPEG_MINGW_DIR "${PROJECT_SOURCE_DIR}/build/libjpeg-mingw" CACHE PATH "MinGW libjpeg-turbo install prefix")
  if(NOT EXISTS "${ZENTHOR_JPEG_MINGW_DIR}/include/jpeglib.h")
    message(FATAL_ERROR "libjpeg for MinGW missing in ${ZENTHOR_JPEG_MINGW_DIR}: run scripts/build-libjpeg-mingw.sh")
  endif()
  target_include_directories(zenthor_jpeg INTERFACE "${ZENTHOR_JPEG_MINGW_DIR}/include")
  target_link_libraries(zenthor_jpeg INTERFACE "${ZENTHOR_JPEG_MINGW_DIR}/lib/libjpeg.a")
else()
  find_package(JPEG REQUIRED)
  target_link_libraries(zenthor_jpeg INTERFACE JPEG::JPEG)
endif()
