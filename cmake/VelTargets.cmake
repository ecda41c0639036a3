# Helpers shared by every library and test target.

# Links to the project's shared libraries go through _vel_project_links: a target whose
# VEL_BUILT_IN_LIBRARIES property is set (the program, vel_build_in_libraries) takes their object
# files in itself and drops the shared libraries from its link, at any depth.
function(_vel_project_links target out)
  get_property(project_libraries GLOBAL PROPERTY VEL_LIBRARIES)
  set(links)
  foreach(item IN LISTS ARGN)
    if(item IN_LIST project_libraries)
      list(APPEND links "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:VEL_BUILT_IN_LIBRARIES>>>:${item}>")
    else()
      list(APPEND links ${item})
    endif()
    if(TARGET ${item})
      set_property(TARGET ${target} APPEND PROPERTY VEL_PROJECT_LINKS ${item})
    endif()
  endforeach()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# Libraries and test programs compile in batches of sources (unity builds): the headers a batch
# shares are parsed once, which halves their compile time. The project writes the batch sources
# itself (_vel_unity below), eight sources each, and a batch includes each source by its path from
# the project root: a batch reads the same in every clone, so that ccache (with CCACHE_BASEDIR)
# finds it compiled in another folder. CMake's own unity sources include each source by its
# absolute path, which no other clone shares. A source whose file-local names clash
# with another's is compiled on its own; its path from the project root goes on this list. So
# does one whose names would change meaning in the batch (a `using namespace` at file scope in a
# source before it reaches it).
set(VEL_UNITY_ALONE
  Foundation/VelGenLib/Units.cpp
  PagoraActionListEditor/Activities/CruiseSetupWindow.cpp
  PagoraActionListEditor/Activities/FlattenActivity.cpp
  PagoraActionListEditor/Activities/IllustratorOutputActivity.cpp
  PagoraActionListEditor/Activities/InkCoverageActivity.cpp
  PagoraActionListEditor/Activities/InsertFileActivity.cpp
  PagoraActionListEditor/Activities/NestedSRActivity.cpp
  PagoraActionListEditor/Activities/PSImportPaneCards.cpp
  PagoraActionListEditor/Activities/PictureListActivity.cpp
  PagoraActionListEditor/Activities/SpreadActivity.cpp
  PagoraActionListEditor/Activities/TiffOPIActivity.cpp
  PagoraActionListEditor/Framework/FontFoldersWindow.cpp
  PagoraActionListEditor/Framework/OpenPagoraFileWindow.cpp
  PagoraActionListEditor/Framework/OutputColorManagementWindow.cpp
  PagoraActionListEditor/Framework/RegistrationMarksPane.cpp
  PagoraActionListEditor/Private/Source/ConversionProgressWindow.cpp
  PagoraActionListEditor/Private/Source/ServerPasswordStore.cpp
  PagoraActionListEditor/ProcessorSetupUI/Private/Source/ProcessorSetupModule.cpp
  PagoraActionListEditor/ProcessorSetupUI/Private/Source/ProcessorSetupWindowSteps.cpp
  SnareUI/DistanceAndDirectionPane.cpp
  SnareUI/RuleExceptionsList.cpp
  SnareUI/RuleSheetPane.cpp
  Tools/WorkflowServerStandIn/Services/CfsService.cpp
  Tools/WorkflowServerStandIn/Services/ContainerService.cpp
  Tools/WorkflowServerStandIn/Services/EventBrokerService.cpp
  Tools/WorkflowServerStandIn/Services/FileServerService.cpp
  Tools/WorkflowServerStandIn/Services/LogonService.cpp
  Tools/WorkflowServerStandIn/Services/QmcmsService.cpp
  VelUI/Controls/VelUIDialogImpFactory.cpp
  VelUI/Controls/VelUIDrawingBase.cpp
  VelUI/Controls/VelUIPaneTreeViewFrame.cpp
  VelUI/Core/VelUIMenuBar.cpp
  VelUI/Qt/VelUIDialogsQt.cpp
  VelUI/Qt/VelUIDrawingQt.cpp
  # Test sources
  Foundation/QMTypes/Tests/QMValueTests.cpp
  Foundation/VelSys/Tests/PreferencesTests.cpp
  Foundation/VelSys/Tests/Uni16StringTests.cpp
  Foundation/VelXml/Tests/ReaderTests.cpp
  PagoraActionListEditor/Activities/Tests/FileActivityTests.cpp
  PagoraActionListEditor/Activities/Tests/GeometryActivityParametersTests.cpp
  PagoraActionListEditor/Activities/Tests/LayerInkActivityParametersTests.cpp
  PagoraActionListEditor/Activities/Tests/OutputActivityParametersTests.cpp
  PagoraActionListEditor/Activities/Tests/TrappingPairsFileTests.cpp
  PagoraActionListEditor/Private/Tests/ModalKeysSessionTests.cpp
  PagoraActionListEditor/Private/Tests/PaneSessionTests.cpp
  PagoraActionListEditor/Private/Tests/ServerConnectionSessionTests.cpp
  PagoraActionListEditor/ProcessorSetupUI/Tests/ActionListFrameTests.cpp
  PagoraActionListEditor/ProcessorSetupUI/Tests/ProcessorSetupWindowEditsTests.cpp
  PagoraActionListEditor/ProcessorSetupUI/Tests/PublicParameterListTests.cpp
  SnareUI/Tests/ColorPairColumnTests.cpp
  SnareUI/Tests/ColorPairPaneTests.cpp
  SnareUI/Tests/ColorPairTreeAdapterTests.cpp
  VelUI/Controls/Tests/VelUIPaneCheckBoxTests.cpp
  VelUI/Controls/Tests/VelUIPaneDisclosableTests.cpp
  VelUI/Controls/Tests/VelUIPaneEditTextTests.cpp
  VelUI/Controls/Tests/VelUITreeSelectorsTests.cpp
  VelUI/Core/Tests/VelUIInputDispatchTests.cpp
  VelUI/Models/Tests/VelUIListSelectorTests.cpp
  VelUI/Models/Tests/VelUITreeModelTests.cpp
  VelUIExtras/Tests/VelUIExecuteInThreadTests.cpp
)

