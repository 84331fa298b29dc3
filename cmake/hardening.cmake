# The protections that Debian's own builds use, on by default for GCC and
# Clang on Linux. They go before the flags the builder gave (CXXFLAGS,
# LDFLAGS, or a distribution's dpkg-buildflags), so those win; a protection
# that the builder's flags already set or unset is left to them.
option(POSTAVY_HARDENING "Build with stack, fortify and linker protections" ON)

if(NOT POSTAVY_HARDENING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR
   NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

set(postavy_prepinace "")
set(postavy_dane "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_RELEASE}")

function(postavy_pridej prepinac rodina)
  if(postavy_dane MATCHES "${rodina}")
    return()
  endif()
  string(MAKE_C_IDENTIFIER "postavy_umi${prepinac}" promenna)
  check_cxx_compiler_flag("${prepinac}" ${promenna})
  if(${promenna})
    set(postavy_prepinace "${postavy_prepinace} ${prepinac}" PARENT_SCOPE)
  endif()
endfunction()

postavy_pridej(-fstack-protector-strong "-f(no-)?stack-protector")
postavy_pridej(-fstack-clash-protection "-f(no-)?stack-clash-protection")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
  postavy_pridej(-fcf-protection "-f(no-)?cf-protection")
endif()

# The sanitizers check memory themselves and do not mix with fortified calls;
# fortifying needs the optimiser, so a Debug build goes without it.
if(NOT POSTAVY_SANITIZE AND NOT POSTAVY_FUZZ AND
   NOT postavy_dane MATCHES "_FORTIFY_SOURCE")
  if((CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND
      CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12) OR
     (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND
      CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 10))
    set(uroven 3)
  else()
    set(uroven 2)
  endif()
  add_compile_options(
    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${uroven}>")
endif()

set(CMAKE_CXX_FLAGS "${postavy_prepinace} ${CMAKE_CXX_FLAGS}")
string(STRIP "${CMAKE_CXX_FLAGS}" CMAKE_CXX_FLAGS)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(NOT CMAKE_EXE_LINKER_FLAGS MATCHES "-z,?(lazy|norelro)")
  set(CMAKE_EXE_LINKER_FLAGS "-Wl,-z,relro,-z,now ${CMAKE_EXE_LINKER_FLAGS}")
endif()
