# The layer table of docs/architecture.md: its rows "| n | `folder/` ... | ... |" and
# "| beside n | `folder/` | ... |", bottom first. The build and the layering test read the same
# rows.
#
# quenlow_read_layers(<file> <var>) sets <var> to one entry per row, "<n>:<beside>:<folders>", with
# <beside> 1 for a "beside" row (else 0) and <folders> the row's folders joined by ",".
# quenlow_layers_text(<rows> <var>) sets <var> to one line per folder, "<folder> <n>" or
# "<folder> beside <n>", the form the build writes into layers.txt.
#
# Run as a script, it prints what the build would take from a table:
#   cmake -DTABLE=docs/architecture.md -DOUT=layers.txt -P cmake/layers.cmake

function(quenlow_read_layers file var)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "The layer table ${file} does not exist")
  endif()
  file(STRINGS "${file}" _lines REGEX "^\\| *(beside )?[0-9]+ *\\|")
  set(_rows)
  foreach(line IN LISTS _lines)
    # file(STRINGS) cuts a line at each semicolon; only a row's start holds its number and folders.
    if(NOT line MATCHES "^\\| *(beside )?([0-9]+) *\\|([^|]*)\\|")
      continue()
    endif()
    set(_beside 0)
    if(CMAKE_MATCH_1)
      set(_beside 1)
    endif()
    set(_n "${CMAKE_MATCH_2}")
    string(REGEX MATCHALL "`[a-z]+/`" _folders "${CMAKE_MATCH_3}")
    list(TRANSFORM _folders REPLACE "`([a-z]+)/`" "\\1")
    list(JOIN _folders "," _joined)
    list(APPEND _rows "${_n}:${_beside}:${_joined}")
  endforeach()
  if(NOT _rows)
    message(FATAL_ERROR "${file} holds no layer rows (\"| n | `folder/` | ... |\")")
  endif()
  set(${var} "${_rows}" PARENT_SCOPE)
endfunction()

function(quenlow_layers_text rows var)
  set(_text "")
  foreach(row IN LISTS rows)
    string(REPLACE ":" ";" _parts "${row}")
    list(GET _parts 0 _n)
    list(GET _parts 1 _beside)
    list(GET _parts 2 _joined)
    string(REPLACE "," ";" _folders "${_joined}")
    foreach(folder IN LISTS _folders)
      if(_beside)
        string(APPEND _text "${folder} beside ${_n}\n")
      else()
        string(APPEND _text "${folder} ${_n}\n")
      endif()
    endforeach()
  endforeach()
  set(${var} "${_text}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED TABLE OR NOT DEFINED OUT)
    message(FATAL_ERROR "usage: cmake -DTABLE=<file> -DOUT=<file> -P layers.cmake")
  endif()
  quenlow_read_layers("${TABLE}" _rows)
  quenlow_layers_text("${_rows}" _text)
  file(WRITE "${OUT}" "${_text}")
endif()
