// The workbook model written as .xlsx through libxlsxwriter.
#include "libro/libro_archivos.h"

#include "libro/libro_paquete.h"
#include "platform/archivos.h"
#include "platform/colores.h"
#include "platform/interaccion.h"
#include "platform/rutas.h"
#include "platform/texto.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <unordered_map>

namespace orva {

namespace {

// Counted over the three sections together, with their &L, &C and &R codes, and before the
// conversion to UTF-8, where one byte is still one character.
constexpr size_t kLargoEncabezado = 255;
constexpr double kCentimetrosPorPulgada = 2.54;

// Why the library could not put the workbook together, in Spanish: the cause
// the system gave (a full disk, the file-size limit) when the failure was a
// call of the system's, else what the library's code says.
std::string CausaLxw(lxw_error e, int causa) {
    switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return "no hay memoria suficiente";
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        // The system's cause is worth more than the library's code, but only for these failures,
        // which come from files; zero means the system gave none, and the texts below serve.
        if (causa != 0) return CategoriaSistema().message(causa);
        if (e == LXW_ERROR_CREATING_XLSX_FILE) return "no se pudo crear el archivo";
        if (e == LXW_ERROR_CREATING_TMPFILE) return "no se pudo crear un archivo temporal";
        if (e == LXW_ERROR_READING_TMPFILE) return "no se pudo leer un archivo temporal";
        return "no se pudo escribir el archivo";
    default: return "error " + std::to_string(static_cast<int>(e)) + " al armar el libro";
    }
}

// A Windows colour keeps red in its low byte and the library wants it in the high one: 255 (pure
// red) becomes 0xFF0000.
lxw_color_t ColorLxw(long color) {
    const ColorRgb c = RgbDeColorWindows(color);
    const lxw_color_t rgb = (static_cast<lxw_color_t>(c.r) << 16) | (c.g << 8) | c.b;
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;  // 0 means "unset" to the library
}

uint8_t LineaLxw(LineaBorde l) {
    switch (l) {
    case LineaBorde::Fina: return LXW_BORDER_THIN;
    case LineaBorde::Media: return LXW_BORDER_MEDIUM;
    case LineaBorde::Gruesa: return LXW_BORDER_THICK;
    case LineaBorde::Doble: return LXW_BORDER_DOUBLE;
    default: return LXW_BORDER_NONE;
    }
}

// The library's formats, one per distinct style of the whole workbook.
class Formatos {
public:
    explicit Formatos(lxw_workbook* libro) : libro_(libro) {}

