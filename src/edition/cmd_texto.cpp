// DER, IZQ, BAJ and EXN: commands on the characters of the current record.
// DER, IZQ and BAJ change RegistroActual itself; EXN writes through the value coding.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "records/registros.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "edition/comandos.h"

namespace orva {

namespace {

constexpr size_t kInicioColumnas = 4;   // column c is byte c + 3 of a record text

// Positions come from value lists, where any number may stand: one past the range of
// a column saturates there, and the range checks refuse it.
long Columna(float valor) {
    return static_cast<long>(std::clamp(RedondeaPar(valor), -2147483647.0, 2147483647.0));
}

bool EsColumnaDatos(const Sesion& s, long c) {
    return c >= 1 && c <= static_cast<long>(s.Proyecto.NumColumnas);
}

size_t AnchoCampo(const Sesion& s, long c) {
    const auto& longitud = s.Proyecto.Estructura.LongitudColumna;
    const size_t i = static_cast<size_t>(c);
    return i < longitud.size() ? static_cast<size_t>(std::max<int16_t>(1, longitud[i])) : 1;
}

// Puts a text into the record from column c on, never past the record's end.
void PonEnRegistro(std::string& registro, long c, const std::string& texto) {
    const size_t desde = static_cast<size_t>(c) + kInicioColumnas - 1;
    if (desde >= registro.size()) return;
    registro.replace(desde, std::min(texto.size(), registro.size() - desde), texto,
                     0, std::min(texto.size(), registro.size() - desde));
}

// Moves the text of each destination field to one end of its width.
bool Alinea(Sesion& s, int n, bool derecha) {
    const auto& destino = s.Sintaxis.Edicion.DestinoInstruccion[static_cast<size_t>(n)];
    for (size_t j = 1; j <= static_cast<size_t>(destino[0]); ++j) {
        const long c = Columna(destino[j]);
        if (!EsColumnaDatos(s, c)) {
            s.MensajeError = "POSICIÓN DE DESTINO FUERA DE RANGO " + TextoEntero(c);
            return false;
        }
        const size_t w = AnchoCampo(s, c);
        const std::string texto = Recorta(LeeCampo(s, static_cast<int16_t>(c), static_cast<int16_t>(w)));
        const std::string blancos(w, ' ');
        const std::string nuevo = derecha ? (blancos + texto).substr(texto.size())
                                          : (texto + blancos).substr(0, w);
        PonEnRegistro(s.Proyecto.RegistroActual, c, nuevo);
    }
    return true;
}

// The message of a fault of instruction n: its text, a line feed and why.
bool RechazaInstruccion(Sesion& s, int n, const std::string& motivo) {
    s.MensajeError = s.Sintaxis.Edicion.TextoInstruccion[static_cast<size_t>(n)] + "\n" + motivo;
    return false;
}

} // namespace

bool EjecutaDER(Sesion& s, int n) { return Alinea(s, n, true); }

bool EjecutaIZQ(Sesion& s, int n) { return Alinea(s, n, false); }

bool EjecutaBAJ(Sesion& s, int n) {
    const int16_t modo = s.Ventana.ProcesoActual;
    if (modo == 1 || modo == 5) {
        s.MensajeError = "Comando BAJ prohibido en modo tabulación";
        return false;
    }
    const ProgramaEdicion& p = s.Sintaxis.Edicion;
    const auto& destino = p.DestinoInstruccion[static_cast<size_t>(n)];
    const auto& origen = p.OrigenInstruccion[static_cast<size_t>(n)];
    const long d = static_cast<long>(destino[0]);
    const long fuentes = static_cast<long>(origen[0]);
    if (d != fuentes) {
        s.MensajeError = "TIENE QUE HABER IGUAL CANTIDAD DE POSICIONES DE DESTINO (" + TextoEntero(d) +
                         ") QUE DE ORIGEN (" + TextoEntero(fuentes) + ")";
        return false;
    }
    // Characters come from the record as read, so every BAJ sees the case as it was.
    for (size_t j = 1; j <= static_cast<size_t>(d); ++j) {
        const long t = Columna(destino[j]);
        if (!EsColumnaDatos(s, t)) {
            s.MensajeError = "POSICIÓN DE DESTINO FUERA DE RANGO " + TextoEntero(t);
            return false;
        }
        const long o = Columna(origen[j]);
        if (!EsColumnaDatos(s, o)) {
            s.MensajeError = "POSICIÓN DE ORIGEN FUERA DE RANGO " + TextoEntero(o);
            return false;
        }
        const size_t desde = static_cast<size_t>(o) + kInicioColumnas - 1;
        if (desde < p.RegistroLeido.size())
            PonEnRegistro(s.Proyecto.RegistroActual, t, std::string(1, p.RegistroLeido[desde]));
    }
    return true;
}

bool EjecutaEXN(Sesion& s, int n) {
    const ProgramaEdicion& p = s.Sintaxis.Edicion;
    const size_t i = static_cast<size_t>(n);
    if (!AceptaVersionRestringida(
            s, p.TextoInstruccion[i], "En la versión 6.12, el comando EXN es de uso restringido",
            "Si acepta, el comando EXN podrá ser utilizado y el usuario estará obligado a trabajar "
            "con la versión 6.12.27 o superior")) {
        s.MensajeError.clear();
        return false;
    }
    const auto& origen = p.OrigenInstruccion[i];
    const auto& destino = p.DestinoInstruccion[i];
    const auto& v = p.ValoresV[i];
    if (origen[0] != 1) return RechazaInstruccion(s, n, "Sólo se permite 1 columna de origen");
    if (destino[0] != 1) return RechazaInstruccion(s, n, "Sólo se permite 1 columna de destino");
    if (v[0] != 2)
        return RechazaInstruccion(s, n, "El comando EXV requiere de dos valores en el subcomando V, la posición "
                             "inicial y la longitud del campo");
    const float inicio = v[1], largo = v[2];
    if (inicio < 1 || largo < 1 || inicio != std::floor(inicio) || largo != std::floor(largo))
        return RechazaInstruccion(s, n, "Los valores del subcomando V deben ser enteros positivos");

    // Only a data column has a field text to cut from.
    const long o = Columna(origen[1]);
    if (!EsColumnaDatos(s, o)) return RechazaInstruccion(s, n, "La columna de origen tiene que ser una columna de datos");
    const size_t w = AnchoCampo(s, o);
    if (inicio > static_cast<float>(w) || inicio + largo - 1 > static_cast<float>(w))
        return RechazaInstruccion(s, n, "Los valores del subcomando V deben ser el comienzo y la longitud de la cadena "
                             "a extraer de " + s.Proyecto.Estructura.NombreColumna[static_cast<size_t>(o)]);

    const std::string pieza = Medio(TextoColumna(s, static_cast<int16_t>(o)), static_cast<size_t>(inicio),
                                    static_cast<size_t>(largo));
    // A number no 4-byte real can hold reads as empty, like any other non-number.
    const std::optional<double> numero = LeeNumero(pieza);
    const bool cabe = numero && std::fabs(*numero) <= std::numeric_limits<float>::max();
    const float valor = cabe ? static_cast<float>(*numero) : static_cast<float>(ValorVacio);
    GrabaValorColumna(s, destino[1], valor, 0);
    return true;
}

} // namespace orva
