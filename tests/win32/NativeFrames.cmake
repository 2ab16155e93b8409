# Writes the native build's frames for every practice script: OUT/<script>/<frame>.bmp.
#   cmake -DTOOL=.../vexlo-frames -DSCRIPTS=folder -DOUT=folder -P NativeFrames.cmake
file(REMOVE_RECURSE ${OUT})
file(GLOB _scripts ${SCRIPTS}/*.txt)
foreach(_script ${_scripts})
  get_filename_component(_name ${_script} NAME_WE)
  execute_process(COMMAND ${TOOL} ${_script} ${OUT}/${_name} RESULT_VARIABLE _status ERROR_VARIABLE _error TIMEOUT 60)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "${_name}: ${TOOL} failed (${_status}): ${_error}")
  endif()
endforeach()
