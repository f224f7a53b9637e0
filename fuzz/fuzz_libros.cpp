// Whole workbook files (.xlsx and .xls, told apart by their contents) through
// both readers: the model of every sheet (AbreLibro) and the rows of each
// sheet walked twice, the second walk read from what the first kept. Whatever
// the bytes, the reading ends in a refusal or in rows in order, cells in
// order of column, and the second walk the same as the first; a fault of the
// .xls library ends its child process, never this one.
#include "driver.h"
#include "libro/libro_archivos.h"
#include "libro/libro_filas.h"

using namespace orva;

namespace {

// A walk's rows as text: row, then each cell's column, kind and value.
std::string Recorrido(LibroPorFilas& l, size_t hoja, std::string& error) {
    std::string r;
    int anterior = 0;
    error = l.Recorre(hoja, [&](const FilaLeida& f) {
        if (f.numero <= anterior) fuzz::Falla("filas fuera de orden");
        anterior = f.numero;
        int columna = 0;
        r += std::to_string(f.numero) + ":";
        for (const CeldaLeida& c : f.celdas) {
            if (c.columna <= columna || c.columna > kColumnasHoja) fuzz::Falla("celdas fuera de orden");
            columna = c.columna;
            r += std::to_string(c.columna) + (c.tipo == TipoValor::Numero ? "n" + std::to_string(c.numero) : "t") +
                 std::string(c.texto) + "|" + std::string(c.formato) + ";";
        }
        r += "\n";
        return r.size() < (size_t{16} << 20);
    });
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::filesystem::path ruta = fuzz::CarpetaFuzz() / "libro";
    fuzz::EscribeArchivo(ruta, fuzz::Texto(datos, largo));
    {
        Libro libro;
        (void)AbreLibro(ruta, libro);
    }
    LibroPorFilas l;
    l.GuardaRecorridos();
    if (!l.Abre(ruta).empty()) return 0;
    for (size_t i = 0; i < l.Hojas().size() && i < 4; ++i) {
        std::string primero, segundo;
        const std::string a = Recorrido(l, i, primero), b = Recorrido(l, i, segundo);
        if (primero != segundo) fuzz::Falla("dos recorridos de una hoja dicen cosas distintas");
        if (primero.empty() && a != b) fuzz::Falla("dos recorridos de una hoja dan filas distintas");
    }
    return 0;
}
