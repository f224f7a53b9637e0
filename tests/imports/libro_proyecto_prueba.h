// PROYECTO > Excel on a workbook that a Python program writes (openpyxl, xlwt),
// over a fresh session with its folders.
#pragma once

#include <string>

#include "comun/prueba.h"
#include "imports/proyecto_excel.h"
#include "platform/openpyxl.h"

namespace orva::prueba {

class ImportaLibroProyecto : public ConCarpetasSesion {
protected:
    // The workbook `programa` writes at `nombre`, chosen in PROYECTO > Excel;
    // the previous import's project goes without a question.
    void Importa(const std::string& nombre, const std::string& programa) {
        const fs::path libro = carpeta.Ruta() / nombre;
        CorrePython(programa, {libro.native()});
        ui.mensajes.clear();
        ui.archivosElegidos = {libro};
        s.Datos.DatosSinExportar = 0;
        MnuProyectoExcel(s);
    }
};

} // namespace orva::prueba