    // Null stands for the library's default format, so an unstyled cell costs nothing. The
    // workbook owns the formats returned: they are good only until it is closed or freed. Equal
    // styles of different sheets get the same pointer.
    lxw_format* De(const Estilo& e) {
        static const Estilo normal;
        if (e == normal) return nullptr;
        auto it = cache_.find(e);
        if (it != cache_.end()) return it->second;
        lxw_format* f = workbook_add_format(libro_);
        Aplica(f, e);
        cache_.emplace(e, f);
        return f;
    }

private:
    // Sets only what differs from a default Estilo; the rest stays as the library has it.
    static void Aplica(lxw_format* f, const Estilo& e) {
        static const Estilo normal;
        if (e.fuente != normal.fuente) format_set_font_name(f, Cp1252AUtf8(e.fuente).c_str());
        if (e.tamano != normal.tamano) format_set_font_size(f, e.tamano);
        if (e.negrita) format_set_bold(f);
        if (e.cursiva) format_set_italic(f);
        if (e.subrayado) format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (e.colorLetra != kSinColor) format_set_font_color(f, ColorLxw(e.colorLetra));
        if (e.colorFondo != kSinColor) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, ColorLxw(e.colorFondo));
        }
        using Fija = void (*)(lxw_format*, uint8_t);
        using FijaColor = void (*)(lxw_format*, lxw_color_t);
        // Left, top, right, bottom: both arrays and `bordes` are walked with the same index, so
        // the three must keep one order.
        const Fija lados[4] = {format_set_left, format_set_top, format_set_right, format_set_bottom};
        const FijaColor colores[4] = {format_set_left_color, format_set_top_color, format_set_right_color,
                                      format_set_bottom_color};
        for (int i = 0; i < 4; ++i) {
            if (e.bordes[i].linea == LineaBorde::Ninguna) continue;
            lados[i](f, LineaLxw(e.bordes[i].linea));
            if (e.bordes[i].color != kSinColor) colores[i](f, ColorLxw(e.bordes[i].color));
        }
        switch (e.horizontal) {
        case AlineacionH::Izquierda: format_set_align(f, LXW_ALIGN_LEFT); break;
        case AlineacionH::Centro: format_set_align(f, LXW_ALIGN_CENTER); break;
        case AlineacionH::Derecha: format_set_align(f, LXW_ALIGN_RIGHT); break;
        case AlineacionH::Justificada: format_set_align(f, LXW_ALIGN_JUSTIFY); break;
        default: break;
        }
        if (e.vertical == AlineacionV::Centro) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (e.vertical == AlineacionV::Superior) format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        if (e.ajustaTexto) format_set_text_wrap(f);
        if (e.reduceHastaAjustar) format_set_shrink(f);
        // 15 is the deepest indent allowed here: a sangria of 20 is written as 15.
        if (e.sangria > 0) format_set_indent(f, static_cast<uint8_t>(std::min(e.sangria, 15)));
        // 255 means letters stacked one under another, which the library asks for as 270. Any
        // other turn is held between -90 and 90 degrees, the range the library takes.
        if (e.orientacion == 255) format_set_rotation(f, 270);
        else if (e.orientacion != 0) format_set_rotation(f, static_cast<int16_t>(std::clamp(e.orientacion, -90, 90)));
        if (!e.formatoNumero.empty()) format_set_num_format(f, Cp1252AUtf8(e.formatoNumero).c_str());
    }

    lxw_workbook* libro_;
    std::unordered_map<Estilo, lxw_format*, HashEstilo> cache_;
};

// "#Hoja!A1" as the library's internal link, the sheet name quoted so that
// names such as "1" or "Índice" are read as names.
std::string DireccionLxw(std::string_view d) {
    // Without '#' the address leads outside the workbook and is passed on with only its encoding
    // changed.
    if (d.empty() || d[0] != '#') return Cp1252AUtf8(d);
    d.remove_prefix(1);
    // The last '!' is the one that parts sheet and cell, so a sheet name holding a '!' stays
    // whole. Without one, the rest goes as it is, as a defined name would.
    const size_t admira = d.rfind('!');
    if (admira == std::string_view::npos) return "internal:" + Cp1252AUtf8(d);
    std::string hoja(d.substr(0, admira));
    // A name that already begins with a quote is left alone. Otherwise inner quotes are doubled:
    // "#D'Or!B2" ends as "internal:'D''Or'!B2".
    if (hoja.empty() || hoja[0] != '\'') hoja = "'" + Reemplaza(hoja, "'", "''") + "'";
    return "internal:" + Cp1252AUtf8(hoja) + Cp1252AUtf8(d.substr(admira));
}

// Joins the left, centre and right sections, leaving out the empty ones: "Ventas", "" and "Hoja 1"
// give "&LVentas&RHoja 1". All empty gives "", which the caller takes as no header.
std::string SeccionesLxw(const std::string (&s)[3]) {
    std::string r;
    const char* codigos[3] = {"&L", "&C", "&R"};
    for (int i = 0; i < 3; ++i)
        if (!s[i].empty()) r += codigos[i] + s[i];
    if (r.size() > kLargoEncabezado) r.resize(kLargoEncabezado);
    return Cp1252AUtf8(r);
}

