#include "libro/libro_flujo.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "libro/libro_archivos.h"
#include "libro/zip_flujo.h"
#include "platform/archivos.h"
#include "platform/colores.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

namespace {

constexpr size_t kBloque = 1 << 18;
// The width the spreadsheet gives a column that has none of its own.
constexpr double kAnchoNormal = 8.43;

// A width in characters as the file stores it (the spreadsheet adds the padding
// of its default font: 7 pixels a digit and 5 around).
double AnchoEnArchivo(double ancho) {
    if (ancho <= 0) return 0;
    const double pixeles = ancho < 1 ? std::floor(ancho * 12 + 0.5) : std::floor(ancho * 7 + 0.5) + 5;
    return std::floor(pixeles / 7 * 256) / 256;
}

// As the cells write them (widths and heights too).
void Numero(std::string& r, double v) {
    char b[32];
    r.append(b, NumeroXlsx(b, v));
}

void Entero(std::string& r, long long v) {
    char b[24];
    const auto fin = std::to_chars(b, b + sizeof b, v).ptr;
    r.append(b, fin);
}

// Windows-1252 text as the content of an XML element or attribute: UTF-8, the
// markup characters as entities, and the control characters that XML cannot hold
// in the spreadsheet's "_xHHHH_" form. In a cell's text (`celda`) a literal
// "_xHHHH_" has its "_" so written too ("_x005F_"), or readers would take it
// for a character, and a CR is a character reference, which XML keeps (a
// literal one reads as a LF).
void Xml(std::string& r, std::string_view texto, bool celda = false) {
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '&': r += "&amp;"; continue;
        case '<': r += "&lt;"; continue;
        case '>': r += "&gt;"; continue;
        case '"': r += "&quot;"; continue;
        default: break;
        }
        if (celda && c == '\r') {
            r += "&#13;";
        } else if (celda && c == '_' && EscapeXlsxEn(texto, i)) {
            r += "_x005F_";
        } else if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') {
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

// ---- Sheets ----------------------------------------------------------------

HojaEnFlujo::HojaEnFlujo(LibroEnFlujo& libro, const Hoja& modelo, std::string nombre, double altoFilas, bool activa)
    : libro_(libro), modelo_(modelo), nombre_(std::move(nombre)) {
    xml_ = libro.NuevaEntrada("xl/worksheets/sheet" + std::to_string(libro.hojas_.size() + 1) + ".xml");
    estilos_.assign(modelo.Estilos().size(), UINT32_MAX);
    // The head waits for the end, when the used range is known; the rows go on now.
    std::string& b = cabeza_;
    b = "<sheetViews><sheetView workbookViewId=\"0\"";
    if (activa) b += " tabSelected=\"1\"";
    b += ">";
    if (modelo.seleccionFila != 1 || modelo.seleccionColumna != 1) {
        const std::string celda = NombreCelda(modelo.seleccionFila, modelo.seleccionColumna);
        b += "<selection activeCell=\"" + celda + "\" sqref=\"" + celda + "\"/>";
    }
    b += "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"";
    Numero(b, altoFilas >= 0 ? altoFilas : 15);
    b += altoFilas >= 0 ? "\" customHeight=\"1\"/>" : "\"/>";

    // Columns: runs of equal width and style, then the sheet's style over the rest.
    auto estiloColumna = [&](int c) {
        const uint32_t e = modelo.EstiloColumna(c);
        return e == Hoja::kSinEstilo ? modelo.EstiloHoja() : e;
    };
    std::string cols;
    auto col = [&](int c1, int c2, double ancho, uint32_t e) {
        cols += "<col min=\"" + std::to_string(c1) + "\" max=\"" + std::to_string(c2) + "\" width=\"";
        Numero(cols, AnchoEnArchivo(ancho >= 0 ? ancho : kAnchoNormal));
        cols += "\"";
        if (e != Hoja::kSinEstilo) cols += " style=\"" + std::to_string(libro_.Formato(modelo.Estilos()[e])) + "\"";
        if (ancho >= 0) cols += " customWidth=\"1\"";
        cols += "/>";
    };
    const int ultima = modelo.UltimaColumnaDefinida();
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
    if (!cols.empty()) b += "<cols>" + cols + "</cols>";
    b += "<sheetData>";
}

HojaEnFlujo::~HojaEnFlujo() = default;

// Rows that the model gives a height or a style of their own are written even
// without cells, as the model's writer writes them.
bool HojaEnFlujo::FilaDefinida(int fila) const {
    return modelo_.AltoFila(fila) >= 0 || modelo_.EstiloFila(fila) != Hoja::kSinEstilo;
}

void HojaEnFlujo::Vuelca() {
    if (buffer_.size() < kBloque) return;
    xml_->Escribe(buffer_);
    buffer_.clear();
}

void HojaEnFlujo::CierraFila() {
    if (filaAbierta_) buffer_ += "</row>";
    filaAbierta_ = false;
    Vuelca();
}

void HojaEnFlujo::Fila(int fila) {
    if (!libro_.error_.empty()) return;
    const int limite = libro_.limites_.Filas;
    if (fila > limite || fila < 1)
        return libro_.Rechaza("la fila " + TextoEntero(fila) + " de la hoja \"" + nombre_ + "\" pasa de las " +
                              TextoEntero(limite) + " filas de una hoja");
    if (fila <= fila_)
        return libro_.Rechaza("la fila " + TextoEntero(fila) + " de la hoja \"" + nombre_ +
                              "\" llega después de la fila " + TextoEntero(fila_));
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
    columna_ = 0;
    filaAbierta_ = true;
    std::string& b = buffer_;
    b += "<row r=\"";
    Entero(b, fila);
    b += "\"";
    const uint32_t e = modelo_.EstiloFila(fila);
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

// The start of a cell: its place when it does not follow the last one, and its
// format. False when the cell is refused (or the workbook already was).
bool HojaEnFlujo::Celda(int columna, const char* tipo) {
    if (!libro_.error_.empty()) return false;
    const int limite = libro_.limites_.Columnas;
    if (!filaAbierta_) {
        libro_.Rechaza("una celda de la hoja \"" + nombre_ + "\" no tiene fila");
        return false;
    }
    if (columna > limite || columna < 1) {
        libro_.Rechaza("la columna " + TextoEntero(columna) + " de la hoja \"" + nombre_ + "\" pasa de las " +
                       TextoEntero(limite) + " columnas de una hoja");
        return false;
    }
    if (columna <= columna_) {
        libro_.Rechaza("la celda " + NombreCelda(fila_, columna) + " de la hoja \"" + nombre_ +
                       "\" llega después de la celda " + NombreCelda(fila_, columna_));
        return false;
    }
    if (filaMin_ == 0) filaMin_ = fila_;
    filaMax_ = fila_;
    if (columnaMin_ == 0 || columna < columnaMin_) columnaMin_ = columna;
    columnaMax_ = std::max(columnaMax_, columna);
    std::string& b = buffer_;
    b += "<c";
    if (columna != columna_ + 1) b += " r=\"" + NombreCelda(fila_, columna) + "\"";
    columna_ = columna;
    const uint32_t e = modelo_.IndiceEstilo(fila_, columna);
    if (e != Hoja::kSinEstilo) {
        uint32_t& f = estilos_[e];
        if (f == UINT32_MAX) f = libro_.Formato(modelo_.Estilos()[e]);
        if (f != 0) {
            b += " s=\"";
            Entero(b, f);
            b += "\"";
        }
    }
    b += tipo;
    return true;
}

void HojaEnFlujo::PonTexto(int columna, std::string_view texto) {
    if (!Celda(columna, " t=\"inlineStr\"><is><t")) return;
    texto = TextoParaCelda(texto, &libro_.cortados_, nombre_, fila_, columna);
    // Blanks at either end are kept only when the text says so.
    if (!texto.empty() && (texto.front() == ' ' || texto.back() == ' ' || texto.front() == '\n' || texto.back() == '\n'))
        buffer_ += " xml:space=\"preserve\"";
    buffer_ += ">";
    Xml(buffer_, texto, true);
    buffer_ += "</t></is></c>";
    Vuelca();
}

void HojaEnFlujo::PonNumero(int columna, double numero) {
    char b[32];
    const size_t n = NumeroXlsx(b, numero);
    // The format has no infinity and no NaN (a reader stops at them).
    if (n == 0) {
        if (Celda(columna, " t=\"e\"><v>#NUM!</v></c>")) Vuelca();
        return;
    }
    if (!Celda(columna, "><v>")) return;
    buffer_.append(b, n);
    buffer_ += "</v></c>";
    Vuelca();
}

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
    // The used range, which readers of large sheets size them by.
    std::string cabeza = kCabeceraXml;
    cabeza += "<worksheet xmlns=\"";
    cabeza += kEspacio;
    cabeza += "\" xmlns:r=\"";
    cabeza += kRelaciones;
    cabeza += "\"><dimension ref=\"";
    if (filaMin_ == 0) {
        cabeza += "A1";
    } else {
        cabeza += NombreCelda(filaMin_, columnaMin_);
        if (filaMax_ != filaMin_ || columnaMax_ != columnaMin_) cabeza += ":" + NombreCelda(filaMax_, columnaMax_);
    }
    cabeza += "\"/>";
    xml_->Antepone(cabeza + cabeza_);
}

// ---- The workbook ------------------------------------------------------------

LibroEnFlujo::LibroEnFlujo(const LimitesLibro& limites) : limites_(limites), formatos_(1) {}
LibroEnFlujo::~LibroEnFlujo() = default;

void LibroEnFlujo::Rechaza(std::string motivo) {
    if (error_.empty()) error_ = std::move(motivo);
}

std::unique_ptr<EntradaComprimida> LibroEnFlujo::NuevaEntrada(std::string nombre) {
    if (carpetaTemporal_.empty()) carpetaTemporal_ = CarpetaTemporal();
    return std::make_unique<EntradaComprimida>(std::move(nombre), carpetaTemporal_);
}

HojaEnFlujo& LibroEnFlujo::AgregaHoja(const Hoja& modelo, double altoFilas, const HojaEnFlujo* despuesDe) {
    const std::string nombre = NombreHojaValido(modelo.Nombre(), nombres_);
    nombres_.push_back(nombre);
    auto hoja = std::make_unique<HojaEnFlujo>(*this, modelo, nombre, altoFilas, hojas_.empty());
    auto lugar = hojas_.end();
    if (despuesDe)
        for (auto it = hojas_.begin(); it != hojas_.end(); ++it)
            if (it->get() == despuesDe) lugar = it + 1;
    return **hojas_.insert(lugar, std::move(hoja));
}

void LibroEnFlujo::CopiaHoja(const Hoja& modelo) {
    HojaEnFlujo& h = AgregaHoja(modelo);
    for (int f = 1; f <= modelo.UltimaFila(); ++f) {
        bool empezada = false;
        for (int c = modelo.SiguienteColumna(f, 0); c > 0; c = modelo.SiguienteColumna(f, c)) {
            if (!modelo.CeldaPresente(f, c)) continue;
            const Valor v = modelo.LeeValor(f, c);
            if (!empezada) h.Fila(f);
            empezada = true;
            if (v.tipo == TipoValor::Numero) h.PonNumero(c, v.numero);
            else if (v.tipo == TipoValor::Texto || v.tipo == TipoValor::Formula) h.PonTexto(c, v.texto);
            else h.Celda(c, "/>");
        }
    }
}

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
        if (e.colorFondo != kSinColor)
            rellenos += "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + Rgb(e.colorFondo) +
                        "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
        bordes += "<border>";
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
    int relleno = 2, indice = 0;
    for (const Estilo& e : formatos_) {
        int numero = 0;
        if (!e.formatoNumero.empty()) {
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

std::string LibroEnFlujo::Cierra(const fs::path& ruta) {
    const std::string error = "No se pudo grabar el libro " + TextoDeRuta(ruta);
    if (!error_.empty()) {
        hojas_.clear();
        return error + ": " + error_;
    }
    if (hojas_.empty()) return error + ": no tiene hojas";
    fs::path temporal;
    std::FILE* zip = nullptr;
    try {
        std::vector<std::unique_ptr<EntradaComprimida>> partes;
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
            // Sheets stand in the workbook's order; their parts are named in the order they were begun.
            const std::string& parteHoja = hojas_[i]->xml_->Nombre();
            tipos += "<Override PartName=\"/" + parteHoja +
                     "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
            hojas += "<sheet name=\"";
            Xml(hojas, hojas_[i]->Nombre());
            hojas += "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
            relaciones += "<Relationship Id=\"rId" + n +
                          "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                          "Target=\"" + parteHoja.substr(3) + "\"/>";
        }
        tipos += "</Types>";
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
        for (auto& h : hojas_) h->Termina();
        parte("xl/styles.xml", Estilos());

        const fs::path carpeta = ruta.has_parent_path() ? ruta.parent_path() : fs::path(".");
        temporal = ArchivoTemporalUnico(carpeta, "." + ruta.filename().string() + ".", ".tmp");
        zip = std::fopen(temporal.c_str(), "wb");
        if (!zip) throw std::system_error(errno, std::generic_category());
        std::vector<EntradaComprimida*> todas;
        for (auto& p : partes) todas.push_back(p.get());
        for (auto& h : hojas_) todas.push_back(h->xml_.get());
        EscribeZip(zip, todas, limites_.Zip32);
        const int cerrado = std::fclose(zip);
        zip = nullptr;
        if (cerrado != 0) throw std::runtime_error("no se pudo escribir el archivo");
    } catch (const std::exception& e) {
        if (zip) std::fclose(zip);
        std::error_code ec;
        if (!temporal.empty()) fs::remove(temporal, ec);
        hojas_.clear();
        return error + ": " + Utf8ACp1252(e.what());
    }
    hojas_.clear();
    return ColocaArchivo(temporal, ruta);
}

} // namespace orva
