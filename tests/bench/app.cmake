if(WENZO_BUILD_UI)
  wenzo_add_benchmark(bench-app SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppBench.cpp LIBS wenzo_app wenzo_control wenzo_platform)
endif()

# An hour of auto-play through the real window on virtual time: wall time and memory.
if(WENZO_BUILD_UI AND TARGET wenzo_practice_sim)
  add_executable(bench-app-hour ${CMAKE_CURRENT_LIST_DIR}/AppHour.cpp)
  target_link_libraries(bench-app-hour PRIVATE wenzo_options wenzo_app wenzo_control wenzo_platform wenzo_practice_sim)
endif()