# _vel_unity(TARGET SOURCES ...): compiles SOURCES of TARGET in batches. The batches are written
# at the end of the folder's CMakeLists.txt, once the sources' own properties are set: a source on
# VEL_UNITY_ALONE, one with SKIP_UNITY_BUILD_INCLUSION or with compile properties of its own, and
# one outside the source tree (generated) compile alone.
function(_vel_unity target)
  # A batch includes its sources as headers, so GCC takes a class of one source that uses that
  # source's file-local types for a header's class and warns about its linkage.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  get_target_property(pending ${target} VEL_BATCH_SOURCES)
  if(NOT pending)
    set(pending)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _vel_write_batches [[${target}]])")
  endif()
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE)
    list(APPEND pending ${path})
  endforeach()
  set_property(TARGET ${target} PROPERTY VEL_BATCH_SOURCES ${pending})
endfunction()

function(_vel_write_batches target)
  get_target_property(candidates ${target} VEL_BATCH_SOURCES)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}.batches)
  set(batched)
  set(batches)
  set(text)
  set(count 0)
  list(LENGTH candidates left)
  foreach(path IN LISTS candidates)
    math(EXPR left "${left} - 1")
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    set(alone OFF)
    foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value ${path} ${property})
      if(value)
        set(alone ON)
      endif()
    endforeach()
    if(NOT alone AND path MATCHES "\\.(cpp|cc|cxx)$" AND NOT relative MATCHES "^\\.\\./" AND
       NOT relative IN_LIST VEL_UNITY_ALONE)
      list(APPEND batched ${path})
      string(APPEND text "#include \"${relative}\"\n")
      math(EXPR count "${count} + 1")
    endif()
    if(count EQUAL 8 OR (count GREATER 0 AND left EQUAL 0))
      list(LENGTH batches number)
      set(batch ${folder}/batch_${number}.cpp)
      # Rewritten only when it changes, so that a new configure compiles nothing again.
      file(CONFIGURE OUTPUT ${batch} CONTENT "// Sources of ${target} compiled together.\n${text}" @ONLY)
      list(APPEND batches ${batch})
      set(text)
      set(count 0)
    endif()
  endforeach()
  if(NOT batches)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(kept)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE)
    if(NOT path IN_LIST batched)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batches})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# vel_library(NAME SOURCES ... [LINKS ...] [PCH ...])
# A shared library whose headers are found from the project root and from Foundation/.
function(vel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PCH" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  _vel_unity(${name} ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY VEL_LIBRARIES ${name})
  # A library's calls to its own functions are bound when it is linked, not looked up through
  # every loaded library when the program starts (a sixth of the start's symbol lookups). Data
  # keeps its one copy per process.
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/Foundation)
  if(ARG_LINKS)
    _vel_project_links(${name} links ${ARG_LINKS})
    target_link_libraries(${name} PUBLIC ${links})
  endif()
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  endif()
endfunction()

