# One library per engine or game module (static, or shared with
# STREAMER_SHARED_LIBS), built from every source file
# in the module's folders; adding a file needs no edit here.
#
# A module sees only its own folders and those of its DEPS: each folder is
# linked into <build>/include/<module>/ under its own path, and that is the
# module's include directory, not the source root. An include that runs
# against the layering ("game/ui/..." from game/core) therefore fails to
# compile with "No such file or directory".
function(streamer_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  set(include_root ${CMAKE_BINARY_DIR}/include/${name})
  foreach(dir IN LISTS M_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
    get_filename_component(parent ${include_root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${include_root}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${include_root}/${dir} SYMBOLIC)
    endif()
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    if(STREAMER_SHARED_LIBS)
      add_library(${name} SHARED ${sources})
    else()
      add_library(${name} STATIC ${sources})
    endif()
    target_include_directories(${name} PUBLIC ${include_root})
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  else()
    # A module whose folders hold no sources yet stays a header-only target.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_root})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# A game module is the folder game/<folder>, built as game_<folder>.
function(streamer_game_module folder)
  streamer_module(game_${folder} DIRS game/${folder} ${ARGN})
endfunction()

# Components and data assets register themselves from static initialisers in
# their own .cpp files, which nothing else may reference: a program that loads
# content by type name must therefore take every object file of our libraries,
# not only those the linker sees used. Call this for every executable.
function(streamer_collect_modules target out)
  get_property(seen GLOBAL PROPERTY _streamer_seen)
  if(target IN_LIST seen OR NOT TARGET ${target})
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY _streamer_seen ${target})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    set_property(GLOBAL APPEND PROPERTY _streamer_found ${target})
    get_target_property(deps ${target} LINK_LIBRARIES)
  else()
    get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
  endif()
  if(deps)
    foreach(dep IN LISTS deps)
      streamer_collect_modules(${dep} ignored)
    endforeach()
  endif()
endfunction()

function(streamer_link_whole target)
  if(STREAMER_SHARED_LIBS)
    # A shared library brings all its objects; the program only has to keep
    # every library it names, used or not.
    target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
    target_link_libraries(${target} PRIVATE ${ARGN})
    return()
  endif()
  set_property(GLOBAL PROPERTY _streamer_seen "")
  set_property(GLOBAL PROPERTY _streamer_found "")
  foreach(lib IN LISTS ARGN)
    streamer_collect_modules(${lib} ignored)
  endforeach()
  get_property(found GLOBAL PROPERTY _streamer_found)
  set(files)
  foreach(lib IN LISTS found)
    get_target_property(src ${lib} SOURCE_DIR)
    if(src MATCHES "^${CMAKE_SOURCE_DIR}")
      list(APPEND files "$<TARGET_FILE:${lib}>")
    endif()
  endforeach()
  if(files)
    target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  endif()
endfunction()
