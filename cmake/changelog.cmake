# Debian's format of a changelog, made from CHANGELOG.md, whose entries are
# headed "## VERSION (YYYY-MM-DD)" and hold paragraphs and "- " lists.

# The English abbreviation of the day of the week of a date.
function(postavy_den_v_tydnu rok mesic den vysledek)
  set(posun - 0 3 2 5 0 3 5 1 4 6 2 4)
  list(GET posun ${mesic} p)
  if(mesic LESS 3)
    math(EXPR rok "${rok} - 1")
  endif()
  math(EXPR d "(${rok} + ${rok}/4 - ${rok}/100 + ${rok}/400 + ${p} + ${den}) % 7")
  set(dny Sun Mon Tue Wed Thu Fri Sat)
  list(GET dny ${d} jmeno)
  set(${vysledek} ${jmeno} PARENT_SCOPE)
endfunction()

function(postavy_debian_changelog zdroj cil balik spravce)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zdroj})
  file(READ ${zdroj} text)
  string(FIND "${text}" "\n## " zacatek)
  if(zacatek LESS 0)
    message(FATAL_ERROR "${zdroj}: no entry headed \"## VERSION (DATE)\"")
  endif()
  string(SUBSTRING "${text}" ${zacatek} -1 text)
  set(mesice - Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(vystup "")
  # Debian's format wants each entry later than the one below it, also on
  # one day: the newest gets 23:59:59, each older one a second less.
  set(poradi 0)
  while(NOT text STREQUAL "")
    # One entry: its heading line, then everything up to the next heading.
    string(SUBSTRING "${text}" 1 -1 text)
    string(FIND "${text}" "\n## " konec)
    string(SUBSTRING "${text}" 0 ${konec} zaznam)
    if(konec LESS 0)
      set(text "")
    else()
      string(SUBSTRING "${text}" ${konec} -1 text)
    endif()
    string(FIND "${zaznam}" "\n" konec_hlavicky)
    string(SUBSTRING "${zaznam}" 0 ${konec_hlavicky} hlavicka)
    string(SUBSTRING "${zaznam}" ${konec_hlavicky} -1 zmeny)
    if(NOT hlavicka MATCHES
       "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
      message(FATAL_ERROR "${zdroj}: \"${hlavicka}\" is not \"## VERSION (YYYY-MM-DD)\"")
    endif()
    set(verze ${CMAKE_MATCH_1})
    set(rok ${CMAKE_MATCH_2})
    set(den_v_mesici ${CMAKE_MATCH_4})
    math(EXPR mesic "1${CMAKE_MATCH_3} - 100")
    math(EXPR den "1${CMAKE_MATCH_4} - 100")
    postavy_den_v_tydnu(${rok} ${mesic} ${den} den_v_tydnu)
    list(GET mesice ${mesic} jmeno_mesice)

    # A list item becomes "  * ", its continuation lines and paragraphs are
    # indented as the format asks.
    string(REPLACE "\n  " "\n    " zmeny "${zmeny}")
    string(REPLACE "\n- " "\n  * " zmeny "${zmeny}")
    string(REGEX REPLACE "\n([^ \n])" "\n  \\1" zmeny "${zmeny}")
    string(STRIP "${zmeny}" zmeny)
    math(EXPR sekundy "86399 - ${poradi}")
    math(EXPR hodiny "${sekundy} / 3600")
    math(EXPR minuty "${sekundy} % 3600 / 60")
    math(EXPR sekundy "${sekundy} % 60")
    math(EXPR poradi "${poradi} + 1")
    foreach(cast hodiny minuty sekundy)
      if(${cast} LESS 10)
        set(${cast} 0${${cast}})
      endif()
    endforeach()
    string(APPEND vystup "${balik} (${verze}) unstable; urgency=medium\n\n"
      "  ${zmeny}\n\n"
      " -- ${spravce}  ${den_v_tydnu}, ${den_v_mesici} ${jmeno_mesice} ${rok}"
      " ${hodiny}:${minuty}:${sekundy} +0000\n\n")
  endwhile()
  string(STRIP "${vystup}" vystup)
  file(WRITE ${cil} "${vystup}\n")
endfunction()
