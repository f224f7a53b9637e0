// The walk of a sheet inserted as new columns (Importar3): in one walk it
// checks the header and the identifiers, measures the new columns, notes the
// cells a question will ask about and, for a writing run, keeps aside the
// cells of every row that matches a case, so that the records are written
// without reading the sheet again.
#pragma once

#include "dataeditor/insercion_excel.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orva {

namespace fs = std::filesystem;
struct Sesion;
class LibroPorFilas;

// The columns of a list in column mode (none when the parser refuses it); 0 for
// a number that no column of any record could be. `escritos`, when given, gets
// the word that gave each column as written (element 0 empty, as LeeLista).
std::vector<int32_t> ColumnasIdentificador(Sesion& s, const std::string& texto,
                                           std::vector<std::string>* escritos = nullptr);

// A cell that made the widest data cell grow past 10 characters: where it is, and a line of it.
struct CeldaAncha {
    int32_t columna = 0, fila = 0;
    size_t largo = 0;
    std::string cita;
};

// The cells of the rows that match a case, kept in a file of the work folder
// as they are read (each row its length and then each cell's length and
// bytes), and where each case finds its row. Once the record could not take
// the sheet (MaximoColumnas), nothing more is kept: the sheet is refused.
class FilasAparte {
public:
    FilasAparte(const std::multimap<std::string, int32_t>& casosDeClave, size_t anchoClave, int64_t anteriores,
                fs::path ruta);
    ~FilasAparte();
    FilasAparte(const FilasAparte&) = delete;
    FilasAparte& operator=(const FilasAparte&) = delete;

    // A data row with its key: a key met before in the sheet is blanked and
    // matches none; a row that matches no case is listed as not inserted.
    // `columnas`: the new columns the sheet needs so far.
    void Toma(std::string clave, const std::vector<std::string_view>& fila, int64_t columnas);
    // Flushes the file: "" or why it could not be written.
    std::string Cierra();

    const fs::path& Ruta() const { return ruta_; }
    const std::unordered_map<int32_t, uint64_t>& FilaDeCaso() const { return filaDeCaso_; }
    const std::string& NoInsertados() const { return noInsertados_; }
    bool Excede() const { return excede_; }

private:
    void Escribe();

    const std::multimap<std::string, int32_t>& casosDeClave_;
    size_t anchoClave_;
    int64_t anteriores_;
    fs::path ruta_;
    std::ofstream archivo_;
    std::string bloque_;
    uint64_t escritos_ = 0;
    ClavesVistas vistas_;
    std::unordered_map<int32_t, uint64_t> filaDeCaso_;
    std::string noInsertados_;
    bool excede_ = false;
};

// What the walk of a sheet learns: its header and titles, its data rows, the
// longest cell of each column (the widths of the new columns), and the cells
// that the question " ¿ Interrumpe ?" may ask about.
struct HojaInsertada {
    MatrizHoja m;
    int32_t filas = 0;                // rows stored, the header's among them
    std::vector<size_t> mayor;        // by sheet column (index k - 1)
    size_t b = 1, w = 1;              // widths of the identifier copies and of the data columns
    // By sheet column, the cells longer than every cell before them in their
    // column and than the widest of the columns before as far as the walk has
    // seen it (the rest can never be asked about). Past a bound they are let go
    // and a second walk finds them.
    std::vector<std::vector<CeldaAncha>> anchas;
    size_t anchasGuardadas = 0;
    bool anchasSueltas = false;
};

// The walk: the sheet starts with the identifier columns, in order, and no
// identifier of it is longer than its field (else a box says so and false
// ends the run); the widths measured; with `aparte` (a writing run) each row
// kept there. False ends the run (a box said why).
bool MideHoja(Sesion& s, DialogoInsercion& d, LibroPorFilas& libro, size_t k, const std::vector<int32_t>& c,
              const std::vector<std::string>& palabras, const std::vector<int32_t>& anchos, HojaInsertada& hoja,
              const std::function<void(const std::string&)>& muestra, FilasAparte* aparte);

// The cells the question asks about, in the order it asks (column by column,
// and down each): a cell longer than every cell before it in that order, past
// 10 characters. "" or why the sheet could not be read again.
std::string AnchasPreguntadas(LibroPorFilas& libro, size_t k, size_t np, HojaInsertada& hoja,
                              std::vector<CeldaAncha>& anchas);

// Reads the row kept at `donde` (the file read on from there) and lays its
// cells out right-aligned, `b` characters each for the first `np` and `w` for
// the others, into `campo`. Throws when it cannot be read.
void LeeFilaAparte(std::ifstream& filas, const fs::path& ruta, uint64_t& donde, uint64_t fila, size_t np, size_t b,
                   size_t w, std::string& campo);

} // namespace orva