void EscribeColumnasYFilas(lxw_worksheet* ws, const Hoja& h, const std::vector<lxw_format*>& fmt) {
    auto formato = [&](uint32_t e) { return e == Hoja::kSinEstilo ? nullptr : fmt[e]; };
    const int ultima = h.UltimaColumnaDefinida();
    // Neighbouring columns with the same width and style go in one call: if columns 1 to 3 match,
    // the library gets 0 to 2 and the loop goes on at 4. A column without a style of its own takes
    // the sheet's, both here and when compared with its neighbour.
    for (int c = 1; c <= ultima;) {
        const double ancho = h.AnchoColumna(c);
        uint32_t e = h.EstiloColumna(c);
        if (e == Hoja::kSinEstilo) e = h.EstiloHoja();
        int fin = c;
        while (fin < ultima && h.AnchoColumna(fin + 1) == ancho &&
               (h.EstiloColumna(fin + 1) == Hoja::kSinEstilo ? h.EstiloHoja() : h.EstiloColumna(fin + 1)) == e)
            ++fin;
        // A negative width means none was set; the default is then written only to carry the
        // style.
        if (ancho >= 0 || e != Hoja::kSinEstilo)
            worksheet_set_column(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(fin - 1),
                                 ancho >= 0 ? ancho : LXW_DEF_COL_WIDTH, formato(e));
        c = fin + 1;
    }
    // The columns past the last defined one still need the sheet's style. `ultima` counts from 1
    // and the library from 0, so with 3 defined columns the range begins at index 3, the fourth.
    if (h.EstiloHoja() != Hoja::kSinEstilo)
        worksheet_set_column(ws, static_cast<lxw_col_t>(ultima), kColumnasHoja - 1, LXW_DEF_COL_WIDTH,
                             formato(h.EstiloHoja()));
    // As with columns, a negative height means unset, and a row with neither height nor style is
    // not written.
    for (int f = 1; f <= h.UltimaFilaDefinida(); ++f) {
        const double alto = h.AltoFila(f);
        const uint32_t e = h.EstiloFila(f);
        if (alto >= 0 || e != Hoja::kSinEstilo)
            worksheet_set_row(ws, static_cast<lxw_row_t>(f - 1), alto >= 0 ? alto : LXW_DEF_ROW_HEIGHT, formato(e));
    }
}

// A cell's text as the library takes it: UTF-8, a literal "_xHHHH_" escaped
// (the library writes the form as it gets it). The text is already cut to a cell.
std::string TextoCelda(std::string_view texto) {
    // "_x0041_" would be read back as "A"; written as "_x005F_x0041_" its first underscore is
    // itself the escape, and the text comes back as it was.
    std::string r;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (EscapeXlsxEn(texto, i)) r += "_x005F";
        r += texto[i];
    }
    return Cp1252AUtf8(r);
}

// A number cell the library cannot write as the writers write numbers (it
// keeps 16 significant digits, and writes no error value): its value goes into
// the sheet's part once the library has written it.
struct Retoque {
    int fila, columna;
    std::string valor;  // "" for the error value #NUM!
};

