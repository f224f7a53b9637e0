// Insert by identifier: the first column of each sheet holds case identifiers,
// matched against the project's identifier column; every other column names
// in its header the project column ("C12", "c12" and "12" alike) that receives
// its values. A sheet with any error is reported and not written.
#include <exception>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "dataeditor/insercion_excel.h"
#include "libro/hoja_celdas.h"
#include "libro/libro_filas.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/datos_modificados.h"
#include "records/cambio_proyecto.h"
#include "records/estructura.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// Every whole-number-looking identifier field up to the first blank one: the
// identifiers are whole numbers. A field with a point, an exponent, a closing
// blank or no number at all says they are not.
bool IdentificadoresEnteros(Sesion& s, int16_t columna, int16_t w) {
    const auto casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    for (int32_t f = 1; f <= casos; ++f) {
        LeeRegistro(s, f);
        const std::string campo = LeeCampo(s, columna, w);
        if (Recorta(campo).empty()) return true;
        if (!LeeNumero(campo) || campo.find_first_of(".eE") != std::string::npos || campo.back() == ' ')
            return false;
    }
    return true;
}

// The column a header names: its number once a leading "C" is dropped.
// Returns the error line, or "" with the column in `c`.
std::string ColumnaDeEncabezado(const Sesion& s, const std::string& celda, int32_t q, int32_t& c) {
    std::string t = celda;
    if (!t.empty() && (t[0] == 'C' || t[0] == 'c')) t = Recorta(t.substr(1));
    const auto v = LeeNumero(t);
    if (!v) return "ERROR: " + CitaCelda(t) + " no es una columna ORVA";
    const double entero = RedondeaPar(*v);
    const std::string texto = TextoDoble(entero);
    if (entero < 1 || entero > s.Proyecto.NumColumnas) return "ERROR: col " + texto + " está fuera del rango ORVA";
    c = static_cast<int32_t>(entero);
    if (s.Proyecto.Estructura.TituloColumna[static_cast<size_t>(c)].empty())
        return "ERROR: col " + texto + " no está en la estructura ORVA";
    if (q == 1 && c != s.Proyecto.ColumnaIdentificador) return "ERROR: col " + texto + " no es el identificador ORVA";
    return "";
}

// The key of a sheet row: the identifier cell, zero-padded when the identifiers are whole numbers.
std::string ClaveFila(std::string_view celda, bool entero, int16_t w) {
    return entero && celda.size() < static_cast<size_t>(w) ? AlineaDerecha(celda, static_cast<size_t>(w), '0')
                                                           : std::string(celda);
}

// What the walk of a sheet gives: the header's columns (`destino`, by sheet
// column), the error lines of the sheet, by column as the checks go (a header
// that is no column of the project; then for the identifier column its
// repeated keys, for the others the values longer than their field), and the
// identifiers of the rows no case holds.
struct HojaPorId {
    MatrizHoja m;
    std::vector<int32_t> destino;
    std::string errores, noInsertados;
};

// A writing run writes the sheet as it checks it: each row whose key a case
// holds goes into that case (its record read, its fields changed, kept aside)
// while no error has been met. The records kept are written together through
// the journal once the walk ends, and only when the sheet has no error: an
// interruption or a failure leaves the sheet inserted whole or not at all.
class EscrituraPorId {
public:
    explicit EscrituraPorId(Sesion& s) : s_(s) {}
    // The row goes into case `caso` (its fields by `destino`).
    void Graba(int32_t caso, const std::vector<std::string_view>& fila, const std::vector<int32_t>& destino) {
        if (!fallo_.empty()) return;
        try {
            if (!enSitio_) enSitio_ = std::make_unique<RegistrosEnSitio>(s_);
            LeeRegistro(s_, caso);
            EstadoProyecto& p = s_.Proyecto;
            for (size_t q = 2; q < destino.size(); ++q) {
                const int32_t c = destino[q];
                const auto ancho = static_cast<size_t>(LongitudCampo(s_, c));
                p.RegistroActual.replace(static_cast<size_t>(c) + 3, ancho, AlineaDerecha(fila[q - 1], ancho));
            }
            enSitio_->Graba(caso, p.RegistroActual);
        } catch (const std::exception& ex) {
            Falla(ex);
        }
    }
    // Writes what was kept: "" or, after a failure, why (the sheet named).
    std::string Confirma(const std::string& hoja, bool& grabado) {
        try {
            if (fallo_.empty() && enSitio_ && !enSitio_->Vacio()) {
                enSitio_->Confirma("cambio de casos por la hoja " + hoja);
                grabado = true;
            }
        } catch (const std::exception& ex) {
            Falla(ex);
        }
        return fallo_.empty() ? "" : "No se pudo grabar la hoja " + hoja + ": " + fallo_;
    }

private:
    void Falla(const std::exception& ex) {
        // A change decided but not completed says so itself: the project is to be opened again.
        const bool pendiente = dynamic_cast<const CambioPendiente*>(&ex) != nullptr;
        fallo_ = TextoExcepcion(ex) + (pendiente ? "" : "\r\nNo se grabó ningún campo de esta hoja");
    }

