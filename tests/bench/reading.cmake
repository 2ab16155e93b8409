wenzo_add_benchmark(bench-reading SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReadingBench.cpp
                    LIBS wenzo_screen wenzo_practice)
target_include_directories(bench-reading PRIVATE ${PROJECT_SOURCE_DIR}/practice/core ${PROJECT_SOURCE_DIR}/tests/common)
wenzo_add_benchmark(bench-lattice SOURCES ${CMAKE_CURRENT_LIST_DIR}/LatticeFitBench.cpp LIBS wenzo_screen wenzo_practice)
target_include_directories(bench-lattice PRIVATE ${PROJECT_SOURCE_DIR}/practice/core)
