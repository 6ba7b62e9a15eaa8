# The web build's libraries (Emscripten): SDL2 and its companions, freetype,
# harfbuzz, libpng, zlib and Bullet built for WebAssembly by
# tools/web/libraries.sh into STREAMER_WEB_PREFIX, and Debian's header-only
# libraries. The targets carry the names the desktop build finds, so the
# modules link the same way. Libraries are linked by path: a bare
# -lSDL2_mixer would make Emscripten fetch its own port.
set(STREAMER_WEB_PREFIX "" CACHE PATH "Where tools/web/libraries.sh installed the web libraries")
if(NOT EXISTS "${STREAMER_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "STREAMER_WEB_PREFIX ('${STREAMER_WEB_PREFIX}') holds no web libraries: run tools/web/build.sh")
endif()
set(web_lib ${STREAMER_WEB_PREFIX}/lib)

# Only these folders of Debian's /usr/include: the rest is the host's C library.
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir nlohmann fmt glm CLI tweeny)
  if(NOT EXISTS ${web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

function(web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}"
                        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${T_INCLUDES}"
                        INTERFACE_LINK_LIBRARIES "${T_LIBS}" INTERFACE_COMPILE_DEFINITIONS "${T_DEFINES}")
endfunction()

web_target(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
web_target(fmt::fmt INCLUDES ${web_headers} DEFINES FMT_HEADER_ONLY=1)
web_target(glm::glm INCLUDES ${web_headers})
web_target(CLI11::CLI11 INCLUDES ${web_headers})
set(TWEENY_INCLUDE_DIR ${web_headers})
web_target(Threads::Threads LIBS -pthread)
# The remote configuration goes through the browser's fetch instead.
web_target(CURL::libcurl)
web_target(PkgConfig::BULLET INCLUDES ${STREAMER_WEB_PREFIX}/include/bullet
           LIBS ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
web_target(SDL2::SDL2 INCLUDES ${STREAMER_WEB_PREFIX}/include/SDL2 ${STREAMER_WEB_PREFIX}/include
           LIBS ${web_lib}/libSDL2.a)
web_target(SDL2_image::SDL2_image LIBS ${web_lib}/libSDL2_image.a ${web_lib}/libpng16.a ${web_lib}/libz.a SDL2::SDL2)
web_target(PkgConfig::SDL2_TTF LIBS ${web_lib}/libSDL2_ttf.a ${web_lib}/libharfbuzz.a ${web_lib}/libfreetype.a
           ${web_lib}/libpng16.a ${web_lib}/libz.a SDL2::SDL2)
web_target(PkgConfig::SDL2_MIXER LIBS ${web_lib}/libSDL2_mixer.a SDL2::SDL2)
web_target(PkgConfig::GLESV2 LIBS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)

# Recast and Detour have no source package here: agents walk straight lines.
set(STREAMER_RECAST OFF)

# Every object file of the game and its libraries: exceptions and threads.
add_compile_options(-fexceptions -pthread)
# clang 14 warns that <experimental/coroutine> (StdCompat.h's, the only one libc++ 13 has) is going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -pthread)
