# The Linux program's option lists, written at build time from the table its command
# line reads: the description for XScreenSaver's settings program and the man page.
add_executable(zenthor_option_docs ${PROJECT_SOURCE_DIR}/tools/option_docs.cpp)
zenthor_target(zenthor_option_docs)
target_link_libraries(zenthor_option_docs PRIVATE zcommand_line)

set(ZENTHOR_OPTION_XML ${CMAKE_BINARY_DIR}/share/xscreensaver/config/zenthor3d.xml)
set(ZENTHOR_MAN_PAGE ${CMAKE_BINARY_DIR}/share/man/man6/zenthor3d.6)
add_custom_command(OUTPUT ${ZENTHOR_OPTION_XML}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/xscreensaver/config
  COMMAND zenthor_option_docs xml ${ZENTHOR_OPTION_XML}
  DEPENDS zenthor_option_docs VERBATIM)
add_custom_command(OUTPUT ${ZENTHOR_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/man/man6
  COMMAND zenthor_option_docs man ${PROJECT_SOURCE_DIR}/packaging/linux/zenthor3d.6.in ${ZENTHOR_MAN_PAGE}
  DEPENDS zenthor_option_docs ${PROJECT_SOURCE_DIR}/packaging/linux/zenthor3d.6.in VERBATIM)
add_custom_target(zenthor_option_lists ALL DEPENDS ${ZENTHOR_OPTION_XML} ${ZENTHOR_MAN_PAGE})
