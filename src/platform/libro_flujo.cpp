/*
 * Writes spreadsheet workbooks in the zipped XML (xlsx) format row by row, without holding the
 * cells in memory. A LibroEnFlujo hands out sheets; each sheet gathers XML text in a buffer and
 * passes it in blocks to an EntradaComprimida, which deflates it into a temporary file. Styles met
 * on the way are numbered in a format table that the whole workbook shares. Cierra ends the
 * sheets, adds the index and style parts, joins the compressed pieces into a ZIP beside the
 * destination and then puts it in place. Within a sheet, rows must come in ascending order, and so
 * must the cells of a row.
 */
#include "platform/libro_flujo.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/archivos.h"
#include "platform/colores.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

namespace {

// Longest text that a cell may hold. PonTexto cuts to it before the conversion to UTF-8, while one
// byte is still one character.
constexpr size_t kLargoCelda = 32767;
// Used both as the buffer size at which a sheet hands its XML to the compressor and as the chunk
// in which compressed bytes are copied.
constexpr size_t kBloque = 1 << 18;
// The width the spreadsheet gives a column that has none of its own.
constexpr double kAnchoNormal = 8.43;

// A width in characters as the file stores it (the spreadsheet adds the padding
// of its default font: 7 pixels a digit and 5 around).
double AnchoEnArchivo(double ancho) {
    // Below one character the scale is 12 pixels a character with no padding, and both branches
    // give 12 pixels at exactly 1. The result is cut to 1/256 of a character. For 8.43:
    // floor(59.51) + 5 = 64 pixels, 64 / 7 * 256 = 2340.57, so 2340 / 256 = 9.140625 is stored.
    if (ancho <= 0) return 0;
    const double pixeles = ancho < 1 ? std::floor(ancho * 12 + 0.5) : std::floor(ancho * 7 + 0.5) + 5;
    return std::floor(pixeles / 7 * 256) / 256;
}

// std::to_chars gives the shortest text that reads back as the same double, and its decimal point
// does not depend on the locale, as the XML needs. A double in that form takes at most 24
// characters, so the buffer is large enough.
void Numero(std::string& r, double v) {
    char b[32];
    const auto fin = std::to_chars(b, b + sizeof b, v).ptr;
    r.append(b, fin);
}

void Entero(std::string& r, long long v) {
    char b[24];
    const auto fin = std::to_chars(b, b + sizeof b, v).ptr;
    r.append(b, fin);
}

// Windows-1252 text as the content of an XML element or attribute: UTF-8, the
// markup characters as entities, and the control characters that XML cannot hold
// in the spreadsheet's "_xHHHH_" form.
void Xml(std::string& r, std::string_view texto) {
    for (char c : texto) {
        // Plain char may be signed, so the range tests below and the shifts into the hex table
        // need the unsigned value.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '&': r += "&amp;"; continue;
        case '<': r += "&lt;"; continue;
        case '>': r += "&gt;"; continue;
        case '"': r += "&quot;"; continue;
        default: break;
        }
        // Tab, line feed and carriage return are allowed in XML and pass as they are. Byte 0x01
        // becomes "_x0001_": the first two digits are fixed because the value is under 0x20.
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            static const char hex[] = "0123456789ABCDEF";
            r += "_x00";
            r += hex[u >> 4];
            r += hex[u & 15];
            r += '_';
        } else if (u < 0x80) {
            r += c;
        } else {
            r += Cp1252AUtf8(std::string_view(&c, 1));
        }
    }
}

// Eight hex digits with the opaque alpha first: red 255, green 0, blue 0 gives "FFFF0000".
std::string Rgb(long color) {
    const ColorRgb c = RgbDeColorWindows(color);
    static const char hex[] = "0123456789ABCDEF";
    std::string r = "FF";
    for (uint8_t x : {c.r, c.g, c.b}) {
        r += hex[x >> 4];
        r += hex[x & 15];
    }
    return r;
}

// The null result for any other value tells Estilos to write the side as an empty element, with no
// style and no colour.
const char* Linea(LineaBorde l) {
    switch (l) {
    case LineaBorde::Fina: return "thin";
    case LineaBorde::Media: return "medium";
    case LineaBorde::Gruesa: return "thick";
    case LineaBorde::Doble: return "double";
    default: return nullptr;
    }
}

