// State of the cross-tabulation engine: the rotation mapping, the automatic
// coding of text fields, the weight variable, the universe of the current
// table with its filters, the option texts and the counted table.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sesion/conjunto_casos.h"
#include "sesion/estado_sintaxis.h"
#include "sesion/matriz.h"
#include "sesion/texto_compartido.h"

namespace orva {

// The accumulators of a counted table: slot 0..10 of each cell, X element
// 0..nX, Y element 0..nY (index 0 of the elements unused). The slots of a cell
// lie together, so that a count touches one run of memory per cell.
struct Acumuladores {
    static constexpr int Ranuras = 11;
    int32_t nX = 0;
    int32_t nY = 0;
    std::vector<double> Valores = std::vector<double>(Ranuras);

    // Re-creates them for nX by nY elements, all zeros.
    void Redimensiona(int32_t x, int32_t y) {
        nX = x;
        nY = y;
        Valores.assign(static_cast<size_t>(x + 1) * (y + 1) * Ranuras, 0.0);
    }
    double* Celda(int32_t x, int32_t y) {
        return Valores.data() + (static_cast<size_t>(x) * (nY + 1) + y) * Ranuras;
    }
    const double* Celda(int32_t x, int32_t y) const {
        return Valores.data() + (static_cast<size_t>(x) * (nY + 1) + y) * Ranuras;
    }
    // C(k, x, y) of the table text.
    double& operator()(int k, int32_t x, int32_t y) { return Celda(x, y)[k]; }
    double operator()(int k, int32_t x, int32_t y) const { return Celda(x, y)[k]; }
};

// The text cells of a built table: layer 0..1 (0 markers, 1 texts), row
// 0..Filas, column 0..Columnas, as created by the build; its readers use
// FilasCuadro and ColumnasCuadro, which may be smaller.
struct Celdas {
    int32_t Filas = 0;
    int32_t Columnas = 0;
    std::vector<TextoCompartido> Textos = std::vector<TextoCompartido>(2);

    // Re-creates them with the given upper bounds, all cells empty.
    void Redimensiona(int32_t filas, int32_t columnas) {
        Filas = filas;
        Columnas = columnas;
        Textos.assign(2 * static_cast<size_t>(filas + 1) * (columnas + 1), TextoCompartido());
    }
    TextoCompartido& operator()(int capa, int32_t fila, int32_t columna) {
        return Textos[(static_cast<size_t>(capa) * (Filas + 1) + fila) * (Columnas + 1) + columna];
    }
    const TextoCompartido& operator()(int capa, int32_t fila, int32_t columna) const {
        return Textos[(static_cast<size_t>(capa) * (Filas + 1) + fila) * (Columnas + 1) + columna];
    }
};

// The clause of the filter blocks open around an axis statement of the tables
// syntax (",F" and the blocks' filters, outermost first). Each block's text is
// kept once, after the clause it goes on: the rows inside thousands of nested
// blocks share them, where each would hold the whole clause written out.
struct TramoFiltros;
struct ClausulaFiltros {
    std::shared_ptr<const TramoFiltros> tramo;   // the innermost block's text; none when no block is open
    size_t largo = 0;                            // of the filters' text, which may end inside that block's
};
struct TramoFiltros {
    TramoFiltros() = default;
    TramoFiltros(const TramoFiltros&) = default;
    TramoFiltros& operator=(const TramoFiltros&) = default;
    // The blocks around go one after the other, each once none holds it, and
    // not each inside the release of the one it held: the rows of a nest of
    // hundreds of thousands of blocks overflowed the stack when they went.
    ~TramoFiltros() {
        std::shared_ptr<const TramoFiltros> fuera = std::move(antes.tramo);
        while (fuera && fuera.use_count() == 1) {
            // Made as a TramoFiltros of its own (make_shared), only shared as const.
            std::shared_ptr<const TramoFiltros> siguiente = std::move(const_cast<TramoFiltros&>(*fuera).antes.tramo);
            fuera = std::move(siguiente);
        }
    }