# _vel_test_flags(TARGET): the compile flags every test program shares with the holders of the
# precompiled headers below, which a compile can only use when they match.
# The code under test keeps its build's flags; the tests' own sources are compiled lighter,
# since they are two thirds of the build: without the undefined-behaviour checks beside the
# address checks (half their compile time), and without optimisation (a third less). All are
# position-independent, as Qt asks of the programs that use it, so that one header suits both.
function(_vel_test_flags target)
  if(VEL_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
  target_compile_options(${target} PRIVATE -O0 -fPIC)
endfunction()

# _vel_test_headers(OUT QT): the target whose precompiled headers a test program reuses, made the
# first time it is asked for: the test framework, the standard library and the step kernel's
# containers, and Qt's widgets when QT is set. Every test program reuses one of two headers
# rather than making its own: each is a few hundred megabytes.
function(_vel_test_headers out qt)
  set(holder VelTestHeaders)
  if(qt)
    set(holder VelQtTestHeaders)
  endif()
  if(NOT TARGET ${holder})
    set(source ${CMAKE_BINARY_DIR}/${holder}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Holds the precompiled headers the test programs share.\n")
    endif()
    add_executable(${holder} ${source})
    target_link_libraries(${holder} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
    _vel_test_flags(${holder})
    target_precompile_headers(${holder} PRIVATE <gtest/gtest.h> <algorithm> <chrono> <cmath> <filesystem>
      <fstream> <functional> <limits> <map> <memory> <optional> <set> <sstream> <string> <thread>
      <vector> <boost/ptr_container/ptr_vector.hpp>)
    if(qt)
      target_link_libraries(${holder} PRIVATE Qt6::Widgets)
      target_precompile_headers(${holder} PRIVATE <QApplication> <QComboBox> <QImage> <QLineEdit>
        <QPushButton>)
    endif()
  endif()
  set(${out} ${holder} PARENT_SCOPE)
endfunction()

# _vel_qt_test_support(): what every suite that drives Qt widgets links, compiled once for all of
# them: a message filter that drops the offscreen platform's "does not support raise()" lines,
# which otherwise fill a failing test's log (VelQtMessageFilter), and, for the suites that name
# QtTestSupport.cpp, the leak checker's suppressions for Qt's libraries (VelQtTestSupport).
function(_vel_qt_test_support)
  if(TARGET VelQtMessageFilter)
    return()
  endif()
  add_library(VelQtMessageFilter OBJECT ${PROJECT_SOURCE_DIR}/VelUI/Qt/Tests/OffscreenMessageFilter.cpp)
  target_link_libraries(VelQtMessageFilter PRIVATE Qt6::Core)
  add_library(VelQtTestSupport OBJECT ${PROJECT_SOURCE_DIR}/VelUI/Qt/Tests/QtTestSupport.cpp)
  _vel_test_flags(VelQtMessageFilter)
  _vel_test_flags(VelQtTestSupport)
endfunction()

# What each test took in the sanitizer build, in seconds (four at once, on a shared machine):
# CTest starts the longest first, so that on two cores no long suite is left to run alone at the
# end. Once a build folder has run its tests, CTest goes by the times it measured there.
set(VEL_TEST_COSTS
  PagoraUnlistedValueTests 809
  PagoraEveryDialogTests 375
  PagoraEditorShellTests 352
  PagoraEveryControlTests 271
  PagoraEditorXServerSession 185
  PagoraActivityPanesTests 150
  PagoraProcessorSetupWindowTests 114
  SnareUITests 62
  VelUIQtTests 52
  PagoraActionListPropertyTests 45
  PagoraTypedBackTests 43
  PagoraEditorDialogsTests 38
)

# vel_test_cost(TEST [NAME SHARES]): gives TEST its time from VEL_TEST_COSTS, when it has one; a
# share of a walk gets its part of the time of the walk NAME.
function(vel_test_cost test)
  set(name ${test})
  set(shares 1)
  if(ARGC GREATER 2)
    set(name ${ARGV1})
    set(shares ${ARGV2})
  endif()
  list(FIND VEL_TEST_COSTS ${name} at)
  if(at GREATER -1)
    math(EXPR at "${at} + 1")
    list(GET VEL_TEST_COSTS ${at} cost)
    math(EXPR cost "${cost} / ${shares}")
    set_tests_properties(${test} PROPERTIES COST ${cost})
  endif()
endfunction()

# vel_benchmark_once(NAME COMMAND ... [ENVIRONMENT ...] [FIXTURES_SETUP f] [FIXTURES_REQUIRED f])
# A benchmark run once at its smallest size, so that one that stops fails the test run. Labelled
# "benchmark"; added where the benchmarks and the tests are both built (the optimised build of
# tools/test.sh). Offscreen, on a desktop-sized screen as the editor's benchmarks ask; each makes
# a home folder of its own.
function(vel_benchmark_once name)
  cmake_parse_arguments(arg "" "FIXTURES_SETUP;FIXTURES_REQUIRED" "COMMAND;ENVIRONMENT" ${ARGN})
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set(screen ${PROJECT_SOURCE_DIR}/PagoraActionListEditor/Private/Tests/offscreen-1600x1000.json)
  set_tests_properties(${name} PROPERTIES LABELS benchmark TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${screen};VEL_RESOURCES=${PROJECT_SOURCE_DIR}/Resources;${arg_ENVIRONMENT}")
  if(arg_FIXTURES_SETUP)
    set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${arg_FIXTURES_SETUP})
  endif()
  if(arg_FIXTURES_REQUIRED)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${arg_FIXTURES_REQUIRED})
  endif()
endfunction()

# vel_tests(NAME SOURCES ... LINKS ... [ENVIRONMENT ...] [SHARDS N | SPLIT N])
# A GoogleTest executable, run by CTest as one test: one process per executable keeps the
# suite fast under the sanitizers, whose start-up costs more than most cases. Its sources compile
# in batches, as a library's do (a source alone when it is on VEL_UNITY_ALONE). ENVIRONMENT adds
# to the variables every test is given.
# SHARDS N: a walk over the program's kinds (EveryControlWalk.h) runs as N tests side by side,
# NAME.1 to NAME.N, each walking its part of the kinds (VEL_WALK_SHARD) and keeping its counts in
# NAME.tally; NAME.totals then checks the counts of the whole walk (VEL_WALK_TOTALS). The folder
# is emptied first (NAME.clear); CTest adds both to any run of a share.
# SPLIT N: the cases run as N tests side by side, NAME.1 to NAME.N, each every N-th case
# (GoogleTest's own sharding), for a suite whose cases each start the program anew.
function(vel_tests name)
  if(NOT VEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SHARDS;SPLIT" "SOURCES;LINKS;ENVIRONMENT" ${ARGN})
  set(sources ${ARG_SOURCES})
  list(FILTER sources EXCLUDE REGEX "/VelUI/Qt/Tests/(QtTestSupport|OffscreenMessageFilter)\\.cpp$")
  add_executable(${name} ${sources})
  _vel_unity(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  _vel_test_flags(${name})
  # Suites that link Qt's widgets drive them.
  set(qt OFF)
  if(ARG_LINKS MATCHES "Qt6::Widgets")
    set(qt ON)
  endif()
  _vel_test_headers(holder ${qt})
  target_precompile_headers(${name} REUSE_FROM ${holder})
  set(environment QT_QPA_PLATFORM=offscreen VEL_RESOURCES=${PROJECT_SOURCE_DIR}/Resources)
  if(ARG_ENVIRONMENT MATCHES "QT_QPA_PLATFORM=")
    list(REMOVE_ITEM environment QT_QPA_PLATFORM=offscreen)
  endif()
  list(APPEND environment ${ARG_ENVIRONMENT})
  set(tests ${name})
  if(ARG_SHARDS GREATER 1)
    set(tally ${CMAKE_CURRENT_BINARY_DIR}/${name}.tally)
    add_test(NAME ${name}.clear COMMAND ${CMAKE_COMMAND} -E rm -rf ${tally})
    set_tests_properties(${name}.clear PROPERTIES FIXTURES_SETUP ${name}.tally)
    set(tests ${name}.clear)
    foreach(share RANGE 1 ${ARG_SHARDS})
      add_test(NAME ${name}.${share} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name}.${share} PROPERTIES TIMEOUT ${VEL_TEST_TIMEOUT} FIXTURES_REQUIRED ${name}.tally
        ENVIRONMENT "${environment};VEL_WALK_SHARD=${share}/${ARG_SHARDS};VEL_WALK_TALLY=${tally}")
      vel_test_cost(${name}.${share} ${name} ${ARG_SHARDS})
      list(APPEND tests ${name}.${share})
    endforeach()
    add_test(NAME ${name}.totals COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}.totals PROPERTIES TIMEOUT ${VEL_TEST_TIMEOUT} FIXTURES_CLEANUP ${name}.tally
      ENVIRONMENT "${environment};VEL_WALK_TOTALS=${ARG_SHARDS};VEL_WALK_TALLY=${tally}")
    list(APPEND tests ${name}.totals)
  elseif(ARG_SPLIT GREATER 1)
    set(tests)
    foreach(share RANGE 1 ${ARG_SPLIT})
      math(EXPR index "${share} - 1")
      add_test(NAME ${name}.${share} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name}.${share} PROPERTIES TIMEOUT ${VEL_TEST_TIMEOUT}
        ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SPLIT};GTEST_SHARD_INDEX=${index}")
      vel_test_cost(${name}.${share} ${name} ${ARG_SPLIT})
      list(APPEND tests ${name}.${share})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${VEL_TEST_TIMEOUT} ENVIRONMENT "${environment}")
    vel_test_cost(${name})
  endif()
  # Suites that drive Qt widgets run under the desktop's locale, as the program does: tools/test.sh
  # runs them once more under a comma-decimal one (ctest -L gui).
  if(qt OR ARG_SOURCES MATCHES "QtTestSupport|/Qt/Tests/")
    set_tests_properties(${tests} PROPERTIES LABELS gui)
    _vel_qt_test_support()
    target_link_libraries(${name} PRIVATE VelQtMessageFilter Qt6::Core)
    if(ARG_SOURCES MATCHES "/VelUI/Qt/Tests/QtTestSupport\\.cpp")
      target_link_libraries(${name} PRIVATE VelQtTestSupport)
    endif()
  endif()
