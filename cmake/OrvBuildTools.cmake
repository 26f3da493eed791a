# Compiler cache and linker for every build of the project: the main build, its sanitizer builds
# and the fuzz build. The cache settings live here rather than in a user's ccache.conf, so that
# every machine and every clone caches the same way.

get_filename_component(ORV_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

option(ORV_CCACHE "Compile through ccache where it is installed" ON)
find_program(ORV_CCACHE_PROGRAM ccache)
find_program(ORV_ENV_PROGRAM env)
if(ORV_CCACHE AND ORV_CCACHE_PROGRAM AND ORV_ENV_PROGRAM)
  # Paths below the source root are hashed relative to it, so a clone in another folder (with
  # its build folders inside it) hits what an earlier clone compiled. Precompiled headers are
  # cached only with the sloppiness below: a header is always newer than its compile's start,
  # and defines cannot be seen through a precompiled header.
  set(ORV_CCACHE_LAUNCHER ${ORV_ENV_PROGRAM}
    CCACHE_BASEDIR=${ORV_SOURCE_ROOT}
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${ORV_CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ORV_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ORV_CCACHE_LAUNCHER})
  # ccache needs to see which precompiled header a compile uses.
  add_compile_options("$<$<COMPILE_LANG_AND_ID:CXX,GNU>:-fpch-preprocess>"
                      "$<$<COMPILE_LANG_AND_ID:CXX,Clang>:SHELL:-Xclang -fno-pch-timestamp>")
  # Debug information names the source root "." so that objects with it do not depend on the
  # clone's folder either; ccache then leaves the working folder out of the hash.
  add_compile_options(-fdebug-prefix-map=${ORV_SOURCE_ROOT}=.)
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
