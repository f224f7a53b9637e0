#include "builder/filtros_elementos.h"

#include "builder/carga_eje.h"
#include "builder/variable_editada.h"

namespace orva {

namespace {

// The checks before a filter is made; false after showing why not.
bool PuedeFiltrar(Sesion& s) {
    const EstadoConstructor& k = s.Constructor;
    auto rechaza = [&](const char* mensaje) {
        s.UI->Mensaje(mensaje, Botones::Aceptar, Icono::Informacion);
        return false;
    };
    if (k.FilasElementos.size() <= 1 || k.EjeF.Elementos() <= 1) return rechaza("Abra la variable que contiene al filtro");
    if (!ElementosMarcados(s, 0).empty()) return rechaza("Para filtrar no tiene que haber elementos seleccionados");
    const int32_t i = k.FilaElementoActual + 1;
    if (i < 1 || i > k.EjeF.Elementos()) return rechaza("Abra la variable que contiene al filtro");
    if (k.EjeF.Feje[static_cast<size_t>(i)] == "T") return rechaza("No se puede filtrar con elementos título");
    if (PoseeFilaNumerica(k.EjeF, i)) return rechaza("No se puede filtrar con elementos numéricos");
    return true;
}

void VaciaFiltros(Sesion& s) { s.Tablas.Filtros = PilaFiltros{}; }

} // namespace

void ActualizaFiltro(Sesion& s, int ind) {
    PilaFiltros& f = s.Tablas.Filtros;
    const DatosEje& F = s.Constructor.EjeF;
    const int32_t i = s.Constructor.FilaElementoActual + 1;
    if (i < 1 || i > F.Elementos()) return;
    size_t slot = 0;
    if (ind != 0) {
        slot = f.TitulosFiltro.size();
        f.TitulosFiltro.resize(slot + 1);
        f.MascarasFiltro.resize(slot + 1);
    }
    // As long as the variable's base, whatever the element's own mask holds.
    const size_t largo = F.Meje[1].Largo();
    ConjuntoCasos mascara(largo, false);
    F.Meje[static_cast<size_t>(i)].Recorre([&](size_t p) {
        if (p <= largo) mascara.Agrega(p);
    });
    f.MascarasFiltro[slot] = std::move(mascara);
    f.TitulosFiltro[slot] = F.Neje[static_cast<size_t>(i)];
}

void MnuFiltroAgregar_Click(Sesion& s) {
    if (!PuedeFiltrar(s)) return;
    ActualizaFiltro(s, 1);
    RecuentaTabla(s);
}

void MnuFiltroNuevo_Click(Sesion& s) {
    if (!PuedeFiltrar(s)) return;
    PilaFiltros& f = s.Tablas.Filtros;
    if (f.TitulosFiltro.size() > 1) {
        f.TitulosFiltro.pop_back();
        f.MascarasFiltro.pop_back();
    }
    MnuFiltroAgregar_Click(s);
}

void MnuFiltroQuitar_Click(Sesion& s) {
    PilaFiltros& f = s.Tablas.Filtros;
    if (f.TitulosFiltro.size() <= 1) return;
    f.TitulosFiltro.pop_back();
    f.MascarasFiltro.pop_back();
    RecuentaTabla(s);
}

void MnuElementosFiltroQuitarTodos_Click(Sesion& s) {
    VaciaFiltros(s);
    RecuentaTabla(s);
}

void MnuTablaQuitarFiltro_Click(Sesion& s) { MnuElementosFiltroQuitarTodos_Click(s); }

void MnuTablaQuitarX_Click(Sesion& s) {
    CargaEje(s, "", "X");
    RecuentaTabla(s);
}

void MnuTablaQuitarY_Click(Sesion& s) {
    CargaEje(s, "", "Y");
    RecuentaTabla(s);
}

void MnuTablaQuitarTodo_Click(Sesion& s) {
    CargaEje(s, "", "X");
    CargaEje(s, "", "Y");
    VaciaFiltros(s);
    RecuentaTabla(s);
}

} // namespace orva
