// The workbook model that stands in for the spreadsheet application: workbooks
// of sheets, cells holding a number, a text or a formula, their formatting, the
// view and the page set-up. Texts are Windows-1252 like the rest of the core;
// colours are Windows colour numbers (red in the low byte). Rows and columns
// are counted from 1, as the spreadsheet counts them. Files are read and written
// by libro_archivos.h.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/texto_cercano.h"

namespace orva {

inline constexpr int kFilasHoja = 1048576;
inline constexpr int kColumnasHoja = 16384;
inline constexpr size_t kLargoNombreHoja = 31;
// The most characters a cell holds.
inline constexpr size_t kLargoCelda = 32767;
// No colour set (automatic letter colour, no fill, automatic border colour).
inline constexpr long kSinColor = -1;

// A block of cells, first and last row and column included. Whole rows reach
// column kColumnasHoja, whole columns row kFilasHoja.
struct Rango {
    int fila1 = 1, columna1 = 1, fila2 = 1, columna2 = 1;
    bool operator==(const Rango&) const = default;

    static Rango Celda(int fila, int columna) { return {fila, columna, fila, columna}; }
    static Rango Filas(int f1, int f2) { return {f1, 1, f2, kColumnasHoja}; }
    static Rango Columnas(int c1, int c2) { return {1, c1, kFilasHoja, c2}; }
    static Rango Todo() { return {1, 1, kFilasHoja, kColumnasHoja}; }
    bool FilasEnteras() const { return columna1 == 1 && columna2 == kColumnasHoja; }
    bool ColumnasEnteras() const { return fila1 == 1 && fila2 == kFilasHoja; }
    bool Contiene(int fila, int columna) const {
        return fila >= fila1 && fila <= fila2 && columna >= columna1 && columna <= columna2;
    }
    bool Cruza(const Rango& o) const {
        return fila1 <= o.fila2 && o.fila1 <= fila2 && columna1 <= o.columna2 && o.columna1 <= columna2;
    }
};

enum class AlineacionH : uint8_t { General, Izquierda, Centro, Derecha, Justificada };
enum class AlineacionV : uint8_t { Inferior, Centro, Superior };
// Line of a border edge; Excel's "continuous" is Fina (weight thin) or Gruesa (weight thick).
enum class LineaBorde : uint8_t { Ninguna, Fina, Media, Gruesa, Doble };

struct Borde {
    LineaBorde linea = LineaBorde::Ninguna;
    long color = kSinColor;
    bool operator==(const Borde&) const = default;
};

enum LadoBorde { BordeIzquierdo = 0, BordeSuperior, BordeDerecho, BordeInferior };

// Everything a cell's look holds. The default is the spreadsheet's normal style.
struct Estilo {
    std::string fuente = "Calibri";
    double tamano = 11;
    bool negrita = false, cursiva = false, subrayado = false;
    long colorLetra = kSinColor;
    long colorFondo = kSinColor;
    Borde bordes[4];
    AlineacionH horizontal = AlineacionH::General;
    AlineacionV vertical = AlineacionV::Inferior;
    bool ajustaTexto = false;
    bool reduceHastaAjustar = false;
    int sangria = 0;
    // Degrees from -90 to 90; 255 stacks the letters.
    int orientacion = 0;
    // "" is General; "@" text; "0000", "0.00", "#,##0", "0%", "dd/mm/yyyy" ...
    std::string formatoNumero;

    bool operator==(const Estilo&) const = default;
    // The four edges at once, as the spreadsheet's Borders of a cell.
    void TodosLosBordes(LineaBorde linea, long color = kSinColor) {
        for (auto& b : bordes) b = {linea, color};
    }
};

struct HashEstilo {
    size_t operator()(const Estilo& e) const;
};

enum class TipoValor : uint8_t { Vacio, Numero, Texto, Formula };

// Texts that many cells show, kept once (the shared strings of a workbook read):
// a cell holds a text's number. The sheets that use a table share it; it only
// grows while a workbook is read. Each text costs its bytes and one end mark.
class TextosCompartidos {
public:
    uint32_t Agrega(std::string_view texto);
    void AgregaVacios(size_t n);  // n empty texts
    std::string_view Texto(uint32_t i) const;
    size_t Cantidad() const { return cantidad_; }
    size_t Costo() const { return ocupado_ + cantidad_ * sizeof(uint32_t); }

private:
    static constexpr size_t kBloque = size_t{1} << 20;
    // The texts lie in blocks of kBytes, never one across two: a table of
    // hundreds of megabytes grows a block at a time and is never copied whole
    // to grow (each text's end is its place counted over the blocks).
    static constexpr size_t kBytes = size_t{4} << 20;
    uint32_t Fin(size_t i) const { return fines_[i / kBloque][i % kBloque]; }