// Writes merges, then cells, then links, each over what came before. Numbers are noted in
// `retoques` by rising row and, within it, column, the order in which the library writes them and
// which Retoca needs.
void EscribeCeldas(lxw_worksheet* ws, const Hoja& h, const std::vector<lxw_format*>& fmt, TextosCortados* cortados,
                   std::vector<Retoque>& retoques) {
    auto formato = [&](uint32_t e) { return e == Hoja::kSinEstilo ? nullptr : fmt[e]; };
    // Merges first: the library writes blanks into them, the cells below write over.
    for (const auto& m : h.Combinadas())
        worksheet_merge_range(ws, static_cast<lxw_row_t>(m.fila1 - 1), static_cast<lxw_col_t>(m.columna1 - 1),
                              static_cast<lxw_row_t>(m.fila2 - 1), static_cast<lxw_col_t>(m.columna2 - 1), "",
                              formato(h.IndiceEstilo(m.fila1, m.columna1)));
    const int filas = h.UltimaFila();
    for (int f = 1; f <= filas; ++f) {
        // Jumps from one column to the next in use, so wide, sparse rows cost little; a result of
        // 0 ends the row.
        for (int c = h.SiguienteColumna(f, 0); c > 0; c = h.SiguienteColumna(f, c)) {
            if (!h.CeldaPresente(f, c)) continue;
            const auto r = static_cast<lxw_row_t>(f - 1);
            const auto k = static_cast<lxw_col_t>(c - 1);
            lxw_format* fo = formato(h.IndiceEstilo(f, c));
            const Valor v = h.LeeValor(f, c);
            switch (v.tipo) {
            case TipoValor::Numero: {
                // The number the library writes, read back: where it is not the
                // same double (or the value has none: infinity, NaN) the cell is
                // given its value afterwards.
                char b[32], l[40];
                // `n` is 0 for infinity and NaN, which have no digits to write.
                const size_t n = NumeroXlsx(b, v.numero);
                double leido = 0;
                const int m = n ? std::snprintf(l, sizeof l, "%.16G", v.numero) : 0;
                // 0.1 + 0.2 needs 17 digits (0.30000000000000004): with 16 it prints as 0.3, which
                // reads back as another double, so it is noted for later. Plain 0.1 comes back
                // equal and goes straight through.
                const bool igual = n && std::from_chars(l, l + m, leido).ec == std::errc() && leido == v.numero;
                // The 0 is a placeholder: it makes the library write a cell with a value element
                // that Retoca can find and replace.
                worksheet_write_number(ws, r, k, igual ? v.numero : 0, fo);
                // With `n` at 0 the string is empty, which Retoque takes as #NUM!.
                if (!igual) retoques.push_back({f, c, std::string(b, n)});
                break;
            }
            // The cut comes before the escaping and the conversion to UTF-8, so the limit counts
            // the characters of the model and not the bytes written.
            case TipoValor::Texto:
                worksheet_write_string(ws, r, k, TextoCelda(TextoParaCelda(v.texto, cortados, h.Nombre(), f, c)).c_str(),
                                       fo);
                break;
            case TipoValor::Formula: worksheet_write_formula(ws, r, k, Cp1252AUtf8(v.texto).c_str(), fo); break;
            case TipoValor::Vacio:
                // An empty cell matters only for its style; without one there is nothing to write.
                if (fo) worksheet_write_blank(ws, r, k, fo);
                break;
            }
        }
    }
    // After the cells, because writing a link also writes the cell's text. A null text lets the
    // library show the address instead.
    for (const auto& l : h.Vinculos()) {
        const std::string texto = Cp1252AUtf8(h.Texto(l.fila, l.columna));
        worksheet_write_url_opt(ws, static_cast<lxw_row_t>(l.fila - 1), static_cast<lxw_col_t>(l.columna - 1),
                                DireccionLxw(l.direccion).c_str(), formato(h.IndiceEstilo(l.fila, l.columna)),
                                texto.empty() ? nullptr : texto.c_str(), nullptr);
    }
}