endfunction()

# pagora_library(NAME SOURCES ... [LINKS ...])
# One subsystem of the program, linked into the program and into its tests.
function(pagora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  _vel_unity(${name} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/Foundation
                                            ${PROJECT_SOURCE_DIR}/PagoraActionListEditor)
  if(ARG_LINKS)
    _vel_project_links(${name} links ${ARG_LINKS})
    target_link_libraries(${name} PUBLIC ${links})
  endif()
  set_property(GLOBAL APPEND PROPERTY PAGORA_LIBS ${name})
endfunction()

# vel_build_in_libraries(TARGET LIBRARIES ...)
# Links the object files of the project's shared libraries that LIBRARIES reach into TARGET, in
# place of the shared libraries, with what those link to outside the project. A program linked
# so loads a dozen fewer objects and binds their calls when it is linked, not at each start.
# vel_built_in_archive(LINK ARCHIVE): the program takes the outside library LINK in from its static
# archive ARCHIVE (a file name, found among the system's libraries) when there is one: an object
# less to load, relocate and bind at every start. The tests keep the shared library.
function(vel_built_in_archive link archive)
  string(MAKE_C_IDENTIFIER "VelBuiltIn_${link}" name)
  find_library(${name}_ARCHIVE NAMES ${archive})
  if(${name}_ARCHIVE AND NOT TARGET ${name})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${${name}_ARCHIVE})
    get_target_property(includes ${link} INTERFACE_INCLUDE_DIRECTORIES)
    if(includes)
      target_include_directories(${name} INTERFACE ${includes})
    endif()
    set_property(GLOBAL PROPERTY VEL_BUILT_IN_${link} ${name})
  endif()
