wenzo_add_benchmark(bench-engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_engine.cpp LIBS wenzo_engine)
