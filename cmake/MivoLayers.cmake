# The library graph and its check.
#
# Every library of the tree sits in one layer; layers are listed lowest first and separated by "|".
# A library may link only libraries of lower layers, so the graph has no cycle, and its sources may
# include only its own headers and those of the libraries it links (directly, or through what they
# link publicly): a header belongs to the library that lists it among its sources. Programs, tests
# and loadable modules link libraries and are linked by nothing, so they sit above every layer and
# are not listed. All include directories are the repository root, so CMake alone cannot keep a
# target from reaching another library's headers; this check does, at configure time.
set(MIVO_LIBRARY_LAYERS
  oxa                         # framework runtime
    mivo_bench_support        # the benchmarks' figures: interleaved pairs, process CPU
  | oxa_testing               # its test doubles
    platform_include          # declarations of the host library, the localization library, the remoting
  | vul_localization          # localization library (our stand-in)
  | vul_utils                 # vocabulary and shared records
  | vul_common                # common product library
    platform_service_include  # declarations of the protection service's interfaces
  | vul_utils_event_text      # event text writer, over the common library's value texts
    vul_utils_texts           # display texts through Qt's translator, likewise
    gui_task_records          # task records, which the remoting carries
  | mivo_remoting             # remoting over a Unix socket
    vul_remote                # the program's remote client
    vul_loader_bootstrap      # the program's bootstrap of the host library
  | vul_remote_actions        # remote commands
    app_core_standin          # stand-in host library's objects (the module app_core_legacy is a program)
    mivo_standin_service_core # stand-in protection service
  | mivo_standin_testing      # the stand-in service as the tests run it
    gui_app                   # application object, product link and page models
    gui_qml                   # QML documents compiled in
  | gui_testing               # what every test of the GUI links
)

# mivo_check_library_layers(RESULT <var> ROOT <dir> LAYERS <layer> [| <layer>...] TARGETS <target>...)
# Checks the given targets against the layers and sets <var> to the list of problems found (empty
# when there are none). Libraries named in LAYERS that do not exist are skipped (a build without
# tests or without Qt has fewer); a library among TARGETS that no layer names is a problem.
function(mivo_check_library_layers)
  cmake_parse_arguments(C "" "RESULT;ROOT" "LAYERS;TARGETS" ${ARGN})
  set(problems "")

  # Layer number of every library named.
  set(rank 0)
  set(named "")
  foreach(item IN LISTS C_LAYERS)
    if(item STREQUAL "|")
      math(EXPR rank "${rank} + 1")
    else()
      set(layer_of_${item} ${rank})
      list(APPEND named ${item})
    endif()
  endforeach()

  # The libraries to check: the targets given that are libraries and not loadable modules.
  set(libraries "")
  foreach(target IN LISTS C_TARGETS)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|SHARED|OBJECT|INTERFACE)_LIBRARY$")
      list(APPEND libraries ${target})
      if(NOT DEFINED layer_of_${target})
        list(APPEND problems "${target}: a library in no layer (add it to MIVO_LIBRARY_LAYERS)")
      endif()
    endif()
  endforeach()

  # Which library each source file belongs to.
  foreach(target IN LISTS libraries)
    _mivo_target_files(${target} files)
    set(files_of_${target} ${files})
    foreach(file IN LISTS files)
      string(MAKE_C_IDENTIFIER "${file}" key)
      if(DEFINED owner_${key} AND NOT owner_${key} STREQUAL target)
        file(RELATIVE_PATH shown "${C_ROOT}" "${file}")
        list(APPEND problems "${shown}: listed by both ${owner_${key}} and ${target}")
      elseif(NOT DEFINED owner_${key})
        set(owner_${key} ${target})
      endif()
    endforeach()
  endforeach()

  foreach(target IN LISTS libraries)
    if(NOT DEFINED layer_of_${target})
      continue()
    endif()
    # Links: only to lower layers.
    _mivo_direct_links(${target} direct)
    foreach(dep IN LISTS direct)
      if(DEFINED layer_of_${dep} AND NOT layer_of_${dep} LESS layer_of_${target})
        list(APPEND problems "${target} links ${dep}, which is not in a lower layer")
      endif()
    endforeach()
    # Includes: own headers and those of what it links.
    _mivo_reachable(${target} reachable)
    foreach(file IN LISTS files_of_${target})
      file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
      get_filename_component(dir "${file}" DIRECTORY)
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${line}")
        if(EXISTS "${dir}/${name}")
          get_filename_component(header "${dir}/${name}" ABSOLUTE)
        elseif(EXISTS "${C_ROOT}/${name}")
          get_filename_component(header "${C_ROOT}/${name}" ABSOLUTE)
        else()
          continue()  # generated (moc) or outside the tree
        endif()
        string(MAKE_C_IDENTIFIER "${header}" key)
        file(RELATIVE_PATH shown "${C_ROOT}" "${file}")
        if(NOT DEFINED owner_${key})
          list(APPEND problems "${shown}: includes \"${name}\", which no library lists")
        elseif(NOT owner_${key} STREQUAL target AND NOT owner_${key} IN_LIST reachable)
          list(APPEND problems "${shown}: includes \"${name}\" of ${owner_${key}}, which ${target} does not link")
        endif()
      endforeach()
    endforeach()
  endforeach()

  set(${C_RESULT} "${problems}" PARENT_SCOPE)
