# The house's layering rules, checked over every include in the tree:
#   cmake -DROOT=<tree> -P CheckLayering.cmake
# Arrows point down: app -> screens -> {gameplay, economy, decor, shell, album} ->
# {rules, levelfile, persistence} -> platform, and no two folders of src/ include each other
# (a feature may use another feature, never both ways); rules (pure arithmetic, no engine objects)
# include nothing of the game and nothing of the engine but its math types, and the level
# file format holds no engine objects either (only the log, the paths, the file and number
# helpers and the math types of the engine). The operating system is reached only through
# the engine's posix part (src/platform/posix), and the web page's glue only in the web host;
# no code of the game asks which system it was built for (__EMSCRIPTEN__). Each broken rule is
# one line "<file>:<line>: <file> includes <header> (<rule>)" (or "asks __EMSCRIPTEN__"); the
# script fails when there is any.
#
# With -DEXPECTED=<file>, the script instead checks itself: the broken rules it finds,
# as "<file> includes <header>" lines, must be exactly those listed in that file.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayering: give the tree to check with -DROOT=<folder>")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# Folders whose code may not include a header of the folders named after it.
set(game_folders gameplay economy decor shell album)
set(below_platform ${game_folders} persistence rules levelfile screens app)
set(below_persistence ${game_folders} levelfile screens app)
set(below_rules ${game_folders} persistence levelfile screens app)
set(below_levelfile ${game_folders} persistence screens app)
set(below_game screens app)
set(below_screens app)
set(rule_folders src/platform src/persistence src/rules src/levelfile src/gameplay src/economy
  src/decor src/shell src/album src/screens)
set(rule_lists below_platform below_persistence below_rules below_levelfile below_game
  below_game below_game below_game below_game below_screens)
# The only engine headers the rules may use.
set(rules_platform_allowed platform/Math.h)
# The only engine headers the level file format may use: no engine objects.
set(levelfile_platform_allowed platform/Math.h platform/FromChars.h platform/Log.h
  platform/Paths.h platform/AtomicFile.h)
# Folders of src/ among which no two may include each other (the features side by side, above
# all): an arrow between two of them goes one way only.
set(src_folders platform persistence rules levelfile ${game_folders} screens)

# SDL is the backend's alone. These few must reach it too:
set(sdl_allowed
  # feeds real SDL mouse and key events through the windowed backend's translation
  tests/platform/input_test.cpp
  # reads back the game's real window under Xvfb
  tests/e2e/window_test.cpp
  # the bare SDL programs that the cold-start and idle measurements compare the game with
  bench/peers/bare_window.cpp
  bench/peers/bare_loop.cpp
  bench/peers/copy_loop.cpp
  bench/peers/peer_window.h)

# The operating system's headers (POSIX, Linux's, the web page's) are the posix part's and
# the web host's alone, in the game, the engine and the app; tests, tools, benchmarks and
# fuzzers are programs of their own and may use them.
set(os_header_names unistd fcntl dirent pwd grp signal poll termios dlfcn pthread spawn sched
  syslog netdb semaphore utime glob fnmatch wordexp libgen windows)
set(os_header_folders sys netinet arpa net linux mach)
string(JOIN "|" names ${os_header_names})
string(JOIN "|" folders ${os_header_folders})
set(os_headers "^((${names})\\.h|(${folders})/.+)$")
set(os_part "^src/platform/posix/")
set(web_headers "^emscripten(\\.h|/.+)$")
set(web_part "^src/platform/(web/|sdl/WebHost\\.cpp$)")
set(os_checked "^(src|app)/")

set(files)
foreach(top src app tools bench tests fuzz)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${ROOT}"
       "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.hpp" "${ROOT}/${top}/*.cpp" "${ROOT}/${top}/*.cc")
  list(APPEND files ${found})
endforeach()
# The checker's own examples of broken rules are not part of the game.
list(FILTER files EXCLUDE REGEX "^tests/fixtures/")
list(SORT files)

