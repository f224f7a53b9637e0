// The formatting passes of a table sheet and its page set-up. Every pass works
// on the rows and cells collected while the text was written; the settings of
// the whole sheet are single edits of all cells or whole rows and columns.
#include "output/salida_interna.h"

#include <algorithm>

#include "output/reglas_salida.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "sesion/sesion.h"
#include "syntax/clausulas.h"

namespace orva {

namespace {

constexpr long kBlanco = 16777215;
constexpr long kAzul = 16711680;
// Height of a line of Arial 10, in points.
constexpr double kAltoLinea = 12.75;

void Panel(Sesion& s, const char* texto) { s.UI->PanelEstado(3, texto); }

// Row 1 from column C: runs of equal group titles become one merged cell with a
// thin line on the right of the run's last column.
void AgrupaTitulos(Hoja& hoja, int ColumnasHoja) {
    for (int c = 4; c <= ColumnasHoja; ++c)
        if (Recorta(hoja.Texto(1, c)) == "-") {
            const Valor v = hoja.LeeValor(1, c - 1);
            if (v.tipo == TipoValor::Numero) hoja.PonNumero(1, c, v.numero);
            else if (v.tipo == TipoValor::Vacio) hoja.Vacia(1, c);
            else hoja.PonTexto(1, c, v.texto);
        }
    for (int c = 3; c <= ColumnasHoja;) {
        const std::string texto = hoja.Texto(1, c);
        int c2 = c;
        while (c2 + 1 <= ColumnasHoja && hoja.Texto(1, c2 + 1) == texto) ++c2;
        hoja.Formatea(Rango::Columnas(c2, c2), [](Estilo& e) { e.bordes[BordeDerecho] = {LineaBorde::Fina, kSinColor}; });
        hoja.Combina({1, c, 1, c2});
        c = c2 + 1;
    }
}

// The lines a cell's text takes once wrapped in a column of the given width (in
// characters of the sheet's font): each of its lines broken at spaces, a word
// wider than the column broken where it reaches the edge. One character counts a
// whole character unit, so the estimate errs towards more lines.
int LineasAjustadas(const std::string& texto, double ancho) {
    const size_t cabe = static_cast<size_t>(std::max(1.0, ancho - 1));
    int lineas = 0;
    for (const std::string& linea : Divide(texto, "\n")) {
        ++lineas;
        size_t largo = 0;   // of the line being filled
        for (const std::string& palabra : Divide(linea, " ")) {
            if (largo > 0 && largo + 1 + palabra.size() <= cabe) {
                largo += 1 + palabra.size();
                continue;
            }
            if (largo > 0) ++lineas;
            // A word that starts a line: the lines it fills whole, and what is left of it.
            const size_t llenas = palabra.empty() ? 0 : (palabra.size() - 1) / cabe;
            lineas += static_cast<int>(llenas);
            largo = palabra.size() - llenas * cabe;
        }
    }
    return lineas;
}

// Whether every text of the row fits in the given number of lines of its column.
bool CabeEnLineas(const Hoja& hoja, int f, int ColumnasHoja, int lineas) {
    for (int c = 2; c <= ColumnasHoja; ++c) {
        const std::string texto = hoja.Texto(f, c);
        if (texto.empty()) continue;
        const double ancho = hoja.AnchoColumna(c);
        if (LineasAjustadas(texto, ancho >= 0 ? ancho : 8.43) > lineas) return false;
    }
    return true;
}

template <class F>
void Recorre(Sesion& s, const std::vector<CeldaMarcada>& celdas, F f) {
    int ultimo = -1;
    for (size_t k = 0; k < celdas.size(); ++k) {
        Avance(s, k, celdas.size(), ultimo);
        f(celdas[k]);
    }
}

} // namespace

void FormateaHoja(Sesion& s, HojaSalida& h) {
    Hoja& hoja = h.hoja;
    const MarcasHoja& m = h.marcas;
    const int N = h.ColumnasHoja;
    int ultimo = -1;

    Panel(s, "Preparando cabezal...");
    hoja.Formatea(Rango::Todo(), [](Estilo& e) {
        e.fuente = "Arial";
        e.tamano = 10;
        e.orientacion = 0;
        e.horizontal = AlineacionH::Centro;
        e.vertical = AlineacionV::Centro;
    });
    hoja.Formatea(Rango::Filas(1, 1), [](Estilo& e) { e.negrita = true; });
    if (s.Tablas.Cuadro.ModoTest == 2) hoja.Formatea(Rango::Filas(2, 2), [](Estilo& e) { e.vertical = AlineacionV::Superior; });
    hoja.Formatea(Rango::Columnas(2, 2), [](Estilo& e) { e.horizontal = AlineacionH::Izquierda; });
    hoja.AnchoColumna(1, std::max(N, 3), 8);
    hoja.AnchoColumna(1, 1, 2);
    if (N > 3) hoja.AnchoColumna(N, N, 2);
    hoja.AnchoColumna(2, 2, 30);
    AgrupaTitulos(hoja, N);
    hoja.Formatea(Rango::Columnas(2, 3), [](Estilo& e) { e.bordes[BordeDerecho] = {LineaBorde::Fina, kSinColor}; });
    hoja.Formatea(Rango::Filas(1, 1), [](Estilo& e) { e.bordes[BordeInferior] = {LineaBorde::Fina, kSinColor}; });

    Panel(s, "Ajustando títulos...");
    hoja.Combina({1, 2, 1, 3});
    std::vector<bool> altoFijo(static_cast<size_t>(h.FilaHoja) + 1, false);
    for (size_t k = 0; k < m.FilasTitulo.size(); ++k) {
        Avance(s, k, m.FilasTitulo.size(), ultimo);
        const int f = m.FilasTitulo[k];
        hoja.Formatea({f, 2, f, 3}, [](Estilo& e) { e.negrita = true; });
        hoja.Combina({f, 2, f, 3});
        hoja.AltoFila(f, f, 40);
        if (Recorta(hoja.Texto(f, 2)) == "-") {
            hoja.Vacia(f, 2);
            hoja.AltoFila(f, f, 5);
        }
        altoFijo[static_cast<size_t>(f)] = true;
        if (N - 1 >= 4) {
            hoja.Combina({f, 4, f, N - 1});
            hoja.Formatea({f, 4, f, 4}, [](Estilo& e) { e.bordes[BordeIzquierdo] = {LineaBorde::Fina, kBlanco}; });
        }
    }

    Panel(s, "Marcando negritas...");
    ultimo = -1;
    for (size_t k = 0; k < m.FilasNegrita.size(); ++k) {
        Avance(s, k, m.FilasNegrita.size(), ultimo);
        const int f = m.FilasNegrita[k];
        hoja.Formatea(Rango::Celda(f, 2), [](Estilo& e) { e.negrita = true; });
    }

    const long md = EnteroSiCabe<long>(Val(OpcionSalida({&s.Tablas.PropiedadesTabla, &s.Constructor.EjeY.Peje,
                                                          &s.Constructor.EjeX.Peje, &s.Tablas.OpcionesGenerales},
                                                         "MD")))
                        .value_or(0);
    if (md != 0) {
        Panel(s, "Marcando diferencias...");
        Recorre(s, m.CeldasDiferencia, [&](const CeldaMarcada& c) {
            hoja.Formatea(Rango::Celda(c.fila, c.columna), [&](Estilo& e) {
                if (md == 1) {
                    e.TodosLosBordes(LineaBorde::Doble);
                } else {
                    e.colorFondo = md;
                    e.TodosLosBordes(LineaBorde::Fina);
                }
            });
        });
    }

    Panel(s, "Coloreando fondos...");
    Recorre(s, m.CeldasFondo, [&](const CeldaMarcada& c) {
        hoja.Formatea(Rango::Celda(c.fila, c.columna), [&](Estilo& e) {
            e.colorFondo = c.color;
            e.TodosLosBordes(LineaBorde::Fina);
        });
    });
    Panel(s, "Coloreando letras...");
    Recorre(s, m.CeldasLetra, [&](const CeldaMarcada& c) {
        hoja.Formatea(Rango::Celda(c.fila, c.columna), [&](Estilo& e) {
            e.colorLetra = c.color;
            e.TodosLosBordes(LineaBorde::Fina);
        });
    });
    Panel(s, "Grabando fórmulas...");
    Recorre(s, m.CeldasFormula, [&](const CeldaMarcada& c) { hoja.PonFormulaR1C1(c.fila, c.columna, c.formula); });

    Panel(s, "Agregando saltos de página...");
    ultimo = -1;
    for (size_t k = 1; k < m.FilasSalto.size(); ++k) {
        Avance(s, k, m.FilasSalto.size(), ultimo);
        const int f = m.FilasSalto[k];
        hoja.pagina.saltos.push_back(f);
        hoja.Formatea({f, 1, f, N}, [](Estilo& e) { e.bordes[BordeSuperior] = {LineaBorde::Gruesa, kAzul}; });
    }

    // Finishing: wrapped text, and the height of every row not set above from
    // its lines (the dots of column A give one, two or three); the dots are
    // written white. A row whose texts wrap to more lines than that keeps no
    // height, so the spreadsheet program fits it to them instead of cutting them.
    hoja.Formatea(Rango::Todo(), [](Estilo& e) { e.ajustaTexto = true; });
    for (int f = 1; f <= h.FilaHoja; ++f)
        if (!altoFijo[static_cast<size_t>(f)] && static_cast<size_t>(f) < m.LineasFila.size()) {
            const int lineas = m.LineasFila[static_cast<size_t>(f)];
            if (CabeEnLineas(hoja, f, N, lineas)) hoja.AltoFila(f, f, lineas * kAltoLinea);
        }
    if (hoja.AltoFila(1) < 55) hoja.AltoFila(1, 1, 55);
    hoja.Formatea({1, 1, h.FilaHoja, 1}, [](Estilo& e) { e.colorLetra = kBlanco; });
}

void PreparaImpresion(Sesion& s, Hoja& hoja, int ColumnasHoja, int16_t Index) {
    s.UI->PanelEstado(3, "Preparando impresión...");
    ConfiguracionPagina& p = hoja.pagina;
    const std::string& og = s.Tablas.OpcionesGenerales;
    // A number past every choice is none of them.
    const int orientacion = EnteroSiCabe<int>(Val(BuscaClausula(og, "ORIENTACION"))).value_or(0);
    const int papel = EnteroSiCabe<int>(Val(BuscaClausula(og, "PAPEL"))).value_or(0);
    p.imprimeCuadricula = true;
    p.orientacion = orientacion == 1   ? Orientacion::Vertical
                    : orientacion == 2 ? Orientacion::Horizontal
                    : ColumnasHoja > 13 ? Orientacion::Horizontal
                                        : Orientacion::Vertical;
    p.papel = papel == 2 ? 9 : papel == 3 ? 1 : 5;
    p.escala = 75;
    p.filaTitulo1 = 1;
    p.filaTitulo2 = 2;
    p.columnaTitulo1 = 1;
    p.columnaTitulo2 = 3;
    p.abajoLuegoAlLado = Index == 1;
    p.margenIzquierdo = 2.5;
    p.margenDerecho = 1;
    p.margenSuperior = 2;
    p.margenInferior = 2;
    p.margenEncabezado = 1;
    p.margenPie = 0.5;
    p.pie[2] = "&D - (&P)";
    // An ampersand of the title is doubled so that it is printed, not read as a code.
    p.encabezado[1] = "&U" + Reemplaza(s.Proyecto.TituloEstudio, "&", "&&") + "&U";
    hoja.zoom = 80;
    hoja.seleccionFila = 1;
    hoja.seleccionColumna = 2;
}

} // namespace orva
