# Compiler cache and linker for every build of the project: the main build, its sanitizer builds
# and the fuzz build. The cache settings live here rather than in a user's ccache.conf, so that
# every machine and every clone caches the same way.

get_filename_component(ORV_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

option(ORV_CCACHE "Compile through ccache where it is installed" ON)
find_program(ORV_CCACHE_PROGRAM ccache)
find_program(ORV_ENV_PROGRAM env)
set(ORV_CCACHE_LAUNCHER)
if(ORV_CCACHE AND ORV_CCACHE_PROGRAM AND ORV_ENV_PROGRAM)
  # Paths below the source root are hashed relative to it, so a clone in another folder (with
  # its build folders inside it) hits what an earlier clone compiled. The sloppiness lets
  # precompiled headers be cached: they are always newer than the compile that reads them, and
  # defines cannot be seen through them.
  set(ORV_CCACHE_LAUNCHER ${ORV_ENV_PROGRAM}
    CCACHE_BASEDIR=${ORV_SOURCE_ROOT}
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${ORV_CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ORV_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ORV_CCACHE_LAUNCHER})
  # Debug information names the source root "." so that objects with it do not depend on the
  # clone's folder either; ccache then leaves the working folder out of the hash.
  add_compile_options(-fdebug-prefix-map=${ORV_SOURCE_ROOT}=.)
endif()

# With the cache, precompiled headers cost more than they save: a target's header takes longer
# to build than the target's files gain from it, and each one restored from the cache is about
# 100 MB.
if(ORV_CCACHE_LAUNCHER)
  option(ORV_PCH "Precompile heavy shared headers" OFF)
else()
  option(ORV_PCH "Precompile heavy shared headers" ON)
endif()
if(ORV_PCH AND ORV_CCACHE_LAUNCHER)
  # What ccache needs to see which precompiled header a compile reads.
  add_compile_options("$<$<COMPILE_LANG_AND_ID:CXX,GNU>:-fpch-preprocess>"
                      "$<$<COMPILE_LANG_AND_ID:CXX,Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endif()

# mold links much faster than ld.bfd; the test build links dozens of executables.
option(ORV_MOLD "Link with mold where it is installed" ON)
find_program(ORV_MOLD_PROGRAM mold)
if(ORV_MOLD AND ORV_MOLD_PROGRAM)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=mold ORV_LINKER_ACCEPTS_MOLD)
  if(ORV_LINKER_ACCEPTS_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()

# Executables name only the shared libraries they use: the static libraries pass on every
# package any of their files links, and each test process spent most of its start-up resolving
# symbols across them (2,900 test processes in a run).
add_link_options("LINKER:--as-needed")

# Unity build: each target compiles its files in batches of ORV_UNITY_BATCH, so the heavy headers
# (the standard library, JSON, Qt, GoogleTest) are parsed once a batch instead of once a file.
# The batch files include their sources by paths relative to the source root, so that they read
# the same in every clone and the compiler cache still hits across folders. Names in anonymous
# namespaces must therefore differ between the files of one folder.
option(ORV_UNITY "Compile each target's files in batches" ON)
set(ORV_UNITY_BATCH 16 CACHE STRING "Source files per batch of the unity build")
