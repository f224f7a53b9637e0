// The error report of the cleaning run: one line per failure (questionnaire,
// column, its name and title, the message, the rule's syntax, the listed
// columns), kept in Observaciones.Txt in the work folder while the run lasts and
// written, row by row as the failures come, into a workbook that is put in the
// outputs folder at its end.
#pragma once

#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "libro/libro.h"
#include "libro/libro_flujo.h"
#include "platform/archivos.h"

namespace orva {

struct Sesion;

class InformeErrores {
public:
    // `limites`: the largest sheet of the workbook (a test makes it small).
    InformeErrores(Sesion& s, const std::vector<int32_t>& columnas, const LimitesLibro& limites = {});
    ~InformeErrores();
    // Creates the text file with its header and begins the workbook; "" or why it failed.
    std::string Abre();
    // The line of the failure just reported (ColumnaActual and MensajesEditor set).
    void Linea();
    // The workbook, saved in the outputs folder under the project's name
    // ("<code> Errores.xlsx", "<code> Errores (2).xlsx" when that one exists) and
    // shown; the text file is deleted. Failures past the rows of one sheet go on
    // in further sheets ("Observaciones (2)" ...), each with the header. "" or why
    // it failed, saying that the text file keeps the failures.
    std::string Termina();
    // The workbook made by the last Termina.
    const fs::path& RutaLibro() const { return libro_; }

private:
    void Escribe(const std::vector<std::string>& campos);
    void FilaLibro(const std::vector<std::string>& campos);
    std::string GrabaInforme();
    // The title of column c as the data editor and the tables show it (its
    // macros resolved, so an "@" of outside text is no escape code), resolved
    // once per column; one whose macros fail is written as stored.
    const std::string& Titulo(int32_t c);

    Sesion& s_;
    std::vector<int32_t> columnas_;          // 1..n (element 0 unused)
    LimitesLibro limites_;
    std::vector<std::string> cabecera_;
    std::unique_ptr<LibroEnFlujo> flujo_;
    std::deque<Hoja> modelo_;                // the sheets' model, outlives their rows
    HojaEnFlujo* hoja_ = nullptr;
    int fila_ = 0;
    std::string falla_;                      // why the workbook could not go on
    fs::path texto_, libro_;
    std::ofstream archivo_;
    std::unordered_map<int32_t, std::string> titulos_;
};

} // namespace orva
