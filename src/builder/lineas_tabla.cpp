// Choosing the table line and loading it: the run command of the tables syntax.
#include "builder/lineas_tabla.h"

#include "builder/carga_eje.h"
#include "platform/memoria_grande.h"
#include "platform/paneles.h"
#include "platform/texto.h"
#include "tables/conteo.h"
#include "tables/muestra_tabla.h"
#include "tables/navegacion.h"
#include "tables/pasada.h"
#include "sesion/procesos.h"

namespace orva {

namespace {


bool UniversosIncompatibles(const Sesion& s) {
    return s.MensajeError.find("Universos incompatibles") != std::string::npos;
}

// The command of the line to load: in mode Tablas the last table line of the
// selected lines, after the navigation list is rebuilt from them; in any other
// mode the selected navigation row. False when the list could not be built.
// `grilla` (when given) takes a grid's row, whose line is read from it: the
// command is then the row's own, without its filters' clauses.
bool EligeLinea(Sesion& s, std::string& comando, const FilaNavegacion** grilla = nullptr) {
    if (s.Ventana.ProcesoActual == ProcesoTablas) {
        CajaSintaxis& caja = s.Ventana.Cajas[1];
        if (caja.SelLength == 0) {
            const long largo = static_cast<long>(caja.Text.size());
            caja.SelStart = std::clamp(caja.SelStart, 0L, largo);
            caja.SelLength = std::min(5L, largo - caja.SelStart);
            if (s.Hooks.CajaCambiada) s.Hooks.CajaCambiada(s, 1);
        }
        s.MensajeError.clear();
        GeneraMenuNavegacion(s);
        if (!s.MensajeError.empty()) return false;
        const auto& filas = s.Tablas.Navegacion;
        size_t desde = filas.size() - 1;
        for (size_t r = 1; r < filas.size(); ++r)
            if (Recorta(filas[r].Comando) == "VARADI") {
                desde = r - 1;
                break;
            }
        s.Tablas.FilaNavegacionActual = static_cast<int32_t>(desde);
        for (size_t r = desde + 1; r-- > 0;)
            if (!Recorta(filas[r].Comando).empty()) {
                s.Tablas.FilaNavegacionActual = static_cast<int32_t>(r);
                break;
            }
    }
    const auto& filas = s.Tablas.Navegacion;
    const auto r = static_cast<size_t>(s.Tablas.FilaNavegacionActual);
    const std::string_view propio = r < filas.size() ? RecortaVista(filas[r].Comando) : std::string_view();
    if (grilla && !propio.empty() && MayusculaCp1252(propio[0]) == 'G' && !filas[r].Filtros.empty()) {
        *grilla = &filas[r];
        comando = filas[r].Comando;
        return true;
    }
    comando = r < filas.size() ? ComandoDeFila(filas[r]) : "";
    return true;
}

} // namespace

bool TieneTitulo(const DatosEje& eje) {
    return eje.Elementos() >= 2 && Mayusculas(Recorta(eje.Feje[2])) == "T";
}

void Text1_DblClick(Sesion& s) {
    // A box that writes a million statements fills lists and texts of tens of
    // megabytes (the preprocessor's, the navigation's, an axis whose list a
    // continuation made megabytes long): faulted one 4 KiB page at a time, they
    // cost as much as the work itself.
    ConPaginasGrandes paginas;
    // A table shown ends with its own panels; a refused line with its reason.
    PanelesDeCorrida paneles(*s.UI, s.MensajeError, "Preparado", true);
    std::string comando;
    const FilaNavegacion* grilla = nullptr;
    if (!EligeLinea(s, comando, &grilla)) return;
    const size_t inicio = comando.find_first_not_of(' ');
    const char clase = inicio == std::string::npos ? '\0' : MayusculaCp1252(comando[inicio]);
    // The axes of the line and the weights of the count read the records in one pass.
    PasadaConjunta pasada(s);
    switch (clase) {
    // The row's command goes to the axis, which lets it go once it holds its own copy.
    case 'X': CargaEje(s, std::move(comando), "X"); break;
    case 'Y': CargaEje(s, std::move(comando), "Y"); break;
    case 'T': CargaTabla(s, std::move(comando)); break;
    case 'G': grilla ? CargaGrilla(s, *grilla) : CargaGrilla(s, comando); break;
    default: s.UI->Mensaje("Esto no es una variable", Botones::Aceptar, Icono::Informacion); return;
    }
    ProcesaTabla(s);
    if (UniversosIncompatibles(s) && (clase == 'X' || clase == 'Y')) {
        s.UI->Mensaje("Cambia el universo", Botones::Aceptar, Icono::Informacion);
        CargaEje(s, "", clase == 'X' ? "Y" : "X");
        ProcesaTabla(s);
    }
    MuestraTabla(s);
}

void MnuVariablesEje_Click(Sesion& s, const std::string& eje) {
    PanelesDeCorrida paneles(*s.UI, s.MensajeError, "Preparado", true);
    std::string comando;
    if (!EligeLinea(s, comando)) return;
    // A row that is no axis (a table, a grid, a filter) is refused as the axis
    // compiler refuses it, and nothing is counted: the axes are an earlier line's.
    const std::string_view sinBlancos = RecortaVista(comando);
    if (!sinBlancos.empty() && MayusculaCp1252(sinBlancos[0]) != 'X' && MayusculaCp1252(sinBlancos[0]) != 'Y') {
        s.UI->Mensaje("Esto no es una variable", Botones::Aceptar, Icono::Informacion);
        return;
    }
    PasadaConjunta pasada(s);
    CargaEje(s, std::move(comando), eje);
    ProcesaTabla(s);
    if (UniversosIncompatibles(s)) {
        CargaEje(s, "", eje == "X" ? "Y" : "X");
        ProcesaTabla(s);
    }
    MuestraTabla(s);
}

void CargaTabla(Sesion& s, std::string St) {
    // The first ",X" and the first ",Y", whatever their case, read in place: a
    // continuation may make the line megabytes long.
    auto marca = [&St](char letra) {
        for (size_t p = St.find(','); p != std::string::npos; p = St.find(',', p + 1))
            if (p + 1 < St.size() && MayusculaCp1252(St[p + 1]) == letra) return p;
        return std::string::npos;
    };
    const size_t x = marca('X');
    const size_t y = marca('Y');
    if (x == y) return;   // neither marker
    // Each part runs from its axis letter to the other marker when that follows;
    // a missing marker leaves the line's head, which the axis compiler refuses.
    auto parte = [&](size_t propio, size_t otro) {
        if (propio == std::string::npos) return std::pair<size_t, size_t>(0, otro);
        const size_t fin = otro != std::string::npos && otro > propio ? otro : St.size();
        return std::pair<size_t, size_t>(propio + 1, fin - propio - 1);
    };
    const auto [desdeY, largoY] = parte(y, x);
    std::string ejeY = St.substr(desdeY, largoY);
    // The X part is the line itself, cut where it stands.
    const auto [desdeX, largoX] = parte(x, y);
    if (largoX < St.size() - desdeX) St.erase(desdeX + largoX);
    St.erase(0, desdeX);
    // Both axes fill their masks in one walk over the records.
    PasadaConjunta pasada(s);
    CargaEje(s, std::move(St), "X");
    // An X part that fails stops the table: loading Y would empty MensajeError,
    // and a table without its X would be counted and shown as if it were right.
    // A line without ",X" keeps its X axis as it was and loads its Y.
    if (x != std::string::npos && !s.MensajeError.empty()) return;
    CargaEje(s, std::move(ejeY), "Y");
    // The axis the line lacks is still an earlier line's: counting it would show
    // (or refuse again) a table that is no longer asked for. The line is refused
    // as its head was, and nothing is counted.
    if ((x == std::string::npos || y == std::string::npos) && s.MensajeError.empty())
        s.MensajeError = "Esto no es una variable";
}

} // namespace orva
