# Writes the CTest tests of one GoogleTest program, one for each of its test
# suites (the tests of a suite run in one process, as a developer runs them),
# after the program is built: PROGRAMA, PREFIJO (of the CTest names), ENTORNO
# (the tests' environment, its entries parted by "|") and SALIDA (the file CTest includes).
execute_process(COMMAND ${PROGRAMA} --gtest_list_tests
                OUTPUT_VARIABLE lista RESULT_VARIABLE resultado TIMEOUT 120)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "${PROGRAMA} --gtest_list_tests: ${resultado}")
endif()
string(REPLACE "|" ";" ENTORNO "${ENTORNO}")
string(REPLACE "\n" ";" lineas "${lista}")
set(texto "")
foreach(linea IN LISTS lineas)
  # A suite's line starts at the margin and ends in a point, before any comment
  # ("Suite/0.  # TypeParam = ..."); its tests follow, indented.
  if(linea MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_|/DISABLED_")
      continue()
    endif()
    set(nombre "${PREFIJO}${suite}")
    string(APPEND texto "add_test([==[${nombre}]==] [==[${PROGRAMA}]==] [==[--gtest_filter=${suite}.*]==])\n"
                        "set_tests_properties([==[${nombre}]==] PROPERTIES ENVIRONMENT [==[${ENTORNO}]==])\n")
  endif()
endforeach()
file(WRITE "${SALIDA}" "${texto}")
