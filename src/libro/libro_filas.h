// A workbook's sheet read a row at a time, for the commands that take their
// data from a sheet (PROYECTO > Excel, the Excel insert, the tablet update, the
// translation dictionary): each row is handed over as it is read and let go,
// so what a reading holds does not grow with the rows. A command that needs a
// whole column before it writes walks the sheet twice.
//
// What the content may make the reading do is bounded by what it gives:
// every byte inflated and every XML element parsed counts against a fixed
// allowance plus so much for each cell with a value and each shared text the
// workbook holds (PresupuestoLibro), so that a sheet of real data is read
// whatever its size and a package that inflates to XML that holds nothing is
// refused. An .xls file is read in a child process (libro/libro_xls.h), which
// streams its rows back: a fault inside the reading library ends the
// child, and the reading is refused naming the file.
#pragma once

#include "libro/fila_leida.h"
#include "libro/libro.h"
#include "libro/presupuesto_libro.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

namespace fs = std::filesystem;

class LectorXlsx;
class LectorXls;

class LibroPorFilas {
public:
    // The budget of the use (nullptr: one of its own). It is charged with what the
    // reading inflates and parses and with the tables it keeps.
    explicit LibroPorFilas(PresupuestoLibro* presupuesto = nullptr);
    ~LibroPorFilas();
    LibroPorFilas(const LibroPorFilas&) = delete;
    LibroPorFilas& operator=(const LibroPorFilas&) = delete;

    // Opens the workbook (.xlsx or .xls, told by its contents): its sheets'
    // names, the active one and the tables the rows need. "" or why not, naming it.
    std::string Abre(const fs::path& ruta);
    const std::vector<std::string>& Hojas() const { return hojas_; }
    size_t HojaActiva() const { return activa_; }
    // The workbook as the messages name it.
    const std::string& Archivo() const { return archivo_; }

    // Walks the rows of sheet `i` in order: `fila` gets each row that holds a
    // cell, and returns false to stop (the walk then returns ""). "" or why the
    // sheet cannot be read, naming it and the workbook (rows out of order are a
    // damaged file). May be called again to walk a sheet once more. An
    // allocation that fails or a length past what a container holds ends the
    // walk with the message of memory run out, naming the file.
    std::string Recorre(size_t i, const std::function<bool(const FilaLeida&)>& fila);

    // From now on, a walk of a sheet that reads it whole is kept (its rows
    // written, as they are handed over, to a file of the user's temporary
    // folder) for the walks of that sheet after it, which read that file
    // instead of the workbook: a command that walks a sheet twice parses it once.
    void GuardaRecorridos() { guarda_ = true; }

    // The merged blocks of the last sheet walked (.xlsx; an .xls tells none).
    // The cells are handed over as the file holds them: a value under a merge
    // (LibreOffice keeps one when asked to) is read.
    const std::vector<Rango>& Combinadas() const { return combinadas_; }
    // Characters of the texts read that Windows-1252 lacks, each read as its
    // closest letter.
    const LetrasCambiadas& Cambiados() const;

    PresupuestoLibro& Presupuesto() { return *presupuesto_; }

private:
    struct Guardado;
    std::string Repite(const std::function<bool(const FilaLeida&)>& fila);
    const TextosCompartidos& Cadenas() const;

    std::string archivo_;
    std::unique_ptr<PresupuestoLibro> propio_;
    PresupuestoLibro* presupuesto_;
    std::vector<std::string> hojas_;
    size_t activa_ = 0;
    std::vector<Rango> combinadas_;
    std::unique_ptr<LectorXlsx> xlsx_;
    std::unique_ptr<LectorXls> xls_;
    bool guarda_ = false;
    std::unique_ptr<Guardado> guardado_;
};

} // namespace orva
