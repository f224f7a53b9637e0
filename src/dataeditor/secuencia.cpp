#include "dataeditor/secuencia.h"

#include <algorithm>

#include "dataeditor/pantalla.h"
#include "dataeditor/secuencia_interna.h"
#include "platform/numeros.h"
#include "platform/paneles.h"
#include "platform/texto.h"
#include "records/estructura.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/listas.h"

namespace orva {

void AgregaEntrada(SecuenciaEditor& q, int32_t entrada, bool marca) {
    q.SecuenciaDatos.push_back(entrada);
    q.MarcaSecuencia.push_back(marca);
}

void AgregaCampo(Sesion& s, int32_t c, bool marca) {
    // A field never runs past the record, whatever width the structure gives it.
    const int32_t ancho = std::max<int32_t>(1, LongitudCampo(s, c));
    const int32_t ultima = std::min(NumColumnasEntero(s), c + ancho - 1);
    for (int32_t k = c; k <= ultima; ++k) AgregaEntrada(s.Datos.Secuencia, k, marca && k == c);
}

namespace {

// Each named variable in structure order: its mention columns (a multiple) or its
// start column, each field followed by a blank, a question opened by a marked blank.
void SecuenciaPorEstructura(Sesion& s) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    SecuenciaEditor& q = s.Datos.Secuencia;
    const int32_t columnas = NumColumnasEntero(s);
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
        const int32_t v = e.ColumnasConNombre[i];
        if (v < 1 || v > columnas) continue;
        const std::string& lista = e.ListaMenciones[static_cast<size_t>(v)];
        std::vector<double> propias =
            Recorta(lista).empty() ? std::vector<double>{static_cast<double>(v)} : ValoresLista(s, 1, lista);
        for (double x : propias) {
            const auto c = static_cast<int32_t>(RedondeaPar(x));
            if (c < 1 || c > columnas) continue;
            if (e.InicioPregunta[static_cast<size_t>(c)] == 1) AgregaEntrada(q, 0, true);
            AgregaCampo(s, c, false);
            AgregaEntrada(q, 0);
        }
    }
}

// Every field by its start column, a blank between two fields, and a group at
// the first field at or past each hundredth column.
void SecuenciaNaturalColumnas(Sesion& s) {
    SecuenciaEditor& q = s.Datos.Secuencia;
    const int32_t columnas = NumColumnasEntero(s);
    constexpr int32_t kUltimoInicioGrupo = 499;
    int32_t grupo = 0;
    bool primero = true;
    for (double x : ValoresLista(s, 1, "1/" + TextoEntero(columnas))) {
        const auto c = static_cast<int32_t>(RedondeaPar(x));
        if (c < 1 || c > columnas) continue;
        if (!primero) AgregaEntrada(q, -32);
        primero = false;
        const bool marca = c >= 1 + 100 * grupo;
        if (marca && grupo < kUltimoInicioGrupo) ++grupo;
        AgregaCampo(s, c, marca);
    }
}

// PosicionEnSecuencia from the entries; false (with the message) at a column met twice.
bool IndexaSecuencia(Sesion& s) {
    SecuenciaEditor& q = s.Datos.Secuencia;
    for (int32_t i = 1; i <= q.Ultimo(); ++i) {
        const int32_t c = q.SecuenciaDatos[static_cast<size_t>(i)];
        if (c <= 0 || static_cast<size_t>(c) >= q.PosicionEnSecuencia.size()) continue;
        if (q.PosicionEnSecuencia[static_cast<size_t>(c)] != 0) {
            s.MensajeError = "Columna " + TextoEntero(c) + " repetida";
            return false;
        }
        q.PosicionEnSecuencia[static_cast<size_t>(c)] = i;
    }
    return true;
}

} // namespace

int32_t PrimeraColumnaSecuencia(const Sesion& s) {
    const auto& e = s.Datos.Secuencia.SecuenciaDatos;
    for (size_t i = 1; i < e.size(); ++i)
        if (e[i] > 0) return static_cast<int32_t>(i);
    return 0;
}

int32_t UltimaColumnaSecuencia(const Sesion& s) {
    const auto& e = s.Datos.Secuencia.SecuenciaDatos;
    for (size_t i = e.size() - 1; i >= 1; --i)
        if (e[i] > 0) return static_cast<int32_t>(i);
    return 0;
}

void GeneraSecuencia(Sesion& s, int16_t& tipo) {
    EstadoDatos& d = s.Datos;
    if (tipo == SecuenciaUltima) tipo = d.UltimoTipoSecuencia;
    d.UltimoTipoSecuencia = tipo;
    s.UI->PanelEstado(3, "Calculando secuencia...");
    s.UI->PanelEstado(4, "0");
    SecuenciaEditor& q = d.Secuencia;
    q.SecuenciaDatos.assign(1, 0);
    q.MarcaSecuencia.assign(1, false);
    // The index is emptied too, so that no reader follows it into the old entries.
    q.PosicionEnSecuencia.assign(static_cast<size_t>(std::max(0, NumColumnasEntero(s))) + 1, 0);
    s.MensajeError.clear();
    switch (tipo) {
    case SecuenciaSecuenciador: LeeSecuenciador(s); break;
    case SecuenciaEstructura: SecuenciaPorEstructura(s); break;
    case SecuenciaNatural: SecuenciaNaturalColumnas(s); break;
    default: break;
    }
    // The editor always stands on a column: a sequence of separators alone is refused too.
    if (s.MensajeError.empty() && PrimeraColumnaSecuencia(s) == 0) s.MensajeError = "No hay columnas en la secuencia";
    if (s.MensajeError.empty() && IndexaSecuencia(s)) d.TipoSecuenciaMarcado = tipo;
    PanelResultado(*s.UI, s.MensajeError, "Preparado...");
}

void EjecutaSecuenciador(Sesion& s) {
    int16_t tipo = SecuenciaSecuenciador;
    GeneraSecuencia(s, tipo);
    if (!s.MensajeError.empty()) {
        s.UI->Mensaje(s.MensajeError);
        tipo = SecuenciaNatural;
        GeneraSecuencia(s, tipo);
        return;
    }
    if (s.Hooks.IrADatos) s.Hooks.IrADatos(s);
}

void MnuSecuencia(Sesion& s, int16_t tipo) {
    GeneraSecuencia(s, tipo);
    if (tipo != SecuenciaNatural && !s.MensajeError.empty()) {
        s.UI->Mensaje(s.MensajeError);
        tipo = SecuenciaNatural;
        GeneraSecuencia(s, tipo);
    }
    MuestraDatos(s);
}

void InstalaGanchosDatos(Sesion& s) {
    s.Hooks.GeneraSecuencia = [](Sesion& ses, int tipo) {
        auto t = static_cast<int16_t>(tipo);
        GeneraSecuencia(ses, t);
    };
}

} // namespace orva
