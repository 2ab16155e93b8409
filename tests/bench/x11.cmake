if(WENZO_BUILD_X11)
  wenzo_add_benchmark(bench-x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/X11Bench.cpp LIBS wenzo_platform wenzo_test_xserver)
endif()
