# A window library (name ending in _gui) plugs its parts into the core library from static
# registrars that nothing calls by name, so whoever links one takes it whole.
function(ruvanto_whole out)
  set(_libs)
  foreach(_l ${ARGN})
    if(_l MATCHES "^ruvanto_.*_gui$")
      list(APPEND _libs "$<LINK_LIBRARY:WHOLE_ARCHIVE,${_l}>")
    else()
      list(APPEND _libs ${_l})
    endif()
  endforeach()
  set(${out} ${_libs} PARENT_SCOPE)
endfunction()

# ruvanto_library(NAME DEPENDS... [GUI files... GUI_DEPENDS libs...]): the folder's sources as
# one library. The GUI files (widgets, painting, printing) make a second library NAME_gui on top
# of NAME, linked with GUI_DEPENDS and Qt's widget libraries; NAME itself stays without them.
function(ruvanto_library name)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "" "GUI;GUI_DEPENDS")
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  set(_gui)
  foreach(_f ${_arg_GUI})
    list(APPEND _gui ${CMAKE_CURRENT_SOURCE_DIR}/${_f})
  endforeach()
  if(_gui)
    list(REMOVE_ITEM _src ${_gui})
  endif()
  ruvanto_whole(_deps ${_arg_UNPARSED_ARGUMENTS})
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${_deps})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${_deps})
  endif()
  if(_gui)
    ruvanto_whole(_guideps ${_arg_GUI_DEPENDS})
    add_library(${name}_gui STATIC ${_gui})
    target_link_libraries(${name}_gui PUBLIC ${name} ${_guideps} Qt6::Widgets Qt6::Gui)
  endif()
endfunction()

# ruvanto_test(FILE LIBS...): one QtTest suite of the folder, run by CTest.
function(ruvanto_test file)
  get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  get_filename_component(_n ${file} NAME_WE)
  set(_exe ${_folder}_${_n})
  ruvanto_whole(_libs ${ARGN})
  add_executable(${_exe} ${file})
  target_link_libraries(${_exe} PRIVATE ${_libs} Qt6::Test)
  add_test(NAME ${_exe} COMMAND ${_exe})
  set_tests_properties(${_exe} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RUVANTO_BIN=$<TARGET_FILE_DIR:ruvanto>;RUVANTO_SOURCE=${CMAKE_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()

# ruvanto_tests(LIBS...): every other tst_*.cpp of the folder (those without a ruvanto_test of
# their own) is one QtTest suite linked with LIBS.
function(ruvanto_tests)
  get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    if(NOT TARGET ${_folder}_${_n})
      ruvanto_test(${_t} ${ARGN})
    endif()
  endforeach()
endfunction()