const char* kCabeceraXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* kEspacio = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* kRelaciones = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

} // namespace

// One file of the package, deflated as it is written into a file of its own
// that is gone from the folder as soon as it is made.
class EntradaComprimida {
public:
    EntradaComprimida(std::string nombre, const fs::path& carpeta) : nombre_(std::move(nombre)) {
        const fs::path ruta = ArchivoTemporalUnico(carpeta, ".orva-xlsx", ".tmp");
        archivo_ = std::fopen(ruta.c_str(), "w+b");
        std::error_code ec;
        // On POSIX systems the open stream keeps the data reachable after the name is removed, and
        // the space is freed when the stream is closed. Nothing is left in the folder even if the
        // program dies midway.
        fs::remove(ruta, ec);
        if (!archivo_) throw std::system_error(errno, std::generic_category(), "No se pudo crear un archivo temporal");
        // Negative window bits ask zlib for a raw deflate stream, without its own header and
        // checksum, which is what a ZIP entry holds. Level 1 favours speed over size.
        if (deflateInit2(&z_, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            // The destructor does not run for an object whose constructor throws, so the stream
            // has to be closed here.
            std::fclose(archivo_);
            throw std::runtime_error("No se pudo comprimir el libro");
        }
    }
    ~EntradaComprimida() {
        deflateEnd(&z_);
        if (archivo_) std::fclose(archivo_);
    }
    void Escribe(std::string_view datos) { Comprime(datos, Z_NO_FLUSH); }
    // Must be called once, after the last Escribe: zlib holds back pending output until then, so
    // the compressed size and the file's content are final only afterwards.
    void Termina() { Comprime({}, Z_FINISH); }

    const std::string& Nombre() const { return nombre_; }
    uint32_t Crc() const { return static_cast<uint32_t>(crc_); }
    uint64_t Largo() const { return largo_; }
    uint64_t Comprimido() const { return comprimido_; }
    // Write errors are remembered instead of thrown, so the writing calls need no checks of their
    // own. Cierra asks for this before it uses the entry.
    bool Fallo() const { return fallo_; }
    // Copies the deflated bytes to `destino`.
    bool CopiaA(std::FILE* destino) {
        // A stream open for both writing and reading needs a flush or a seek between the two, and
        // the copy has to start at the first byte.
        if (std::fflush(archivo_) != 0 || std::fseek(archivo_, 0, SEEK_SET) != 0) return false;
        std::vector<char> b(kBloque);
        size_t n;
        while ((n = std::fread(b.data(), 1, b.size(), archivo_)) > 0)
            if (std::fwrite(b.data(), 1, n, destino) != n) return false;
        return !std::ferror(archivo_);
    }

private:
    void Comprime(std::string_view datos, int modo) {
        // (A null buffer would restart the sum.)
        if (!datos.empty())
            crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(datos.data()), static_cast<uInt>(datos.size()));
        largo_ += datos.size();
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.data()));
        z_.avail_in = static_cast<uInt>(datos.size());
        unsigned char salida[1 << 16];
        int r;
        // A full output buffer means that deflate may have more to give, so it is called again
        // until it leaves room. When finishing, it also goes on until zlib reports the end of the
        // stream, or an error that more calls would not cure.
        do {
            z_.next_out = salida;
            z_.avail_out = sizeof salida;
            r = deflate(&z_, modo);
            const size_t n = sizeof salida - z_.avail_out;
            if (n && std::fwrite(salida, 1, n, archivo_) != n) fallo_ = true;
            comprimido_ += n;
        } while (z_.avail_out == 0 || (modo == Z_FINISH && r != Z_STREAM_END && r != Z_STREAM_ERROR));
    }

    std::string nombre_;
    std::FILE* archivo_ = nullptr;
    z_stream z_{};
    uLong crc_ = crc32(0, nullptr, 0);
    // Wider than the 32-bit fields of the ZIP headers, so that Cierra can tell when an entry has
    // outgrown them instead of seeing a wrapped value.
    uint64_t largo_ = 0, comprimido_ = 0;
    bool fallo_ = false;
};

// ---- Sheets ----------------------------------------------------------------

