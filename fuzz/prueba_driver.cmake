# Runs the stand-in fuzzer on an input that leaks, in a fresh folder, and checks
# that the driver saved that input as fallo-prueba_driver.
file(REMOVE_RECURSE ${CARPETA})
file(MAKE_DIRECTORY ${CARPETA})
file(WRITE ${CARPETA}/entrada "fuga")
execute_process(COMMAND ${PROGRAMA} entrada WORKING_DIRECTORY ${CARPETA}
                RESULT_VARIABLE salida OUTPUT_QUIET ERROR_QUIET)
if(salida EQUAL 0)
  message(FATAL_ERROR "la fuga no se informó")
endif()
if(NOT EXISTS ${CARPETA}/fallo-prueba_driver)
  file(GLOB hay ${CARPETA}/*)
  message(FATAL_ERROR "la entrada que falla no se guardó como fallo-prueba_driver (hay: ${hay})")
endif()
file(READ ${CARPETA}/fallo-prueba_driver guardado)
if(NOT guardado STREQUAL "fuga")
  message(FATAL_ERROR "se guardó otra entrada: '${guardado}'")
endif()
