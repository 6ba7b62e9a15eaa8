if(EMSCRIPTEN)
  include(WebDependencies)
  return()
endif()
set(STREAMER_RECAST ON)

find_package(PkgConfig REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(CLI11 CONFIG REQUIRED)

# Recast/Detour ship no pkg-config or CMake files: navigation meshes and crowds.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(recastnavigation INTERFACE)
target_include_directories(recastnavigation SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recastnavigation INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

# Bullet: rigid bodies, colliders and triggers (engine/physics).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# tweeny: only the easing curves are used (header only).
find_path(TWEENY_INCLUDE_DIR tweeny/easing.h REQUIRED)

if(STREAMER_WINDOW)
  find_package(SDL2 REQUIRED)
  find_package(SDL2_image REQUIRED)      # no version: Debian's version file is broken
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
endif()

if(STREAMER_TESTS)
  find_package(GTest REQUIRED)
endif()
if(STREAMER_BENCH)
  find_package(benchmark REQUIRED)
endif()
