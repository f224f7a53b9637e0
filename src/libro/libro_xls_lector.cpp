// The parent's side of an .xls reading: the child's records decoded as they
// come (libro_xls.cpp writes them), rows handed over one at a time, and the
// model of libro_lectura.h built from them.
#include "libro/libro_xls.h"

#include "libro/hoja_celdas.h"
#include "libro/libro_xlsx.h"
#include "platform/archivos.h"
#include "platform/proceso_aparte.h"
#include "platform/rutas.h"

#include <cstring>
#include <deque>
#include <new>
#include <stdexcept>

namespace orva {

namespace {

// The records of the child, read from the bytes as they come.
class LecturaRegistros {
public:
    // Takes `bytes`; calls `registro(kind, data)` for each whole record, whose
    // data stays valid for the call. False when a call says to stop.
    template <class F>
    bool Toma(std::string_view bytes, F&& registro) {
        b_.append(bytes);
        size_t p = 0;
        bool sigue = true;
        while (sigue) {
            const size_t largo = Largo(p);
            if (largo == 0 || b_.size() - p < largo) break;
            sigue = registro(b_[p], std::string_view(b_).substr(p + 1, largo - 1));
            p += largo;
        }
        b_.erase(0, p);
        return sigue;
    }

private:
    template <class T>
    bool Lee(size_t p, T& v) const {
        if (b_.size() < p + sizeof v) return false;
        std::memcpy(&v, b_.data() + p, sizeof v);
        return true;
    }
    // The length of the record at `p` (its kind included), or 0 while it is not whole.
    size_t Largo(size_t p) const {
        if (p >= b_.size()) return 0;
        uint32_t a = 0, n = 0;
        switch (b_[p]) {
        case 'N': case 'C': case 'E': return Lee(p + 1, a) ? 5 + size_t{a} : 0;
        case 'H': return 5;
        case 'T': return Lee(p + 5, a) ? 9 + size_t{a} : 0;
        case 'Z': return 1;
        case 'R': {
            if (!Lee(p + 5, n)) return 0;
            size_t q = p + 9;
            for (uint32_t k = 0; k < n; ++k) {
                if (b_.size() < q + 3) return 0;
                const char tipo = b_[q + 2];
                q += 3;
                if (tipo == 0) q += 8;
                else if (tipo == 2) q += 4;
                else {
                    if (tipo == 3) q += 8;
                    if (!Lee(q, a)) return 0;
                    q += 4 + a;
                }
                if (q > b_.size()) return 0;
            }
            return q - p;
        }
        default: return SIZE_MAX;  // not ours: never whole
        }
    }

    std::string b_;
};

template <class T>
T Toma(std::string_view& d) {
    T v{};
    std::memcpy(&v, d.data(), sizeof v);
    d.remove_prefix(sizeof v);
    return v;
}

std::string_view TomaTexto(std::string_view& d) {
    const auto n = Toma<uint32_t>(d);
    const std::string_view t = d.substr(0, n);
    d.remove_prefix(n);
    return t;
}

} // namespace

std::string LectorXls::Abre(std::vector<std::string>& hojas) {
    hojas.clear();
    return Recorre(LecturaLibro::kNinguna, [](size_t, const FilaLeida&) { return std::string(); }, &hojas);
}

std::string LectorXls::Recorre(size_t pedida, const std::function<std::string(size_t, const FilaLeida&)>& entrega,
                               std::vector<std::string>* nombres) {
    const std::string libro = TextoExactoDeRuta(ruta_);
    cadenas = std::make_shared<TextosCompartidos>();
    if (derrama != SIZE_MAX) cadenas->Derrama(derrama, CarpetaTemporal().native());
    cambiados.clear();
    LecturaRegistros registros;
    std::string dicho, copia;
    bool fin = false;
    size_t hoja = 0;
    FilaLeida fila;
    std::deque<std::string> copias;  // texts of the table read back from its file, for the row at hand
    auto registro = [&](char tipo, std::string_view d) -> bool {
        switch (tipo) {
        case 'N':
            if (nombres) nombres->emplace_back(TomaTexto(d));
            return true;
        case 'H': hoja = Toma<uint32_t>(d); return true;
        case 'T': {
            Toma<uint32_t>(d);
            cadenas->Agrega(TomaTexto(d));
            return true;
        }
        case 'C': cambiados.emplace_back(TomaTexto(d)); return true;
        case 'E': dicho = TomaTexto(d); fin = true; return false;
        case 'Z': fin = true; return true;
        case 'R': {
            fila.numero = static_cast<int>(Toma<uint32_t>(d));
            fila.celdas.clear();
            size_t usadas = 0;
            for (uint32_t k = 0, n = Toma<uint32_t>(d); k < n; ++k) {
                CeldaLeida c;
                c.columna = Toma<uint16_t>(d);
                const char t = d[0];
                d.remove_prefix(1);
                if (t == 0 || t == 3) {
                    c.tipo = TipoValor::Numero;
                    c.numero = Toma<double>(d);
                    if (t == 3) c.formato = TomaTexto(d);
                } else if (t == 1) {
                    c.tipo = TipoValor::Texto;
                    c.texto = TomaTexto(d);
                } else {
                    c.tipo = TipoValor::Texto;
                    c.compartido = Toma<uint32_t>(d);
                    if (usadas == copias.size()) copias.emplace_back();
                    c.texto = cadenas->Texto(c.compartido, copias[usadas++]);
                }
                fila.celdas.push_back(c);
            }
            dicho = entrega(hoja, fila);
            return dicho.empty();
        }
        default: dicho = "No se pudo leer el libro " + libro + ": su lectura se perdió"; return false;
        }
    };
    const FinProcesoAparte r = EnProcesoAparte(
        {},
        [&](int fd) {
            try {
                EmiteXls(ruta_, pedida, fd);
            } catch (const std::bad_alloc&) {
                EmiteErrorXls(fd, SinMemoriaLibro(libro));
            } catch (const std::length_error&) {
                EmiteErrorXls(fd, SinMemoriaLibro(libro));
            }
        },
        [&](std::string_view bytes) { return registros.Toma(bytes, registro); });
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
    auto hojas = [&] {
        if (leido.NumHojas() > 0) return;
        for (const std::string& n : nombres) leido.AgregaHoja(n).UsaCompartidos(x.cadenas);
    };
    // The texts kept count in the budget of the whole use of the workbook, and
    // against the bound of texts, with those of the sheets read before.
    size_t costo = 0, cargado = 0, anterior = SIZE_MAX;
    std::unordered_map<std::string, uint32_t> estilos;
    std::string e = x.Recorre(lectura.hoja, [&](size_t i, const FilaLeida& fila) -> std::string {
        hojas();
        if (i >= leido.NumHojas()) return "No se pudo leer el libro " + nombreLibro + ": hoja dañada";
        Hoja& h = leido.HojaN(i);
        if (i != anterior) {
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
    hojas();
    leido.cambiados = std::move(x.cambiados);
    libro = std::move(leido);
    return "";
}

} // namespace orva
