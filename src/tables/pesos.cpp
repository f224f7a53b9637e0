#include "tables/conteo.h"

#include <cmath>
#include <exception>

#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "records/registros.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "syntax/listas.h"
#include "tables/opciones.h"
#include "tables/pasada.h"

namespace orva {

namespace {

// The weight of case c, as read from its record or its weight column.
void AnotaPeso(Sesion& s, int32_t c, double w) {
    float& peso = s.Tablas.Universo.Pesos[static_cast<size_t>(c)];
    // A case without a weight weighs nothing; so does one whose weight is
    // not a number (a damaged weight would turn every total into NaN).
    if (w == ValorVacio) {
        peso = 0.0f;
    } else if (const auto f = static_cast<float>(w); !std::isfinite(f)) {
        peso = 0.0f;
        ++s.Tablas.Universo.PesosNoValidos;
    } else {
        peso = f;
    }
}

// Loads Pesos from the variable that the PONDERA option names (1 for every
// case when it names none). False, with MensajeError set, when the variable is refused.
bool CargaPesos(Sesion& s) {
    // No text holding the key reads as "PONDERA 0".
    const std::string p = ValorOpcion(s, "Pondera", EnTodos);
    s.Tablas.Universo.PesosNoValidos = 0;
    int32_t casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    PesosCasos& pesos = s.Tablas.Universo.Pesos;
    s.Tablas.ColumnaPonderacion = -1;
    if (p.empty() || Recorta(p) == "0") {
        // No weights kept: the count weighs a case past the end of Pesos as 1.
        s.Tablas.ColumnaPonderacion = 0;
        pesos.clear();
        return true;
    }
    std::vector<double> lista;
    LeeLista(s, 1, p, lista);
    if (!s.MensajeError.empty()) return false;
    // The clause names the refused column as the user wrote it, in one box.
    const std::optional<int16_t> columna =
        lista[0] >= 1 ? ColumnaDeLista(s, lista[1], VariablesLista::ConEspeciales) : std::nullopt;
    if (!columna) {
        s.MensajeError = p + ": Columna no válida en comando 'PONDERA'";
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar, Icono::Exclamacion);
        return false;
    }
    const int16_t v = *columna;
    s.Tablas.ColumnaPonderacion = v;
    pesos.assign(static_cast<size_t>(casos) + 1, 1.0f);
    // Read in the same walk as the axes that wait for the table's pass.
    PasoBloque enBloque;
    if (v == VariablePeso) {
        // The record weights of a run of records in place, one after another.
        enBloque = [&s](int32_t desde, int32_t hasta, const char* registro, size_t largo) {
            for (int32_t c = desde; c <= hasta; ++c, registro += largo) AnotaPeso(s, c, PesoDeRegistro(registro));
            return ResultadoBloque::Sigue;
        };
    }
    RecorreCasosEnBloques(s, [&s, v](int32_t c) {
        // The record weight is read straight from the record in place.
        AnotaPeso(s, c, v == VariablePeso ? LeePeso(s, c) : ValorColumna(s, v));
        return true;
    }, std::move(enBloque), false);
    return true;
}

// Runs the walks that wait for the pass; a failure to read the data stops the
// count with its message, as it stops the axis compiler.
bool CorrePasada(Sesion& s) {
    try {
        EjecutaPasada(s);
        return true;
    } catch (const std::exception& e) {
        s.Tablas.RotacionActual = 1;
        s.Proyecto.RegistroEnVentana = nullptr;
        s.MensajeError = TextoExcepcion(e);
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
        return false;
    }
}

} // namespace

void ProcesaTabla(Sesion& s) {
    if (!s.MensajeError.empty() || !CargaPesos(s)) {
        // The axes that wait are built all the same; the table is not counted.
        const std::string error = s.MensajeError;
        if (CorrePasada(s)) s.MensajeError = error;
        return;
    }
    if (CorrePasada(s) && s.MensajeError.empty()) CuentaTabla(s);
}

} // namespace orva
