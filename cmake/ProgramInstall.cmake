# velkor_install_program(<program> <lower-case name> <icon id> <help document>): installs the
# program into <prefix>/bin (it finds <prefix>/lib through its run path), its help into
# <prefix>/share/velkor, where the table library looks for it, its window icon at both scales
# as <name>.png, and its menu entry <name>.desktop made from shell/<name>.desktop.in beside
# the calling CMakeLists, naming the program by the prefix it is installed to. The help is
# also put where a program run from the build tree looks for it.
function(velkor_install_program program name icon help)
    get_filename_component(help_name ${help} NAME)
    configure_file(${help} ${PROJECT_BINARY_DIR}/share/velkor/${help_name} COPYONLY)
    install(TARGETS ${program} RUNTIME DESTINATION bin)
    install(FILES ${help} DESTINATION share/velkor)
    set(icons ${PROJECT_BINARY_DIR}/tarvel/resources/table)
    install(FILES ${icons}/icon_${icon}@1x.png DESTINATION share/icons/hicolor/32x32/apps
            RENAME ${name}.png)
    install(FILES ${icons}/icon_${icon}@2x.png DESTINATION share/icons/hicolor/64x64/apps
            RENAME ${name}.png)
    set(entry "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${name}.desktop")
    install(CODE "
        set(VELKOR_EXEC \"\${CMAKE_INSTALL_PREFIX}/bin/${program}\")
        configure_file(${CMAKE_CURRENT_SOURCE_DIR}/shell/${name}.desktop.in \"${entry}\" @ONLY)
        message(STATUS \"Installing: ${entry}\")
    ")
endfunction()
