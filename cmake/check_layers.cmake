cmake_minimum_required(VERSION 3.25)

# Fails when a file includes a header its place in the tree may not reach.
# Run as: cmake -DSOURCE_DIR=<tree> -P check_layers.cmake
#
# The tree has three wings: module/ (the module itself), platform/ (what the
# host application and the system provide) and hosts/ (what loads the
# module). An include names its folder first ("draw/…", "common/…"), and
# each folder may include itself and the folders listed for it.

# The module's folders run one way, so a frame request reads top to bottom.
set(module_folders entry dialog requests timeline draw artwork audio resources abi)
set(allowed_module_entry     dialog requests timeline draw artwork audio abi resources)
set(allowed_module_dialog    requests timeline draw artwork abi)
set(allowed_module_requests  timeline draw artwork abi)
set(allowed_module_timeline  abi)
set(allowed_module_draw      artwork abi)
set(allowed_module_artwork   abi)
set(allowed_module_audio     abi)
set(allowed_module_resources)
set(allowed_module_abi)

# The platform's stand-ins, which the module and the hosts may use. Only the
# window backend builds on the toolkit and the drawing library.
set(platform_folders core frames inkwell gdi toolkit toolkit_gtk)
set(platform_base core frames inkwell gdi toolkit)
set(allowed_platform_core        ${platform_base})
set(allowed_platform_frames      ${platform_base})
set(allowed_platform_inkwell     ${platform_base})
set(allowed_platform_gdi         ${platform_base})
set(allowed_platform_toolkit     ${platform_base})
set(allowed_platform_toolkit_gtk ${platform_base})

# The hosts reach the module only through its records (abi/) and the entry
# point they load; the command and the editors' adapters share common/ and
# never include each other.
set(host_folders common cli mlt frei0r)
set(allowed_hosts_common abi ${platform_base})
set(allowed_hosts_cli    common abi ${platform_base} toolkit_gtk)
set(allowed_hosts_mlt    common abi ${platform_base})
set(allowed_hosts_frei0r common abi ${platform_base})

# The module may use the platform's stand-ins but not its window backend.
foreach(folder ${module_folders})
  list(APPEND allowed_module_${folder} ${platform_base})
endforeach()

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(violations "")
foreach(wing module platform hosts)
  if(wing STREQUAL "module")
    set(folders ${module_folders})
  elseif(wing STREQUAL "platform")
    set(folders ${platform_folders})
  else()
    set(folders ${host_folders})
  endif()
  foreach(folder ${folders})
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${wing}/${folder}/*.h ${SOURCE_DIR}/${wing}/${folder}/*.cpp)
    set(allowed ${allowed_${wing}_${folder}})
    foreach(source ${sources})
      file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
        string(FIND "${header}" "/" slash)
        if(slash EQUAL -1)
          list(APPEND violations "${shown}: \"${header}\" names no folder")
          continue()
        endif()
        string(SUBSTRING "${header}" 0 ${slash} target)
        if(target STREQUAL folder OR target IN_LIST allowed)
          continue()
        endif()
        string(REPLACE ";" "/, " listed "${allowed}")
        if(listed STREQUAL "")
          set(listed "no other folder")
        else()
          set(listed "${listed}/")
        endif()
        list(APPEND violations "${shown}: includes \"${header}\", but ${wing}/${folder}/ may include ${listed}")
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations count)
  string(REPLACE ";" "\n  " listed "${violations}")
  message(FATAL_ERROR "${count} include(s) against the layer order:\n  ${listed}")
endif()
message(STATUS "every include runs down its wing's order")