HojaEnFlujo::HojaEnFlujo(LibroEnFlujo& libro, const Hoja& modelo, std::string nombre, double altoFilas, bool activa)
    : libro_(libro), modelo_(modelo), nombre_(std::move(nombre)) {
    // The new sheet is not yet in hojas_ at this point, so size() + 1 is its own number: the first
    // is sheet1.xml. Cierra builds the same names from the position in hojas_, and the two must
    // agree.
    xml_ = libro.NuevaEntrada("xl/worksheets/sheet" + std::to_string(libro.hojas_.size() + 1) + ".xml");
    // Cache from the model's style index to the workbook's format number, with UINT32_MAX for
    // those not looked up yet. It is sized once here, so the indices used in Celda must be below
    // the style count of this moment.
    estilos_.assign(modelo.Estilos().size(), UINT32_MAX);
    std::string& b = buffer_;
    b = kCabeceraXml;
    b += "<worksheet xmlns=\"";
    b += kEspacio;
    b += "\" xmlns:r=\"";
    b += kRelaciones;
    b += "\"><sheetViews><sheetView workbookViewId=\"0\"";
    if (activa) b += " tabSelected=\"1\"";
    b += ">";
    // Cell A1 is what the spreadsheet selects by default, so it needs no element.
    if (modelo.seleccionFila != 1 || modelo.seleccionColumna != 1) {
        const std::string celda = NombreCelda(modelo.seleccionFila, modelo.seleccionColumna);
        b += "<selection activeCell=\"" + celda + "\" sqref=\"" + celda + "\"/>";
    }
    b += "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"";
    // A negative height means that the caller asked for none. The format still requires the
    // attribute, so 15 is written without the custom mark.
    Numero(b, altoFilas >= 0 ? altoFilas : 15);
    b += altoFilas >= 0 ? "\" customHeight=\"1\"/>" : "\"/>";

    // Columns: runs of equal width and style, then the sheet's style over the rest.
    auto estiloColumna = [&](int c) {
        const uint32_t e = modelo.EstiloColumna(c);
        return e == Hoja::kSinEstilo ? modelo.EstiloHoja() : e;
    };
    std::string cols;
    // A negative width stands for "not defined": the normal width is written, but without
    // customWidth. kSinEstilo is not an index and must be tested before looking into the style
    // table.
    auto col = [&](int c1, int c2, double ancho, uint32_t e) {
        cols += "<col min=\"" + std::to_string(c1) + "\" max=\"" + std::to_string(c2) + "\" width=\"";
        Numero(cols, AnchoEnArchivo(ancho >= 0 ? ancho : kAnchoNormal));
        cols += "\"";
        if (e != Hoja::kSinEstilo) cols += " style=\"" + std::to_string(libro_.Formato(modelo.Estilos()[e])) + "\"";
        if (ancho >= 0) cols += " customWidth=\"1\"";
        cols += "/>";
    };
    const int ultima = modelo.UltimaColumnaDefinida();
    // With columns 1 to 3 and 5 of width 10 and column 4 undefined, this gives one element for 1-3
    // and one for 5. Column 4 gets none unless the sheet has a style, and then it appears with
    // that style and the normal width.
    for (int c = 1; c <= ultima;) {
        const double ancho = modelo.AnchoColumna(c);
        const uint32_t e = estiloColumna(c);
        int fin = c;
        while (fin < ultima && modelo.AnchoColumna(fin + 1) == ancho && estiloColumna(fin + 1) == e) ++fin;
        if (ancho >= 0 || e != Hoja::kSinEstilo) col(c, fin, ancho, e);
        c = fin + 1;
    }
    if (modelo.EstiloHoja() != Hoja::kSinEstilo && ultima < kColumnasHoja)
        col(ultima + 1, kColumnasHoja, -1, modelo.EstiloHoja());
    // The schema does not admit an empty cols element, and wants it before sheetData.
    if (!cols.empty()) b += "<cols>" + cols + "</cols>";
    b += "<sheetData>";
}

// Defined here, where EntradaComprimida is a complete type, because destroying the pointer to it
// requires that.
HojaEnFlujo::~HojaEnFlujo() = default;