    std::vector<std::unique_ptr<char[]>> bytes_;
    size_t ocupado_ = 0;   // bytes of the texts
    size_t lugar_ = 0;     // where the next text goes, counted over the blocks
    // Where each text ends, in blocks of a million, not in one array: a table
    // of millions of texts never needs twice its room to grow.
    std::vector<std::unique_ptr<uint32_t[]>> fines_;
    size_t cantidad_ = 0;
};

// A cell's content. A formula keeps its A1 text ("=AVERAGE(C3:C5)").
struct Valor {
    TipoValor tipo = TipoValor::Vacio;
    double numero = 0;
    std::string texto;
};

// How a merge that overlaps merged cells already there is handled.
enum class ModoCombinar {
    Une,     // as the spreadsheet does: the merge grows over every merged block it touches
    Rehusa,  // the merge is refused with a message
};

enum class Orientacion : uint8_t { Predeterminada, Vertical, Horizontal };

// Page set-up of a sheet (what is printed and how).
struct ConfiguracionPagina {
    int papel = 0;  // paper code of the printer settings: 1 letter, 5 legal, 9 A4; 0 the printer's own
    Orientacion orientacion = Orientacion::Predeterminada;
    int escala = 100;                    // print zoom, 10 to 400
    int ajusteAncho = 0, ajusteAlto = 0; // fit to so many pages wide and tall (0 = not fitted)
    // Margins in centimetres; a negative value keeps the spreadsheet's default.
    double margenIzquierdo = -1, margenDerecho = -1, margenSuperior = -1, margenInferior = -1;
    double margenEncabezado = -1, margenPie = -1;
    int filaTitulo1 = 0, filaTitulo2 = 0;        // rows repeated on every page (0 = none)
    int columnaTitulo1 = 0, columnaTitulo2 = 0;  // columns repeated on every page
    bool imprimeCuadricula = false;
    bool abajoLuegoAlLado = true;  // page order: down, then over (false: over, then down)
    // Header and footer sections (left, centre, right) in the spreadsheet's
    // code form: "&U" underline, "&D" date, "&P" page, "&&" an ampersand.
    std::string encabezado[3], pie[3];
    // Rows that start a new printed page.
    std::vector<int> saltos;
};

class Hoja {
public:
    explicit Hoja(std::string nombre = "Hoja1");

    const std::string& Nombre() const { return nombre_; }

    // Contents. Writing keeps the cell's formatting.
    void PonTexto(int fila, int columna, std::string_view texto);
    void PonNumero(int fila, int columna, double numero);
    // A formula in A1 form, beginning with "=".
    void PonFormula(int fila, int columna, std::string_view formulaA1);
    // A formula in R1C1 form, converted to A1 for this cell.
    void PonFormulaR1C1(int fila, int columna, std::string_view formulaR1C1);
    // What typing the text into the cell gives, never a formula: a leading
    // apostrophe keeps the rest as text; a single-line text that reads as a
    // number in the C locale becomes that number; anything else is text.
    void PonValorGeneral(int fila, int columna, std::string_view texto);
    void Vacia(int fila, int columna);
    // For the readers: the cell shows text `i` of the table the sheet shares
    // (UsaCompartidos), which is not copied into the cell.
    void UsaCompartidos(std::shared_ptr<const TextosCompartidos> textos) { compartidos_ = std::move(textos); }
    void PonTextoCompartido(int fila, int columna, uint32_t i);
    // What the sheet's own texts cost (each cell's text, formulas included, with
    // the room of its string); a text written over is given back.
    size_t CostoTextos() const { return costoTextos_; }

    Valor LeeValor(int fila, int columna) const;
    // The cell as the spreadsheet shows it: numbers through the cell's number
    // format (General: up to 15 significant digits), texts as they are,
    // formulas as their text.
    std::string Texto(int fila, int columna) const;
    // The same without a copy of a text: a view of the text the sheet keeps (a
    // number is written into `numero`, which the view then shows). A user of a
    // sheet reads every cell so, and copies only what it keeps.
    std::string_view VistaTexto(int fila, int columna, std::string& numero) const;
    // Last row and column that hold a value or a formatted cell (0 when none).
    int UltimaFila() const;
    int UltimaColumna() const;

    // Formatting: `cambio` edits the style of every cell of the range (whole rows,
    // columns or the sheet also carry it to cells written later).
    void Formatea(const Rango& rango, const std::function<void(Estilo&)>& cambio);
    const Estilo& EstiloDe(int fila, int columna) const;

    void AnchoColumna(int c1, int c2, double ancho);  // in characters
    double AnchoColumna(int columna) const;           // -1 when not set
    void AltoFila(int f1, int f2, double alto);       // in points
    double AltoFila(int fila) const;                  // -1 when not set

