#include "libro/libro_filas.h"

#include "libro/hoja_celdas.h"
#include "libro/libro_formato.h"
#include "libro/libro_lectura.h"
#include "libro/libro_xls.h"
#include "libro/libro_xlsx.h"
#include "platform/rutas.h"


namespace orva {

namespace {

// The shared texts a reading keeps in memory: past them, they wait in a file.
constexpr size_t kCadenasEnMemoria = size_t{32} << 20;

} // namespace

std::string_view CeldaLeida::Mostrado(std::string& numeroMostrado) const {
    if (tipo == TipoValor::Numero) {
        numeroMostrado = TextoConFormato(numero, formato);
        return numeroMostrado;
    }
    return tipo == TipoValor::Texto ? texto : std::string_view();
}

LibroPorFilas::LibroPorFilas(PresupuestoLibro* presupuesto) : presupuesto_(presupuesto) {}

LibroPorFilas::~LibroPorFilas() = default;

const std::vector<std::string>& LibroPorFilas::Cambiados() const {
    static const std::vector<std::string> ninguno;
    return xlsx_ ? xlsx_->cambiados : xls_ ? xls_->cambiados : ninguno;
}

std::string LibroPorFilas::Abre(const fs::path& ruta) {
    archivo_ = TextoExactoDeRuta(ruta);
    if (!presupuesto_) {
        propio_ = std::make_unique<PresupuestoLibro>(ruta);
        presupuesto_ = propio_.get();
    }
    return UsaLibro(SinMemoriaLibro(archivo_), [&]() -> std::string {
        bool existe = false;
        switch (FormatoDeLibro(ruta, existe)) {
        case FormatoLibro::Xlsx: {
            xlsx_ = std::make_unique<LectorXlsx>();
            LecturaLibro lectura;
            lectura.presupuesto = presupuesto_;
            const std::string e = xlsx_->Abre(ruta, lectura, true, kCadenasEnMemoria);
            if (!e.empty())
                return presupuesto_->Agotado() && !HojaRehusada(e) ? presupuesto_->Mensaje() : e;
            for (const HojaXlsx& h : xlsx_->hojas) hojas_.push_back(h.nombre);
            activa_ = xlsx_->activa;
            return "";
        }
        case FormatoLibro::Xls:
            xls_ = std::make_unique<LectorXls>(ruta);
            xls_->derrama = kCadenasEnMemoria;
            activa_ = 0;
            return xls_->Abre(hojas_);
        default:
            return existe ? "El archivo " + archivo_ + " no es un libro de Excel (.xlsx o .xls)" : "No existe " + archivo_;
        }
    });
}

std::string LibroPorFilas::Recorre(size_t i, const std::function<bool(const FilaLeida&)>& fila) {
    combinadas_.clear();
    if (i >= hojas_.size()) return "El libro " + archivo_ + " no tiene la hoja " + std::to_string(i + 1);
    return UsaLibro(SinMemoriaLibro(archivo_), [&]() -> std::string {
        // The users take the rows in order; a file whose rows go back is damaged.
        int anterior = 0;
        auto entrega = [&](const FilaLeida& f) -> std::string {
            if (f.numero <= anterior)
                return RehusaHoja(hojas_[i], archivo_,
                                  "tiene la fila " + std::to_string(f.numero) + " después de la fila " +
                                      std::to_string(anterior) + ": el archivo está dañado.");
            anterior = f.numero;
            if (f.celdas.empty()) return "";
            return fila(f) ? "" : LectorXlsx::kDetenida;
        };
        if (xls_) return xls_->Recorre(i, [&](size_t, const FilaLeida& f) { return entrega(f); });
        if (!xlsx_) return "No se pudo leer el libro " + archivo_;
        std::string resto;
        std::string e = xlsx_->RecorreFilas(i, entrega, &resto);
        if (!e.empty()) return presupuesto_->Agotado() && !HojaRehusada(e) ? presupuesto_->Mensaje() : e;
        pugi::xml_document doc;
        if (!resto.empty() && XmlLeido(doc.load_buffer_inplace(resto.data(), resto.size(), pugi::parse_default)))
            for (auto m : Hijo(doc.document_element(), "mergeCells").children())
                if (auto r = LeeRango(m.attribute("ref").value())) combinadas_.push_back(*r);
        return "";
    });
}

} // namespace orva