// Rows that the model gives a height or a style of their own are written even
// without cells, as the model's writer writes them.
bool HojaEnFlujo::FilaDefinida(int fila) const {
    return modelo_.AltoFila(fila) >= 0 || modelo_.EstiloFila(fila) != Hoja::kSinEstilo;
}

// Does nothing to the XML when no row is open, so Fila and Termina can call it without checking.
// The buffer is also emptied here, which keeps long runs of rows without cells from piling up.
void HojaEnFlujo::CierraFila() {
    if (filaAbierta_) buffer_ += "</row>";
    filaAbierta_ = false;
    if (buffer_.size() >= kBloque) {
        xml_->Escribe(buffer_);
        buffer_.clear();
    }
}

// Opens a row after writing the skipped ones that the model defines. If row 3 was the last, the
// model defines 5 and 10 and row 8 is asked for, then 5 is written empty and 8 is opened, while 10
// waits for a later call or for Termina. A row number at or below the last one would break the
// ascending order that the format expects.
void HojaEnFlujo::Fila(int fila) {
    CierraFila();
    const int ultima = std::min(fila - 1, modelo_.UltimaFilaDefinida());
    for (int f = fila_ + 1; f <= ultima; ++f)
        if (FilaDefinida(f)) {
            AbreFila(f);
            CierraFila();
        }
    AbreFila(fila);
}

void HojaEnFlujo::AbreFila(int fila) {
    fila_ = fila;
    // With zero here, a first cell in column 1 counts as following the last one and needs no
    // reference.
    columna_ = 0;
    filaAbierta_ = true;
    std::string& b = buffer_;
    b += "<row r=\"";
    Entero(b, fila);
    b += "\"";
    const uint32_t e = modelo_.EstiloFila(fila);
    // Row styles go straight to Formato, which may add a new format. This can happen as late as
    // Termina, so the style part cannot be built before the sheets are ended.
    if (e != Hoja::kSinEstilo) {
        b += " s=\"";
        Entero(b, libro_.Formato(modelo_.Estilos()[e]));
        b += "\" customFormat=\"1\"";
    }
    if (const double alto = modelo_.AltoFila(fila); alto >= 0) {
        b += " ht=\"";
        Numero(b, alto);
        b += "\" customHeight=\"1\"";
    }
    b += ">";
}

// The start of a cell: its place when it does not follow the last one, and its format.
void HojaEnFlujo::Celda(int columna, const char* tipo) {
    std::string& b = buffer_;
    b += "<c";
    // A cell without a reference is taken to be the one after the previous cell. In row 4 after
    // column 2, column 3 is written without one and column 7 as "G4".
    if (columna != columna_ + 1) b += " r=\"" + NombreCelda(fila_, columna) + "\"";
    columna_ = columna;
    const uint32_t e = modelo_.IndiceEstilo(fila_, columna);
    if (e != Hoja::kSinEstilo) {
        // Formato searches a list and compares whole styles, so each style of the model is looked
        // up once per sheet and not once per cell.
        uint32_t& f = estilos_[e];
        if (f == UINT32_MAX) f = libro_.Formato(modelo_.Estilos()[e]);
        // A cell without the attribute already uses format 0, the default one.
        if (f != 0) {
            b += " s=\"";
            Entero(b, f);
            b += "\"";
        }
    }
    // The tag is still open here. The caller's text completes it, either with "/>" for an empty
    // cell or with a type and the start of the content, which the caller must then close.
    b += tipo;
}

void HojaEnFlujo::PonTexto(int columna, std::string_view texto) {
    texto = texto.substr(0, kLargoCelda);
    // The text goes inside the sheet itself and not in a shared string table, which would have to
    // stay in memory until the end.
    Celda(columna, " t=\"inlineStr\"><is><t");
    // Blanks at either end are kept only when the text says so.
    if (!texto.empty() && (texto.front() == ' ' || texto.back() == ' ' || texto.front() == '\n' || texto.back() == '\n'))
        buffer_ += " xml:space=\"preserve\"";
    buffer_ += ">";
    Xml(buffer_, texto);
    buffer_ += "</t></is></c>";
    // The cut may fall in the middle of a row. That is harmless, because the compressor sees one
    // continuous text and the row's closing tag comes in a later block.
    if (buffer_.size() >= kBloque) {
        xml_->Escribe(buffer_);
        buffer_.clear();
    }
}