    ClausulaFiltros antes;   // the blocks around it
    std::string texto;
    // What the filters' text up to its end holds: 1 a "!", 2 a "(T)", 4 a double quote, 8 an "@", 16 a comma.
    uint8_t marcas = 0;
    // The start of the filters' text up to its end (kInicioFiltros characters at
    // most): what a row shows of its command is read here, not along the blocks.
    // Once whole, the blocks inside share it.
    std::shared_ptr<const std::string> inicio;
    // Where the filters' text holds its first "!" (npos: nowhere), the block
    // whose text holds it (none: this one), and the kInicioFiltros characters
    // after it (shared as the start is): a label that begins there is read from them.
    size_t admiracion = std::string::npos;
    std::shared_ptr<const TramoFiltros> conAdmiracion;
    std::shared_ptr<const std::string> trasAdmiracion;
};
inline constexpr size_t kInicioFiltros = 256;

// One row of the navigation list (grid Fg5): column 0 the label with its
// indentation, column 1 the command, whose first letter tells its kind.
struct FilaNavegacion {
    std::string Etiqueta;      // column 0 but for the indentation's blanks
    // The command (ComandoDeFila), where the clauses of the filter blocks
    // around it are long (deep nests) kept without them (Filtros).
    std::string Comando;
    int32_t ColorTexto = -1;   // Windows colour; -1 the grid's own
    int32_t ColorFondo = -1;   // Windows colour; -1 the grid's own
    bool Negrita = false;
    // Blanks of indentation after the label's first character: kept as a
    // number, made when the row is shown (EtiquetaConSangria).
    int32_t Sangria = 0;
    bool Marcada = false;      // selected (Ctrl+click, dragging): drawn in the grid's selection colours
    // The clauses of filter blocks left out of Comando, each with where it goes in.
    std::vector<std::pair<size_t, ClausulaFiltros>> Filtros{};
    // A label made of the filters' text of a deep nest: that text from
    // EtiquetaDesde to its end (after their first "!"), or the texts their
    // "(T)" marks give, goes in after the label's first character and the
    // EtiquetaAntes characters after it (EtiquetaDeFila). None: Etiqueta is the label.
    ClausulaFiltros EtiquetaFiltros{};
    size_t EtiquetaDesde = 0;
    size_t EtiquetaAntes = 0;
    // A long label that is a piece of Comando (the list of a statement that a
    // continuation made megabytes long), read there, after the label's first
    // character: where it begins (npos: none) and its length.
    size_t EtiquetaEnComando = std::string::npos;
    size_t LargoEtiquetaEnComando = 0;
};

// What the table grid Fg3 shows: one cell per grid row and column.
struct CeldaPlan {
    TextoCompartido Texto;   // shares the lines of the table's text it shows
    int32_t ColorTexto = -1;
    int32_t ColorFondo = -1;
    bool Negrita = false;
};

// A run of equal neighbouring cells of a mergeable row, shown as one.
struct UnionCeldas {
    int32_t Fila = 0;
    int32_t Columna = 0;
    int32_t Ancho = 0;
};

// The plan of the table grid: sizes in twips (-1 keeps what the grid has, which
// is how the user's own layout survives), cells row by row.
struct PlanCuadro {
    int32_t Filas = 0;
    int32_t Columnas = 0;
    int32_t FilasFijas = 0;
    int32_t ColumnasFijas = 0;
    std::vector<CeldaPlan> Celdas;
    std::vector<int32_t> AltoFila;
    std::vector<int32_t> AnchoColumna;
    std::vector<bool> FilaSeparadora;   // title rows labelled "-": 100 twips high
    std::vector<UnionCeldas> Uniones;
    bool DisenoUsuario = false;         // keep the user's column 2 and row 4 and spread them
    bool Cortada = false;               // more than 100000 cells: only the first rows filled

    CeldaPlan& Celda(int32_t fila, int32_t columna) {
        return Celdas[static_cast<size_t>(fila) * static_cast<size_t>(Columnas) + static_cast<size_t>(columna)];
    }
    const CeldaPlan& Celda(int32_t fila, int32_t columna) const {
        return Celdas[static_cast<size_t>(fila) * static_cast<size_t>(Columnas) + static_cast<size_t>(columna)];
    }
};

struct CuadroCalculado {
    Acumuladores Casilleros;
    Celdas CeldasCuadro;
    int32_t FilasCuadro = 0;
    int32_t ColumnasCuadro = 0;
    int16_t ModoTest = 0;
    float BaseMinimaTest = 1;        // kept across builds whose options lack BASETEST
    int16_t LimiteCabeceraActivo = 0;
};

// The weights of the cases, 1..NumCasos.
using PesosCasos = std::vector<float, AsignadorGrande<float>>;

// The universe of the current table.
struct UniversoTabla {
    // 1..NumCasos; empty when the table names no weight (every case weighs 1).
    PesosCasos Pesos;
    // Cases of the last count whose weight was not a finite number (counted as 0).
    int32_t PesosNoValidos = 0;
    ConjuntoCasos MascaraFiltro;           // positions 1..LargoUniverso every active filter lets through
    int32_t LargoUniverso = 0;
    // Distance between the positions of one case in two rotations: NumCasos
    // when rotations stack, 0 when they float (all on the case's own position).
    int32_t SaltoRotacion = 0;