    // Merges a block; the cells after the first lose their values. One-cell
    // blocks merge nothing. Returns "" or why it was refused.
    std::string Combina(const Rango& rango, ModoCombinar modo = ModoCombinar::Une);
    void Descombina(const Rango& rango);  // undoes every merge that touches the block
    // For the readers: merges that overlap neither one another nor the sheet's,
    // over cells that hold no value but the first (the reader sees to both).
    void AgregaCombinadas(const std::vector<Rango>& rangos);
    const std::vector<Rango>& Combinadas() const { return combinadas_; }

    // A link to a place inside the workbook ("#Hoja!A1"); the cell takes the
    // look of a link (underlined, blue) as in the spreadsheet.
    void Hipervinculo(int fila, int columna, std::string_view direccion);
    struct Vinculo {
        int fila, columna;
        std::string direccion;
    };
    const std::vector<Vinculo>& Vinculos() const { return vinculos_; }

    // The view: window zoom, frozen panes (the first cell that scrolls; 0 = none), selected cell.
    int zoom = 100;
    int panelFila = 0, panelColumna = 0;
    int seleccionFila = 1, seleccionColumna = 1;
    ConfiguracionPagina pagina;
    // Its date serial numbers count days from 1904-01-01, as a workbook saved
    // that way holds them (its 0 is 1 January 1904); the readers set it from the
    // workbook and the shown text of a date takes it.
    bool fechas1904 = false;

    // For the writers: the distinct styles of the sheet and the styles of rows,
    // columns and whole sheet (index into Estilos(); kSinEstilo = none).
    static constexpr uint32_t kSinEstilo = UINT32_MAX;
    const std::vector<Estilo>& Estilos() const { return estilos_; }
    uint32_t IndiceEstilo(int fila, int columna) const;  // the cell's own, else its row's, column's or sheet's
    uint32_t EstiloFila(int fila) const;
    uint32_t EstiloColumna(int columna) const;
    uint32_t EstiloHoja() const { return estiloHoja_; }
    bool CeldaPresente(int fila, int columna) const;
    // For the readers: a style registered once and given to many cells.
    uint32_t RegistraEstilo(const Estilo& e) { return Interna(e); }
    void AsignaEstilo(int fila, int columna, uint32_t indice);
    // Room for a row whose `celdas` cells reach column `columnas`, so that a
    // reader filling it grows it once (nothing when they are far apart).
    void ReservaFila(int fila, int columnas, int celdas);
    int ColumnasEnFila(int fila) const;  // last column kept in the row (cells before it may be absent)
    // The next column after `columna` whose cell the row keeps (0 when none):
    // walks a row's cells without the empty block between far-apart ones.
    int SiguienteColumna(int fila, int columna) const;
    // Cells the sheet keeps (some may be empty): what its contents cost.
    size_t CeldasGuardadas() const;
    TipoValor TipoCelda(int fila, int columna) const;  // without copying the value
    int UltimaFilaDefinida() const;      // last row with a height or a style of its own
    int UltimaColumnaDefinida() const;   // last column with a width or a style of its own

private:
    friend class Libro;
    struct Celda {
        double numero = 0;
        uint32_t texto = 0;  // index into textos_, or kCompartido + index into compartidos_
        uint32_t estilo = kSinEstilo;
        TipoValor tipo = TipoValor::Vacio;
    };
    // A cell inside the sheet's bounds.
    static bool Valida(int fila, int columna) {
        return fila >= 1 && fila <= kFilasHoja && columna >= 1 && columna <= kColumnasHoja;
    }
    Celda* CeldaPara(int fila, int columna);
    Celda* CeldaLejana(int fila, int columna);
    const Celda* CeldaEn(int fila, int columna) const;
    int UltimaPresente(int fila, int desde) const;
    uint32_t EstiloNuevo(int fila, int columna) const;
    uint32_t Interna(const Estilo& e);
    // The cell's text, stored in the room of the text it held (or in a free one).
    void GuardaTexto(Celda& c, std::string_view texto);
    void SueltaTexto(Celda& c);
    std::string_view TextoDe(uint32_t i) const;
    void QuitaValoresCombinados(const Rango& r);