// No type attribute is written, since a cell's value is a number by default.
void HojaEnFlujo::PonNumero(int columna, double numero) {
    Celda(columna, "><v>");
    Numero(buffer_, numero);
    buffer_ += "</v></c>";
    if (buffer_.size() >= kBloque) {
        xml_->Escribe(buffer_);
        buffer_.clear();
    }
}

// Writes the defined rows that lie after the last one used, closes the document and finishes the
// compression. Cierra calls it once for each sheet, and no row or cell may be added afterwards.
void HojaEnFlujo::Termina() {
    CierraFila();
    for (int f = fila_ + 1; f <= modelo_.UltimaFilaDefinida(); ++f)
        if (FilaDefinida(f)) {
            AbreFila(f);
            CierraFila();
        }
    buffer_ += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
               "footer=\"0.3\"/></worksheet>";
    xml_->Escribe(buffer_);
    buffer_.clear();
    xml_->Termina();
}

// ---- The workbook ------------------------------------------------------------

LibroEnFlujo::LibroEnFlujo() : formatos_(1) {}
LibroEnFlujo::~LibroEnFlujo() = default;

std::unique_ptr<EntradaComprimida> LibroEnFlujo::NuevaEntrada(std::string nombre) {
    // The folder is asked for with the first entry and then kept for the rest.
    if (carpetaTemporal_.empty()) carpetaTemporal_ = CarpetaTemporal();
    return std::make_unique<EntradaComprimida>(std::move(nombre), carpetaTemporal_);
}

// The returned reference stays valid when more sheets are added, because the vector holds
// pointers, and ends when Cierra clears the list. Only the first sheet finds hojas_ empty and is
// marked as selected, in step with the activeTab 0 that Cierra writes.
HojaEnFlujo& LibroEnFlujo::AgregaHoja(const Hoja& modelo, double altoFilas) {
    const std::string nombre = NombreHojaValido(modelo.Nombre(), nombres_);
    nombres_.push_back(nombre);
    hojas_.push_back(std::make_unique<HojaEnFlujo>(*this, modelo, nombre, altoFilas, hojas_.empty()));
    return *hojas_.back();
}

void LibroEnFlujo::CopiaHoja(const Hoja& modelo) {
    HojaEnFlujo& h = AgregaHoja(modelo);
    for (int f = 1; f <= modelo.UltimaFila(); ++f) {
        const int columnas = modelo.ColumnasEnFila(f);
        bool empezada = false;
        for (int c = 1; c <= columnas; ++c) {
            if (!modelo.CeldaPresente(f, c)) continue;
            const Valor v = modelo.LeeValor(f, c);
            // The row is opened at its first present cell. Rows with none are left to Fila and
            // Termina, which write them only if the model defines them.
            if (!empezada) h.Fila(f);
            empezada = true;
            // Formulas are written as their text and are not calculated. Any other kind of value
            // leaves an empty cell that carries just its format.
            if (v.tipo == TipoValor::Numero) h.PonNumero(c, v.numero);
            else if (v.tipo == TipoValor::Texto || v.tipo == TipoValor::Formula) h.PonTexto(c, v.texto);
            else h.Celda(c, "/>");
        }
    }
}

// Returns the position of an equal style, or appends it. Positions never change because the list
// only grows, so numbers already written in a sheet remain right, and equal styles from different
// sheets share one. The same position is the entry's place in cellXfs.
uint32_t LibroEnFlujo::Formato(const Estilo& e) {
    const auto it = std::find(formatos_.begin(), formatos_.end(), e);
    if (it != formatos_.end()) return static_cast<uint32_t>(it - formatos_.begin());
    formatos_.push_back(e);
    return static_cast<uint32_t>(formatos_.size() - 1);
}

