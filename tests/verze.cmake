# Fails unless the release's version, set once in project(), is the one that
# the newest changelog entry, the packages and the manual pages' footers name.
#   cmake -DVERZE=... -DCHANGELOG=... -DCPACK_CONFIG=... -DMANUALY=a;b -P verze.cmake
set(chyby 0)
function(porovnej kde nalezeno)
  if(NOT nalezeno STREQUAL VERZE)
    message(SEND_ERROR "${kde} names version \"${nalezeno}\", the project ${VERZE}")
    math(EXPR chyby "${chyby} + 1")
    set(chyby ${chyby} PARENT_SCOPE)
  endif()
endfunction()

file(STRINGS ${CHANGELOG} nadpisy REGEX "^## ")
list(GET nadpisy 0 nejnovejsi)
string(REGEX REPLACE "^## ([^ ]+).*" "\\1" verze "${nejnovejsi}")
porovnej("${CHANGELOG}, newest entry" "${verze}")

file(STRINGS ${CPACK_CONFIG} radek REGEX "^set\\(CPACK_PACKAGE_VERSION ")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" verze "${radek}")
porovnej("the packages" "${verze}")

foreach(stranka ${MANUALY})
  file(STRINGS ${stranka} radek REGEX "^\\.TH ")
  string(REGEX REPLACE ".*\"postavy ([^\"]*)\".*" "\\1" verze "${radek}")
  porovnej("${stranka}, footer" "${verze}")
endforeach()

if(chyby GREATER 0)
  message(FATAL_ERROR "the version is not the same everywhere")
endif()
