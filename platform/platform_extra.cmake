# Extra link dependencies of the platform layer. The terminal front end (src/tui) draws with the
# wide-character ncurses library. Only its link flags are taken: its compile definitions stay
# inside src/tui, which includes curses itself.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(ZV_NCURSESW QUIET ncursesw)
endif()
if(ZV_NCURSESW_FOUND)
  target_link_libraries(zv_platform PUBLIC ${ZV_NCURSESW_LINK_LIBRARIES})
else()
  set(CURSES_NEED_WIDE TRUE)
  find_package(Curses REQUIRED)
  target_link_libraries(zv_platform PUBLIC ${CURSES_LIBRARIES})
endif()
