# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh scratch prefix and checks what lands where: every file in the
# install manifest (the bin/ link too, so that an uninstall removes it), the link pointing into
# the program's folder, and --help and --version answering without any display.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}): ${errors}")
endif()

file(STRINGS ${BUILD_DIR}/install_manifest.txt manifest)
set(expected
    ${BINDIR}/burrowix
    ${LIBDIR}/burrowix/burrowix
    ${LIBDIR}/burrowix/${AUDIO_MODULE}
    ${LIBDIR}/burrowix/bgm.mid
    ${LIBDIR}/burrowix/hit.wav
    ${DATADIR}/applications/${APP_ID}.desktop
    ${DATADIR}/metainfo/${APP_ID}.metainfo.xml
    ${MANDIR}/man6/burrowix.6
    ${DOCDIR}/README.md
    ${DOCDIR}/COPYING
    ${DOCDIR}/LICENSES/GPL-3.0-or-later.txt
    ${DOCDIR}/LICENSES/CC-BY-SA-4.0.txt
    ${DOCDIR}/LICENSES/CC0-1.0.txt)
foreach(size 16 24 32 48 64 128 256)
    list(APPEND expected ${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(file IN LISTS expected)
    if(NOT "${PREFIX}/${file}" IN_LIST manifest)
        message(SEND_ERROR "not in the install manifest: ${file}")
    endif()
    if(NOT EXISTS ${PREFIX}/${file})
        message(SEND_ERROR "not installed: ${file}")
    endif()
endforeach()
list(LENGTH manifest installed)
list(LENGTH expected wanted)
if(NOT installed EQUAL wanted)
    message(SEND_ERROR "the manifest lists ${installed} files, expected ${wanted}:\n${manifest}")
endif()

# A relative link, so that the prefix can be moved or staged with DESTDIR.
if(NOT IS_SYMLINK ${PREFIX}/${BINDIR}/burrowix)
    message(FATAL_ERROR "${BINDIR}/burrowix is not a symbolic link")
endif()
file(READ_SYMLINK ${PREFIX}/${BINDIR}/burrowix target)
if(IS_ABSOLUTE "${target}")
    message(SEND_ERROR "${BINDIR}/burrowix points to an absolute path: ${target}")
endif()
file(REAL_PATH ${PREFIX}/${BINDIR}/burrowix resolved)
file(REAL_PATH ${PREFIX}/${LIBDIR}/burrowix/burrowix program)
if(NOT resolved STREQUAL program)
    message(SEND_ERROR "${BINDIR}/burrowix leads to ${resolved}, not to ${program}")
endif()

# No display at all, and a platform that would fail if a window system were asked for.
foreach(option --help --version)
    execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ${PREFIX}/${BINDIR}/burrowix ${option}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT err STREQUAL "")
        message(SEND_ERROR "burrowix ${option} ended with ${status}: ${err}")
    endif()
    string(REPLACE "-" "" name "${option}")
    set(${name}_text "${out}")
endforeach()
if(NOT help_text MATCHES "^Usage: burrowix \\[PICTURE\\]" OR NOT help_text MATCHES "\\./--name")
    message(SEND_ERROR "unexpected --help text:\n${help_text}")
endif()
if(NOT version_text MATCHES "^Burrowix ${VERSION}\n")
    message(SEND_ERROR "unexpected --version text:\n${version_text}")
endif()

# help2man reads the same two options to make a manual page.
find_program(HELP2MAN help2man)
if(HELP2MAN)
    execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ${HELP2MAN} --no-info --section=6 ${PREFIX}/${BINDIR}/burrowix
        RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT page MATCHES "\\.SH OPTIONS" OR NOT page MATCHES "\\.TH BURROWIX \"6\"")
        message(SEND_ERROR "help2man could not make a page (${status}): ${err}")
    endif()
endif()

# The hand-written manual page names this version.
file(STRINGS ${PREFIX}/${MANDIR}/man6/burrowix.6 title REGEX "^\\.TH ")
if(NOT title MATCHES "\"Burrowix ${VERSION}\"")
    message(SEND_ERROR "the manual page's title line does not name version ${VERSION}: ${title}")
endif()
file(REMOVE_RECURSE ${PREFIX})
