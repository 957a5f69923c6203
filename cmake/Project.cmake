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
add_library(lf_checked_code INTERFACE)
if(LF_SANITIZE)
  target_compile_options(lf_checked_code INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                                   -fno-omit-frame-pointer)
  target_link_options(lf_options INTERFACE -fsanitize=address,undefined)
endif()

# Every .cpp of the folders (relative to the calling folder).
function(lf_collect_sources out)
  set(sources "")
  foreach(folder IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# lf_add_library(<target> FOLDERS <folder>... [DEPENDS <target>...])
# Includes are written from the repository root.
function(lf_add_library target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS" ${ARGN})
  lf_collect_sources(sources ${ARG_FOLDERS})
  # A folder of headers only makes an interface library.
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PRIVATE lf_checked_code)
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} ${scope} lf_options ${ARG_DEPENDS})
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
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    set(name ${target})
    if(ARG_SHARDS GREATER 1)
      set(name ${target}/${index})
    endif()
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index};${LF_TEST_ENVIRONMENT}")
  endforeach()
endfunction()

# lf_add_benchmark(<target> FOLDERS <folder>... DEPENDS <target>...)
# Google Benchmark executables; they are built with everything else so that
# they keep compiling, and run by hand (Release builds give the figures).
function(lf_add_benchmark target)
  lf_add_folder_executable(${target} ${ARGN} benchmark::benchmark benchmark::benchmark_main)
endfunction()
