# Install layout (GNUInstallDirs) and the Debian package. The desktop entry, icons and metainfo
# are installed by resources/desktop; this file adds the program and the files a Debian system
# expects beside it, and describes the package for CPack.
include(GNUInstallDirs)

if(NOT TARGET quenbrook)
    return()
endif()

set(packaging_dir "${CMAKE_CURRENT_SOURCE_DIR}/resources/packaging")
set(packaging_out "${CMAKE_CURRENT_BINARY_DIR}/packaging")
# Named after the package, as Debian wants it; GNUInstallDirs would name it after the project.
set(doc_dir "${CMAKE_INSTALL_DATADIR}/doc/quenbrook")

install(TARGETS quenbrook RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# Stripping as Debian does it also drops the compiler's identification, which nothing reads.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(
            COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quenbrook\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")

# Debian wants the manual page and the changelog compressed, without a time stamp in the gzip
# header, so that the same sources always give the same package.
find_program(QUENBROOK_GZIP gzip REQUIRED)
# The manual page names the version the project declares and the hosts the build points at;
# it, the changelog and the copyright file name the one contact address of the configuration.
configure_file("${packaging_dir}/quenbrook.1.in" "${packaging_out}/quenbrook.1" @ONLY)
configure_file("${packaging_dir}/changelog.in" "${packaging_out}/changelog" @ONLY)
configure_file("${packaging_dir}/copyright.in" "${packaging_out}/copyright" @ONLY)
set(compressed "")
foreach(document quenbrook.1 changelog)
    add_custom_command(
        OUTPUT "${packaging_out}/${document}.gz"
        COMMAND "${QUENBROOK_GZIP}" -9nc "${packaging_out}/${document}" >
                "${packaging_out}/${document}.gz"
        DEPENDS "${packaging_out}/${document}"
        COMMENT "Compressing ${document}")
    list(APPEND compressed "${packaging_out}/${document}.gz")
endforeach()
add_custom_target(quenbrook_package_docs ALL DEPENDS ${compressed})

install(FILES "${packaging_out}/quenbrook.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${packaging_out}/copyright" "${packaging_out}/changelog.gz"
        DESTINATION "${doc_dir}")
install(FILES "${packaging_dir}/lintian-overrides"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME quenbrook)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenbrook)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Quenbrook developers")
set(CPACK_PACKAGE_CONTACT "Quenbrook developers <${QUENBROOK_CONTACT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop WHOIS and RDAP lookup tool for domains and addresses")
# The extended description as Debian shows it: lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Quenbrook looks up who registered a domain name, when it expires and which"
    "registrar looks after it, and who holds an IP address or an AS number, in two"
    "ways:"
    " * Domain Whois (RFC 3912): the name goes to the server chosen from a built-in"
    "   list of 120 entries, on TCP port 43, and that server's whole answer is"
    "   shown byte for byte;"
    " * Ask Registry: the name, address or AS number goes to its registry, by RDAP"
    "   (HTTPS and JSON) where IANA's bootstrap files or the built-in table name a"
    "   server, then to the registrar's record the registry links to, or else by"
    "   the registry's own WHOIS server, and the answer is shown as text."
    "The answer can be edited and saved to a new text file. The tool keeps no"
    "settings and no history, and a lookup can be made and saved from the keyboard"
    "alone.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${QUENBROOK_MAKER_HOST}/")
# The libraries come from dpkg-shlibdeps. Qt's platform plugins are only a recommendation of
# its GUI library, yet without them no window opens. The captions are laid out for Tahoma,
# which Wine's fonts give; where they are left out, Liberation Sans Narrow is the face in which
# every caption still fits, so that one is required. libcurl and libidn2 come from
# dpkg-shlibdeps too; libcurl only recommends the CA store, yet without it no RDAP server's
# certificate can be checked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, ca-certificates")
# Without Qt's Wayland plugin a Wayland desktop gets the window through XWayland, where the
# program's desktop file name does not reach the shell; with it the shell is told the
# application id and shows the launcher entry's name and icon.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-wayland")

include(CPack)
