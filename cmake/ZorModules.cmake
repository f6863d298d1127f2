# Project-wide helpers. Every module is a static library built from all sources
# under Sources/<Module>/; every test executable from all sources under Tests/<Module>Tests/.

set(ZOR_WARNINGS -Wall -Wextra -Werror)

set(ZOR_SANITIZE_COMPILE "")
set(ZOR_SANITIZE_LINK "")
if(ZOR_FUZZ)
  set(ZOR_SANITIZE_COMPILE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  set(ZOR_SANITIZE_LINK -fsanitize=address,undefined)
elseif(ZOR_TSAN)
  # -O1 keeps the stress rounds quick under ThreadSanitizer; assertions stay on.
  set(ZOR_SANITIZE_COMPILE -fsanitize=thread -O1 -fno-omit-frame-pointer)
  set(ZOR_SANITIZE_LINK -fsanitize=thread)
elseif(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(ZOR_SANITIZE_COMPILE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  set(ZOR_SANITIZE_LINK -fsanitize=address,undefined)
endif()

function(zor_target_defaults target)
  target_compile_options(${target} PRIVATE ${ZOR_WARNINGS} ${ZOR_SANITIZE_COMPILE})
  target_link_options(${target} PRIVATE ${ZOR_SANITIZE_LINK})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/Sources)
endfunction()

# zor_module(NAME [GUI] [FOLDER dir] [EXCLUDE file...] [DEPS target...]); a GUI module's tests run
# inside a QApplication. Its sources are those under Sources/<FOLDER>/ (default: NAME) but the files
# named in EXCLUDE (paths inside that folder); its tests are in Tests/<FOLDER>Tests/ (the executable
# <NAME>Tests) and its test helpers in Tests/Support/<FOLDER>/.
function(zor_module name)
  cmake_parse_arguments(ARG "GUI" "FOLDER" "DEPS;EXCLUDE" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${name})
  endif()
  set_property(GLOBAL PROPERTY ZOR_${name}_FOLDER ${ARG_FOLDER})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/Sources/${ARG_FOLDER}/*.cpp
    ${PROJECT_SOURCE_DIR}/Sources/${ARG_FOLDER}/*.h)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/Sources/${ARG_FOLDER}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  zor_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # With Ninja, moc runs again only when a header it already knew changes; when the glob above finds
  # a new or removed file, dropping its stamp makes it look at the whole list again.
  string(SHA1 sources_hash "${sources}")
  if(NOT sources_hash STREQUAL "${ZOR_${name}_SOURCES_HASH}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
    set(ZOR_${name}_SOURCES_HASH ${sources_hash} CACHE INTERNAL "")
  endif()
  set_property(GLOBAL APPEND PROPERTY ZOR_ALL_MODULES ${name})
  if(ARG_GUI)
    set_property(GLOBAL APPEND PROPERTY ZOR_GUI_MODULES ${name})
  endif()
  # Sanitizer runtimes must reach whoever links the library.
  target_compile_options(${name} INTERFACE ${ZOR_SANITIZE_COMPILE})
  target_link_options(${name} INTERFACE ${ZOR_SANITIZE_LINK})
endfunction()

# zor_test_module(MODULE [GUI] [DEPS target...] [LAUNCHER program]) -> <MODULE>Tests, when
# Tests/<FOLDER>Tests has sources. With LAUNCHER, ctest lists and runs every test through that program.
function(zor_test_module module)
  get_property(folder GLOBAL PROPERTY ZOR_${module}_FOLDER)
  set(dir ${PROJECT_SOURCE_DIR}/Tests/${folder}Tests)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT sources)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI" "LAUNCHER" "DEPS" ${ARGN})
  add_executable(${module}Tests ${sources})
  if(ARG_LAUNCHER)
    set_property(TARGET ${module}Tests PROPERTY CROSSCOMPILING_EMULATOR ${ARG_LAUNCHER})
  endif()
  zor_target_defaults(${module}Tests)
  if(ARG_GUI)
    target_link_libraries(${module}Tests PRIVATE ZorGuiTestMain)
  else()
    target_link_libraries(${module}Tests PRIVATE ZorTestMain)
  endif()
  target_link_libraries(${module}Tests PRIVATE ZorTestSupport ${module} ${ARG_DEPS})
  if(TARGET ${module}TestSupport)
    target_link_libraries(${module}Tests PRIVATE ${module}TestSupport)
  endif()
  target_compile_definitions(${module}Tests PRIVATE ZOR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/Tests/Fixtures")
  # Suites named SoundSession* talk to the private sound session of the test run (see
  # Tests/Services/README.md), suites named Xvfb* to its private X server, suites named
  # DesktopSession* to its private desktop session; each such test runs alone with its service (key
  # grabs of two tests would meet). Every other test runs on its own.
  gtest_discover_tests(${module}Tests
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "-SoundSession*:Xvfb*:DesktopSession*:PeerLoss*"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  gtest_discover_tests(${module}Tests
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "SoundSession*"
    TEST_LIST ${module}SoundSessionTests
    PROPERTIES FIXTURES_REQUIRED SoundSession RESOURCE_LOCK SoundSession
               ENVIRONMENT "ZOR_SOUND_SESSION=${ZOR_SOUND_SESSION_DIR}")
  gtest_discover_tests(${module}Tests
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "Xvfb*"
    TEST_LIST ${module}XvfbTests
    PROPERTIES FIXTURES_REQUIRED Xvfb RESOURCE_LOCK Xvfb
               ENVIRONMENT "ZOR_XVFB=${ZOR_XVFB_DIR}")
  gtest_discover_tests(${module}Tests
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "DesktopSession*"
    TEST_LIST ${module}DesktopSessionTests
    PROPERTIES FIXTURES_REQUIRED DesktopSession RESOURCE_LOCK DesktopSession
               ENVIRONMENT "ZOR_DESKTOP_SESSION=${ZOR_DESKTOP_SESSION_DIR}")
  # Suites named PeerLoss* start private services of their own with the scripts in Tests/Services
  # and kill them mid-operation; one at a time, so that their daemons never crowd each other.
  gtest_discover_tests(${module}Tests
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "PeerLoss*"
    TEST_LIST ${module}PeerLossTests
    PROPERTIES RESOURCE_LOCK PeerLoss
               ENVIRONMENT "ZOR_SERVICES=${PROJECT_SOURCE_DIR}/Tests/Services;QT_QPA_PLATFORM=offscreen")
endfunction()

# zor_fuzz_target(NAME SOURCE DEPS...)
function(zor_fuzz_target name source)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${ZOR_WARNINGS} -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()
