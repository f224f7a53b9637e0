/*
 * Turns mouse and key events of the elements and navigation grids into marks and a current row
 * kept in the session, and runs the commands that use them. The elements handlers change
 * FilasElementos and FilaElementoActual, then repaint through a hook. The navigation handlers set
 * Marcada and raise SeleccionVariables to 1; cancelling does nothing unless that flag is 1, so
 * code that marks a navigation row must raise it too. Unmarked rows take their colours from their
 * command, and the title test reads those colours back. The group command joins the marked Y rows
 * into one line, loads it, counts and shows.
 */
#include "builder/grillas.h"

#include <algorithm>

#include "builder/carga_eje.h"
#include "builder/elementos.h"
#include "builder/lineas_tabla.h"
#include "builder/variable_editada.h"
#include "platform/texto.h"
#include "syntax/clausulas.h"
#include "tables/conteo.h"
#include "tables/muestra_tabla.h"
#include "tables/navegacion.h"
#include "tables/pasada.h"

namespace orva {

namespace {

constexpr int32_t kColorEjeX = 255, kColorFiltro = 16711680, kColorTabla = 16711935;

// A negative row would become a huge index, so callers test the sign or raise it to 0 before
// converting.
size_t Indice(int32_t i) { return static_cast<size_t>(i); }

void PintaElementos(Sesion& s) {
    if (s.Hooks.PintaElementos) s.Hooks.PintaElementos(s);
}

void MarcaFilaElemento(Sesion& s, int32_t fila) {
    auto& filas = s.Constructor.FilasElementos;
    if (fila >= 0 && Indice(fila) < filas.size()) filas[Indice(fila)].Marcada = true;
}

std::string TipoFila(const FilaNavegacion& f) { return Mayusculas(Recorta(f.Comando)); }

// The colours a navigation row has by its type when it is not marked.
void ColoresDeTipo(const Sesion& s, FilaNavegacion& f) {
    const std::string tipo = TipoFila(f);
    const char primera = tipo.empty() ? '\0' : tipo[0];
    f.ColorTexto = -1;
    f.ColorFondo = -1;
    // The exact type "T" is tested before the first letter: " t " is a title and gets only a back
    // colour, while "T,X" gets the table's text colour. A type that fits no branch keeps -1 in
    // both.
    if (tipo == "T") f.ColorFondo = s.Ventana.ColorTitulo;
    else if (primera == 'X') f.ColorTexto = kColorEjeX;
    else if (primera == 'F' || primera == 'R') f.ColorTexto = kColorFiltro;
    else if (primera == 'T' || primera == 'G') f.ColorTexto = kColorTabla;
}

// The grid's own back colour (white is how the list's first row is built).
bool FondoDeGrilla(const FilaNavegacion& f) { return !f.Marcada && (f.ColorFondo < 0 || f.ColorFondo == 16777215); }

void PanelFila(Sesion& s, const std::string& etiqueta) { s.UI->PanelEstado(2, TextoEstado(etiqueta)); }

} // namespace

EstadoMenuElementos MnuElementos_Click(const Sesion& s) {
    EstadoMenuElementos e;
    const std::string& opciones = s.Constructor.EjeF.Peje;
    e.Ordenar = Recorta(BuscaClausula(opciones, "O")) == "1";
    e.EliminarVacias = Recorta(BuscaClausula(opciones, "IM")) == "0";
    e.Insertar = s.Constructor.EjeE.Elementos() > 1;
    return e;
}

// True means the key was taken, even where nothing moved, as with Enter on the last row. Cases
// that break share the repaint at the end, and those that return skip it. Modifiers are compared
// whole, so an arrow without Shift is refused.
bool Fg4_KeyDown(Sesion& s, int tecla, int modificadores) {
    EstadoConstructor& k = s.Constructor;
    const auto ultima = static_cast<int32_t>(k.FilasElementos.size()) - 1;
    int32_t& fila = k.FilaElementoActual;
    switch (tecla) {
    case TeclaEnter:
        if (fila < ultima) ++fila;
        break;
    case TeclaEsc: MnuElementosCancelarSeleccion_Click(s); return true;
    case TeclaArriba:
        if (modificadores == ConMayus) {
            ColorDeElemento(s, fila);
            if (fila > 0) --fila;
        } else if (modificadores == (ConMayus | ConCtrl)) {
            MuestraVariableEditada(s);
            return true;
        } else {
            return false;
        }
        break;
    case TeclaAbajo:
        if (modificadores == ConMayus) {
            MarcaFilaElemento(s, fila);
            if (fila < ultima) ++fila;
        } else if (modificadores == (ConMayus | ConCtrl)) {
            // Marks the whole list, rows above the current one included, and then goes to the top.
            for (int32_t r = 0; r <= ultima; ++r) MarcaFilaElemento(s, r);
            fila = 0;
        } else {
            return false;
        }
        break;
    case TeclaInsertar: {
        const EstadoMenuElementos e = MnuElementos_Click(s);
        const int32_t recordada = fila;
        if (modificadores == ConMayus && e.Insertar) MnuElementosInsertar_Click(s);
        else if (modificadores == ConCtrl) MnuElementosCopiar_Click(s);
        // Insert and copy can change the list, so the remembered row is fitted to its new size:
        // row 7 of a list that now has 5 rows becomes 4. The inner max keeps the upper limit at 0
        // for an empty list, since clamp needs limits in order.
        k.FilaElementoActual = std::clamp(recordada, 0, std::max(0, static_cast<int32_t>(k.FilasElementos.size()) - 1));
        break;
    }
    case TeclaSuprimir: MnuElementosEliminar_Click(s); return true;
    case TeclaF2: MnuEditarCambiarNombre_Click(s); return true;
    case TeclaF12: s.UI->Mensaje(k.EjeF.Peje, Botones::Aceptar); return true;
    default: return false;
    }
    PintaElementos(s);
    return true;
}

void Fg4_MouseDown(Sesion& s, int32_t fila, int modificadores) {
    auto& filas = s.Constructor.FilasElementos;
    if (modificadores != ConCtrl || fila < 0 || Indice(fila) >= filas.size()) return;
    s.Constructor.FilaElementoActual = fila;
    if (filas[Indice(fila)].Marcada) ColorDeElemento(s, fila);
    else filas[Indice(fila)].Marcada = true;
    PintaElementos(s);
}

void Fg4_MouseUp(Sesion& s, int32_t desde, int32_t hasta, int modificadores) {
    // A press and release on one row is a plain Ctrl click, already handled by Fg4_MouseDown;
    // marking it here would undo an unmark just made. A drag upwards from 6 to 3 marks 3, 4, 5 and
    // 6.
    if (modificadores != ConCtrl || desde == hasta) return;
    for (int32_t r = std::min(desde, hasta); r <= std::max(desde, hasta); ++r) MarcaFilaElemento(s, r);
    PintaElementos(s);
}

void Fg4_SelChange(Sesion& s) {
    const EstadoConstructor& k = s.Constructor;
    // The check counts rows from 1, so row 0 is tested as 1 and read back as i - 1. A row outside
    // the count sends an empty label.
    const int32_t i = k.FilaElementoActual + 1;
    PanelFila(s, i >= 1 && i <= FilasDeElementos(s) ? k.FilasElementos[Indice(i - 1)].Texto : std::string());
}

void Fg5_SelChange(Sesion& s, int32_t desde, int32_t hasta) {
    auto& filas = s.Tablas.Navegacion;
    if (desde != hasta) {
        // A range is cut to the list: -1 to 3 marks 0 to 3. It only adds marks, titles included.
        for (int32_t r = std::max(0, std::min(desde, hasta)); r <= std::max(desde, hasta) && Indice(r) < filas.size(); ++r)
            filas[Indice(r)].Marcada = true;
        s.Ventana.SeleccionVariables = 1;
    }
    const auto r = Indice(std::max(0, s.Tablas.FilaNavegacionActual));
    // The panel shows the label's first 50 characters, and "..." after them where it is longer.
    PanelFila(s, r < filas.size() ? EtiquetaConSangria(filas[r], kSangriaMaxima, 51) : std::string());
}

void Fg5_MouseDown(Sesion& s, int32_t fila, int modificadores) {
    auto& filas = s.Tablas.Navegacion;
    if (fila < 0 || Indice(fila) >= filas.size()) return;
    if (modificadores == ConCtrl) {
        FilaNavegacion& f = filas[Indice(fila)];
        // The back colour decides, so a title row with a colour of its own is not marked by Ctrl
        // click: it takes the other branch and is only recoloured. Unmarking leaves
        // SeleccionVariables at 1, and the next click without Ctrl sweeps the list.
        if (FondoDeGrilla(f)) {
            f.Marcada = true;
            s.Ventana.SeleccionVariables = 1;
        } else {
            f.Marcada = false;
            ColoresDeTipo(s, f);
        }
    } else if (s.Ventana.SeleccionVariables == 1) {
        MnuVariablesCancelarSeleccion_Click(s);
    }
}

void MnuVariablesCancelarSeleccion_Click(Sesion& s) {
    if (s.Ventana.SeleccionVariables != 1) return;
    for (FilaNavegacion& f : s.Tablas.Navegacion) {
        f.Marcada = false;
        ColoresDeTipo(s, f);
    }
    s.Ventana.SeleccionVariables = 0;
}

bool FilaTitulo(const Sesion& s, int32_t fila) {
    const auto& filas = s.Tablas.Navegacion;
    // A title is known by its colour and not by its command, so a marked title does not count as
    // one until its mark goes.
    return fila >= 0 && Indice(fila) < filas.size() && !filas[Indice(fila)].Marcada &&
           filas[Indice(fila)].ColorFondo == s.Ventana.ColorTitulo;
}

void ConstruyeMenuTemas(Sesion& s, size_t blancos) {
    std::vector<std::string> temas;
    const auto& filas = s.Tablas.Navegacion;
    for (size_t i = 1; i < filas.size(); ++i) {
        const std::string tipo = Recorta(filas[i].Comando);
        if (tipo == "T" || tipo == "VARADI") temas.push_back(EtiquetaConSangria(filas[i], blancos));
    }
    // The index holds at least one entry, a blank one when the list has no topics.
    if (temas.empty()) temas.emplace_back();
    s.Tablas.Temas = std::move(temas);
}

int32_t BuscaTema(const Sesion& s, const std::string& tema) {
    const auto& filas = s.Tablas.Navegacion;
    // The index indents its topics, so both sides are compared without outer blanks. The first
    // matching row wins when labels repeat.
    const std::string buscado = Recorta(tema);
    for (size_t r = 0; r < filas.size(); ++r) {
        const FilaNavegacion& f = filas[r];
        // A label kept shared holds at least its filters' text: it is written out only where it may match.
        const ClausulaFiltros& c = f.EtiquetaFiltros;
        // With a shared text of 100 characters and a label that starts at 20, a topic under 80
        // characters cannot match. The min keeps the unsigned subtraction at 0 when the start lies
        // past the end.
        if (c.tramo && buscado.size() < c.largo - std::min(c.largo, f.EtiquetaDesde)) continue;
        const bool enComando = f.EtiquetaEnComando != std::string::npos;
        if (enComando && buscado.size() != f.LargoEtiquetaEnComando) continue;
        if (Recorta(c.tramo || enComando ? EtiquetaDeFila(f) : f.Etiqueta) == buscado) return static_cast<int32_t>(r);
    }
    return -1;
}

void MnuVariablesGrupo_Click(Sesion& s, bool suma) {
    s.MensajeError.clear();
    const int32_t recordada = s.Tablas.FilaNavegacionActual;
    const auto& filas = s.Tablas.Navegacion;
    PasadaConjunta pasada(s);
    // The current row must itself be marked, other marked rows are not enough. After the message
    // the table is still counted and shown, with the axes as they were.
    if (recordada < 0 || Indice(recordada) >= filas.size() || !filas[Indice(recordada)].Marcada) {
        s.UI->Mensaje("PARA ESTA OPERACIÓN, HAY QUE SEÑALAR A ALGUNA DE LAS VARIABLES DEL GRUPO", Botones::Aceptar,
                      Icono::Informacion);
    } else {
        std::string linea = suma ? "YS" : "G";
        // Two marked Y rows with full commands A and B give "YS,A,B" for a sum and "G,A,B" for a
        // grid. Marked rows of other types are passed over.
        for (const FilaNavegacion& f : filas)
            if (f.Marcada && !f.Comando.empty() && MayusculaCp1252(f.Comando[0]) == 'Y') linea += "," + ComandoDeFila(f);
        if (suma) CargaEje(s, linea, "Y");
        else CargaGrilla(s, linea);
    }
    // Cleared after the load so that the universe test below sees only what the count reports.
    s.MensajeError.clear();
    s.Tablas.FilaNavegacionActual = recordada;
    ProcesaTabla(s);
    // A sum whose universe clashes with the X axis is kept, and X is loaded with an empty line
    // before a second count. A grid gets no such retry.
    if (suma && s.MensajeError.find("Universos incompatibles") != std::string::npos) {
        s.UI->Mensaje("CAMBIA EL UNIVERSO ", Botones::Aceptar, Icono::Informacion);
        CargaEje(s, "", "X");
        ProcesaTabla(s);
    }
    MuestraTabla(s);
}

} // namespace orva
