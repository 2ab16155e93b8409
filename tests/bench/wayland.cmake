if(WENZO_BUILD_WAYLAND)
  set(_wl ${PROJECT_SOURCE_DIR}/tests/wayland)
  wenzo_add_benchmark(bench-wayland
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/WaylandBench.cpp ${_wl}/HeadlessGnome.cpp ${_wl}/WaylandPracticeBrowser.cpp
            ${_wl}/BrowserTitles.cpp ${PROJECT_SOURCE_DIR}/tests/e2e/ChildProcess.cpp
            ${PROJECT_SOURCE_DIR}/tests/e2e/GameTitle.cpp
    LIBS wenzo_platform)
  target_include_directories(bench-wayland PRIVATE ${_wl} ${PROJECT_SOURCE_DIR}/tests/e2e ${PROJECT_SOURCE_DIR}/tests/common)
  # Wenzo's own share of the processor while it monitors the game needs the program and the game.
  if(TARGET wenzo AND TARGET wenzo-practice)
    target_compile_definitions(bench-wayland PRIVATE WENZO_PROGRAM="$<TARGET_FILE:wenzo>"
                               WENZO_PRACTICE_SERVER="$<TARGET_FILE:wenzo-practice>")
  endif()
endif()
