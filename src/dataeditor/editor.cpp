/*
 * Holds the decisions of the data editor that need no window: which column is current on entry,
 * whether it may be left, which appearance settings apply and which menu item a key stands for.
 * The functions work on the session's data state and report through return values, so the window
 * code carries out the visible part. Leaving takes two calls, PuedeSalirDatos before the windows
 * change and TrasSalirDatos after.
 */
#include "dataeditor/editor.h"

#include "dataeditor/secuencia.h"
#include "dataeditor/teclas.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/parametros.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// A colour setting as a whole number; nothing when the setting is empty or a
// number no colour can be.
std::optional<long> Color(Sesion& s, const std::string& clave) {
    const std::string v = Parametro(s, clave);
    if (v.empty()) return std::nullopt;
    return EnteroSiCabe<long>(Val(v));
}

} // namespace

void EntraDatos(Sesion& s, int32_t columnaCaret) {
    EstadoDatos& d = s.Datos;
    // A caret outside the real columns leaves the current column as it was; the sequence check
    // below then applies to either one.
    if (columnaCaret >= 1 && columnaCaret <= NumColumnasEntero(s)) d.ColumnaActual = columnaCaret;
    const auto& posiciones = d.Secuencia.PosicionEnSecuencia;
    const bool enSecuencia = d.ColumnaActual >= 1 && static_cast<size_t>(d.ColumnaActual) < posiciones.size() &&
                             posiciones[static_cast<size_t>(d.ColumnaActual)] != 0;
    if (!enSecuencia) {
        // The call gives a position within SecuenciaDatos, not a column, hence the second lookup.
        // Zero means there is no such position, and the current column then stays.
        if (const int32_t i = PrimeraColumnaSecuencia(s)) d.ColumnaActual = d.Secuencia.SecuenciaDatos[static_cast<size_t>(i)];
    }
    s.Tablas.RotacionActual = 1;
}

void CargaDatos(Sesion& s) {
    EstadoDatos& d = s.Datos;
    d.MeProcesoEnCurso = 0;
    d.MeMarcas = 1;
    const std::string salto = Parametro(s, "Orvawin_Salto_Col");
    // Four characters still write 1E10: a jump the field cannot hold is left as it was.
    if (EsNumerico(salto) && salto.size() < 5)
        d.MeSaltoCol = EnteroSiCabe<int16_t>(RedondeaPar(Val(salto))).value_or(d.MeSaltoCol);
    // Set last, so a load that throws partway is tried again at the next showing.
    d.Cargada = true;
}

bool PuedeSalirDatos(Sesion& s) {
    EstadoDatos& d = s.Datos;
    if (d.MeProcesoEnCurso == -1) {
        s.UI->Pita();
        return false;
    }
    // Comes before the case is adjusted, so a refused exit leaves the editor on the case it was
    // on.
    if (CambiosNoGrabados(s)) return false;
    // With 120 cases, an editor standing on 121 steps back to 120. With no cases there is nothing
    // to step back to, and the number is kept.
    if (d.CasoEditor > s.Proyecto.NumCasos && s.Proyecto.NumCasos >= 1)
        d.CasoEditor = static_cast<int32_t>(s.Proyecto.NumCasos);
    return true;
}

void TrasSalirDatos(Sesion& s) {
    // The hook is optional, and without it nothing is reset.
    if (s.Proyecto.TablasDesactualizadas == 1 && s.Hooks.ReiniciaCasos) s.Hooks.ReiniciaCasos(s);
}

AparienciaDatos LeeAparienciaDatos(Sesion& s) {
    AparienciaDatos a;
    if (std::string t = Parametro(s, "Orvawin_TamañoFuenteDatos"); !t.empty()) a.TamanoFuente = Val(t);
    // Any text other than "true" turns bold off explicitly, while an empty setting leaves the
    // choice to the layout.
    if (std::string b = Parametro(s, "Orvawin_BoldFuenteDatos"); !b.empty()) a.Negrita = IgualesSinMayusculas(Recorta(b), "true");
    // Unlike the backgrounds, the text colour has a fallback: an empty or unusable setting gives
    // 0, which is black.
    a.ColorTexto = EnteroSiCabe<long>(Val(Parametro(s, "Orvawin_ColorFuenteDatos"))).value_or(0);
    a.FondoDatos = Color(s, s.Datos.MeLimpiezaAutomatica != 0 ? "Orvawin_ColorDatosAutomatico" : "Orvawin_ColorDatosClaro");
    a.FondoTitulos = Color(s, "Orvawin_ColorDatosOscuro");
    return a;
}

std::string ItemDeTeclaCategorias(int16_t KeyCode, int16_t Shift) {
    struct Envio {
        int16_t tecla;
        int16_t shift;
        const char* item;
    };
    // F7, which would be TeclaF1 + 6, has no row and so goes to the editor's key handler.
    static const Envio kEnvios[] = {
        {TeclaF1, SinModificador, "MnuCuestionarioGrabar"},
        {TeclaF1 + 1, SinModificador, "MnuCuestionarioBuscarIdentificador"},
        {TeclaF1 + 2, SinModificador, "MnuColumnaBuscar"},
        {TeclaF1 + 3, SinModificador, "MnuFiltroAbrir"},
        {TeclaF1 + 4, SinModificador, "MnuFiltroSiguiente"},
        {TeclaF1 + 5, SinModificador, "MnuEstructuraEditar"},
        {TeclaF1 + 7, SinModificador, "MnuLimpiezaComenzar"},
        {TeclaF1 + 8, SinModificador, "MnuLimpiezaContinuar"},
        {'C', ConControl, "MnuDatosCargar"},
        {'G', ConControl, "MnuDatosGuardar"},
        {'S', ConControl, "MnuSecuenciaSecuenciador"},
        {'E', ConControl, "MnuSecuenciaEstructura"},
        {'N', ConControl, "MnuSecuenciaNatural"},
        {'L', ConControl, "MnuColumnaListar"},
        {'T', ConControl, "MnuColumnaTexto"},
    };
    // The modifiers must match exactly: Ctrl+C finds its row, but Ctrl+Shift+C does not.
    for (const Envio& e : kEnvios)
        if (e.tecla == KeyCode && e.shift == Shift) return e.item;
    return "";
}

} // namespace orva
