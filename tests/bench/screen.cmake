wenzo_add_benchmark(bench-screen SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScreenBench.cpp LIBS wenzo_pixels)
