# The X11 back end's rules that need no X server: the Linux program's command line,
# run options and embedded report, the event translation, the single-instance marker,
# the record of services and the teardown list, the audio back end's own thread.
if(NOT WIN32)
  zenthor_test(x11_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/x11_program_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/x11_input_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/x11_marker_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/x11_services_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/x11_serial_worker_test.cpp
    LIBS zcommand_line)

  # The real program's answers on its command line, and its generated option lists.
  zenthor_test(x11_cli_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/x11_cli_test.cpp
    DEFINES ZENTHOR_PROGRAM="$<TARGET_FILE:zenthor3d>" ZENTHOR_VERSION="${PROJECT_VERSION}"
            ZENTHOR_OPTION_XML="${ZENTHOR_OPTION_XML}" ZENTHOR_MAN_PAGE="${ZENTHOR_MAN_PAGE}")
  add_dependencies(x11_cli_test zenthor3d zenthor_option_lists)
endif()
