// The error report of the cleaning run: one line per failure (questionnaire,
// column, its name and title, the message, the rule's syntax, the listed
// columns), kept in Observaciones.Txt in the work folder while the run lasts and
// made into a workbook at its end.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/archivos.h"
#include "platform/libro.h"

namespace orva {

struct Sesion;

class InformeErrores {
public:
    // `filasHoja`: the most rows a sheet of the workbook holds (a test makes it small).
    InformeErrores(Sesion& s, const std::vector<int32_t>& columnas, int filasHoja = kFilasHoja);
    // Creates the text file with its header; "" or why it failed.
    std::string Abre();
    // The line of the failure just reported (ColumnaActual and MensajesEditor set).
    void Linea();
    // The workbook, saved under a new name in the work folder and shown; the text
    // file is deleted. Failures past the rows of one sheet go on in further sheets
    // ("Observaciones (2)" ...), each with the header. "" or why it failed, saying
    // that the text file keeps the failures.
    std::string Termina();
    // The workbook made by the last Termina.
    const fs::path& RutaLibro() const { return libro_; }

private:
    void Escribe(const std::vector<std::string>& campos);

    std::string GrabaInforme();

    Sesion& s_;
    std::vector<int32_t> columnas_;          // 1..n (element 0 unused)
    int filasHoja_;
    std::vector<std::vector<std::string>> filas_;
    fs::path texto_, libro_;
    std::ofstream archivo_;
};

} // namespace orva
