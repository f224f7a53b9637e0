/*
 * Walks a workbook's sheets row by row, handing rows to a callback instead of building the whole
 * book in memory. Abre must succeed first: it creates the reader for the format found and fills
 * the list of sheets that Recorre indexes. When keeping is on, Recorre also copies the rows to a
 * temporary file, and a later walk of the same sheet is served from there by Repite. Kept rows
 * still draw on the reader's shared texts, so the reader has to outlive them.
 */
#include "libro/libro_filas.h"

#include "libro/hoja_celdas.h"
#include "libro/libro_filas_binarias.h"
#include "libro/libro_lectura.h"
#include "libro/libro_xls.h"
#include "libro/libro_xlsx.h"
#include "platform/archivos.h"
#include "platform/proceso_aparte.h"
#include "platform/rutas.h"

#include <cerrno>
#include <cstdlib>
#include <deque>

#include <unistd.h>


namespace orva {

namespace {

// The shared texts a reading keeps in memory: past them, they wait in a file.
constexpr size_t kCadenasEnMemoria = size_t{32} << 20;

} // namespace

// A walk kept: its rows in a file nobody else sees (unlinked once made).
struct LibroPorFilas::Guardado {
    size_t hoja = SIZE_MAX;
    int fd = -1;
    // Stays false while the walk runs, so one that failed or was stopped is never repeated from a
    // partial file.
    bool completo = false;
    std::string bloque;
    // The file has no name any more, so closing the descriptor is also what frees its disk space.
    ~Guardado() {
        if (fd >= 0) ::close(fd);
    }
    // The block is emptied even when the write fails, so the caller must remember the false: the
    // file then has a gap.
    bool Escribe() {
        const bool ok = EscribeEnDescriptor(fd, bloque);
        bloque.clear();
        return ok;
    }
};

LibroPorFilas::LibroPorFilas(PresupuestoLibro* presupuesto) : presupuesto_(presupuesto) {}

LibroPorFilas::~LibroPorFilas() = default;

// Needs a reader: before Abre has made one, both pointers are null.
const TextosCompartidos& LibroPorFilas::Cadenas() const { return xlsx_ ? *xlsx_->cadenas : *xls_->cadenas; }

// Plays the kept rows back in their order. A callback that returns false ends the walk early, and
// that still counts as success.
std::string LibroPorFilas::Repite(const std::function<bool(const FilaLeida&)>& fila) {
    if (::lseek(guardado_->fd, 0, SEEK_SET) != 0) return "No se pudo leer el libro " + archivo_ + " otra vez";
    filas::Registros registros;
    FilaLeida f;
    std::deque<std::string> copias;
    char b[1 << 16];
    // Pieces of 64 KiB do not end where rows do, so one `registros` takes them all. A read
    // interrupted by a signal is tried again, and 0 bytes is the end of the file.
    for (ssize_t n; (n = ::read(guardado_->fd, b, sizeof b)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "No se pudo leer el libro " + archivo_ + " otra vez";
        const bool sigue = registros.Toma(std::string_view(b, static_cast<size_t>(n)), [&](char, std::string_view d) {
            filas::LeeFila(d, Cadenas(), copias, f);
            return fila(f);
        });
        if (!sigue) break;
    }
    return "";
}

const LetrasCambiadas& LibroPorFilas::Cambiados() const {
    static const LetrasCambiadas ninguno;
    return xlsx_ ? xlsx_->cambiados : xls_ ? xls_->cambiados : ninguno;
}

std::string LibroPorFilas::Abre(const fs::path& ruta) {
    archivo_ = TextoExactoDeRuta(ruta);
    // The budget made here is a member and not a local because Recorre consults it after Abre has
    // returned.
    if (!presupuesto_) {
        propio_ = std::make_unique<PresupuestoLibro>(ruta);
        presupuesto_ = propio_.get();
    }
    return UsaLibro(SinMemoriaLibro(archivo_), [&]() -> std::string {
        std::string rehuso;
        switch (FormatoDeLibro(ruta, rehuso)) {
        case FormatoLibro::Xlsx: {
            xlsx_ = std::make_unique<LectorXlsx>();
            LecturaLibro lectura;
            lectura.presupuesto = presupuesto_;
            const std::string e = xlsx_->Abre(ruta, lectura, true, kCadenasEnMemoria);
            // Once the budget is spent, its message replaces the reader's error, unless that error
            // already refuses a particular sheet.
            if (!e.empty())
                return presupuesto_->Agotado() && !HojaRehusada(e) ? presupuesto_->Mensaje() : e;
            for (const HojaXlsx& h : xlsx_->hojas) hojas_.push_back(h.nombre);
            activa_ = xlsx_->activa;
            return "";
        }
        case FormatoLibro::Xls:
            xls_ = std::make_unique<LectorXls>(ruta);
            // Set before Abre, so that the limit already holds while the file is being opened.
            xls_->derrama = kCadenasEnMemoria;
            activa_ = 0;
            return xls_->Abre(hojas_);
        default:
            return rehuso;
        }
    });
}

std::string LibroPorFilas::Recorre(size_t i, const std::function<bool(const FilaLeida&)>& fila) {
    if (i >= hojas_.size()) return "El libro " + archivo_ + " no tiene la hoja " + std::to_string(i + 1);
    return UsaLibro(SinMemoriaLibro(archivo_), [&]() -> std::string {
        // `combinadas_` is left alone on this path, since Repite does not read the merges again.
        if (guardado_ && guardado_->completo && guardado_->hoja == i) return Repite(fila);
        combinadas_.clear();
        // This walk is kept, when asked, in a file of its own.
        if (guarda_) {
            guardado_ = std::make_unique<Guardado>();
            // mkstemp writes the final name over the X's, so it needs a buffer of its own. If no
            // file can be made the walk goes on without being kept.
            std::string plantilla = (CarpetaTemporal() / "recorrido_XXXXXX").native();
            guardado_->fd = ::mkstemp(plantilla.data());
            if (guardado_->fd >= 0) ::unlink(plantilla.c_str());
            else guardado_.reset();
            if (guardado_) guardado_->hoja = i;
        }
        // The users take the rows in order; a file whose rows go back is damaged.
        int anterior = 0;
        bool detenida = false, escrito = true;
        auto entrega = [&](const FilaLeida& f) -> std::string {
            // Numbers must rise strictly from 1: row 5 after row 7, row 7 twice or a row 0 is
            // refused.
            if (f.numero <= anterior)
                return RehusaHoja(hojas_[i], archivo_,
                                  "tiene la fila " + std::to_string(f.numero) + " después de la fila " +
                                      std::to_string(anterior) + ": el archivo está dañado.");
            // Noted before the test for empty rows, so these count for the order although they are
            // neither kept nor handed on.
            anterior = f.numero;
            if (f.celdas.empty()) return "";
            if (guardado_) {
                filas::PonFila(guardado_->bloque, f);
                if (guardado_->bloque.size() >= (size_t{256} << 10)) escrito = escrito && guardado_->Escribe();
            }
            if (fila(f)) return "";
            detenida = true;
            // A non-empty text is how the reader is told to stop; `detenida` records that the
            // callback asked for it.
            return LectorXlsx::kDetenida;
        };
        std::string e;
        if (xls_) {
            e = xls_->Recorre(i, [&](size_t, const FilaLeida& f) { return entrega(f); });
        } else {
            std::string resto;
            e = xlsx_->RecorreFilas(i, entrega, &resto);
            if (!e.empty()) e = presupuesto_->Agotado() && !HojaRehusada(e) ? presupuesto_->Mensaje() : e;
            // The merges come in the XML left after the rows. It is parsed in place, so `resto`
            // must outlive `doc`, as its earlier declaration ensures.
            pugi::xml_document doc;
            if (e.empty() && !resto.empty() &&
                XmlLeido(doc.load_buffer_inplace(resto.data(), resto.size(), pugi::parse_default)))
                for (auto m : Hijo(doc.document_element(), "mergeCells").children())
                    if (auto r = LeeRango(m.attribute("ref").value())) combinadas_.push_back(*r);
        }
        // Kept only when read whole and written whole.
        if (guardado_) guardado_->completo = e.empty() && !detenida && escrito && guardado_->Escribe();
        return e;
    });
}

} // namespace orva