void EscribeVistaYPagina(lxw_worksheet* ws, const Hoja& h) {
    if (h.zoom != 100) worksheet_set_zoom(ws, static_cast<uint16_t>(std::clamp(h.zoom, 10, 400)));
    // The panel's position is the first cell that scrolls, counted from 1: row 3 and column 1
    // become 2 and 0, which holds the top two rows and no column. The max covers a position left
    // at 0.
    if (h.panelFila > 1 || h.panelColumna > 1)
        worksheet_freeze_panes(ws, static_cast<lxw_row_t>(std::max(h.panelFila - 1, 0)),
                               static_cast<lxw_col_t>(std::max(h.panelColumna - 1, 0)));
    if (h.seleccionFila != 1 || h.seleccionColumna != 1) {
        const auto f = static_cast<lxw_row_t>(h.seleccionFila - 1);
        const auto c = static_cast<lxw_col_t>(h.seleccionColumna - 1);
        worksheet_set_selection(ws, f, c, f, c);
    }
    const ConfiguracionPagina& p = h.pagina;
    // 0 or less means no paper was chosen; the upper bound keeps the code within the byte the
    // library takes.
    if (p.papel > 0 && p.papel < 256) worksheet_set_paper(ws, static_cast<uint8_t>(p.papel));
    if (p.orientacion == Orientacion::Horizontal) worksheet_set_landscape(ws);
    if (p.orientacion == Orientacion::Vertical) worksheet_set_portrait(ws);
    if (p.escala != 100) worksheet_set_print_scale(ws, static_cast<uint16_t>(std::clamp(p.escala, 10, 400)));
    // After the scale on purpose: in the library setting a scale turns fitting to pages off, so
    // the other order would lose it. A 0 in one direction leaves that number of pages free.
    if (p.ajusteAncho > 0 || p.ajusteAlto > 0)
        worksheet_fit_to_pages(ws, static_cast<uint16_t>(p.ajusteAncho), static_cast<uint16_t>(p.ajusteAlto));
    // Centimetres to inches: 1.27 gives 0.5. An unset margin (negative) goes as -1, which makes
    // the library keep its default for that side.
    auto pulgadas = [](double cm) { return cm < 0 ? -1.0 : cm / kCentimetrosPorPulgada; };
    if (p.margenIzquierdo >= 0 || p.margenDerecho >= 0 || p.margenSuperior >= 0 || p.margenInferior >= 0)
        worksheet_set_margins(ws, pulgadas(p.margenIzquierdo), pulgadas(p.margenDerecho), pulgadas(p.margenSuperior),
                              pulgadas(p.margenInferior));
    const std::string encabezado = SeccionesLxw(p.encabezado), pie = SeccionesLxw(p.pie);
    // A margin alone is enough to write the header, even with no text; 0.3 inches is the library's
    // default.
    if (!encabezado.empty() || p.margenEncabezado > 0) {
        lxw_header_footer_options o{};
        o.margin = p.margenEncabezado > 0 ? pulgadas(p.margenEncabezado) : 0.3;
        worksheet_set_header_opt(ws, encabezado.c_str(), &o);
    }
    if (!pie.empty() || p.margenPie > 0) {
        lxw_header_footer_options o{};
        o.margin = p.margenPie > 0 ? pulgadas(p.margenPie) : 0.3;
        worksheet_set_footer_opt(ws, pie.c_str(), &o);
    }
    // The max makes one repeated row when the second is missing or smaller: 1 and 0 give row 0 to
    // row 0 for the library.
    if (p.filaTitulo1 > 0)
        worksheet_repeat_rows(ws, static_cast<lxw_row_t>(p.filaTitulo1 - 1),
                              static_cast<lxw_row_t>(std::max(p.filaTitulo1, p.filaTitulo2) - 1));
    if (p.columnaTitulo1 > 0)
        worksheet_repeat_columns(ws, static_cast<lxw_col_t>(p.columnaTitulo1 - 1),
                                 static_cast<lxw_col_t>(std::max(p.columnaTitulo1, p.columnaTitulo2) - 1));
    if (p.imprimeCuadricula) worksheet_gridlines(ws, LXW_SHOW_ALL_GRIDLINES);
    // Down, then across is the library's default, so only the other order is asked for.
    if (!p.abajoLuegoAlLado) worksheet_print_across(ws);
    // A break above row 21 is 20 to the library, which counts the rows before it. One above row 1
    // would be 0, the mark that ends the list, so it is dropped.
    std::vector<lxw_row_t> saltos;
    for (int f : p.saltos)
        if (f > 1 && f <= kFilasHoja) saltos.push_back(static_cast<lxw_row_t>(f - 1));
    // Sorted first because unique only removes neighbours; the cut below then keeps the topmost
    // breaks.
    std::sort(saltos.begin(), saltos.end());
    saltos.erase(std::unique(saltos.begin(), saltos.end()), saltos.end());
    if (saltos.size() > 1023) saltos.resize(1023);  // the most a sheet holds
    if (!saltos.empty()) {
        // The library finds the end of the array by this 0; without it, it would read past the
        // vector.
        saltos.push_back(0);
        worksheet_set_h_pagebreaks(ws, saltos.data());
    }
}

