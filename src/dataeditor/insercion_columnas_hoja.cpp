// The one walk of a sheet inserted as new columns: the checks of its header
// and identifiers, the widths, the cells a question asks about, and the rows
// kept aside for the records.
#include "dataeditor/insercion_columnas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "libro/hoja_celdas.h"
#include "libro/libro_filas.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/listas.h"

namespace orva {

namespace {

// The cells that may be asked about, kept from the walk: past these, they are
// let go and found by a second walk (a sheet shaped to make every cell one).
constexpr size_t kAnchasGuardadas = 1024;

// A sheet row's key: each identifier cell padded with zeros to its field,
// joined; "" when a cell is longer than its field (`i` says which).
std::string ClaveHoja(const std::vector<std::string_view>& fila, const std::vector<int32_t>& anchos, size_t& i) {
    std::string clave;
    for (i = 0; i < anchos.size(); ++i) {
        const std::string_view celda = fila[i];
        if (celda.size() > static_cast<size_t>(anchos[i])) return "";
        clave += AlineaDerecha(celda, static_cast<size_t>(anchos[i]), '0');
    }
    return clave;
}

// The widths grown by data row `r`, and the cells of it that the question may
// ask about: longer than every cell before it in its column, past 10
// characters and longer than the widest data cell of the columns before it
// met so far (which only grows: a cell not longer than it is never asked about).
void MideFila(HojaInsertada& hoja, size_t np, int32_t r, const std::vector<std::string_view>& fila) {
    size_t antes = 1;
    for (size_t k2 = 0; k2 < fila.size(); ++k2) {
        const size_t largo = fila[k2].size();
        size_t& mayor = hoja.mayor[k2];
        if (k2 < np) {
            mayor = std::max(mayor, largo);
            hoja.b = std::max(hoja.b, largo);
            continue;
        }
        if (largo > mayor && largo > 10 && largo > antes && !hoja.anchasSueltas) {
            auto& lista = hoja.anchas[k2];
            const auto vigente = std::find_if(lista.begin(), lista.end(), [&](const CeldaAncha& a) { return a.largo > antes; });
            hoja.anchasGuardadas -= static_cast<size_t>(vigente - lista.begin());
            lista.erase(lista.begin(), vigente);
            lista.push_back({static_cast<int32_t>(k2 + 1), r, largo, CitaCelda(fila[k2])});
            if (++hoja.anchasGuardadas > kAnchasGuardadas) {
                hoja.anchasSueltas = true;
                hoja.anchas.assign(hoja.anchas.size(), {});
            }
        }
        mayor = std::max(mayor, largo);
        hoja.w = std::max(hoja.w, largo);
        antes = std::max(antes, mayor);
    }
}

void PonNumero(char* donde, uint32_t n) { std::memcpy(donde, &n, 4); }

uint32_t TomaNumero(const std::string& bytes, size_t& p) {
    uint32_t n = 0;
    if (p + 4 > bytes.size()) throw std::runtime_error("fila guardada incompleta");
    std::memcpy(&n, bytes.data() + p, 4);
    p += 4;
    return n;
}

} // namespace

std::vector<int32_t> ColumnasIdentificador(Sesion& s, const std::string& texto, std::vector<std::string>* escritos) {
    std::vector<double> v;
    std::vector<std::string> palabras;
    LeeLista(s, 1, texto, v, palabras);
    if (escritos) *escritos = std::move(palabras);
    std::vector<int32_t> r;
    const auto n = v.empty() ? size_t{0} : static_cast<size_t>(v[0]);
    // A number past every column (a header "99999999999") is no column: 0 names none.
    for (size_t i = 1; i <= n && i < v.size(); ++i) r.push_back(EnteroSiCabe<int32_t>(v[i]).value_or(0));
    return r;
}

FilasAparte::FilasAparte(const std::multimap<std::string, int32_t>& casosDeClave, size_t anchoClave, int64_t anteriores,
                         fs::path ruta)
    : casosDeClave_(casosDeClave), anchoClave_(anchoClave), anteriores_(anteriores), ruta_(std::move(ruta)),
      archivo_(ruta_, std::ios::binary | std::ios::trunc), vistas_([&] {
          int32_t casos = 0;
          for (const auto& [clave, caso] : casosDeClave) casos = std::max(casos, caso);
          return casos;
      }()) {}

FilasAparte::~FilasAparte() {
    archivo_.close();
    std::error_code ec;
    fs::remove(ruta_, ec);
}

void FilasAparte::Escribe() {
    escritos_ += bloque_.size();
    archivo_.write(bloque_.data(), static_cast<std::streamsize>(bloque_.size()));
    bloque_.clear();
}

void FilasAparte::Toma(std::string clave, const std::vector<std::string_view>& fila, int64_t columnas) {
    if (excede_) return;
    // The record could not take the sheet: what is kept is let go, the sheet will be refused.
    if (anteriores_ + columnas > MaximoColumnas) {
        excede_ = true;
        filaDeCaso_ = {};
        noInsertados_ = std::string();
        bloque_ = std::string();
        return;
    }
    const auto caso = casosDeClave_.find(clave);
    if (!vistas_.Nueva(clave, caso == casosDeClave_.end() ? 0 : caso->second)) clave = std::string(anchoClave_, ' ');
    auto [desde, hasta] = casosDeClave_.equal_range(clave);
    if (desde == hasta) {
        noInsertados_ += "ATENCIÓN: " + CitaCelda(clave) + " No insertado\r\n";
        return;
    }
    for (auto it = desde; it != hasta; ++it) filaDeCaso_[it->second] = escritos_ + bloque_.size();
    // The row's length, then each cell's length and bytes, copied in place.
    size_t largo = 0;
    for (std::string_view celda : fila) largo += 4 + celda.size();
    size_t p = bloque_.size();
    bloque_.resize(p + 4 + largo);
    PonNumero(bloque_.data() + p, static_cast<uint32_t>(largo));
    for (std::string_view celda : fila) {
        PonNumero(bloque_.data() + p + 4, static_cast<uint32_t>(celda.size()));
        if (!celda.empty()) std::memcpy(bloque_.data() + p + 8, celda.data(), celda.size());
        p += 4 + celda.size();
    }
    if (bloque_.size() >= (size_t{64} << 10)) Escribe();
}

std::string FilasAparte::Cierra() {
    if (!excede_) Escribe();
    archivo_.close();
    return archivo_ ? "" : "No se pudo escribir el archivo " + TextoExactoDeRuta(ruta_);
}

bool MideHoja(Sesion& s, DialogoInsercion& d, LibroPorFilas& libro, size_t k, const std::vector<int32_t>& c,
              const std::vector<std::string>& palabras, const std::vector<int32_t>& anchos, HojaInsertada& hoja,
              const std::function<void(const std::string&)>& muestra, FilasAparte* aparte) {
    auto palabra = [&](size_t i) { return i < palabras.size() ? palabras[i] : std::string(); };
    const size_t np = c.size();
    bool termina = false;
    std::string error = AbreLibroInsercion(d, libro);
    if (error.empty()) error = RecorreHojaInsercion(libro, k, true, hoja.m, [&](int32_t r, const std::vector<std::string_view>& fila) {
        muestra("Arma matriz a insertar: " + std::to_string(r));
        hoja.filas = r;
        if (r == 1) {
            s.MensajeError.clear();
            for (size_t i = 0; i < np; ++i) {
                const std::string encabezado(i < fila.size() ? fila[i] : std::string_view());
                const std::vector<int32_t> leidas =
                    Recorta(encabezado).empty() ? std::vector<int32_t>{} : ColumnasIdentificador(s, encabezado);
                if (leidas.size() != 1 || leidas[0] != c[i] || static_cast<int32_t>(i) >= hoja.m.h) {
                    s.UI->Mensaje(CitaCelda(encabezado) + " no es el identificador ORVA " + palabra(i + 1) + "\r\n");
                    termina = true;
                    return false;
                }
            }
            hoja.mayor.assign(static_cast<size_t>(hoja.m.h), 0);
            hoja.anchas.assign(static_cast<size_t>(hoja.m.h), {});
            return true;
        }
        size_t i = 0;
        std::string clave = ClaveHoja(fila, anchos, i);
        if (clave.empty() && !anchos.empty()) {
            s.UI->Mensaje("La longitud máxima de \"" + CitaCelda(hoja.m.Celda(static_cast<int32_t>(i + 1), 1)) +
                          "\" en EXCEL supera a la de \"" + palabra(i + 1) + "\" en ORVA (" + CitaCelda(fila[i]) + ")\r\n");
            termina = true;
            return false;
        }
        MideFila(hoja, np, r, fila);
        const auto nuevas = static_cast<int64_t>(hoja.w) * (hoja.m.h - static_cast<int64_t>(np)) +
                            static_cast<int64_t>(hoja.b) * static_cast<int64_t>(np);
        if (aparte) aparte->Toma(std::move(clave), fila, nuevas);
        return true;
    });
    if (!error.empty()) {
        s.UI->Mensaje("No se pudo leer la hoja " + std::to_string(k + 1) + " de " + d.Texto_archivo + "\r\n" + error);
        return false;
    }
    if (termina) return false;
    // No stored row: no header names the identifier columns.
    if (hoja.filas == 0) {
        s.UI->Mensaje(" no es el identificador ORVA " + palabra(1) + "\r\n");
        return false;
    }
    if (d.Refresca) d.Refresca();
    return true;
}

std::string AnchasPreguntadas(LibroPorFilas& libro, size_t k, size_t np, HojaInsertada& hoja,
                              std::vector<CeldaAncha>& anchas) {
    anchas.clear();
    // The widest cell met before each column, in the question's order.
    std::vector<size_t> antes(hoja.mayor.size(), 1);
    for (size_t k2 = np, mayor = 1; k2 < hoja.mayor.size(); ++k2) {
        antes[k2] = mayor;
        mayor = std::max(mayor, hoja.mayor[k2]);
    }
    if (!hoja.anchasSueltas) {
        for (size_t k2 = np; k2 < hoja.anchas.size(); ++k2)
            for (CeldaAncha& a : hoja.anchas[k2])
                if (a.largo > antes[k2]) anchas.push_back(std::move(a));
        return "";
    }
    // Too many to keep: a second walk finds them, column by column.
    std::vector<size_t> enColumna(hoja.mayor.size(), 0);
    std::vector<std::vector<CeldaAncha>> porColumna(hoja.mayor.size());
    MatrizHoja m;
    const std::string e = RecorreHojaInsercion(libro, k, true, m, [&](int32_t t, const std::vector<std::string_view>& fila) {
        if (t == 1) return true;
        for (size_t k2 = np; k2 < fila.size(); ++k2) {
            size_t& mayor = enColumna[k2];
            if (fila[k2].size() <= std::max(mayor, antes[k2])) continue;
            mayor = fila[k2].size();
            if (mayor > 10) porColumna[k2].push_back({static_cast<int32_t>(k2 + 1), t, mayor, CitaCelda(fila[k2])});
        }
        return true;
    });
    for (auto& enUna : porColumna)
        for (CeldaAncha& a : enUna) anchas.push_back(std::move(a));
    return e;
}

void LeeFilaAparte(std::ifstream& filas, const fs::path& ruta, uint64_t& donde, uint64_t fila, size_t np, size_t b,
                   size_t w, std::string& campo) {
    if (fila != donde) filas.seekg(static_cast<std::streamoff>(fila));
    uint32_t n = 0;
    std::string bytes;
    if (filas.read(reinterpret_cast<char*>(&n), 4)) {
        bytes.resize(n);
        filas.read(bytes.data(), static_cast<std::streamsize>(n));
    }
    if (!filas) throw std::runtime_error("No se puede leer " + TextoExactoDeRuta(ruta));
    donde = fila + 4 + n;
    std::fill(campo.begin(), campo.end(), ' ');
    size_t p = 0, columna = 0;
    for (size_t k2 = 0; p < bytes.size(); ++k2) {
        const size_t ancho = k2 < np ? b : w;
        const uint32_t largo = TomaNumero(bytes, p);
        if (p + largo > bytes.size() || largo > ancho || columna + ancho > campo.size())
            throw std::runtime_error("No se puede leer " + TextoExactoDeRuta(ruta));
        if (largo > 0) std::memcpy(campo.data() + columna + ancho - largo, bytes.data() + p, largo);
        p += largo;
        columna += ancho;
    }
}

} // namespace orva
