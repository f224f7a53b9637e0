/*
 * Keeps the element list EjeF and its grid rows in step, and hands the list to the table's axes.
 * EditarVariable fills EjeF from an axis or, through the clipboard list EjeE, from the navigation
 * row, and then MuestraVariableEditada rebuilds one row per element. PasarAlEje goes the other
 * way: it writes EjeF or the list in EjeE to an axis and recounts. Grid rows count from 0 and
 * elements from 1, so row r stands for element r + 1 throughout.
 */
#include "builder/variable_editada.h"

#include "builder/carga_eje.h"
#include "builder/elementos.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "tables/conteo.h"
#include "tables/muestra_tabla.h"
#include "tables/navegacion.h"

namespace orva {

namespace {

constexpr int32_t kRojo = 255;

// The index is not checked here: a caller must pass an element number no greater than Elementos().
std::string Tipo(const DatosEje& eje, int32_t i) { return Mayusculas(Recorta(eje.Feje[static_cast<size_t>(i)])); }

void RepintaElementos(Sesion& s) {
    if (s.Hooks.PintaElementos) s.Hooks.PintaElementos(s);
}

// Removes every occurrence of `marca` (exact case).
std::string Quita(const std::string& texto, std::string_view marca) { return Reemplaza(texto, marca, ""); }

} // namespace

// Column 0 of each numeric row holds the number of its element, kept as a real, hence the cast.
// Rows are read from 1 up to and including Alto.
bool PoseeFilaNumerica(const DatosEje& eje, int32_t i) {
    for (int32_t r = 1; r <= eje.Weje.Alto; ++r)
        if (eje.Weje(r, 0) == static_cast<float>(i)) return true;
    return false;
}

int32_t FilasDeElementos(const Sesion& s) {
    return std::min(static_cast<int32_t>(s.Constructor.FilasElementos.size()), s.Constructor.EjeF.Elementos());
}

// With the default `desde` of 1, row 0 is left out even when marked; marks on rows 0, 1 and 3 give
// elements 2 and 4.
std::vector<int32_t> ElementosMarcados(const Sesion& s, int32_t desde) {
    std::vector<int32_t> marcados;
    const auto& filas = s.Constructor.FilasElementos;
    for (int32_t r = std::max(0, desde); r < FilasDeElementos(s); ++r)
        if (filas[static_cast<size_t>(r)].Marcada) marcados.push_back(r + 1);
    return marcados;
}

void ColorDeElemento(Sesion& s, int32_t Index) {
    auto& filas = s.Constructor.FilasElementos;
    if (Index < 0 || static_cast<size_t>(Index) >= filas.size()) return;
    s.Constructor.FilaElementoActual = Index;
    FilaElemento& f = filas[static_cast<size_t>(Index)];
    const DatosEje& F = s.Constructor.EjeF;
    f.Marcada = false;
    f.Grupo = false;
    f.ColorTexto = -1;
    // The element count is tested before Tipo reads the list, because the grid may hold more rows
    // than EjeF has elements.
    f.ColorFondo = Index + 1 <= F.Elementos() && Tipo(F, Index + 1) == "T" ? s.Ventana.ColorTitulo : -1;
    // This comes after the title colour on purpose: a "T" element with a numeric row ends in red
    // text without the title background.
    if (PoseeFilaNumerica(F, Index + 1)) {
        f.ColorTexto = kRojo;
        f.ColorFondo = -1;
    }
}

void MuestraVariableEditada(Sesion& s) {
    const DatosEje& F = s.Constructor.EjeF;
    const int32_t n = F.Elementos();
    if (n <= 0) return;
    auto& filas = s.Constructor.FilasElementos;
    filas.assign(static_cast<size_t>(n), FilaElemento{});
    for (int32_t r = 0; r < n; ++r) {
        ColorDeElemento(s, r);
        FilaElemento& f = filas[static_cast<size_t>(r)];
        const std::string& etiqueta = F.Neje[static_cast<size_t>(r) + 1];
        // A blank label hides its row but does not drop it, so the row numbers still match the
        // elements.
        f.Oculta = Recorta(etiqueta).empty();
        f.Texto = Reemplaza(Reemplaza(etiqueta, "@BMD", "Elemento Numérico"), "@bmd", "Elemento Numérico");
        if (Tipo(F, r + 1) == "N") f.Negrita = true;
        if (Mayusculas(f.Texto).find("@NETO ") != std::string::npos) {
            f.Texto = Quita(Quita(f.Texto, "@NETO "), "@neto ");
            f.Negrita = true;
        }
        f.Texto = SinMarcasLiterales(f.Texto);
    }
    s.Constructor.FilaElementoActual = n - 1;
    RepintaElementos(s);
}

void EditarVariable(Sesion& s, int Modo) {
    EstadoConstructor& k = s.Constructor;
    if (Modo == 1) {
        CopiarFX(s);
    } else if (Modo == 2) {
        CopiarFY(s);
    } else {
        const auto& filas = s.Tablas.Navegacion;
        const auto r = static_cast<size_t>(std::max(0, s.Tablas.FilaNavegacionActual));
        const std::string comando = r < filas.size() ? ComandoDeFila(filas[r]) : std::string();
        const std::string mayus = Mayusculas(comando);
        const char primera = mayus.empty() ? '\0' : mayus[0];
        if (Recorta(comando).empty() || mayus.substr(0, 4) == "XFIN" || (primera != 'X' && primera != 'Y')) {
            s.UI->Mensaje("Esto no es una variable", Botones::Aceptar, Icono::Informacion);
            return;
        }
        // Emptied before the load so that any text found afterwards belongs to this load.
        s.MensajeError.clear();
        CargaEje(s, comando, "E");
        // A command that could not be loaded leaves the clipboard as it was:
        // it must not pass for the variable asked for.
        if (!s.MensajeError.empty()) return;
        // A numeric row whose column 0 is 0 belongs to no element, and one such row is enough to
        // refuse. EjeF and the grid are still untouched at this point, but EjeE already holds the
        // loaded variable.
        for (int32_t f = 1; f <= k.EjeE.Weje.Alto; ++f)
            if (k.EjeE.Weje(f, 0) == 0) {
                s.UI->Mensaje("No se pueden editar variables numéricas puras", Botones::Aceptar, Icono::Exclamacion);
                return;
            }
        if (Modo == 3) CopiarFE(s);
        else InsertarEenF(s, k.EjeF.Elementos());
        // Reached in modes 3 and 4 only, so an appended variable also resets the properties EjeF
        // had.
        k.EjeF.Peje = ",o 0,im 0";
    }
    MuestraVariableEditada(s);
    if (s.Ventana.PosicionDivisorHorizontal < 500) s.Ventana.PosicionDivisorHorizontal = AltoElementosNavegacion;
    if (s.Hooks.FormResize) s.Hooks.FormResize(s);
}

void RecuentaTabla(Sesion& s) {
    // A refusal shown earlier must not keep the table from the axes and filters as they now stand.
    s.MensajeError.clear();
    ProcesaTabla(s);
    MuestraTabla(s);
}

void PasarAlEje(Sesion& s, const std::string& eje) {
    EstadoConstructor& k = s.Constructor;
    // Must run before the test on EjeE below, which chooses between the marked elements and the
    // whole list. Fewer than two elements there means nothing beyond a base, and then all of EjeF
    // is sent.
    CopiarEliminar(s, 1);
    DatosEje& destino = Mayusculas(eje) == "X" ? k.EjeX : k.EjeY;
    if (k.EjeE.Elementos() < 2) {
        destino = k.EjeF;
    } else {
        destino.Neje = k.EjeE.Neje;
        destino.Feje = k.EjeE.Feje;
        destino.Meje = k.EjeE.Meje;
        destino.Weje = k.EjeE.Weje;
        // The elements carry the edited variable's own properties; the chains
        // matter only while a command is compiled.
        destino.Peje = k.EjeF.Peje;
        // The chains are not copied, only sized to one entry for each element of the new list.
        destino.Aeje.Redimensiona(k.EjeE.Elementos(), 1);
    }
    RecuentaTabla(s);
}

std::string TextoEstado(const std::string& etiqueta) {
    // The label is measured and cut before it is trimmed: 51 characters, blanks included, become
    // the first 50 plus "...".
    return Recorta(etiqueta.size() <= 50 ? etiqueta : etiqueta.substr(0, 50) + "...");
}

} // namespace orva
