if(TARGET wenzo_practice)
  wenzo_add_benchmark(bench-recog SOURCES ${CMAKE_CURRENT_LIST_DIR}/RecogBench.cpp LIBS wenzo_recog wenzo_practice)
endif()