    Sesion& s_;
    std::unique_ptr<RegistrosEnSitio> enSitio_;
    std::string fallo_;
};

// The walk of a sheet: the checks, and with `escritura` each matched row
// written while the sheet has no error (a row is checked before it is
// written). A repeated key is looked for among the keys met (those too long
// for the field, which no case holds, by a hash of theirs). "" or why the
// sheet could not be read.
std::string RecorreHojaPorId(Sesion& s, LibroPorFilas& libro, size_t k, bool entero, int16_t w,
                             const std::unordered_map<std::string, int32_t>& casoDeClave, HojaPorId& hoja,
                             EscrituraPorId* escritura) {
    MatrizHoja& m = hoja.m;
    std::vector<int32_t>& destino = hoja.destino;
    std::vector<std::string> porColumna;
    bool conErrores = false;
    ClavesVistas vistas(static_cast<int32_t>(s.Proyecto.NumCasos));
    std::vector<size_t> anchos;
    auto error = [&](int32_t q, const std::string& linea) {
        porColumna[static_cast<size_t>(q)] += linea;
        conErrores = true;
    };
    const std::string e = RecorreHojaInsercion(libro, k, false, m, [&](int32_t r, const std::vector<std::string_view>& fila) {
        if (r == 1) {
            destino.assign(static_cast<size_t>(m.h) + 1, 0);
            porColumna.assign(static_cast<size_t>(m.h) + 1, "");
            anchos.assign(static_cast<size_t>(m.h) + 1, 0);
            for (int32_t q = 1; q <= m.h; ++q) {
                int32_t c = 0;
                const std::string linea = ColumnaDeEncabezado(s, std::string(fila[static_cast<size_t>(q - 1)]), q, c);
                if (!linea.empty()) error(q, linea + "\r\n");
                else destino[static_cast<size_t>(q)] = c;
                if (c > 0) anchos[static_cast<size_t>(q)] = static_cast<size_t>(LongitudCampo(s, c));
            }
            return true;
        }
        for (int32_t q = 1; q <= m.h; ++q) {
            if (destino[static_cast<size_t>(q)] == 0) continue;
            const std::string_view celda = fila[static_cast<size_t>(q - 1)];
            if (q == 1) {
                // A key longer than the field (no case holds it) is not copied.
                const bool larga = celda.size() > static_cast<size_t>(w);
                const std::string clave = larga ? std::string() : ClaveFila(celda, entero, w);
                const auto caso = larga ? casoDeClave.end() : casoDeClave.find(clave);
                if (!vistas.Nueva(larga ? celda : std::string_view(clave), caso == casoDeClave.end() ? 0 : caso->second))
                    error(q, "ERROR: el identificador EXCEL " + (larga ? CitaCelda(celda) : clave) + " está repetido\r\n");
            } else if (celda.size() > anchos[static_cast<size_t>(q)]) {
                error(q, "ERROR:" + CitaCelda(celda) + " no cabe en la columna " +
                             std::to_string(destino[static_cast<size_t>(q)]) + "\r\n");
            }
        }
        if (!escritura || conErrores || m.h < 2) return true;
        auto it = casoDeClave.find(ClaveFila(fila[0], entero, w));
        if (it == casoDeClave.end()) hoja.noInsertados += CitaCelda(fila[0]) + " ";
        else escritura->Graba(it->second, fila, destino);
        return true;
    });
    for (const std::string& linea : porColumna) hoja.errores += linea;
    // A sheet with errors lists them alone.
    if (conErrores) hoja.noInsertados.clear();
    return e;
}

} // namespace

