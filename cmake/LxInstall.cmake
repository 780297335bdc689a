# cmake --install and the .deb. The installed layout is what tells the program
# it is installed: programs in bin/, the data it ships in share/lx904p/ beside
# them (see src/state/appdir.h). Files the program writes go to each user's own
# folders, never under the prefix.
include(GNUInstallDirs)
set(LX_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/lx904p)

install(TARGETS lx904p-cli lx904p-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(LX_BUILD_GUI)
  install(TARGETS lx904p RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Shipped data: what the build puts beside the programs (language/, Init/,
# PIC/, the generated tone list) and one level up (Version.ini), all in one
# folder, plus the settings file each user's copy starts from.
# Init/ and PIC/ are installed only with files in them: an empty folder is
# nothing the program reads.
foreach(sub language Init PIC)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/${sub}/*.ini ${CMAKE_SOURCE_DIR}/data/${sub}/*.dat
       ${CMAKE_SOURCE_DIR}/data/${sub}/*.jpg ${CMAKE_SOURCE_DIR}/data/${sub}/*.png ${CMAKE_SOURCE_DIR}/data/${sub}/*.bmp)
  if(files)
    install(FILES ${files} DESTINATION ${LX_SHARE_DIR}/${sub})
  endif()
endforeach()
install(FILES ${LX_APP_DIR}/CTCSS_DCS.ini ${CMAKE_BINARY_DIR}/Version.ini DESTINATION ${LX_SHARE_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/mysetup.ini DESTINATION ${LX_SHARE_DIR}/language)

# Desktop integration: menu entry, icons, AppStream metadata, manual page.
set(LX_DIST ${CMAKE_SOURCE_DIR}/dist)
find_program(LX_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(LX_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/lx904p.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND ${LX_RSVG_CONVERT} -w 256 -h 256 -o ${CMAKE_BINARY_DIR}/dist/lx904p.png ${LX_DIST}/lx904p.svg
  DEPENDS ${LX_DIST}/lx904p.svg VERBATIM)
# The manual pages carry each program's own --help text (cmake/LxManPage.cmake).
set(LX_MAN_PAGES lx904p-cli lx904p-sim)
if(LX_BUILD_GUI)
  list(APPEND LX_MAN_PAGES lx904p)
endif()
set(LX_MAN_FILES)
foreach(prog IN LISTS LX_MAN_PAGES)
  set(page ${CMAKE_BINARY_DIR}/dist/${prog}.1)
  set(commands OFF)
  if(prog STREQUAL "lx904p-cli")
    set(commands ON)
  endif()
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${prog}> -DTEMPLATE=${LX_DIST}/${prog}.1 -DOUTPUT=${page}
            -DCOMMANDS=${commands} -P ${CMAKE_SOURCE_DIR}/cmake/LxManPage.cmake
    COMMAND ${LX_GZIP} -9nf ${page}
    DEPENDS ${prog} ${LX_DIST}/${prog}.1 ${CMAKE_SOURCE_DIR}/cmake/LxManPage.cmake VERBATIM)
  list(APPEND LX_MAN_FILES ${page}.gz)
endforeach()
add_custom_target(lx_dist ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/lx904p.png ${LX_MAN_FILES})

if(LX_BUILD_GUI)
  # The user manual (HTML and the pictures the build takes), opened by F1 and Help.
  install(DIRECTORY ${LX_APP_DIR}/manual DESTINATION ${LX_SHARE_DIR})
  install(FILES ${LX_DIST}/lx904p.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # The type of configuration files, so a file manager opens them with the program.
  install(FILES ${LX_DIST}/lx904p-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME lx904p.xml)
  install(FILES ${LX_DIST}/lx904p.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${CMAKE_BINARY_DIR}/dist/lx904p.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
  install(FILES ${LX_DIST}/io.github.lx904p.lx904p.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
install(FILES ${LX_MAN_FILES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The copyright and the changelog of a Debian package (native: changelog.gz).
# The changelog's newest entry is this version, or the package would say two things.
file(STRINGS ${LX_DIST}/doc/changelog LX_CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT LX_CHANGELOG_HEAD MATCHES "^lx904p \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "dist/doc/changelog starts with '${LX_CHANGELOG_HEAD}', not an entry for ${PROJECT_VERSION}")
endif()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND ${LX_GZIP} -9nc ${LX_DIST}/doc/changelog > ${CMAKE_BINARY_DIR}/dist/changelog.gz
  DEPENDS ${LX_DIST}/doc/changelog)
add_custom_target(lx_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/changelog.gz)
install(FILES ${LX_DIST}/doc/copyright ${CMAKE_BINARY_DIR}/dist/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What Debian's package checker takes for a fault and is none, each with why.
install(FILES ${LX_DIST}/doc/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME lx904p)

# A stripped installation (the .deb) also drops the compiler's notes, as
# Debian's own packages do.
set(LX_INSTALLED_PROGRAMS lx904p-cli lx904p-sim)
if(LX_BUILD_GUI)
  list(APPEND LX_INSTALLED_PROGRAMS lx904p)
endif()
foreach(prog IN LISTS LX_INSTALLED_PROGRAMS)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${prog}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endforeach()

# The .deb (scripts/package). Library dependencies come from dpkg-shlibdeps;
# the Qt platform plugins are loaded at run time, so no library names them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lx904p)
set(CPACK_PACKAGE_VENDOR "lx904p")
# A placeholder in a reserved domain until a distributor names itself:
#     cmake -DLX_PACKAGE_MAINTAINER="Name <address>" ...
set(LX_PACKAGE_MAINTAINER "lx904p maintainers <maintainers@lx904p.invalid>" CACHE STRING
    "The Maintainer of the .deb")
set(CPACK_PACKAGE_CONTACT "${LX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming tool for the LX-904P handheld two-way radio")
set(CPACK_PACKAGE_DESCRIPTION "Reads the memory of an LX-904P handheld FM radio over a programming
cable, edits its channels and function settings, saves and opens
configuration files, writes the configuration back and prints it.
Includes lx904p-cli for scripts and lx904p-sim, a simulated radio.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