endfunction()

# The absolute paths of a target's own source files (headers included), without generated ones.
function(_mivo_target_files target out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(files "")
  if(sources)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
      if(EXISTS "${path}" AND NOT path MATCHES "^${CMAKE_BINARY_DIR}/")
        list(APPEND files "${path}")
      endif()
    endforeach()
  endif()
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# The project targets that a target's link properties name; imported targets and plain library
# names are left out. LINK_ONLY entries (what a static library links privately) are unwrapped, or
# skipped with SKIP_LINK_ONLY.
function(_mivo_linked_targets target out)
  cmake_parse_arguments(L "SKIP_LINK_ONLY" "" "PROPERTIES" ${ARGN})
  set(links "")
  foreach(property IN LISTS L_PROPERTIES)
    get_target_property(values ${target} ${property})
    if(NOT values)
      continue()
    endif()
    foreach(value IN LISTS values)
      if(L_SKIP_LINK_ONLY AND value MATCHES "^\\$<LINK_ONLY:")
        continue()
      endif()
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" value "${value}")
      string(REGEX REPLACE "::@\\(.*\\)$" "" value "${value}")
      if(TARGET "${value}")
        get_target_property(imported ${value} IMPORTED)
        if(NOT imported)
          list(APPEND links ${value})
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES links)
  set(${out} "${links}" PARENT_SCOPE)
endfunction()

# The project libraries that a target links itself, privately or publicly.
function(_mivo_direct_links target out)
  _mivo_linked_targets(${target} links PROPERTIES LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
  set(${out} "${links}" PARENT_SCOPE)
endfunction()

# The project libraries whose headers a target may include: what it links, and what those pass on
# to their users (their INTERFACE_LINK_LIBRARIES but the LINK_ONLY entries), transitively.
function(_mivo_reachable target out)
  _mivo_direct_links(${target} pending)
  set(seen "")
  while(pending)
    list(POP_FRONT pending dep)
    if(NOT dep IN_LIST seen)
      list(APPEND seen ${dep})
      _mivo_linked_targets(${dep} passed SKIP_LINK_ONLY PROPERTIES INTERFACE_LINK_LIBRARIES)
      list(APPEND pending ${passed})
    endif()
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

# Every target defined in a folder and the folders below it.
function(mivo_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    mivo_targets_below("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} "${targets}" PARENT_SCOPE)
endfunction()
