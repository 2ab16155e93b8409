if(WENZO_BUILD_UI)
  wenzo_add_benchmark(bench-app SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppBench.cpp LIBS wenzo_app wenzo_control wenzo_platform)
endif()
