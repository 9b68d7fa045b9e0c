# SPDX-License-Identifier: GPL-3.0-or-later
# The table library's own resources, made at build time by tools/artwork. Each generator
# writes its files and a manifest of them (one "<type> <id> <scale> <file>" a line); resembed
# turns every manifest in tarvel_manifests into one table, compiled into libtarvel.so.
# Included from tarvel/CMakeLists.txt, so that the generated source has its rule in the
# directory of the target that compiles it; sets tarvel_resource_source.
set(tarvel_art ${CMAKE_CURRENT_BINARY_DIR}/resources)
set(tarvel_resource_source ${tarvel_art}/TarvelResources.cpp)

# The sounds need no Qt: they are there in every build.
add_custom_command(
    OUTPUT ${tarvel_art}/sounds/manifest
    COMMAND soundart ${tarvel_art}/sounds
    DEPENDS soundart
    COMMENT "Synthesising the table sounds"
    VERBATIM
)
set(tarvel_manifests ${tarvel_art}/sounds/manifest)

# The pictures and shapes are drawn with Qt: a build without it has none.
if(VELKOR_WITH_QT)
    add_custom_command(
        OUTPUT ${tarvel_art}/table/manifest
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:tableart> ${tarvel_art}/table
        DEPENDS tableart
        COMMENT "Drawing the table pictures and shapes"
        VERBATIM
    )
    list(APPEND tarvel_manifests ${tarvel_art}/table/manifest)
endif()

add_custom_command(
    OUTPUT ${tarvel_resource_source}
    COMMAND resembed ${tarvel_resource_source} ${tarvel_manifests}
    DEPENDS resembed ${tarvel_manifests}
    COMMENT "Embedding the table resources"
    VERBATIM
)
# The generated table is not ours to fix: its warnings stay warnings.
set_source_files_properties(${tarvel_resource_source} PROPERTIES COMPILE_OPTIONS -Wno-error)
