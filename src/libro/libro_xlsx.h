// The .xlsx workbook as both of its readers take it: the whole model
// (libro_xlsx_lectura.cpp) and the rows a command walks (libro_filas.cpp).
// The package, its worksheets, the shared strings and the number formats are
// read once; a sheet's rows are then parsed a slice at a time and handed over
// one row at a time.
#pragma once

#include "libro/libro_archivos.h"
#include "libro/fila_leida.h"
#include "libro/libro_paquete.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orva {

// The number formats of the cell styles: each distinct code once, and for each
// cell style (index of cellXfs) which of them it shows (kGeneral: none).
struct FormatosLibro {
    static constexpr uint32_t kGeneral = UINT32_MAX;
    std::vector<std::string> codigos;
    std::vector<uint32_t> deEstilo;
};

struct HojaXlsx {
    std::string nombre, parte;
};

class LectorXlsx {
public:
    // Opens the package at `ruta`: its worksheets and the active one and, with
    // `conCeldas`, the shared strings and the number formats, all charged to
    // `lectura.presupuesto` (which must outlive the reader). With `derrama`, the
    // shared strings past that many bytes wait in a temporary file. "" or the
    // message naming the file.
    std::string Abre(const fs::path& ruta, const LecturaLibro& lectura, bool conCeldas, size_t derrama = SIZE_MAX);

    // What stops a walk without a message.
    static constexpr const char* kDetenida = "\x01";
    // Walks the rows of sheet `i`: `fila` gets each row that holds a cell and
    // returns "" to go on, kDetenida or a message to stop with. Returns "" (also
    // when stopped) or the message. `resto`, when given, receives the XML of the
    // part outside its rows (widths, merges, links, the view), within the root's tags.
    std::string RecorreFilas(size_t i, const std::function<std::string(const FilaLeida&)>& fila,
                             std::string* resto = nullptr);

    std::vector<HojaXlsx> hojas;
    size_t activa = 0;
    std::shared_ptr<TextosCompartidos> cadenas = std::make_shared<TextosCompartidos>();
    FormatosLibro formatos;
    LetrasCambiadas cambiados;
    // The workbook counts its dates from 1904 (date1904 in workbook.xml).
    bool fechas1904 = false;
    std::string libro;    // the workbook, as the messages name it
    std::string prefijo;  // "No se pudo leer el libro ...: "

private:
    Paquete p_;
    LecturaLibro lectura_;
};

// The end of the refusal of a text longer than a cell holds.
std::string TextoDesmedido();
// Why a part read a slice at a time stopped, in the words of the readers'
// messages; `hijos` names what its children are ("filas", "textos").
class TrozosXml;
std::string MotivoTrozos(const TrozosXml& t, const LecturaLibro& l, std::string_view hijos);
// The text of a shared or inline string (`si`, `is`): its runs, without the
// phonetic guides. One run that reads as itself (the usual string) is a view
// of the XML, not a copy; any other is made in `propio`.
std::string_view TextoCadena(const pugi::xml_node& si, LetrasCambiadas& cambiados, std::string& propio);

} // namespace orva
