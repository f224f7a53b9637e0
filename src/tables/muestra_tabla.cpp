#include "tables/muestra_tabla.h"

#include "tables/conteo.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/texto.h"
#include "tables/tabla_texto.h"

namespace orva {

namespace {

void Tamanos(const Sesion& s, const Celdas& celdas, PlanCuadro& p) {
    p.AnchoColumna.assign(static_cast<size_t>(p.Columnas), -1);
    p.AltoFila.assign(static_cast<size_t>(p.Filas), -1);
    if (s.Ventana.AnchosPredeterminados == 0) {
        p.DisenoUsuario = true;
        return;
    }
    const auto anchoDatos = static_cast<int32_t>(std::lround(s.Ventana.AnchoColumnaTabla));
    for (int32_t c = 0; c < p.Columnas; ++c) p.AnchoColumna[static_cast<size_t>(c)] = c == 0 ? 200 : c == 1 ? 2600 : anchoDatos;
    if (p.Columnas > 0) p.AnchoColumna.back() = 0;
    // Data rows are as high as the cell with the most lines needs.
    int64_t m = 0;
    TextoCompartido::Recuento saltos;
    for (int32_t r = 0; r <= s.Tablas.Cuadro.FilasCuadro && r <= celdas.Filas; ++r)
        for (int32_t c = 0; c <= s.Tablas.Cuadro.ColumnasCuadro && c <= celdas.Columnas; ++c) {
            const size_t n = celdas(1, r, c).Cuenta([](std::string_view t) { return CuentaSaltos(t); }, saltos);
            m = std::max<int64_t>(m, static_cast<int64_t>(n));
        }
    if (m == 0) m = 1;
    for (int32_t r = 0; r < p.Filas; ++r)
        p.AltoFila[static_cast<size_t>(r)] = r == 0 ? 0 : r <= 2 ? 500 : static_cast<int32_t>(500 + 210 * (m - 1));
}

void Colorea(const std::string& marca, int32_t colorDiferencia, CeldaPlan& celda) {
    if (marca.find("*T2") != std::string::npos || marca.find("*T3") != std::string::npos) celda.ColorTexto = ColorAzul;
    if (marca.find("*T4") != std::string::npos) celda.ColorTexto = ColorRojo;
    if (marca.find("*DF") != std::string::npos) celda.ColorFondo = colorDiferencia;
}

// What the grid shows of a cell: its text, or where the text is longer than a
// cell shows on any screen, its first lines and "..." (as InicioDeTexto cuts).
// The filters of thousands of nested blocks head a grid's columns with a line
// each: what the plan shows of them shares their lines as the table does, and
// the cut is found once for the lines they share (`saltos`). The table itself
// keeps the whole text.
constexpr size_t kLineasDeCelda = 400;
constexpr size_t kCaracteresDeCelda = 20000;
bool CortaCelda(const TextoCompartido& celda, TextoCompartido& mostrado, TextoCompartido::Saltos& saltos) {
    size_t corte = std::min(celda.size(), kCaracteresDeCelda);
    corte = std::min(corte, celda.Salto(kLineasDeCelda, corte, saltos));
    mostrado = corte < celda.size() ? celda.Inicio(corte, "...") : celda;
    return corte < celda.size();
}

// Runs of equal neighbouring texts of a mergeable row, compared whole where the
// plan shows only their start (`cortadas`: the table's text of those cells).
void Une(PlanCuadro& p, int32_t r, const std::vector<const TextoCompartido*>& cortadas) {
    auto celda = [&](int32_t c) {
        return static_cast<size_t>(r) * static_cast<size_t>(p.Columnas) + static_cast<size_t>(c);
    };
    auto iguales = [&](size_t a, size_t b) {
        if (cortadas[a] && cortadas[b]) return *cortadas[a] == *cortadas[b];
        if (cortadas[a]) return *cortadas[a] == p.Celdas[b].Texto;
        if (cortadas[b]) return *cortadas[b] == p.Celdas[a].Texto;
        return p.Celdas[a].Texto == p.Celdas[b].Texto;
    };
    for (int32_t c = 1; c < p.Columnas;) {
        int32_t fin = c + 1;
        while (fin < p.Columnas && iguales(celda(fin), celda(c))) ++fin;
        const bool vacia = cortadas[celda(c)] ? cortadas[celda(c)]->empty() : p.Celdas[celda(c)].Texto.empty();
        if (!vacia && fin - c > 1) p.Uniones.push_back({r, c, fin - c});
        c = fin;
    }
}

} // namespace

PlanCuadro PlanificaCuadro(const Sesion& s) {
    const CuadroCalculado& q = s.Tablas.Cuadro;
    const Celdas& celdas = q.CeldasCuadro;
    PlanCuadro p;
    p.Columnas = q.ColumnasCuadro + 1;
    p.Filas = q.FilasCuadro;
    p.ColumnasFijas = p.Columnas <= 3 ? 2 : 3;
    p.FilasFijas = p.Filas <= 4 ? 3 : 4;
    p.Celdas.assign(static_cast<size_t>(p.Filas) * static_cast<size_t>(p.Columnas), CeldaPlan{});
    p.FilaSeparadora.assign(static_cast<size_t>(p.Filas), false);
    Tamanos(s, celdas, p);
    const bool grande = static_cast<int64_t>(q.ColumnasCuadro) * q.FilasCuadro > MaximoCasilleros;
    std::vector<int32_t> combinables;
    std::vector<const TextoCompartido*> cortadas(p.Celdas.size(), nullptr);
    TextoCompartido::Saltos saltos;
    for (int32_t r = 0; r < p.Filas && r <= celdas.Filas; ++r) {
        for (int32_t c = 1; c < q.ColumnasCuadro && c <= celdas.Columnas; ++c) {
            CeldaPlan& celda = p.Celda(r, c);
            if (CortaCelda(celdas(1, r, c), celda.Texto, saltos))
                cortadas[static_cast<size_t>(r) * static_cast<size_t>(p.Columnas) + static_cast<size_t>(c)] = &celdas(1, r, c);
            Colorea(celdas(0, r, c), s.Ventana.ColorDiferencia, celda);
        }
        const std::string& marcas = celdas(1, r, 0);
        if (marcas.find_first_of("RN") != std::string::npos && p.Columnas > 1) p.Celda(r, 1).Negrita = true;
        if (marcas.find('T') != std::string::npos) {
            combinables.push_back(r);
            if (celdas.Columnas >= 1 && Recorta(celdas(1, r, 1)) == "-") {
                p.FilaSeparadora[static_cast<size_t>(r)] = true;
                p.AltoFila[static_cast<size_t>(r)] = 100;
            }
        }
        if (grande && r > 10) {
            p.Cortada = r + 1 < p.Filas;
            break;
        }
    }
    if (p.Filas > 3 && p.Columnas > 2 && q.Casilleros.nX >= 1 && q.Casilleros.nY >= 1 && q.Casilleros(1, 1, 1) == 0) {
        p.Celda(3, 2).Texto = "BASE NULA";
        cortadas[3 * static_cast<size_t>(p.Columnas) + 2] = nullptr;
    }
    if (std::find(combinables.begin(), combinables.end(), 1) == combinables.end() && p.Filas > 1) combinables.push_back(1);
    for (int32_t r : combinables) Une(p, r, cortadas);
    if (p.Filas > 3 && p.Columnas > 1 && !Recorta(s.Tablas.Filtros.TitulosFiltro[0]).empty())
        p.Celda(3, 1).ColorTexto = ColorAzul;
    return p;
}

void MuestraTabla(Sesion& s) {
    if (!s.MensajeError.empty()) return;
    s.UI->PanelEstado(3, "Preparando cuadro...");
    s.UI->PanelEstado(4, "0");
    ConstruyeTabla(s);
    // The plan before goes first: a grid's plan may hold megabytes.
    s.Tablas.Plan = {};
    s.Tablas.Plan = PlanificaCuadro(s);
    if (s.Tablas.Plan.Cortada)
        s.UI->Mensaje("Más de 100000 casillero: tabla no completada", Botones::Aceptar);
    if (s.Hooks.MuestraCuadro) s.Hooks.MuestraCuadro(s);
    if (s.Hooks.FormResize) s.Hooks.FormResize(s);
    s.UI->PanelEstado(3, "Preparado");
    s.UI->PanelEstado(4, AvisoPesos(s));
}

} // namespace orva
