# One test executable per source file.
#   *Test.cpp    run once
#   *DbTest.cpp  run once per database engine (SQLite, and PostgreSQL when a test cluster is given)
# Every test runs under the offscreen Qt platform with its own PAVLIN_HOME/PAVLIN_DATA (tests/support/TestMain.cpp).
# PostgreSQL runs share one cluster and server-wide names (the system database), so they run one at a time.
find_package(GTest REQUIRED)

function(pavlin_add_tests)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    foreach(src ${sources})
        get_filename_component(name ${src} NAME_WE)
        set(target ${folder}_${name})
        add_executable(${target} ${src})
        target_link_libraries(${target} PRIVATE pavlin_testsupport ${ARG_LIBS})
        set(env "QT_QPA_PLATFORM=offscreen")
        if(name MATCHES "DbTest$")
            add_test(NAME ${folder}.${name}.sqlite COMMAND ${target})
            set_tests_properties(${folder}.${name}.sqlite PROPERTIES
                ENVIRONMENT "${env};PAVLIN_TEST_ENGINE=sqlite" LABELS "db;sqlite")
            add_test(NAME ${folder}.${name}.pg COMMAND ${target})
            set_tests_properties(${folder}.${name}.pg PROPERTIES
                ENVIRONMENT "${env};PAVLIN_TEST_ENGINE=postgresql" LABELS "db;pg"
                RESOURCE_LOCK pgcluster)
        else()
            add_test(NAME ${folder}.${name} COMMAND ${target})
            set_tests_properties(${folder}.${name} PROPERTIES ENVIRONMENT "${env}")
        endif()
    endforeach()
endfunction()
