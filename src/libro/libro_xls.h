// .xls workbooks: read by freexl in a child process of their own, whose rows
// come back through a pipe. A fault inside freexl (a damaged file can make it
// read out of bounds) ends the child, and the reading is refused naming the
// file: it never ends the program.
#pragma once

#include "libro/fila_leida.h"
#include "libro/libro_limites.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orva {

namespace fs = std::filesystem;

// In the child: writes to `fd` the names of the workbook's sheets and the
// rows of sheet `pedida` (a position, or LecturaLibro's kTodas, kNinguna,
// kActiva), or the refusal.
void EmiteXls(const fs::path& ruta, size_t pedida, int fd);
// In the child: writes to `fd` the refusal `mensaje` (the reading ends there).
void EmiteErrorXls(int fd, const std::string& mensaje);

// In the parent: a reading of the workbook, done by a child. The shared texts
// are kept in `cadenas` (the table's index is the child's number for each).
class LectorXls {
public:
    explicit LectorXls(fs::path ruta) : ruta_(std::move(ruta)) {}
    // The names of the sheets: "" or the refusal.
    std::string Abre(std::vector<std::string>& hojas);
    // The rows of sheet `pedida` (or of every sheet: kTodas), each with the
    // number of its sheet; `fila` returns "" to go on, or a message (or
    // LectorXlsx's kDetenida) to stop with. "" or the message.
    // `nombres`, when given, receives the names of the sheets.
    std::string Recorre(size_t pedida, const std::function<std::string(size_t hoja, const FilaLeida&)>& fila,
                        std::vector<std::string>* nombres = nullptr);

    // The texts of each reading's shared table, made anew for each: past
    // `derrama` bytes they wait in a temporary file.
    std::shared_ptr<TextosCompartidos> cadenas = std::make_shared<TextosCompartidos>();
    size_t derrama = SIZE_MAX;
    LetrasCambiadas cambiados;
    // The workbook counts its dates from 1904 (freexl's date mode).
    bool fechas1904 = false;

private:
    fs::path ruta_;
};

} // namespace orva