    std::string nombre_;
    // A row keeps its cells from column 1 on as long as they are close together;
    // cells far to the right of them (a value in column XFD after two in A and B)
    // are kept apart, by row and then column, so that a row costs the cells it
    // holds and not the empty block in front of its last one.
    std::vector<std::vector<Celda>> filas_;
    std::map<int, std::vector<std::pair<int, Celda>>> lejanas_;
    static constexpr uint32_t kCompartido = 0x80000000u;
    std::vector<std::string> textos_;   // 0: the empty text
    std::vector<uint32_t> libres_;      // rooms of textos_ given back
    size_t costoTextos_ = 0;
    std::shared_ptr<const TextosCompartidos> compartidos_;
    std::vector<Estilo> estilos_;
    std::unordered_map<Estilo, uint32_t, HashEstilo> indiceEstilos_;
    uint32_t estiloHoja_ = kSinEstilo;
    std::vector<uint32_t> estiloFila_, estiloColumna_;
    std::vector<double> anchos_, altos_;
    std::vector<Rango> combinadas_;
    std::vector<Vinculo> vinculos_;
    std::unordered_map<uint64_t, size_t> indiceVinculos_;  // row and column -> its link
};

class Libro {
public:
    size_t NumHojas() const { return hojas_.size(); }
    Hoja& HojaN(size_t i) { return *hojas_.at(i); }
    const Hoja& HojaN(size_t i) const { return *hojas_.at(i); }
    // Looked up without regard to case, as the spreadsheet does; nullptr when absent.
    Hoja* BuscaHoja(std::string_view nombre);
    std::vector<std::string> NombresHojas() const;

    // Adds a sheet at `posicion` (default: after the last). The name is made
    // valid and unique by NombreHojaValido ("" gives "Hoja<n>").
    Hoja& AgregaHoja(std::string_view nombre = "", size_t posicion = SIZE_MAX);
    // Puts a sheet (taken from another workbook, or copied) at `posicion`, renamed when its name is taken.
    Hoja& InsertaHoja(Hoja hoja, size_t posicion = SIZE_MAX);
    // Takes a sheet out of the workbook.
    Hoja QuitaHoja(size_t i);
    // Renames a sheet; returns the name it got (valid and unique).
    std::string CambiaNombre(size_t i, std::string_view nombre);

    // The sheet shown when the workbook opens (and saved by "save as text").
    size_t hojaActiva = 0;
    // Characters of the cells read that Windows-1252 lacks, each read as its closest letter.
    LetrasCambiadas cambiados;

private:
    // A valid name that no sheet holds, found through the index of names (a
    // workbook of thousands of sheets would otherwise compare each with all).
    std::string NombreNuevo(std::string_view deseado, std::string_view porDefecto);
    void Anota(const std::string& nombre);
    void Olvida(const std::string& nombre);

    std::vector<std::unique_ptr<Hoja>> hojas_;
    std::unordered_map<std::string, size_t> nombres_;  // the names in upper case -> sheets that hold them
    // For each name asked for, the first " (k)" not yet tried: many sheets of
    // one name do not try every suffix again. Forgotten when a name is freed.
    std::unordered_map<std::string, int> sufijos_;
};

// ---- References and names ------------------------------------------------

// "A", "Z", "AA" ... for a column number; "B3" for a cell.
std::string LetrasColumna(int columna);
std::string NombreCelda(int fila, int columna);
// Reads "B3", "A1:C4", "$1:$2" (whole rows), "$A:$C" (whole columns); "$" allowed anywhere.
std::optional<Rango> LeeRango(std::string_view texto);

// A sheet name the spreadsheet accepts and no other sheet of `ocupados` holds
// (compared without regard to case): characters []:*?/\ and controls become
// "_", an apostrophe at either end is dropped, at most 31 characters, "" gives
// `porDefecto`; a name taken gets " (2)", " (3)" ... within the 31 characters.
std::string NombreHojaValido(std::string_view deseado, const std::vector<std::string>& ocupados,
                             std::string_view porDefecto = "Hoja1");
// The two steps of NombreHojaValido for a workbook that keeps its names in an
// index: the name made valid, then the first of it, " (k)" ... that `ocupado`
// does not hold, trying k from `desde` on (a suffix found moves `desde` past it).
std::string BaseNombreHoja(std::string_view deseado, std::string_view porDefecto);
std::string NombreHojaLibre(const std::string& base, const std::function<bool(const std::string&)>& ocupado,
                            int& desde);

// An R1C1 formula ("=AVERAGE(R[2]C:R[4]C)") in A1 form for the cell at
// (fila, columna). R[k]C[j] relative, RnCm absolute, R / C alone the same row or
// column; a reference outside the sheet becomes #REF!. Texts in quotes are kept.
std::string FormulaR1C1AA1(std::string_view formula, int fila, int columna);

// The Windows colour number of a colour index of the spreadsheet's standard
// palette (1 to 56; 41 is the light blue of headings); kSinColor outside it.
long ColorDeIndice(int indice);

// Version of the spreadsheet that the model stands for (its files are of the
// 2007 and later format).
inline constexpr int kVersionHojaCalculo = 16;

} // namespace orva
