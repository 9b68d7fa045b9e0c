# SPDX-License-Identifier: GPL-3.0-or-later
# One build tree installs in two layouts. The default one is what `cmake --install` gives (for
# the user, under ~/.local): programs in <prefix>/bin, libraries in <prefix>/lib. The Debian
# package's is component deb, which only debian/rules installs: programs in <prefix>/games,
# libraries in a private folder. Either way the libraries find each other through $ORIGIN, the programs
# find the libraries through their run path, and the help is in <prefix>/share/velkor, where
# the table library looks for it (<program folder>/../share/velkor).
set(velkor_layouts default deb)
set(velkor_bin_default bin)
set(velkor_lib_default lib)
set(velkor_bin_deb games)
set(velkor_lib_deb lib/${CMAKE_LIBRARY_ARCHITECTURE}/velkor)

# velkor_install(<layout> <install() arguments>): an install rule of that layout.
function(velkor_install layout)
    if(layout STREQUAL "deb")
        install(${ARGN} COMPONENT deb EXCLUDE_FROM_ALL)
    else()
        install(${ARGN})
    endif()
endfunction()

# velkor_install_files(<destination> <file> [RENAME <name>]): the same file in both layouts.
function(velkor_install_files destination file)
    foreach(layout ${velkor_layouts})
        velkor_install(${layout} FILES ${file} DESTINATION ${destination} ${ARGN})
    endforeach()
endfunction()

# What is installed runs in the build tree with the run path it is installed with. A run path
# that the install changes would be padded in the build tree, to leave the install room for its
# own: with empty entries, each a search of the current folder for every library.
function(velkor_run_path_as_installed)
    set_target_properties(${ARGN} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
endfunction()

# velkor_install_libraries(<target>...): the shared libraries and modules, in both layouts.
function(velkor_install_libraries)
    velkor_run_path_as_installed(${ARGN})
    foreach(layout ${velkor_layouts})
        velkor_install(${layout} TARGETS ${ARGN} LIBRARY DESTINATION ${velkor_lib_${layout}})
    endforeach()
endfunction()

# velkor_install_program(<program> <lower-case name> <icon id> <help document>): installs the
# program, its help, its man page (<program>.6 in packaging/), its window icon at the desktop's
# sizes as <name>.png, its AppStream description (packaging/<name>.metainfo.xml.in) and its
# menu entry <name>.desktop made from shell/<name>.desktop.in beside the calling CMakeLists,
# naming the program by the prefix it is installed to. The help is also put where a program
# run from the build tree looks for it.
function(velkor_install_program program name icon help)
    get_filename_component(help_name ${help} NAME)
    configure_file(${help} ${PROJECT_BINARY_DIR}/share/velkor/${help_name} COPYONLY)
    velkor_install_files(share/velkor ${help})
    velkor_install_files(share/metainfo ${PROJECT_BINARY_DIR}/packaging/${name}.metainfo.xml
                         RENAME ${VELKOR_APP_ID}.${program}.metainfo.xml)
    velkor_install_files(share/man/man6 ${PROJECT_BINARY_DIR}/packaging/${program}.6.gz)
    set(icons ${PROJECT_BINARY_DIR}/tarvel/resources/table)
    foreach(size 16 24 32 48 64 128 256)
        velkor_install_files(share/icons/hicolor/${size}x${size}/apps
                             ${icons}/icon_${icon}_${size}.png RENAME ${name}.png)
    endforeach()
    # The binary names the library folders of both layouts, the build tree's being the default
    # layout's; each install then keeps only its own.
    set(run_paths)
    foreach(layout ${velkor_layouts})
        list(APPEND run_paths "$ORIGIN/../${velkor_lib_${layout}}")
    endforeach()
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "${run_paths}")
    velkor_run_path_as_installed(${program})
    foreach(layout ${velkor_layouts})
        set(bin ${velkor_bin_${layout}})
        velkor_install(${layout} TARGETS ${program} RUNTIME DESTINATION ${bin})
        set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${bin}/${program}")
        set(entry "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${name}.desktop")
        velkor_install(${layout} CODE "
            file(RPATH_SET FILE \"${installed}\" NEW_RPATH \"\$ORIGIN/../${velkor_lib_${layout}}\")
            set(VELKOR_EXEC \"\${CMAKE_INSTALL_PREFIX}/${bin}/${program}\")
            configure_file(${CMAKE_CURRENT_SOURCE_DIR}/shell/${name}.desktop.in \"${entry}\" @ONLY)
            message(STATUS \"Installing: ${entry}\")
        ")
    endforeach()
endfunction()
