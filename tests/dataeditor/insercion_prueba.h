// A project on disk for the Excel insert and report tests: header, records and
// structure text written by hand, loaded as the program loads them, with a
// work folder and a settings folder.
#pragma once

#include <string>
#include <vector>

#include "comun/prueba.h"
#include "datos_prueba.h"
#include "project/compilador_estructura.h"

namespace orva::prueba {

// 10 columns: ID (1-4, the identifier), P1 (5-6), P2 (7, codes 1 and 2), P3 (8-10).
inline const std::string kEstructuraInsercion =
    "-0 Estudio de prueba\r\n"
    "-1 Identificador\r\nnom ID\r\nlon 4\r\n"
    "-5 Pregunta 1\r\nnom P1\r\nlon 2\r\n"
    "-7 Pregunta 2\r\nnom P2\r\n1 Si\r\n2 No\r\n"
    "-8 Pregunta 3\r\nnom P3\r\nlon 3\r\n";

class ConProyectoDisco : public ConDatos {
protected:
    fs::path trabajo, estructura;

    void AbreProyecto(int columnas, const std::vector<std::string>& casos, const std::string& textoEstructura,
                      int identificador = 1) {
        AbreDatos(columnas, casos, identificador);
        s.Proyecto.CarpetaProyecto = carpeta.Ruta();
        s.Proyecto.CodigoProyecto = "PRUEB";
        trabajo = carpeta.Ruta() / "trabajo";
        fs::create_directories(trabajo);
        s.Proyecto.Carpetas.CarpetaTrabajo = trabajo;
        s.Proyecto.Carpetas.CarpetaParametros = carpeta.Ruta();
        estructura = carpeta.Ruta() / "PRUEBR.QDX";
        EscribeArchivo(estructura, textoEstructura);
        CargaEstructura(s);
        ASSERT_EQ(s.MensajeError, "");
    }
};

} // namespace orva::prueba