// The values of `retoques` (in the order the rows and cells are written) put
// into the sheet's XML as the library wrote it ('<c r="B3" s="2"><v>0.3</v></c>').
bool Retoca(std::string& xml, const std::vector<Retoque>& retoques) {
    // The new XML is built in one forward pass: what lies between cells is copied and `desde`
    // never goes back. A value out of order would not be found, and the save would be refused.
    std::string r;
    r.reserve(xml.size() + retoques.size() * 16);
    size_t desde = 0;
    for (const Retoque& x : retoques) {
        // The closing quote keeps B3 from matching B30.
        const std::string marca = "<c r=\"" + NombreCelda(x.fila, x.columna) + "\"";
        const size_t c = xml.find(marca, desde);
        if (c == std::string::npos) return false;
        const size_t cierre = xml.find('>', c), v = xml.find("<v>", c), fin = xml.find("</v>", c);
        if (cierre == std::string::npos || v == std::string::npos || fin == std::string::npos || v < cierre || fin < v)
            return false;
        r.append(xml, desde, cierre - desde);
        // The type goes in just before the '>' of the cell's tag, so that '<c r="B3"
        // s="2"><v>0</v>' becomes '<c r="B3" s="2" t="e"><v>#NUM!</v>'.
        if (x.valor.empty()) r += " t=\"e\"";
        r.append(xml, cierre, v + 3 - cierre);
        r += x.valor.empty() ? "#NUM!" : x.valor;
        // Going on from '</v>' leaves out the placeholder value.
        desde = fin;
    }
    r.append(xml, desde, std::string::npos);
    xml = std::move(r);
    return true;
}

} // namespace

// Writes `v` at `b`, which must hold 32 bytes, and returns the length, with no closing NUL; 0 if
// it is not finite. Whole numbers below 1e16 go through an integer, so 100000 is not shortened to
// "1e+05"; the bound also keeps the cast in range. Others get the fewest digits that read back as
// the same double.
size_t NumeroXlsx(char* b, double v) {
    if (!std::isfinite(v)) return 0;
    const auto fin = std::abs(v) < 1e16 && v == std::trunc(v) ? std::to_chars(b, b + 32, static_cast<long long>(v)).ptr
                                                              : std::to_chars(b, b + 32, v).ptr;
    return static_cast<size_t>(fin - b);
}

// Returns a view of `texto`, never a copy, so the text must outlive it. With `cortados` each cut
// is counted but only the first place is kept; with null the text is cut without a record.
std::string_view TextoParaCelda(std::string_view texto, TextosCortados* cortados, std::string_view hoja, int fila,
                                int columna) {
    if (texto.size() <= kLargoCelda) return texto;
    if (cortados && cortados->celdas++ == 0) cortados->primera = std::string(hoja) + "!" + NombreCelda(fila, columna);
    return texto.substr(0, kLargoCelda);
}

std::string AvisoTextosCortados(const TextosCortados& t) {
    if (t.celdas == 0) return "";
    const std::string largo = std::to_string(kLargoCelda);
    return t.celdas == 1 ? "Un texto de más de " + largo + " caracteres se cortó a " + largo +
                               ", lo más que puede tener una celda (en " + t.primera + ")."
                         : std::to_string(t.celdas) + " textos de más de " + largo + " caracteres se cortaron a " +
                               largo + ", lo más que puede tener una celda (el primero en " + t.primera + ").";
}

// Saves through GrabaLibro and, only if that went well and there is a `ui`, tells how many texts
// were cut.
std::string GrabaLibroAvisando(Interaccion* ui, const Libro& libro, const fs::path& ruta) {
    TextosCortados cortados;
    bool puesto = false;
    std::string e = FallaDeGrabacion(ui, ruta, GrabaLibro(libro, ruta, &cortados, &puesto), puesto);
    if (e.empty() && ui && cortados.celdas > 0) ui->Mensaje(AvisoTextosCortados(cortados));
    return e;
}

// True where a whole "_xHHHH_" begins at `i`, with hex digits of either case. The size is tested
// first, so the other six positions are within the text: "_x41_" at the end is too short and gives
// false.
bool EscapeXlsxEn(std::string_view t, size_t i) {
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    return i + 6 < t.size() && t[i] == '_' && t[i + 1] == 'x' && hex(t[i + 2]) && hex(t[i + 3]) && hex(t[i + 4]) &&
           hex(t[i + 5]) && t[i + 6] == '_';
}