set(broken)
set(found_pairs)
# Every include from one folder of src/ into another, as "<file>:<line>|<header>" in a list
# named edge_<from>_<to>, to find the folders that include each other once all are read.
set(edges)
foreach(file IN LISTS files)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  # Line numbers for the report: the position of each include among all lines.
  file(STRINGS "${ROOT}/${file}" all_lines)
  set(forbidden)
  set(home "")
  foreach(folder list_name IN ZIP_LISTS rule_folders rule_lists)
    if(file MATCHES "^${folder}/")
      set(forbidden ${${list_name}})
      set(home "${folder}")
    endif()
  endforeach()
  set(sdl_ok FALSE)
  if(file MATCHES "^src/platform/sdl/" OR file IN_LIST sdl_allowed)
    set(sdl_ok TRUE)
  endif()
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    set(rule "")
    if(NOT sdl_ok AND header MATCHES "^(SDL2/)?SDL[A-Za-z0-9_]*\\.h$")
      set(rule "SDL outside src/platform/sdl")
    endif()
    foreach(f IN LISTS forbidden)
      if(header MATCHES "^${f}/")
        set(rule "arrows point down: ${home} may not include ${f}/")
      endif()
    endforeach()
    if(home STREQUAL "src/rules" AND header MATCHES "^platform/" AND
       NOT header IN_LIST rules_platform_allowed)
      set(rule "rules hold no engine objects: only ${rules_platform_allowed} of platform/")
    endif()
    if(home STREQUAL "src/levelfile" AND header MATCHES "^platform/" AND
       NOT header IN_LIST levelfile_platform_allowed)
      string(REPLACE ";" " " allowed "${levelfile_platform_allowed}")
      set(rule "the level file format holds no engine objects: only ${allowed} of platform/")
    endif()
    if(file MATCHES "${os_checked}" AND NOT file MATCHES "${os_part}" AND
       header MATCHES "${os_headers}")
      set(rule "the operating system only through src/platform/posix")
    endif()
    if(file MATCHES "${os_checked}" AND NOT file MATCHES "${web_part}" AND
       header MATCHES "${web_headers}")
      set(rule "the web page's glue only in the web host")
    endif()
    list(FIND all_lines "${line}" at)
    math(EXPR at "${at} + 1")
    if(file MATCHES "^src/([^/]+)/" AND CMAKE_MATCH_1 IN_LIST src_folders)
      set(from "${CMAKE_MATCH_1}")
      if(header MATCHES "^([^/]+)/" AND CMAKE_MATCH_1 IN_LIST src_folders AND
         NOT CMAKE_MATCH_1 STREQUAL from)
        list(APPEND edge_${from}_${CMAKE_MATCH_1} "${file}:${at}|${header}")
        list(APPEND edges "${from}_${CMAKE_MATCH_1}")
      endif()
    endif()
    if(rule)
      list(APPEND broken "${file}:${at}: includes ${header} (${rule})")
      list(APPEND found_pairs "${file} includes ${header}")
    endif()
  endforeach()
  # The game never asks which system it was built for: what differs is the platform's.
  if(file MATCHES "^src/" AND NOT file MATCHES "^src/platform/")
    file(STRINGS "${ROOT}/${file}" asks
      REGEX "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif).*__EMSCRIPTEN__")
    foreach(line IN LISTS asks)
      list(FIND all_lines "${line}" at)
      math(EXPR at "${at} + 1")
      list(APPEND broken
        "${file}:${at}: asks __EMSCRIPTEN__ (what differs on the web is the platform's)")
      list(APPEND found_pairs "${file} asks __EMSCRIPTEN__")
    endforeach()
  endif()
endforeach()

# Two folders that include each other: every include of both ways is broken.
list(REMOVE_DUPLICATES edges)
foreach(edge IN LISTS edges)
  string(REPLACE "_" ";" ends "${edge}")
  list(GET ends 0 from)
  list(GET ends 1 to)
  if(NOT DEFINED edge_${to}_${from})
    continue()
  endif()
  foreach(entry IN LISTS edge_${edge})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 where)
    list(GET parts 1 header)
    string(REGEX REPLACE ":[0-9]+$" "" file "${where}")
    set(pair "${file} includes ${header}")
    if(NOT pair IN_LIST found_pairs)
      list(APPEND broken "${where}: includes ${header} (${from} and ${to} include each other)")
      list(APPEND found_pairs "${pair}")
    endif()
  endforeach()
endforeach()

if(EXPECTED)
  file(STRINGS "${EXPECTED}" wanted REGEX "^[^#]")
  list(SORT wanted)
  list(SORT found_pairs)
  if(NOT wanted STREQUAL found_pairs)
    string(REPLACE ";" "\n  " w "${wanted}")
    string(REPLACE ";" "\n  " f "${found_pairs}")
    message(FATAL_ERROR "CheckLayering: in ${ROOT}\nexpected:\n  ${w}\nfound:\n  ${f}")
  endif()
  list(LENGTH found_pairs n)
  message(STATUS "CheckLayering: the ${n} broken rules in ${ROOT} are the expected ones")
  return()
endif()

list(LENGTH files nfiles)
if(broken)
  foreach(b IN LISTS broken)
    message(NOTICE "${b}")
  endforeach()
  list(LENGTH broken n)
  message(FATAL_ERROR "Layering broken by ${n} includes (above)")
endif()
message(STATUS "Layering holds in ${nfiles} files")
