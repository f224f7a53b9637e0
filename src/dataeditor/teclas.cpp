/*
 * Turns a key press in the data editor into a typed character, a move between columns or cases, a
 * save or a cleaning run. Form_KeyDown remaps the key, finds the current column in the entry
 * sequence and loads the edit buffer; PasoPropio then does what is particular to the key, and
 * FinComun saves or checks a case change, redraws and starts the cleaning. Both work on one
 * Pulsacion, whose key and modifier refer to the caller's variables, so a step can rewrite the key
 * to steer it into the save-and-clean path. A sequence with at least one column must have been
 * built before.
 */
#include "dataeditor/teclas.h"

#include <algorithm>

#include "dataeditor/grabacion.h"
#include "dataeditor/pantalla.h"
#include "dataeditor/recorrido.h"
#include "dataeditor/secuencia.h"
#include "platform/texto.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "sesion/procesos.h"

namespace orva {

namespace {

// The process mode Limpieza, in which the cleaning rules may write values.

// The keypad keys the sequencer remaps: every pair whose origin is the code, in order.
void Remapea(Sesion& s, int16_t& KeyCode) {
    // The parser reports a refusal only by setting MensajeError, so the message is emptied to
    // detect one and then put back, which keeps an earlier message alive across key presses.
    const std::string mensaje = s.MensajeError;
    s.MensajeError.clear();
    std::vector<int16_t> tabla;
    LeeRedefinicionTeclas(s, s.Datos.MeRedNum, tabla);
    const bool valida = s.MensajeError.empty();
    s.MensajeError = mensaje;
    if (!valida) return;
    // "/=F1 *=TAB" gives the table 0, 111, 112, 106, 9, read in pairs from element 1. No permitted
    // destination is also an origin, so a changed code cannot match a later pair.
    for (size_t i = 1; i + 1 < tabla.size(); i += 2)
        if (tabla[i] == KeyCode) KeyCode = tabla[i + 1];
}

bool ColumnaSimple(const Sesion& s, int32_t c) {
    // Separators with negative entries and columns outside the table count as simple; only a
    // nonzero group makes a column multiple.
    const auto& g = s.Proyecto.Estructura.GrupoMultiple;
    return c < 0 || static_cast<size_t>(c) >= g.size() || g[static_cast<size_t>(c)] == 0;
}

// Runs the cleaning rules in Limpieza mode (the only one in which they write values).
void Limpia(Sesion& s, int16_t modo) {
    if (!s.Hooks.EjecutaClean) return;
    const int16_t proceso = s.Ventana.ProcesoActual;
    s.Ventana.ProcesoActual = ProcesoLimpieza;
    try {
        s.Hooks.EjecutaClean(s, modo, std::vector<int32_t>{0});
    } catch (...) {
        // Without this a failing rule would leave the session in Limpieza mode.
        s.Ventana.ProcesoActual = proceso;
        throw;
    }
    s.Ventana.ProcesoActual = proceso;
}

enum class Descarte { Sigue, Sale, Nada };

// Esc: the empty new case steps back to the last case; a case without changes
// leaves the editor; changes are discarded once the user agrees.
Descarte Descarta(Sesion& s) {
    EstadoDatos& d = s.Datos;
    const int32_t casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    if (d.CasoEditor > casos && Recorta(d.BufferEdicion).empty()) {
        if (casos >= 1) d.CasoEditor = casos;
        return Descarte::Sigue;
    }
    LeeRegistro(s, d.CasoEditor);
    if (s.Proyecto.RegistroActual == d.BufferEdicion) return Descarte::Sale;
    if (s.UI->Mensaje("Se perderán los cambios realizados en este cuestionario", Botones::AceptarCancelar,
                      Icono::Exclamacion) == Respuesta::Aceptar)
        d.BufferEdicion = s.Proyecto.RegistroActual;
    // Cancel ends here too: the buffer keeps its changes and the common end redraws it.
    return Descarte::Sigue;
}

// The case keys move only CasoEditor; the common end refuses the move over changes.
bool MueveCaso(Sesion& s, int16_t KeyCode, int16_t Shift) {
    int32_t& caso = s.Datos.CasoEditor;
    const auto casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    if (Shift == ConControl) {
        // Jumps ten cases while that stays inside, otherwise one. With 25 cases, 14 goes to 24 but
        // 15 only to 16; upwards, 11 goes to 1 and 10 to 9.
        if (KeyCode == TeclaAbajo) caso += caso < casos - 10 ? 10 : caso < casos ? 1 : 0;
        else if (KeyCode == TeclaArriba) caso -= caso > 10 ? 10 : caso > 1 ? 1 : 0;
        else return false;
        return true;
    }
    switch (KeyCode) {
    case TeclaArriba: if (caso > 1) --caso; break;
    case TeclaAbajo: if (caso < casos) ++caso; break;
    case TeclaInicio: caso = 1; break;
    case TeclaFin: if (casos >= 1) caso = casos; break;
    // Unlike the Ctrl jumps, a page that would pass either end does not move at all, yet the key
    // still counts as handled.
    case TeclaRePag: if (caso > 10) caso -= 10; break;
    case TeclaAvPag: if (caso < casos - 10) caso += 10; break;
    default: return false;
    }
    return true;
}

struct Pulsacion {
    int16_t& KeyCode;
    int16_t& Shift;
    Recorrido r;
    // The case at the moment of the key press, against which the common end detects a move and to
    // which it returns when the move is refused.
    int32_t inicial;
    bool tecleado = false;
    bool campoDejado = false;
};

// The key's own step; false when the key does nothing more.
bool PasoPropio(Sesion& s, Pulsacion& k, bool& salir) {
    EstadoDatos& d = s.Datos;
    Recorrido& r = k.r;
    if (k.Shift == SinModificador) {
        if (const char c = CaracterTecla(k.KeyCode)) {
            // Column 1 is at index 4 of the buffer; the four characters before it are not part of
            // the columns.
            const auto i = static_cast<size_t>(d.ColumnaActual) + 3;
            if (i < d.BufferEdicion.size()) d.BufferEdicion[i] = c;
            k.tecleado = true;
            if (r.AvanzaTecleando(d.MeParar, k.campoDejado)) s.UI->Pita();
            return true;
        }
        switch (k.KeyCode) {
        case TeclaEsc: {
            const Descarte e = Descarta(s);
            salir = e == Descarte::Sale;
            return e == Descarte::Sigue;
        }
        case TeclaIzquierda: r.Izquierda(true); return true;
        case TeclaDerecha: r.Derecha(); return true;
        case TeclaTab:
            if (d.MeTab.empty()) {
                s.UI->Mensaje("No hay marcas asociadas al tabulador");
                return false;
            }
            r.Tabulador(d.MeTab);
            return true;
        case TeclaEnter:
            // With automatic cleaning on, Enter becomes TeclaMas, so the common end also saves the
            // case and runs the rules.
            if (d.MeLimpiezaAutomatica == 1) k.KeyCode = TeclaMas;
            r.Entrar(d.MeReturn);
            return true;
        case TeclaRetroceso: r.Retroceso(d.MeBack); return true;
        case TeclaF1:
        // Nothing to do here: the save that both keys stand for happens in FinComun.
        case TeclaMas: return true;
        default: return MueveCaso(s, k.KeyCode, k.Shift);
        }
    }
    if (k.Shift == ConMayusculas) {
        switch (k.KeyCode) {
        case TeclaIzquierda: r.AtrasAColumna(); return true;
        case TeclaDerecha: r.SiguienteColumna(); return true;
        case TeclaAbajo: CargaEtiquetas(s, 1); return false;
        case TeclaArriba: CargaEtiquetas(s, -1); return false;
        case TeclaMas:
            if (s.Hooks.LimpiezaAutomatica) s.Hooks.LimpiezaAutomatica(s);
            return false;
        default: return false;
        }
    }
    if (k.Shift == ConControl) {
        switch (k.KeyCode) {
        // Form_KeyDown has already made sure that a column entry exists, so neither search can
        // return 0 here.
        case TeclaInicio: r.p = PrimeraColumnaSecuencia(s); return true;
        case TeclaFin: r.p = UltimaColumnaSecuencia(s); return true;
        case TeclaIzquierda:
            for (int i = 0; i < d.MeSaltoCol; ++i) r.Izquierda(false);
            return true;
        case TeclaDerecha:
            for (int i = 0; i < d.MeSaltoCol; ++i) r.DerechaLarga();
            return true;
        case TeclaMas: return true;
        default: return MueveCaso(s, k.KeyCode, k.Shift);
        }
    }
    return false;
}

// True when the case keys may leave the starting case: its stored record equals the buffer.
bool SinCambiosEn(Sesion& s, int32_t caso) {
    LeeRegistro(s, caso);
    return s.Proyecto.RegistroActual == s.Datos.BufferEdicion;
}

void FinComun(Sesion& s, Pulsacion& k) {
    EstadoDatos& d = s.Datos;
    Recorrido& r = k.r;
    // Typing that leaves a field acts like the plus key when automatic cleaning is on. The column
    // tested is the one arrived at, since the step has already advanced.
    if (k.campoDejado && ColumnaSimple(s, r.Entrada(r.p)) && d.MeLimpiezaAutomatica == 1) {
        k.KeyCode = TeclaMas;
        k.Shift = SinModificador;
    }
    const bool f1 = k.KeyCode == TeclaF1 && k.Shift == SinModificador;
    const bool mas = k.KeyCode == TeclaMas && (k.Shift == SinModificador || k.Shift == ConControl);
    if (f1 || mas) {
        // A failed save ends the key with the case, column and buffer as they are, so the typed
        // data is not lost.
        if (!GrabaCasoEditor(s)) return;
        if (f1) {
            ++d.CasoEditor;
            r.p = PrimeraColumnaSecuencia(s);
        }
        d.BufferEdicion.clear();
    } else if (d.CasoEditor != k.inicial) {
        // The buffer still holds the starting case here, so it must be compared with that record
        // and not with the one moved to.
        if (!SinCambiosEn(s, k.inicial)) {
            s.UI->Mensaje("Esta operación no puede efectuarse porque se realizaron cambios en el cuestionario.\n"
                          "Antes debe grabar el cuestionario (F1) o descartar los cambios (ESC)",
                          Botones::Aceptar, Icono::Exclamacion);
            d.CasoEditor = k.inicial;
            return;
        }
        d.BufferEdicion.clear();
    }
    d.ColumnaActual = r.Entrada(r.p);
    MuestraDatos(s);
    // Only fields left by typing add up: three in a row count 1, 2, 3, while a pressed plus or
    // Enter resets the counter first and so always counts 1.
    if (!k.tecleado) d.ContadorLimpieza = 0;
    if (k.KeyCode != TeclaMas) return;
    d.BufferEdicion.clear();
    if (k.Shift == SinModificador) {
        ++d.ContadorLimpieza;
        d.MensajesEditor.clear();
        // From the third such field on, mode 1 runs first, and mode 0 follows only if no editor
        // messages resulted.
        if (d.ContadorLimpieza > 2 && k.campoDejado && ColumnaSimple(s, r.Entrada(r.p)) && d.MeLimpiezaAutomatica == 1)
            Limpia(s, 1);
        if (d.MensajesEditor.empty()) Limpia(s, 0);
    } else if (k.Shift == ConControl) {
        Limpia(s, 2);
    }
}

} // namespace

char CaracterTecla(int16_t KeyCode) {
    if (KeyCode >= '0' && KeyCode <= '9') return static_cast<char>(KeyCode);
    if (KeyCode >= 'A' && KeyCode <= 'Z') return static_cast<char>(KeyCode);
    if (KeyCode == TeclaEspacio) return ' ';
    // Keypad digits are counted from the code of keypad 0: TeclaNumerico0 + 7 gives '7'.
    if (KeyCode >= TeclaNumerico0 && KeyCode <= TeclaNumerico0 + 9) return static_cast<char>('0' + KeyCode - TeclaNumerico0);
    if (KeyCode == TeclaMenos || KeyCode == TeclaNumericoMenos) return '-';
    if (KeyCode == TeclaPunto || KeyCode == TeclaNumericoPunto) return '.';
    return 0;
}

bool Form_KeyDown(Sesion& s, int16_t& KeyCode, int16_t& Shift) {
    EstadoDatos& d = s.Datos;
    // Tested before anything else, so that a key arriving during the run cannot change the buffer
    // or the case under it.
    if (d.MeProcesoEnCurso == -1) {
        // A cleaning run is going: Esc stops it, every other key waits.
        if (KeyCode == TeclaEsc) {
            d.MeProcesoEnCurso = 0;
            s.UI->Pita();
        }
        return false;
    }
    Remapea(s, KeyCode);
    if (KeyCode == TeclaMasTeclado) KeyCode = TeclaMas;
    const int32_t primera = PrimeraColumnaSecuencia(s);
    if (primera == 0) return false;   // no sequence to stand on
    const auto& posiciones = d.Secuencia.PosicionEnSecuencia;
    // Position 0 means that the column is not in the sequence, for instance after another sequence
    // was built; the editor then moves to the first column entry.
    int32_t p = d.ColumnaActual >= 1 && static_cast<size_t>(d.ColumnaActual) < posiciones.size()
                    ? posiciones[static_cast<size_t>(d.ColumnaActual)]
                    : 0;
    if (p == 0) {
        p = primera;
        d.ColumnaActual = d.Secuencia.SecuenciaDatos[static_cast<size_t>(p)];
    }
    Pulsacion k{KeyCode, Shift, Recorrido(d.Secuencia, p), d.CasoEditor};
    // Has to come before the key's own step, which writes into the buffer and compares it with the
    // stored record.
    CargaBufferEdicion(s);
    bool salir = false;
    // salir becomes true only for Esc on a case without changes; the other keys that end here
    // return false and keep the editor open.
    if (!PasoPropio(s, k, salir)) return salir;
    FinComun(s, k);
    return false;
}

} // namespace orva
