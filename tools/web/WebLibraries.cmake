# The web build's libraries: the archives tools/web/build.sh compiled into its prefix
# (TRAILHEAD_WEB_PREFIX), as the targets and variables the desktop gets from find_package and
# pkg-config. Every object is built with native WebAssembly exceptions and without threads.
if(NOT TRAILHEAD_WEB_PREFIX)
  message(FATAL_ERROR "TRAILHEAD_WEB_PREFIX: the folder tools/web/build.sh built the libraries into")
endif()
set(web_inc ${TRAILHEAD_WEB_PREFIX}/include)
set(web_lib ${TRAILHEAD_WEB_PREFIX}/lib)

set(TRAILHEAD_TESTS OFF CACHE BOOL "" FORCE)
set(TRAILHEAD_BENCH OFF CACHE BOOL "" FORCE)

add_compile_options(-fwasm-exceptions)
# Routines use the coroutine types from <experimental/coroutine> (see Routine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

function(th_web_archive name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(a ${ARGN})
    list(APPEND libs ${web_lib}/lib${a}.a)
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs})
endfunction()

th_web_archive(SQLite::SQLite3 sqlite3)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE ${web_inc})

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_inc})

th_web_archive(th_web_sdl2 SDL2)
target_include_directories(th_web_sdl2 SYSTEM INTERFACE ${web_inc}/SDL2)
th_web_archive(th_web_sdl2_mixer SDL2_mixer)
target_link_libraries(th_web_sdl2_mixer INTERFACE th_web_sdl2)
th_web_archive(th_web_imgui imgui stb)
target_include_directories(th_web_imgui SYSTEM INTERFACE ${web_inc}/imgui ${web_inc}/stb)
target_compile_definitions(th_web_imgui INTERFACE IMGUI_IMPL_OPENGL_ES3)
# WebGL2 (OpenGL ES 3.0) comes with Emscripten; there is no loader to link.
add_library(th_web_gl INTERFACE)
target_link_options(th_web_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

set(TH_SDL2_MIXER_LIBS th_web_sdl2_mixer)
set(TH_RENDER_LIBS th_web_sdl2 th_web_imgui th_web_gl)
set(BULLET_INCLUDE_DIRS ${web_inc}/bullet)
set(BULLET_LIBRARIES ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a
    ${web_lib}/libLinearMath.a)

# The page: the game as trailhead.js/.wasm with the content packed beside it, started by
# tools/web/shell.html. Saves live in an IndexedDB-backed folder that tools/web/pre.js mounts.
function(th_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/tools/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web,worker
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456 -sTOTAL_STACK=1048576
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=[FS,ccall]
    # SDL's audio resumes the browser's audio context with these (without them no sound
    # opens); a response file, since the setting's '$' names do not survive CMake's quoting.
    @${web}/audio-link.rsp
    -sMINIFY_HTML=0
    "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--exclude-file *.md" "SHELL:--exclude-file *.sha256" "SHELL:--exclude-file *SHA256SUMS")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js)
endfunction()
