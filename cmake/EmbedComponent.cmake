# Carrying the automation component's library inside a Windows program: an RCDATA resource
# named ORVO_DM_DLL holding the file unchanged (read back by plugin/win32/embedded_component).

# Stops the configure step unless `library` is a Windows DLL image (it must begin with "MZ").
function(orvo_check_component_library library)
  if(NOT EXISTS "${library}")
    message(FATAL_ERROR "ORVO_DM_DLL: ${library} does not exist")
  endif()
  file(READ "${library}" _head LIMIT 2 HEX)
  if(NOT _head STREQUAL "4d5a")
    message(FATAL_ERROR "ORVO_DM_DLL: ${library} is not a Windows DLL image")
  endif()
endfunction()

# Adds the resource to `target`; `library` may be a file the build itself makes.
function(orvo_embed_component target library)
  set(_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_component.rc)
  file(GENERATE OUTPUT ${_rc} CONTENT "ORVO_DM_DLL RCDATA \"${library}\"\n")
  target_sources(${target} PRIVATE ${_rc})
  set_source_files_properties(${_rc} PROPERTIES GENERATED TRUE OBJECT_DEPENDS "${library}")
endfunction()
