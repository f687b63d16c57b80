# zv_add_resources(TARGET SCRIPT.rc [INCLUDE_DIRS dir...])
# Compiles a program's resource script with zvrc into a C++ source of resource tables and adds
# it to the target. The script's #include files and the image files it names beside it are
# dependencies of the generated source.
include_guard(GLOBAL)

function(zv_add_resources target script)
  cmake_parse_arguments(ARG "" "" "INCLUDE_DIRS" ${ARGN})
  get_filename_component(script_path ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(script_dir ${script_path} DIRECTORY)
  get_filename_component(script_name ${script_path} NAME_WE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_resources.cpp)
  set(include_args "")
  foreach(dir ${ARG_INCLUDE_DIRS})
    list(APPEND include_args -I ${dir})
  endforeach()
  # Everything beside the script that it may name: headers and images.
  file(GLOB script_inputs CONFIGURE_DEPENDS ${script_dir}/*.h ${script_dir}/*.xpm ${script_dir}/*.rc)
  add_custom_command(
    OUTPUT ${output}
    COMMAND $<TARGET_FILE:zvrc> ${script_path} ${output} --module ${target} ${include_args}
    DEPENDS zvrc ${script_path} ${script_inputs}
    COMMENT "Compiling resources ${script} for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
