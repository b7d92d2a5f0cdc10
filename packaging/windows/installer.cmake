# The Windows installer, Zenthor3D-<version>-setup.exe in the top of the cross build,
# made by makensis (Debian's nsis, 64-bit stubs) from zenthor3d.nsi around the built
# Zenthor3D.scr and ReadMe.chm. A second installer that calls itself 0.9.0 goes to tests/
# for the Wine test of an install over an older version.
find_program(ZENTHOR_MAKENSIS makensis REQUIRED)
set(ZENTHOR_SETUP ${CMAKE_BINARY_DIR}/Zenthor3D-${PROJECT_VERSION}-setup.exe)
set(ZENTHOR_OLDER_SETUP ${CMAKE_BINARY_DIR}/tests/Zenthor3D-0.9.0-setup.exe)
set(nsis_script ${CMAKE_CURRENT_LIST_DIR}/zenthor3d.nsi)

function(zenthor_installer output version)
  add_custom_command(OUTPUT ${output}
    COMMAND ${ZENTHOR_MAKENSIS} -V2 -INPUTCHARSET UTF8
            -DVERSION=${version}
            -DSCR=$<TARGET_FILE:Zenthor3D>
            -DCHM=${CMAKE_BINARY_DIR}/programs/ReadMe.chm
            -DICON=${ZENTHOR_ICON_FILE}
            -DOUTFILE=${output}
            ${nsis_script}
    DEPENDS ${nsis_script} Zenthor3D zenthor_help ${CMAKE_BINARY_DIR}/programs/ReadMe.chm ${ZENTHOR_ICON_FILE}
    COMMENT "Making ${output}"
    VERBATIM)
endfunction()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
zenthor_installer(${ZENTHOR_SETUP} ${PROJECT_VERSION})
zenthor_installer(${ZENTHOR_OLDER_SETUP} 0.9.0)
add_custom_target(zenthor_setup ALL DEPENDS ${ZENTHOR_SETUP})
add_custom_target(zenthor_older_setup ALL DEPENDS ${ZENTHOR_OLDER_SETUP})
