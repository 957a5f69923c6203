# Settings every target of the project shares, and the helpers that make one
# static library, and one test executable, per source folder.

# The game's figures assume IEEE single precision: no contraction into FMA and
# never -ffast-math.
add_library(lf_options INTERFACE)
target_compile_options(lf_options INTERFACE -Wall -Wextra -ffp-contract=off)
if(LF_WERROR)
  target_compile_options(lf_options INTERFACE -Werror)
endif()
# The sanitisers watch the project's libraries and the program: every
# executable links their run-time, but the tests' own code and the build's
# data tools are compiled without their checks, which add over a third to
# the time the build spends on them and find nothing in the code under test.
# All of it is optimised (-O1): the checked code as the sanitisers' makers
# advise (unoptimised it ran the game's simulations two to three times
# slower), and the rest because GCC finds values maybe used before they are
# set only in optimised code, so that this build, which fails on warnings,
# holds that warning for every source. The tests' own code takes about a
# tenth longer to compile at -O1 than unoptimised.
add_library(lf_checked_code INTERFACE)
if(LF_SANITIZE)
  target_compile_options(lf_checked_code INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                                   -fno-omit-frame-pointer)
  target_compile_options(lf_options INTERFACE -O1)
  target_link_options(lf_options INTERFACE -fsanitize=address,undefined)
endif()

# The standard headers that most of the project's files include.
set(LF_COMMON_STANDARD_HEADERS <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <limits> <map> <memory>
                               <optional> <set> <string> <string_view> <unordered_map> <utility> <vector>)

# Every .cpp of the folders (relative to the calling folder).
function(lf_collect_sources out)
  set(sources "")
  foreach(folder IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# lf_add_library(<target> FOLDERS <folder>... [DEPENDS <target>...] [PRIVATE <target>...])
# Includes are written from the repository root. DEPENDS are the libraries
# the folders' headers include, which every user of the target also sees;
# PRIVATE those only its sources include, which its users link but never see.
function(lf_add_library target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS;PRIVATE" ${ARGN})
  lf_collect_sources(sources ${ARG_FOLDERS})
  # A folder of headers only makes an interface library.
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PRIVATE lf_checked_code ${ARG_PRIVATE})
    # CI's build, made from nothing at every run, parses the standard
    # headers most files include once per library rather than once per file.
    if(LF_SANITIZE)
      target_precompile_headers(${target} PRIVATE ${LF_COMMON_STANDARD_HEADERS})
    endif()
    set(scope PUBLIC)
  else()
    if(ARG_PRIVATE)
      message(FATAL_ERROR "${target} has no sources that could use its PRIVATE libraries: ${ARG_PRIVATE}")
    endif()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} ${scope} lf_options ${ARG_DEPENDS})
endfunction()

# lf_platform_only(<library> <folder> <pattern>...)
# Only Platform/ includes the headers of the libraries it wraps. Linking them
# privately keeps their include folders off every other target, but most of
# them live in the system's own folder, where a compiler finds them anyway
# (<SDL2/SDL.h>, <epoxy/gl.h>, <png.h>). So every target that does not link
# <library> itself finds first a header of the same name that stops its
# build: one for every file under <folder> whose path from <folder> matches
# a pattern, named by that path.
set(LF_PLATFORM_ONLY_HEADERS "${CMAKE_BINARY_DIR}/platform_only_headers")
function(lf_platform_only library folder)
  string(MAKE_C_IDENTIFIER "${library}" name)
  set(floor "${LF_PLATFORM_ONLY_HEADERS}/${name}")
  foreach(pattern IN LISTS ARGN)
    file(GLOB_RECURSE headers RELATIVE "${folder}" "${folder}/${pattern}")
    foreach(header IN LISTS headers)
      file(CONFIGURE OUTPUT "${floor}/${header}" @ONLY
        CONTENT "#error \"<${header}> is ${library}'s: only Platform/ includes it, or a target that links ${library} itself\"\n")
    endforeach()
  endforeach()
  get_property(hidden GLOBAL PROPERTY LF_PLATFORM_ONLY_LIBRARIES)
  if(NOT library IN_LIST hidden)
    set_property(GLOBAL APPEND PROPERTY LF_PLATFORM_ONLY_LIBRARIES "${library}")
    # Evaluated for each target that uses lf_options, on that target's own
    # list of the libraries it links.
    target_include_directories(lf_options INTERFACE
      "$<$<NOT:$<IN_LIST:${library},$<TARGET_PROPERTY:LINK_LIBRARIES>>>:${floor}>")
  endif()
endfunction()

# lf_add_folder_executable(<target> FOLDERS <folder>... DEPENDS <target>...)
# An executable of every .cpp of the folders; none when they hold no source.
function(lf_add_folder_executable target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS" ${ARGN})
  lf_collect_sources(sources ${ARG_FOLDERS})
  if(sources)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_DEPENDS})
  endif()
endfunction()

# lf_add_test(<target> [SHARDS <count>] FOLDERS <folder>... DEPENDS <target>...)
# The cases run in a few processes, each a shard of the executable's cases
# (one unless given): a process of its own for every case would start the
# graphics driver, and for the game's scenarios the whole game, once a case.
# tools/test-shard.py splits the cases by the time each took when last
# recorded, so that no shard waits on another's long cases; it lays the
# longest in the first shards, which CTest starts first.
# A failing shard shows GoogleTest's report of the cases that failed. The
# software renderer draws on the test's own thread: the shards already keep
# every core busy, and its worker threads would only wait on each other.
# Frames are presented as soon as they are drawn, not at a display's refresh.
set(LF_TEST_ENVIRONMENT
  "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LIBGL_ALWAYS_SOFTWARE=1;LP_NUM_THREADS=1;LF_UNPACED_FRAMES=1")
function(lf_add_test target)
  cmake_parse_arguments(ARG "" "SHARDS" "" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  lf_add_folder_executable(${target} ${ARG_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main)
  if(NOT TARGET ${target})
    return()
  endif()
  # Frames stay readable after they are presented.
  target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/Support/KeptFrames.cpp")
  # Their own code is not instrumented, but runs on the sanitisers' allocator.
  if(LF_SANITIZE)
    target_compile_definitions(${target} PRIVATE LF_SANITIZED=1)
  endif()
  if(ARG_SHARDS EQUAL 1)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${LF_TEST_ENVIRONMENT}")
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${target}/${index}
             COMMAND "${PROJECT_SOURCE_DIR}/tools/test-shard.py" run $<TARGET_FILE:${target}> ${index} ${ARG_SHARDS})
    set_tests_properties(${target}/${index} PROPERTIES ENVIRONMENT "${LF_TEST_ENVIRONMENT}")
  endforeach()
endfunction()

# lf_add_benchmark(<target> FOLDERS <folder>... DEPENDS <target>...)
# Google Benchmark executables; they are built with everything else so that
# they keep compiling, and run by hand (Release builds give the figures).
function(lf_add_benchmark target)
  lf_add_folder_executable(${target} ${ARGN} benchmark::benchmark benchmark::benchmark_main)
endfunction()
