# quenbrook_embed_file(<list> <data file> <symbol> <what>)
#
# Compiles the data file (relative to the calling folder) into the program as
# `std::string_view <symbol>()`, generated at build time by EmbedFile.cmake so that editing the
# data file rebuilds without a new configure. Appends the generated source to <list>.
set(QUENBROOK_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake")

function(quenbrook_embed_file list data symbol what)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/generated/${symbol}.cpp")
    add_custom_command(
        OUTPUT "${source}"
        COMMAND "${CMAKE_COMMAND}" -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/${data}
                -DOUTPUT=${source} -DSYMBOL=${symbol} -P "${QUENBROOK_EMBED_SCRIPT}"
        DEPENDS "${data}" "${QUENBROOK_EMBED_SCRIPT}"
        COMMENT "Embedding ${what}")
    list(APPEND ${list} "${source}")
    set(${list} "${${list}}" PARENT_SCOPE)
endfunction()