void Importar(Sesion& s, DialogoInsercion& d, int16_t Index) {
    EstadoProyecto& p = s.Proyecto;
    const auto idCol = static_cast<int16_t>(p.ColumnaIdentificador);
    const int16_t w = LongitudCampo(s, idCol);
    std::string informe;
    d.Texto_mensajes.clear();
    if (d.Refresca) d.Refresca();

    const bool entero = IdentificadoresEnteros(s, idCol, w);
    const auto casos = static_cast<int32_t>(p.NumCasos);
    std::string listaClaves = "\x01";
    std::unordered_map<std::string, int32_t> casoDeClave;
    for (int32_t f = 1; f <= casos; ++f) {
        LeeRegistro(s, f);
        const std::string recortado = Recorta(LeeCampo(s, idCol, w));
        std::string clave = AlineaDerecha(recortado, static_cast<size_t>(w));
        if (entero && !recortado.empty())
            for (char& c : clave)
                if (c == ' ') c = '0';
        if (!Recorta(clave).empty()) {
            if (casoDeClave.count(clave)) {
                s.UI->Mensaje("El identificador ORVA " + clave + " está repetido\r\n");
                return;
            }
            casoDeClave.emplace(clave, f);
        }
        listaClaves += clave + "\x01";
    }

    std::vector<size_t> hojas;
    if (!HojasSeleccionadas(s, d, hojas)) return;

    informe += kSeparadorInforme;
    informe += entero ? "IDENTIFICADOR ENTERO:" : "IDENTIFICADOR ALFANUMÉRICO:";
    informe += "\r\n" + listaClaves + "\r\n" + kSeparadorInforme;

    bool grabado = false;
    auto termina = [&] {
        if (grabado) MarcaDatosModificados(s);
        d.Texto_mensajes = informe;
        if (d.Refresca) d.Refresca();
    };

    for (size_t k : hojas) {
        HojaPorId hoja;
        const MatrizHoja& m = hoja.m;
        // One walk: every row checked and, in a writing run, written while the
        // sheet has no error; a sheet with errors is not written.
        LibroPorFilas libro;
        EscrituraPorId escritura(s);
        std::string error = AbreLibroInsercion(d, libro);
        if (error.empty())
            error = RecorreHojaPorId(s, libro, k, entero, w, casoDeClave, hoja, Index == 1 ? &escritura : nullptr);
        if (!error.empty()) {
            s.UI->Mensaje("No se pudo leer la hoja " + std::to_string(k + 1) + " de " + d.Texto_archivo + "\r\n" +
                          error);
            return termina();
        }
        informe += kSeparadorInforme + "HOJA " + m.Nombre + "\r\n" + kSeparadorInforme;
        if (!m.Aviso.empty()) informe += m.Aviso + "\r\n";

        if (!hoja.errores.empty()) {
            // The sheet's header as it was read, and no more of it: the error lines name the cells.
            informe += hoja.errores + kSeparadorInforme + "HOJA NO INSERTABLE\r\n" + kSeparadorInforme;
            for (int32_t q = 1; q <= m.h; ++q) informe += "col " + CitaCelda(m.Celda(q, 1)) + "\t";
            informe += "\r\n";
        } else if (Index == 1) {
            if (const std::string fallo = escritura.Confirma(m.Nombre, grabado); !fallo.empty()) {
                informe += fallo + "\r\n";
                s.UI->Mensaje(fallo, Botones::Aceptar, Icono::Critico);
                return termina();
            }
        }
        if (!hoja.errores.empty() || !hoja.noInsertados.empty())
            informe += "NO INSERTADOS: " + hoja.errores + hoja.noInsertados + "\r\n";
        d.Texto_mensajes = informe;
        if (d.Refresca) d.Refresca();
    }
    termina();
}

} // namespace orva