// styles.xml: one font, fill, border and number format per format, however
// many repeat (a workbook of this writer holds few formats).
std::string LibroEnFlujo::Estilos() const {
    std::string numeros, fuentes, rellenos, bordes, xfs;
    int propios = 0;
    for (const Estilo& e : formatos_) {
        fuentes += "<font>";
        if (e.negrita) fuentes += "<b/>";
        if (e.cursiva) fuentes += "<i/>";
        if (e.subrayado) fuentes += "<u/>";
        fuentes += "<sz val=\"";
        Numero(fuentes, e.tamano);
        fuentes += "\"/>";
        if (e.colorLetra != kSinColor) fuentes += "<color rgb=\"" + Rgb(e.colorLetra) + "\"/>";
        fuentes += "<name val=\"";
        Xml(fuentes, e.fuente);
        fuentes += "\"/><family val=\"2\"/></font>";
        // Only formats with a background add a fill, so fills, unlike fonts and borders, do not
        // share the format's index. The second loop must count them under the same condition and
        // in the same order.
        if (e.colorFondo != kSinColor)
            rellenos += "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + Rgb(e.colorFondo) +
                        "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
        bordes += "<border>";
        // The schema fixes this order of the sides, whatever order the enumeration has.
        const LadoBorde orden[4] = {BordeIzquierdo, BordeDerecho, BordeSuperior, BordeInferior};
        const char* nombres[4] = {"left", "right", "top", "bottom"};
        for (int i = 0; i < 4; ++i) {
            const Borde& bo = e.bordes[orden[i]];
            const char* l = Linea(bo.linea);
            bordes += "<" + std::string(nombres[i]);
            if (l) {
                bordes += " style=\"" + std::string(l) + "\">";
                bordes += bo.color != kSinColor ? "<color rgb=\"" + Rgb(bo.color) + "\"/>" : "<color auto=\"1\"/>";
                bordes += "</" + std::string(nombres[i]) + ">";
            } else {
                bordes += "/>";
            }
        }
        bordes += "<diagonal/></border>";
    }
    // Fills 0 and 1 are reserved by the format for "none" and "gray125", so the first own fill is
    // 2. If formats 1 and 3 of four have a background, the fill numbers are 0, 2, 0, 3 and relleno
    // ends at 4, the total count including the reserved ones.
    int relleno = 2, indice = 0;
    for (const Estilo& e : formatos_) {
        int numero = 0;
        if (!e.formatoNumero.empty()) {
            // Numbers below 164 belong to the built-in formats. The first custom one gets 164, the
            // next 165, and a style without a number format keeps 0, the general one.
            numero = 164 + propios++;
            numeros += "<numFmt numFmtId=\"" + std::to_string(numero) + "\" formatCode=\"";
            Xml(numeros, e.formatoNumero);
            numeros += "\"/>";
        }
        const int fill = e.colorFondo != kSinColor ? relleno++ : 0;
        xfs += "<xf numFmtId=\"" + std::to_string(numero) + "\" fontId=\"" + std::to_string(indice) + "\" fillId=\"" +
               std::to_string(fill) + "\" borderId=\"" + std::to_string(indice) + "\" xfId=\"0\"";
        if (indice > 0) xfs += " applyFont=\"1\" applyBorder=\"1\" applyAlignment=\"1\"";
        if (numero) xfs += " applyNumberFormat=\"1\"";
        if (fill) xfs += " applyFill=\"1\"";
        std::string a;
        switch (e.horizontal) {
        case AlineacionH::Izquierda: a += " horizontal=\"left\""; break;
        case AlineacionH::Centro: a += " horizontal=\"center\""; break;
        case AlineacionH::Derecha: a += " horizontal=\"right\""; break;
        case AlineacionH::Justificada: a += " horizontal=\"justify\""; break;
        default: break;
        }
        if (e.vertical == AlineacionV::Centro) a += " vertical=\"center\"";
        if (e.vertical == AlineacionV::Superior) a += " vertical=\"top\"";
        // 255 means stacked letters. Angles upwards are written as they are, up to 90, and
        // downward ones as 90 plus the angle: -45 becomes 135, and -120 is limited to 180.
        if (e.orientacion == 255) a += " textRotation=\"255\"";
        else if (e.orientacion > 0) a += " textRotation=\"" + std::to_string(std::min(e.orientacion, 90)) + "\"";
        else if (e.orientacion < 0) a += " textRotation=\"" + std::to_string(90 + std::min(-e.orientacion, 90)) + "\"";
        if (e.ajustaTexto) a += " wrapText=\"1\"";
        if (e.sangria > 0) a += " indent=\"" + std::to_string(std::min(e.sangria, 15)) + "\"";
        if (e.reduceHastaAjustar) a += " shrinkToFit=\"1\"";
        xfs += a.empty() ? "/>" : "><alignment" + a + "/></xf>";
        ++indice;
    }
    const std::string n = std::to_string(formatos_.size());
    std::string r = kCabeceraXml;
    r += "<styleSheet xmlns=\"" + std::string(kEspacio) + "\">";
    if (propios) r += "<numFmts count=\"" + std::to_string(propios) + "\">" + numeros + "</numFmts>";
    r += "<fonts count=\"" + n + "\">" + fuentes + "</fonts>";
    r += "<fills count=\"" + std::to_string(relleno) +
         "\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>" +
         rellenos + "</fills>";
    r += "<borders count=\"" + n + "\">" + bordes + "</borders>";
    r += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
    r += "<cellXfs count=\"" + n + "\">" + xfs + "</cellXfs>";
    r += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
    return r;
}

