// The parent's side of an .xls reading: the child's records decoded as they
// come (libro_xls.cpp writes them), rows handed over one at a time, and the
// model of libro_lectura.h built from them.
#include "libro/libro_xls.h"

#include "libro/hoja_celdas.h"
#include "libro/libro_filas_binarias.h"
#include "libro/libro_lectura.h"
#include "libro/libro_xlsx.h"
#include "platform/archivos.h"
#include "platform/proceso_aparte.h"
#include "platform/rutas.h"

#include <cstring>
#include <deque>
#include <new>
#include <stdexcept>

namespace orva {

// Runs a whole reading of its own for sheet kNinguna, so the row callback is a mere placeholder
// and only the names come back. Like any reading it renews cadenas, cambiados and fechas1904. The
// list is emptied here because Recorre only appends to it.
std::string LectorXls::Abre(std::vector<std::string>& hojas) {
    hojas.clear();
    return Recorre(LecturaLibro::kNinguna, [](size_t, const FilaLeida&) { return std::string(); }, &hojas);
}

std::string LectorXls::Recorre(size_t pedida, const std::function<std::string(size_t, const FilaLeida&)>& entrega,
                               std::vector<std::string>* nombres) {
    const std::string libro = TextoExactoDeRuta(ruta_);
    // A new table, not the old one emptied: sheets built from an earlier reading may still hold
    // the old pointer.
    cadenas = std::make_shared<TextosCompartidos>();
    if (derrama != SIZE_MAX) cadenas->Derrama(derrama, CarpetaTemporal().native());
    cambiados = LetrasCambiadas();
    fechas1904 = false;
    filas::Registros registros;
    std::string dicho;
    bool fin = false;
    size_t hoja = 0;
    FilaLeida fila;
    // A deque that grows at its end leaves its elements where they are, so views of earlier copies
    // stay valid.
    std::deque<std::string> copias;  // texts of the table read back from its file, for the row at hand
    // Called once per decoded record; returning false stops the decoding.
    auto registro = [&](char tipo, std::string_view d) -> bool {
        switch (tipo) {
        case 'N':
            if (nombres) nombres->emplace_back(filas::TomaTexto(d));
            return true;
        case 'H': hoja = filas::Toma<uint32_t>(d); return true;
        case 'T':
            // The child's number is taken only to step past it: the table's own index stands for
            // it, so texts must be added in the order they come.
            filas::Toma<uint32_t>(d);
            cadenas->Agrega(filas::TomaTexto(d));
            return true;
        case 'C': cambiados.Anota(static_cast<char32_t>(filas::Toma<uint32_t>(d))); return true;
        case 'F': fechas1904 = true; return true;
        // A refusal also counts as an end, but its message in `dicho` is what the caller gets.
        case 'E': dicho = filas::TomaTexto(d); fin = true; return false;
        // The child's word that it said everything; without it the reading is refused below, even
        // if rows already came.
        case 'Z': fin = true; return true;
        // Any other type is a row, of the sheet that the last 'H' record gave.
        default:
            filas::LeeFila(d, *cadenas, copias, fila);
            dicho = entrega(hoja, fila);
            return dicho.empty();
        }
    };
    const FinProcesoAparte r = EnProcesoAparte(
        {},
        [&](int fd) {
            // Running out of memory in the child is sent as a refusal, so that it is not taken for
            // a damaged file.
            try {
                EmiteXls(ruta_, pedida, fd);
            } catch (const std::bad_alloc&) {
                EmiteErrorXls(fd, SinMemoriaLibro(libro));
            } catch (const std::length_error&) {
                EmiteErrorXls(fd, SinMemoriaLibro(libro));
            }
        },
        [&](std::string_view bytes) { return registros.Toma(bytes, registro); });
    if (registros.ajeno) dicho = "No se pudo leer el libro " + libro + ": su lectura se perdió";
    // kDetenida is a stop the caller asked for, not a failure, so it becomes "".
    if (!dicho.empty()) return dicho == LectorXlsx::kDetenida ? "" : dicho;
    if (fin && (r.termino || r.cortado)) return "";
    // The child ended before it said all: a fault of the library that reads the file.
    return "No se pudo leer el libro " + libro + ": el archivo está dañado (la biblioteca que lee los libros .xls "
           "falló al leerlo: " + (r.como.empty() ? std::string("terminó antes de tiempo") : r.como) + ")";
}

std::string LeeXls(const fs::path& ruta, Libro& libro, const LecturaLibro& lectura) {
    const std::string nombreLibro = TextoExactoDeRuta(ruta);
    LectorXls x(ruta);
    std::vector<std::string> nombres;
    Libro leido;
    // The sheets are made at the first row, not before the walk: Recorre replaces x.cadenas when
    // it starts, and the names and the date mode come with the records. Later calls find the
    // sheets made and do nothing.
    auto hojas = [&] {
        if (leido.NumHojas() > 0) return;
        for (const std::string& n : nombres) {
            Hoja& h = leido.AgregaHoja(n);
            h.UsaCompartidos(x.cadenas);
            h.fechas1904 = x.fechas1904;
        }
    };
    // The texts kept count in the budget of the whole use of the workbook, and
    // against the bound of texts, with those of the sheets read before.
    size_t costo = 0, cargado = 0, anterior = SIZE_MAX;
    // From a format code to its style's number in the current sheet; emptied at each change of
    // sheet, since every sheet registers its own styles.
    std::unordered_map<std::string, uint32_t> estilos;
    std::string e = x.Recorre(lectura.hoja, [&](size_t i, const FilaLeida& fila) -> std::string {
        hojas();
        if (i >= leido.NumHojas()) return "No se pudo leer el libro " + nombreLibro + ": hoja dañada";
        Hoja& h = leido.HojaN(i);
        if (i != anterior) {
            // A finished sheet's texts move into `costo`. With sheets of 3 and 2 MB done and 1 MB
            // in the third, `total` is 6 MB plus the shared table. The rows of a sheet must come
            // together, or it would count twice.
            if (anterior != SIZE_MAX) costo += leido.HojaN(anterior).CostoTextos();
            anterior = i;
            estilos.clear();
        }
        const int f = fila.numero;
        for (const CeldaLeida& c : fila.celdas) {
            if (c.tipo == TipoValor::Numero) {
                h.PonNumero(f, c.columna, c.numero);
                if (!c.formato.empty()) {
                    auto [it, nuevo] = estilos.try_emplace(std::string(c.formato), 0);
                    if (nuevo) {
                        Estilo est;
                        est.formatoNumero = c.formato;
                        it->second = h.RegistraEstilo(est);
                    }
                    h.AsignaEstilo(f, c.columna, it->second);
                }
            } else if (c.compartido != CeldaLeida::kPropio) {
                h.PonTextoCompartido(f, c.columna, c.compartido);
            } else {
                h.PonTexto(f, c.columna, c.texto);
            }
        }
        if (lectura.fila)
            if (std::string r = lectura.fila(h, f); !r.empty()) return r;
        const size_t total = h.CostoTextos() + costo + x.cadenas->Costo();
        if (total > lectura.textosRetenidos)
            return RehusaHoja(h.Nombre(), nombreLibro,
                              "guarda en sus celdas hasta la fila " + std::to_string(f) + " textos que ocupan más de " +
                                  std::to_string(lectura.textosRetenidos >> 20) +
                                  " MB: es más de lo que el programa puede leer.");
        if (!lectura.presupuesto->Ajusta(cargado, total, h.Nombre()))
            return RehusaHoja(h.Nombre(), nombreLibro,
                              "es demasiado grande para leerla (hasta la fila " + std::to_string(f) +
                                  "): " + lectura.presupuesto->Motivo() + ".");
        return "";
    }, &nombres);
    if (!e.empty()) return e;
    // A workbook without rows never ran this in the callback, and still gets its sheets.
    hojas();
    leido.cambiados = std::move(x.cambiados);
    // `libro` is assigned only here, so a refused reading leaves it as it was.
    libro = std::move(leido);
    return "";
}

} // namespace orva
