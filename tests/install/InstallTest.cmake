# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and starts the installed programs there: they must
# find their libraries, the card faces and their help without the build tree.
# Run with -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch folder>.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(installed bin/Velkor lib/libtarvel.so lib/libZorbel.so share/velkor/Velkor.html
              share/applications/velkor.desktop share/man/man6/Velkor.6.gz bin/Marlink
              share/velkor/Marlink.html share/applications/marlink.desktop
              share/man/man6/Marlink.6.gz)
foreach(name velkor marlink)
    foreach(size 16 24 32 48 64 128 256)
        list(APPEND installed share/icons/hicolor/${size}x${size}/apps/${name}.png)
    endforeach()
endforeach()
# The sound module, where Qt Multimedia was there to build it.
if(EXISTS ${BUILD_DIR}/lib/libvelkor_sound.so)
    list(APPEND installed lib/libvelkor_sound.so)
endif()
foreach(file ${installed})
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# No run path, in the build tree or installed, has an empty entry: that one would search the
# current folder for every library.
file(GLOB builtLibraries ${BUILD_DIR}/lib/*.so)
file(GLOB installedLibraries ${prefix}/lib/*.so)
foreach(binary ${BUILD_DIR}/Velkor/Velkor ${BUILD_DIR}/Marlink/Marlink ${builtLibraries}
               ${prefix}/bin/Velkor ${prefix}/bin/Marlink ${installedLibraries})
    execute_process(COMMAND readelf -d -W ${binary} RESULT_VARIABLE result OUTPUT_VARIABLE dynamic)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "readelf -d ${binary} failed: ${result}")
    endif()
    if(dynamic MATCHES "Library (rpath|runpath): \\[([^]\n]*)\\]")
        set(runPath "${CMAKE_MATCH_2}")
        if(runPath STREQUAL "" OR runPath MATCHES "(^:|::|:$)")
            message(FATAL_ERROR "an empty entry in the run path of ${binary}: ${runPath}")
        endif()
    endif()
endforeach()

# Nothing of the Debian package's layout, which only cpack installs.
file(GLOB packageLayout ${prefix}/games ${prefix}/lib/*/velkor)
if(packageLayout)
    message(FATAL_ERROR "installed in the layout of the Debian package: ${packageLayout}")
endif()

foreach(program Velkor Marlink)
    string(TOLOWER ${program} name)
    file(READ ${prefix}/share/applications/${name}.desktop entry)
    if(NOT entry MATCHES "\nExec=${prefix}/bin/${program}\n" OR NOT entry MATCHES "\nIcon=${name}\n")
        message(FATAL_ERROR "the menu entry does not name the installed program:\n${entry}")
    endif()
endforeach()

# The build tree must not be what the program runs from.
file(MAKE_DIRECTORY ${WORK_DIR}/config ${WORK_DIR}/runtime)
file(CHMOD ${WORK_DIR}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
foreach(program Velkor Marlink)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LD_DEBUG=files
                XDG_CONFIG_HOME=${WORK_DIR}/config XDG_RUNTIME_DIR=${WORK_DIR}/runtime
                timeout 4 ${prefix}/bin/${program}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 124)
        message(FATAL_ERROR "the installed ${program} ended by itself (${result}):\n${err}")
    endif()
    foreach(library libtarvel.so libZorbel.so)
        string(FIND "${err}" "calling init: ${prefix}/lib/${library}" found)
        string(FIND "${err}" "calling init: ${prefix}/bin/../lib/${library}" foundThroughBin)
        if(found EQUAL -1 AND foundThroughBin EQUAL -1)
            message(FATAL_ERROR "the installed ${program} did not load ${prefix}/lib/${library}")
        endif()
    endforeach()
    string(FIND "${err}" "${BUILD_DIR}/lib/" fromBuild)
    if(NOT fromBuild EQUAL -1)
        message(FATAL_ERROR "the installed ${program} loaded libraries of the build tree")
    endif()
    # No sound plays at the start, so nothing of Qt Multimedia is loaded.
    string(FIND "${err}" "libQt6Multimedia" multimedia)
    if(NOT multimedia EQUAL -1)
        message(FATAL_ERROR "the installed ${program} loaded Qt Multimedia at its start")
    endif()
endforeach()