// Writes the workbook to a temporary copy, corrects in it the numbers the library cannot write,
// and only then puts it in place of `ruta`. Each failure before that step removes the copy, if one
// was made, and leaves the file at `ruta` untouched.
std::string GrabaLibro(const Libro& libro, const fs::path& ruta, TextosCortados* cortados, bool* reemplazado) {
    if (reemplazado) *reemplazado = false;
    const std::string error = "No se pudo grabar el libro " + TextoExactoDeRuta(ruta);
    if (libro.NumHojas() == 0) return error + ": no tiene hojas";
    fs::path temporal;
    // Declared outside the try because the options point into its buffer: it must live while the
    // library may use the folder.
    std::string carpetaTemporal;
    // Held while the copy is written: another save's clearing leaves it alone.
    Candado candado;
    try {
        BorraCopiasOcultas(ruta);
        temporal = CopiaOcultaTomada(ruta, ".tmp", candado);
        carpetaTemporal = CarpetaTemporal().string();
    } catch (const std::exception& e) {
        return error + ": " + TextoExcepcion(e);
    }
    lxw_workbook_options opciones{};
    opciones.tmpdir = carpetaTemporal.data();
    lxw_workbook* wb = workbook_new_opt(temporal.c_str(), &opciones);
    if (!wb) {
        fs::remove(temporal);
        return error;
    }
    Formatos formatos(wb);
    // One list per sheet, by position, which later gives the name of the sheet's part.
    std::vector<std::vector<Retoque>> retoques(libro.NumHojas());
    for (size_t i = 0; i < libro.NumHojas(); ++i) {
        const Hoja& h = libro.HojaN(i);
        lxw_worksheet* ws = workbook_add_worksheet(wb, Cp1252AUtf8(h.Nombre()).c_str());
        if (!ws) {
            // workbook_close will not be reached on this path, so the workbook is freed by hand,
            // without writing it.
            lxw_workbook_free(wb);
            fs::remove(temporal);
            return error + ": la hoja \"" + h.Nombre() + "\" tiene un nombre no válido o repetido";
        }
        std::vector<lxw_format*> fmt;
        fmt.reserve(h.Estilos().size());
        // One entry per style, in the sheet's own order, so a style's number serves directly as
        // index; the default style leaves a null.
        for (const auto& e : h.Estilos()) fmt.push_back(formatos.De(e));
        EscribeColumnasYFilas(ws, h, fmt);
        EscribeCeldas(ws, h, fmt, cortados, retoques[i]);
        EscribeVistaYPagina(ws, h);
        // A position past the end falls on the last sheet: 5 in a workbook of 3 activates index 2.
        if (i == std::min(libro.hojaActiva, libro.NumHojas() - 1)) worksheet_activate(ws);
    }
    // The library leaves the system's cause of a failed write in errno.
    errno = 0;
    // This writes the file and frees the workbook with its formats, also when it fails: neither
    // `wb` nor the pointers in `formatos` may be used from here on.
    const lxw_error e = workbook_close(wb);
    // Taken at once, before another call can change errno.
    const int causa = errno;
    std::error_code ec;
    if (e != LXW_NO_ERROR) {
        fs::remove(temporal, ec);
        return error + ": " + CausaLxw(e, causa);
    }
    // The numbers the library could not write, into the sheets' parts (the
    // library names them sheet1, sheet2 ... in order).
    bool hay = false;
    // Most workbooks need no correction, and their package is then not opened again.
    for (const auto& r : retoques) hay = hay || !r.empty();
    if (hay) {
        Paquete p;
        std::string fallo = p.Abre(temporal, true);
        // Stops at the first failure, whose message is the one returned; sheets without noted
        // numbers are skipped.
        for (size_t i = 0; fallo.empty() && i < retoques.size(); ++i) {
            if (retoques[i].empty()) continue;
            const std::string parte = "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
            std::string xml;
            if (!p.Lee(parte, xml) || !Retoca(xml, retoques[i]) || !p.Pon(parte, std::move(xml)))
                fallo = "no se pudieron escribir los números de la hoja \"" + libro.HojaN(i).Nombre() + "\"";
        }
        if (fallo.empty()) fallo = p.Cierra();
        if (!fallo.empty()) {
            // The package lets go of the copy before the copy is removed.
            p.Descarta();
            fs::remove(temporal, ec);
            return error + ": " + fallo;
        }
    }
    // `candado` lasts until the return, so the copy is still held while it is put in place.
    return ColocaArchivo(temporal, ruta, reemplazado);
}

} // namespace orva
