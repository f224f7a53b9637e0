// Insert by identifier: the first column of each sheet holds case identifiers,
// matched against the project's identifier column; every other column names
// in its header the project column ("C12", "c12" and "12" alike) that receives
// its values. A sheet with any error is reported and not written.
#include <exception>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "dataeditor/insercion_excel.h"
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
    if (!v) return "ERROR: " + t + " no es una columna ORVA";
    const double entero = RedondeaPar(*v);
    const std::string texto = TextoDoble(entero);
    if (entero < 1 || entero > s.Proyecto.NumColumnas) return "ERROR: col " + texto + " está fuera del rango ORVA";
    c = static_cast<int32_t>(entero);
    if (s.Proyecto.Estructura.TituloColumna[static_cast<size_t>(c)].empty())
        return "ERROR: col " + texto + " no está en la estructura ORVA";
    if (q == 1 && c != s.Proyecto.ColumnaIdentificador) return "ERROR: col " + texto + " no es el identificador ORVA";
    return "";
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
        MatrizHoja m;
        std::string error = ConvierteHoja(d, k, false, m);
        if (!error.empty()) {
            s.UI->Mensaje("No se pudo leer la hoja " + std::to_string(k + 1) + " de " + d.Texto_archivo + "\r\n" +
                          error);
            return termina();
        }
        informe += kSeparadorInforme + "HOJA " + m.Nombre + "\r\n" + kSeparadorInforme;
        if (!m.Aviso.empty()) informe += m.Aviso + "\r\n";

        // The key of a row: the identifier cell, zero-padded when the identifiers are whole numbers.
        auto claveFila = [&](int32_t r) {
            const std::string& celda = m.Celda(1, r);
            return entero && celda.size() < static_cast<size_t>(w) ? AlineaDerecha(celda, static_cast<size_t>(w), '0')
                                                                   : celda;
        };
        std::string errores;
        std::vector<int32_t> destino(static_cast<size_t>(m.h) + 1, 0);
        for (int32_t q = 1; q <= m.h; ++q) {
            int32_t c = 0;
            std::string linea = ColumnaDeEncabezado(s, m.Celda(q, 1), q, c);
            if (!linea.empty()) {
                errores += linea + "\r\n";
                continue;
            }
            destino[static_cast<size_t>(q)] = c;
            if (q == 1) {
                std::unordered_set<std::string> vistas;
                for (int32_t r = 2; r <= m.m(); ++r)
                    if (!vistas.insert(claveFila(r)).second)
                        errores += "ERROR: el identificador EXCEL " + claveFila(r) + " está repetido\r\n";
            } else {
                const auto ancho = static_cast<size_t>(LongitudCampo(s, c));
                for (int32_t r = 2; r <= m.m(); ++r)
                    if (m.Celda(q, r).size() > ancho)
                        errores += "ERROR:" + m.Celda(q, r) + " no cabe en la columna " + std::to_string(c) + "\r\n";
            }
        }

        std::string noInsertados;
        if (!errores.empty()) {
            informe += errores + kSeparadorInforme + "HOJA NO INSERTABLE\r\n" + kSeparadorInforme;
            for (int32_t r = 1; r <= m.m(); ++r) {
                for (int32_t q = 1; q <= m.h; ++q) informe += (r == 1 ? "col " : "") + m.Celda(q, r) + "\t";
                informe += "\r\n";
            }
        } else if (Index == 1) {
            // The fields go into the records of their cases, which are written
            // together through the journal: an interruption or a failure leaves
            // the sheet inserted whole or not at all.
            std::map<int32_t, std::string> nuevos;   // case -> its record with the sheet's fields
            try {
                for (int32_t q = 2; q <= m.h; ++q) {
                    const int32_t c = destino[static_cast<size_t>(q)];
                    const auto ancho = static_cast<size_t>(LongitudCampo(s, c));
                    for (int32_t r = 2; r <= m.m(); ++r) {
                        auto it = casoDeClave.find(claveFila(r));
                        if (it == casoDeClave.end()) {
                            if (q == 2) noInsertados += m.Celda(1, r) + " ";
                            continue;
                        }
                        auto [nuevo, primero] = nuevos.try_emplace(it->second);
                        if (primero) {
                            LeeRegistro(s, it->second);
                            nuevo->second = p.RegistroActual;
                        }
                        nuevo->second.replace(static_cast<size_t>(c) + 3, ancho, AlineaDerecha(m.Celda(q, r), ancho));
                    }
                }
                RegistrosEnSitio enSitio(s);
                for (const auto& [caso, registro] : nuevos) enSitio.Graba(caso, registro);
                enSitio.Confirma("cambio de casos por la hoja " + m.Nombre);
            } catch (const std::exception& e) {
                const bool pendiente = dynamic_cast<const CambioPendiente*>(&e) != nullptr;
                const std::string texto = "No se pudo grabar la hoja " + m.Nombre + ": " + TextoExcepcion(e) +
                                          (pendiente ? "" : "\r\nNo se grabó ningún campo de esta hoja");
                informe += texto + "\r\n";
                s.UI->Mensaje(texto, Botones::Aceptar, Icono::Critico);
                return termina();
            }
            grabado = grabado || !nuevos.empty();
        }
        if (!errores.empty() || !noInsertados.empty()) informe += "NO INSERTADOS: " + errores + noInsertados + "\r\n";
        d.Texto_mensajes = informe;
        if (d.Refresca) d.Refresca();
    }
    termina();
}

} // namespace orva