    // The axis filter: (case 0..NumCasos, rotation 0..R) 1 where the pair passes
    // every filter line of FiltroEjeCompilado; kept while that text and the
    // rotation stay the same. Without a filter it holds no data at all (every
    // pair passes): read it through CasoFiltrado.
    Matriz<int16_t> CasoEnTabla;
    std::string FiltroEjeCompilado;        // "PROBLEMA" after a failed computation
    // The filter labels, one line each: the items of a grid inside nested
    // filters each add one, and each item's base shares them.
    TextoCompartido TituloFiltroEje;
};

// The active table filters: slot 0 the filter made first, 1.. those added to it.
struct PilaFiltros {
    std::vector<std::string> TitulosFiltro{""};    // "" = free slot
    Mascaras MascarasFiltro;                       // per slot, the cases or universe positions it lets through
};

// The general options start from the defaults of the tables syntax.
inline const std::string OpcionesGeneralesIniciales =
    std::string(",AVH 2,BMD 2,IM -1,O 0,PONDERA 0,TEST 0,BASETEST 30,SP 0") +
    ",IDIOMA 0,PM 1,MD 0,NOTAS 1,ORIENTACION 0" + ",DECP 1,DECM 1,PAPEL 1,MODEX 1";

// What a walk over the cases reads of the axis it works for, kept from the
// moment the walk was asked for: the walk may run later, together with others.
struct EstadoPaso {
    std::vector<int16_t> IndiceRotado;
    std::vector<std::vector<int16_t>> TablaRotaciones;
    int32_t LargoUniverso = 0;
    int32_t SaltoRotacion = 0;
    float FactorEF = 1;
    float DesplazamientoEF = 0;
    CondicionesCompiladas FiltroCompilado;
    int16_t AnchoAutomatico = 0;
    std::vector<int16_t> ColumnasAutomaticas;
    std::string TextosAutomaticos;
    std::string MensajeError;
};

// What a walk's work for a run of cases says: go on, stop, or that this run
// must go case by case.
enum class ResultadoBloque { Sigue, Para, PorCasos };

// A walk's work for the consecutive cases desde..hasta whose records lie in
// place one after another from `registros`, each `largo` bytes long.
using PasoBloque = std::function<ResultadoBloque(int32_t desde, int32_t hasta, const char* registros, size_t largo)>;

// One walk: its work for one case (false stops it), optionally for a run of
// cases at once (doing for each what Caso would), and the state it reads.
struct PasoPasada {
    std::function<bool(int32_t caso)> Caso;
    PasoBloque Bloque;
    EstadoPaso Estado;
    bool ParaConError = true;   // stops at a case that finds its error text set
    bool Detenido = false;
};

// The walks asked for while a pass is held open: they run together, reading
// every record once (the axes of a table and its weights).
struct PasadaCasos {
    int16_t Abierta = 0;
    std::vector<PasoPasada> Pasos;
    // While a loader runs its walks at once (PasadaInmediata: thousands of
    // items, a pass or two each, none writing the data), the records of a
    // pass of one block, read once for all of them; empty when none is kept.
    bool Retiene = false;
    std::vector<char> Retenidos;
};

struct EstadoTablas {
    int16_t RotacionActual = 1;
    std::vector<int16_t> IndiceRotado;                    // 0..NumColumnas+NumTemporarias
    // [rotation 0..R][slot 0..S]; one rotation (0..1 by 0..1, zeros) when the axis has none.
    std::vector<std::vector<int16_t>> TablaRotaciones{{0, 0}, {0, 0}};
    std::vector<std::string> EtiquetasRotacion{""};       // 0..R
    std::string RotacionEjeCompilada;                     // the rotation text of the last axis

    // Scaling of numeric values of the axis being built (clause EF).
    float FactorEF = 1;
    float DesplazamientoEF = 0;

    // Default clauses of variables from the "&P." statements, newest first:
    // each entry Chr(1), the column in decimal, a blank and the clause text.
    std::string ParametrosP;

    // Automatic coding of open text fields.
    int16_t AnchoAutomatico = 0;
    std::vector<int16_t> ColumnasAutomaticas;             // 1..NumColumnas, -1 = coded
    std::string TextosAutomaticos;

    // The weighting variable of the last count: 0 unweighted, -1 while it is
    // being checked and after a refused one.
    int16_t ColumnaPonderacion = 0;

    UniversoTabla Universo;
    PilaFiltros Filtros;
    PasadaCasos Pasada;

    // Option texts (comma clauses): the general options of the tables syntax
    // and those of the table on screen.
    std::string OpcionesGenerales = OpcionesGeneralesIniciales;
    std::string PropiedadesTabla;

    // The fixed words of the table text, Spanish or English; empty before the first build.
    std::array<std::string, 17> TextosEstadisticos{};

    CuadroCalculado Cuadro;
    PlanCuadro Plan;   // the last table shown in Fg3

    // The navigation list and its selected row (RowSel of Fg5).
    std::vector<FilaNavegacion> Navegacion{FilaNavegacion{" ", "", 0, 16777215, false, 0}};
    int32_t FilaNavegacionActual = 0;
    // The topics index (grid Fg6): the labels of the title rows of the navigation list.
    std::vector<std::string> Temas{""};
};

} // namespace orva
