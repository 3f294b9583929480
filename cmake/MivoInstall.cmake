# Install rules: lay the program out as the product is installed.
#
#   cmake --install <build> --prefix /                 the product's own places (/opt/orvane/mivo/...)
#   cmake --install <build> --prefix <stage folder>    the same tree below a staging folder
#
# Included at the end of the top-level CMakeLists.txt. Every rule is guarded by the target it
# installs, so the file works while parts of the program are still missing.
#
# The folders come from vul_common/product_paths.h, the one place of the product paths; they are
# installed relative to the prefix, so a staged tree has the product's layout below its folder.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/" CACHE PATH "Install prefix; / lays the product out in its own places" FORCE)
endif()

get_filename_component(MIVO_INSTALL_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

# mivo_product_path(<var> <constant>): the value of `inline constexpr char <constant>[] = "..."` in
# product_paths.h, without its leading "/" (and without a trailing one).
function(mivo_product_path var constant)
  set(header ${MIVO_INSTALL_SOURCE_DIR}/vul_common/product_paths.h)
  file(STRINGS ${header} line REGEX "inline constexpr char ${constant}\\[\\] = \"[^\"]*\";")
  if(NOT line MATCHES "\"([^\"]*)\"")
    message(FATAL_ERROR "${constant} not found in ${header}")
  endif()
  string(REGEX REPLACE "^/+" "" path "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "/+$" "" path "${path}")
  set(${var} "${path}" PARENT_SCOPE)
endfunction()

mivo_product_path(MIVO_GUI_EXECUTABLE kGuiExecutable)          # opt/orvane/mivo/libexec/mivo-gui
mivo_product_path(MIVO_LIBRARY_DIR kLibraryFolder)             # opt/orvane/mivo/lib64
mivo_product_path(MIVO_TRANSLATIONS_DIR kTranslationsFolder)   # opt/orvane/mivo/shared/loc
mivo_product_path(MIVO_RESOURCE_DIR kResourceFolder)           # opt/orvane/mivo/resource
get_filename_component(MIVO_GUI_EXECUTABLE_DIR ${MIVO_GUI_EXECUTABLE} DIRECTORY)
get_filename_component(MIVO_GUI_EXECUTABLE_NAME ${MIVO_GUI_EXECUTABLE} NAME)

# The program. It finds the localization library in the product's library folder beside its own
# folder; the infrastructure library it opens by its full path.
if(TARGET mivo-gui)
  file(RELATIVE_PATH MIVO_GUI_TO_LIBRARY_DIR /${MIVO_GUI_EXECUTABLE_DIR} /${MIVO_LIBRARY_DIR})
  set_target_properties(mivo-gui PROPERTIES INSTALL_RPATH "$ORIGIN/${MIVO_GUI_TO_LIBRARY_DIR}")
  install(TARGETS mivo-gui RUNTIME DESTINATION ${MIVO_GUI_EXECUTABLE_DIR}
          PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  get_target_property(MIVO_GUI_OUTPUT_NAME mivo-gui OUTPUT_NAME)
  if(NOT MIVO_GUI_OUTPUT_NAME)
    set(MIVO_GUI_OUTPUT_NAME mivo-gui)
  endif()
  if(NOT MIVO_GUI_OUTPUT_NAME STREQUAL MIVO_GUI_EXECUTABLE_NAME)
    message(WARNING "the program is built as ${MIVO_GUI_OUTPUT_NAME}, the product runs ${MIVO_GUI_EXECUTABLE_NAME}")
  endif()
endif()

# The stand-in application-infrastructure library: libapp_core_legacy.so in the library folder,
# where the program opens it with dlopen.
if(TARGET app_core_legacy)
  install(TARGETS app_core_legacy LIBRARY DESTINATION ${MIVO_LIBRARY_DIR})
endif()

# The stand-in localization library, linked by the program.
if(TARGET vul_localization)
  install(TARGETS vul_localization LIBRARY DESTINATION ${MIVO_LIBRARY_DIR})
endif()

# The compiled translations (<lang>.qm), loaded by language code from the translations folder.
if(TARGET mivo_translations)
  get_target_property(MIVO_QM_FILES mivo_translations MIVO_QM_FILES)
  if(MIVO_QM_FILES)
    install(FILES ${MIVO_QM_FILES} DESTINATION ${MIVO_TRANSLATIONS_DIR})
  endif()
endif()

# Fonts of the QML documents ("file:///opt/orvane/mivo/resource/Roboto*.ttf"). The documents,
# scripts and pictures are compiled into the program; the font files come from the system's Roboto
# package when it is there (Debian fonts-roboto-unhinted) under the names the documents use.
set(MIVO_ROBOTO_DIR "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF"
    CACHE PATH "Folder of the Roboto font files that are installed as the product's fonts")
foreach(style Light Regular Medium Bold)
  if(EXISTS ${MIVO_ROBOTO_DIR}/Roboto-${style}.ttf)
    install(FILES ${MIVO_ROBOTO_DIR}/Roboto-${style}.ttf DESTINATION ${MIVO_RESOURCE_DIR}
            RENAME Roboto${style}.ttf)
  endif()
endforeach()

# The cloud network's participation statement, one file per interface language ("tav_license." and
# the language code), which the settings page reads from the product's doc folder.
mivo_product_path(MIVO_DOC_DIR kDocFolder)                     # opt/orvane/mivo/doc
install(FILES ${MIVO_INSTALL_SOURCE_DIR}/gui/translations/tav_license.en
              ${MIVO_INSTALL_SOURCE_DIR}/gui/translations/tav_license.ru
        DESTINATION ${MIVO_DOC_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The shared parents of the per-user trace and crash-dump folders: every user's program creates its
# own folder (0700) in them, so they are world-writable with the sticky bit, and made here, never by
# the program (a parent made by the first user to start it would be private to that user). The
# install's permission lists cannot say the sticky bit, so chmod gives the mode.
mivo_product_path(MIVO_PER_USER_TRACE_PARENT kPerUserTraceParent)      # var/log/orvane/mivo-user
mivo_product_path(MIVO_PER_USER_DUMP_PARENT kPerUserCrashDumpParent)   # var/opt/orvane/mivo/common/dumps-user
foreach(MIVO_SHARED_DIR ${MIVO_PER_USER_TRACE_PARENT} ${MIVO_PER_USER_DUMP_PARENT})
  install(CODE "
    set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${MIVO_SHARED_DIR}\")
    file(MAKE_DIRECTORY \"\${dir}\")
    execute_process(COMMAND chmod 1777 \"\${dir}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"cannot make \${dir} shared (mode 1777)\")
    endif()
    message(STATUS \"Shared: \${dir} (mode 1777)\")")
endforeach()

if(MIVO_TESTS)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME install.shared_per_user_parents
             COMMAND ${Python3_EXECUTABLE} ${MIVO_INSTALL_SOURCE_DIR}/cmake/tests/install_layout_test.py
                     ${CMAKE_BINARY_DIR})
  endif()
endif()
