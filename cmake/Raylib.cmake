# raylib 6 for Kestovar.
#
# The program uses an installed raylib >= 6 when CMake finds one. Otherwise, and always for the
# headless screen tests (raylib's Memory platform), raylib is built from the source tree named by
# RAYLIB_SOURCE_DIR (scripts/get-raylib.sh fetches one) into KESTOVAR_DEPS_DIR, once: later
# configurations, and other build folders, reuse what is there.
#
# Defines the imported targets kv_raylib_desktop and, when asked, kv_raylib_memory. kv_raylib_desktop
# tells the program, through KV_IDLE_WAIT, whether it may sleep while idle: only a raylib built here
# hands presenting and event polling to the program (SUPPORT_CUSTOM_FRAME_CONTROL), and only its RGFW
# backend lets the program reach the X connection it waits on. KV_RAYLIB_BACKEND names the backend.

set(KESTOVAR_DEPS_DIR "${CMAKE_SOURCE_DIR}/deps" CACHE PATH "Where raylib's source and builds are kept")
set(RAYLIB_SOURCE_DIR "${KESTOVAR_DEPS_DIR}/raylib-src" CACHE PATH "A raylib 6 source tree (scripts/get-raylib.sh)")
option(KESTOVAR_SYSTEM_RAYLIB "Use an installed raylib >= 6 for the program when one is found" ON)

# raylib's own defaults write screenshots on F12 into the working folder, which is the user's data.
set(_kv_raylib_cflags "-DSUPPORT_SCREEN_CAPTURE=0 -DSUPPORT_MODULE_RAUDIO=0")
# The window's raylib leaves presenting, polling and waiting to the program's loop, which skips frames
# while nothing can change and sleeps without raylib's partial busy wait.
set(_kv_raylib_desktop_cflags "${_kv_raylib_cflags} -DSUPPORT_CUSTOM_FRAME_CONTROL=1")

function(_kv_check_raylib_source)
    if(NOT EXISTS "${RAYLIB_SOURCE_DIR}/src/raylib.h")
        message(FATAL_ERROR "No raylib 6 source tree at ${RAYLIB_SOURCE_DIR}.\n"
                            "Run scripts/get-raylib.sh (make does it for you), or point RAYLIB_SOURCE_DIR at one.")
    endif()
    file(STRINGS "${RAYLIB_SOURCE_DIR}/src/raylib.h" _ver REGEX "#define RAYLIB_VERSION_MAJOR")
    string(REGEX MATCH "[0-9]+" _major "${_ver}")
    if(_major LESS 6)
        message(FATAL_ERROR "${RAYLIB_SOURCE_DIR} holds raylib ${_major}, not 6 or later")
    endif()
endfunction()

# Builds raylib for one platform into KESTOVAR_DEPS_DIR/raylib-<name> unless a build with the same
# source and options is already there, and wraps the result in the imported target <target>. An
# optional fifth argument replaces the C flags.
function(kv_raylib_from_source target name platform shared)
    _kv_check_raylib_source()
    set(cflags "${_kv_raylib_cflags}")
    if(ARGC GREATER 4)
        set(cflags "${ARGV4}")
    endif()
    set(prefix "${KESTOVAR_DEPS_DIR}/raylib-${name}")
    # The patches the source holds (cmake/raylib-patches): a new one builds raylib again.
    set(patches "")
    if(EXISTS "${RAYLIB_SOURCE_DIR}/.kestovar-patches")
        file(READ "${RAYLIB_SOURCE_DIR}/.kestovar-patches" patches)
    endif()
    set(stamp_text "${RAYLIB_SOURCE_DIR}|${platform}|${shared}|${cflags}|${CMAKE_C_COMPILER}|${patches}")
    # Two build folders configuring at once must not build the same raylib together.
    file(LOCK "${KESTOVAR_DEPS_DIR}/raylib-${name}.lock" GUARD FUNCTION TIMEOUT 1800)
    set(have "")
    if(EXISTS "${prefix}/stamp")
        file(READ "${prefix}/stamp" have)
    endif()
    if(NOT have STREQUAL stamp_text)
        message(STATUS "Building raylib (${platform}) from ${RAYLIB_SOURCE_DIR}, once")
        file(REMOVE_RECURSE "${prefix}")
        execute_process(
            COMMAND ${CMAKE_COMMAND} -S "${RAYLIB_SOURCE_DIR}" -B "${prefix}/build"
                    -DPLATFORM=${platform} -DBUILD_EXAMPLES=OFF -DCMAKE_BUILD_TYPE=Release
                    -DBUILD_SHARED_LIBS=${shared} -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
                    "-DCMAKE_C_FLAGS=${cflags}" -DCMAKE_INSTALL_PREFIX=${prefix}/install
                    -DCMAKE_INSTALL_LIBDIR=lib
            OUTPUT_FILE "${prefix}-configure.log" ERROR_FILE "${prefix}-configure.log"
            RESULT_VARIABLE rc)
        if(rc EQUAL 0)
            cmake_host_system_information(RESULT ncpu QUERY NUMBER_OF_LOGICAL_CORES)
            execute_process(COMMAND ${CMAKE_COMMAND} --build "${prefix}/build" --parallel ${ncpu}
                            OUTPUT_FILE "${prefix}-build.log" ERROR_FILE "${prefix}-build.log" RESULT_VARIABLE rc)
        endif()
        if(rc EQUAL 0)
            execute_process(COMMAND ${CMAKE_COMMAND} --install "${prefix}/build"
                            OUTPUT_QUIET ERROR_FILE "${prefix}-build.log" RESULT_VARIABLE rc)
        endif()
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "Building raylib (${platform}) failed; see ${prefix}-configure.log and ${prefix}-build.log")
        endif()
        file(WRITE "${prefix}/stamp" "${stamp_text}")
    endif()

    if(shared)
        add_library(${target} SHARED IMPORTED GLOBAL)
        set(lib "${prefix}/install/lib/libraylib.so")
    else()
        add_library(${target} STATIC IMPORTED GLOBAL)
        set(lib "${prefix}/install/lib/libraylib.a")
    endif()
    set_target_properties(${target} PROPERTIES
        IMPORTED_LOCATION "${lib}"
        INTERFACE_INCLUDE_DIRECTORIES "${prefix}/install/include")
    set(libs m Threads::Threads ${CMAKE_DL_LIBS})
    if(platform STREQUAL "RGFW")
        list(APPEND libs X11::X11 X11::Xrandr X11::Xinerama X11::Xi X11::Xcursor OpenGL::GL)
    endif()
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