endfunction()

# Every object file goes in, as with a whole archive, so that classes registered by static
# initialisers stay registered.
function(vel_build_in_libraries target)
  set_property(TARGET ${target} PROPERTY VEL_BUILT_IN_LIBRARIES ON)
  get_property(project_libraries GLOBAL PROPERTY VEL_LIBRARIES)
  set(pending ${target} ${ARGN})
  set(seen)
  while(pending)
    list(POP_FRONT pending item)
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    # A project library linked around the helpers would come in shared beside its objects.
    get_target_property(direct ${item} LINK_LIBRARIES)
    foreach(link IN LISTS direct)
      if(link IN_LIST project_libraries)
        message(FATAL_ERROR "${item} links ${link} around vel_library and pagora_library: it would load the shared library beside its built-in objects")
      endif()
    endforeach()
    get_target_property(reached ${item} VEL_PROJECT_LINKS)
    if(reached)
      list(APPEND pending ${reached})
    endif()
    if(NOT item IN_LIST project_libraries)
      continue()
    endif()
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${item}>)
    get_target_property(links ${item} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      if(NOT link MATCHES "^\\$<" AND NOT link IN_LIST project_libraries)
        # An outside library may have a form of its own for built-in programs (Xerces-C).
        get_property(built_in GLOBAL PROPERTY VEL_BUILT_IN_${link})
        if(built_in)
          set(link ${built_in})
        endif()
        target_link_libraries(${target} PRIVATE ${link})
      endif()
    endforeach()
  endwhile()
endfunction()
