wenzo_add_benchmark(practice_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/PracticeBench.cpp LIBS wenzo_practice)