find_package(Threads REQUIRED)

# The program's raylib.
set(_kv_desktop_found FALSE)
if(KESTOVAR_SYSTEM_RAYLIB)
    find_package(raylib 6 QUIET CONFIG)
    if(raylib_FOUND AND TARGET raylib)
        add_library(kv_raylib_desktop INTERFACE IMPORTED GLOBAL)
        set_property(TARGET kv_raylib_desktop PROPERTY INTERFACE_LINK_LIBRARIES raylib)
        # Its EndDrawing presents and paces every frame itself: the program draws every frame.
        set_property(TARGET kv_raylib_desktop PROPERTY INTERFACE_COMPILE_DEFINITIONS
                     KV_IDLE_WAIT=0 KV_RAYLIB_BACKEND="")
        set(_kv_desktop_found TRUE)
        set(KESTOVAR_IDLE_WAIT 0)
        message(STATUS "raylib: using the installed raylib ${raylib_VERSION} (no idle waiting)")
    endif()
endif()
if(NOT _kv_desktop_found)
    # RGFW needs no GLFW; Debian 12's GLFW 3.3 is too old for raylib's GLFW platform.
    find_package(X11 REQUIRED)
    find_package(OpenGL REQUIRED)
    foreach(_x Xrandr Xinerama Xi Xcursor)
        if(NOT TARGET X11::${_x})
            message(FATAL_ERROR "libX${_x} development files are missing (Debian: lib${_x}-dev, lowercase)")
        endif()
    endforeach()
    # The idle wait needs RGFW's X connection; a source without that accessor draws every frame.
    file(STRINGS "${RAYLIB_SOURCE_DIR}/src/external/RGFW/RGFW.h" _kv_display REGEX "RGFW_getDisplay_X11\\(void\\)")
    if(_kv_display)
        kv_raylib_from_source(kv_raylib_desktop rgfw RGFW OFF "${_kv_raylib_desktop_cflags}")
        set(KESTOVAR_IDLE_WAIT 1)
    else()
        kv_raylib_from_source(kv_raylib_desktop rgfw RGFW OFF)
        set(KESTOVAR_IDLE_WAIT 0)
    endif()
    set_property(TARGET kv_raylib_desktop PROPERTY INTERFACE_COMPILE_DEFINITIONS
                 KV_IDLE_WAIT=${KESTOVAR_IDLE_WAIT} KV_RAYLIB_BACKEND="RGFW")
    message(STATUS "raylib: built from ${RAYLIB_SOURCE_DIR} (RGFW, idle waiting ${KESTOVAR_IDLE_WAIT})")
endif()

# The headless raylib for screen tests: software renderer, no window, no X server.
function(kv_raylib_memory)
    if(NOT TARGET kv_raylib_memory)
        kv_raylib_from_source(kv_raylib_memory memory Memory OFF)
    endif()
endfunction()