namespace {

// ZIP numbers are stored low byte first: 0x1234 gives the bytes 34 12. Building them by shifts
// keeps the result independent of the machine's byte order.
void Pon16(std::string& r, uint32_t v) {
    r += static_cast<char>(v & 0xFF);
    r += static_cast<char>((v >> 8) & 0xFF);
}
void Pon32(std::string& r, uint32_t v) {
    Pon16(r, v & 0xFFFF);
    Pon16(r, v >> 16);
}

} // namespace

// Failures inside the try block come back as a message and not as an exception. Once there are
// sheets, the call uses them up whether it succeeds or not, and references from AgregaHoja are no
// longer valid after it.
std::string LibroEnFlujo::Cierra(const fs::path& ruta) {
    const std::string error = "No se pudo grabar el libro " + TextoDeRuta(ruta);
    if (hojas_.empty()) return error + ": no tiene hojas";
    fs::path temporal;
    std::FILE* zip = nullptr;
    try {
        std::vector<std::unique_ptr<EntradaComprimida>> partes;
        // Makes a complete small part in one go; the sheets, in contrast, have been growing in
        // their own entries since they were added.
        auto parte = [&](std::string nombre, const std::string& texto) {
            partes.push_back(NuevaEntrada(std::move(nombre)));
            partes.back()->Escribe(texto);
            partes.back()->Termina();
        };
        std::string tipos = kCabeceraXml;
        tipos += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Override PartName=\"/xl/workbook.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                 "<Override PartName=\"/xl/styles.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
        std::string hojas, relaciones;
        for (size_t i = 0; i < hojas_.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            tipos += "<Override PartName=\"/xl/worksheets/sheet" + n +
                     ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
            hojas += "<sheet name=\"";
            Xml(hojas, hojas_[i]->Nombre());
            hojas += "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
            relaciones += "<Relationship Id=\"rId" + n +
                          "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                          "Target=\"worksheets/sheet" + n + ".xml\"/>";
        }
        tipos += "</Types>";
        // The sheets take rId1 up to their count, so the styles get the next number: with three
        // sheets, rId4.
        relaciones += "<Relationship Id=\"rId" + std::to_string(hojas_.size() + 1) +
                      "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                      "Target=\"styles.xml\"/>";
        parte("[Content_Types].xml", tipos);
        parte("_rels/.rels", std::string(kCabeceraXml) +
                                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                 "<Relationship Id=\"rId1\" "
                                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                 "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
        parte("xl/workbook.xml", std::string(kCabeceraXml) + "<workbook xmlns=\"" + kEspacio + "\" xmlns:r=\"" +
                                     kRelaciones + "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>" +
                                     hojas + "</sheets></workbook>");
        parte("xl/_rels/workbook.xml.rels",
              std::string(kCabeceraXml) +
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                  relaciones + "</Relationships>");
        // The sheets must be ended before the styles are built, because their last rows can still
        // add formats. In the other order, those rows would point past the end of cellXfs.
        for (auto& h : hojas_) h->Termina();
        parte("xl/styles.xml", Estilos());

        // The new file is made in the destination's own folder, so that putting it in place need
        // not cross file systems. A bare file name has no parent path and means the current
        // folder.
        const fs::path carpeta = ruta.has_parent_path() ? ruta.parent_path() : fs::path(".");
        temporal = ArchivoTemporalUnico(carpeta, "." + ruta.filename().string() + ".", ".tmp");
        zip = std::fopen(temporal.c_str(), "wb");
        if (!zip) throw std::system_error(errno, std::generic_category());
        std::vector<EntradaComprimida*> todas;
        for (auto& p : partes) todas.push_back(p.get());
        for (auto& h : hojas_) todas.push_back(h->xml_.get());
        std::string central;
        uint64_t posicion = 0;
        for (EntradaComprimida* e : todas) {
            if (e->Fallo()) throw std::runtime_error("no se pudo escribir un archivo temporal");
            // Sizes and offsets have 32 bits in this form of ZIP, and 0xFFFFFFFF itself is
            // reserved as the sign of the extended one, so reaching it is already too much.
            if (e->Largo() >= 0xFFFFFFFFu || e->Comprimido() >= 0xFFFFFFFFu || posicion >= 0xFFFFFFFFu)
                throw std::runtime_error("una hoja pasa de 4 GB");
            std::string cabeza;
            // The local header goes before the data and holds its checksum and sizes. They are
            // known by now because each entry was compressed to its own file first, so no trailing
            // descriptor is needed and the flags stay 0. Method 8 is deflate.
            Pon32(cabeza, 0x04034b50);
            Pon16(cabeza, 20);
            Pon16(cabeza, 0);
            Pon16(cabeza, 8);
            Pon16(cabeza, 0);        // 00:00
            Pon16(cabeza, 0x21);     // 1 January 1980
            Pon32(cabeza, e->Crc());
            Pon32(cabeza, static_cast<uint32_t>(e->Comprimido()));
            Pon32(cabeza, static_cast<uint32_t>(e->Largo()));
            Pon16(cabeza, static_cast<uint32_t>(e->Nombre().size()));
            Pon16(cabeza, 0);
            central += std::string("\x50\x4b\x01\x02", 4);
            Pon16(central, 20);
            // The directory entry repeats the local header's fields after its 4-byte signature.
            // This has to be taken before the name is added to cabeza, since here other fields
            // come between them.
            central += cabeza.substr(4);
            Pon16(central, 0);   // comment
            Pon16(central, 0);   // disk
            Pon16(central, 0);   // internal attributes
            Pon32(central, 0);   // external attributes
            // Where this entry's local header starts, so it must be stored before posicion moves
            // on to the next one.
            Pon32(central, static_cast<uint32_t>(posicion));
            central += e->Nombre();
            cabeza += e->Nombre();
            if (std::fwrite(cabeza.data(), 1, cabeza.size(), zip) != cabeza.size() || !e->CopiaA(zip))
                throw std::runtime_error("no se pudo escribir el archivo");
            posicion += cabeza.size() + e->Comprimido();
        }
        std::string fin;
        Pon32(fin, 0x06054b50);
        Pon16(fin, 0);
        Pon16(fin, 0);
        Pon16(fin, static_cast<uint32_t>(todas.size()));
        Pon16(fin, static_cast<uint32_t>(todas.size()));
        // The directory's size is measured before the closing record is appended to it. Its offset
        // is posicion, which by now is the end of the last entry.
        Pon32(fin, static_cast<uint32_t>(central.size()));
        Pon32(fin, static_cast<uint32_t>(posicion));
        Pon16(fin, 0);
        central += fin;
        if (std::fwrite(central.data(), 1, central.size(), zip) != central.size() || std::fclose(zip) != 0) {
            zip = nullptr;
            throw std::runtime_error("no se pudo escribir el archivo");
        }
        zip = nullptr;
    } catch (const std::exception& e) {
        if (zip) std::fclose(zip);
        std::error_code ec;
        if (!temporal.empty()) fs::remove(temporal, ec);
        // The sheets are dropped on failure too: some may already be finished and could not take
        // more rows, so a second attempt has to begin with new ones.
        hojas_.clear();
        return error + ": " + Utf8ACp1252(e.what());
    }
    // Frees the sheets and their temporary files before the finished workbook takes the place of
    // the file at ruta, which has been left alone up to here.
    hojas_.clear();
    return ReemplazaArchivo(temporal, ruta);
}

} // namespace orva
