# Runs the Windows wenzo-cli (through the emulator) and the native one on each board and fails when
# their outputs differ; Windows line ends count as the same line ends.
#   cmake -DNATIVE=... -DEMULATOR=... -DWINDOWS=... -DBOARDS="a;b" -P CompareWithNative.cmake
foreach(board ${BOARDS})
  execute_process(COMMAND ${NATIVE} solve ${board} OUTPUT_VARIABLE native RESULT_VARIABLE native_status
                  ERROR_VARIABLE native_error TIMEOUT 60)
  execute_process(COMMAND ${EMULATOR} ${WINDOWS} solve ${board} OUTPUT_VARIABLE windows
                  RESULT_VARIABLE windows_status ERROR_VARIABLE windows_error TIMEOUT 60)
  string(REPLACE "\r\n" "\n" windows "${windows}")
  if(NOT native_status EQUAL 0 OR NOT windows_status EQUAL 0)
    message(FATAL_ERROR "${board}: native exit ${native_status} (${native_error}), "
                        "Windows exit ${windows_status} (${windows_error})")
  endif()
  if(NOT native STREQUAL windows)
    message(FATAL_ERROR "${board}: outputs differ\n--- native\n${native}--- Windows\n${windows}")
  endif()
  message(STATUS "${board}: ${native}")
endforeach()
