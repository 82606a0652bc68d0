# Writes OUT, a C++ file holding every DIR/*.json as a raw string, keyed by the file's stem.
file(GLOB _files ${DIR}/*.json)
list(SORT _files)
set(_body "")
foreach(_file ${_files})
  get_filename_component(_name ${_file} NAME_WE)
  file(READ ${_file} _text)
  string(APPEND _body "      {\"${_name}\", R\"orvo_scene(${_text})orvo_scene\"},\n")
endforeach()
set(_source "// Generated from src/sim/scenes/*.json by embed_scenes.cmake; do not edit.
#include \"sim/scene_loader.h\"

namespace orvo::sim {

const std::map<std::string, std::string>& BuiltInScenes() {
  static const std::map<std::string, std::string> scenes{
${_body}  };
  return scenes;
}

}  // namespace orvo::sim
")
file(WRITE ${OUT}.new "${_source}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
