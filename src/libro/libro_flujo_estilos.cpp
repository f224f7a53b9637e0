// The streamed workbook's formats, written as its styles part.
#include "libro/libro_flujo.h"

#include <algorithm>

#include "libro/libro_flujo_interno.h"
#include "platform/colores.h"

namespace orva {

using namespace flujo;

namespace {

// Eight digits, the first two being full opacity: Windows color 255, pure red, gives FFFF0000.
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

// nullptr stands for no line, and Estilos then writes that side as an empty element.
const char* Linea(LineaBorde l) {
    switch (l) {
    case LineaBorde::Fina: return "thin";
    case LineaBorde::Media: return "medium";
    case LineaBorde::Gruesa: return "thick";
    case LineaBorde::Doble: return "double";
    default: return nullptr;
    }
}

} // namespace

// styles.xml: one font, fill, border and number format per format, however
// many repeat (a workbook of this writer holds few formats).
std::string LibroEnFlujo::Estilos() const {
    // Two passes over the formats in the same order: the first writes fonts, fills and borders,
    // the second the xf records that point at them by position. The pieces are gathered in
    // separate strings because each list states its count before its items.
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
        // Formats without a background color add no fill, so fills need a count of their own in
        // the second pass, under this same condition.
        if (e.colorFondo != kSinColor)
            rellenos += "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + Rgb(e.colorFondo) +
                        "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
        bordes += "<border>";
        // The schema fixes this order of sides. Indexing through `orden` keeps each name with its
        // side whatever the values of the enumeration.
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
    // Fills 0 and 1 are reserved by the format (none and gray125) and are written further down, so
    // the first colored format gets 2. `relleno` ends as the total: with two colored formats they
    // take 2 and 3, and the count is 4.
    int relleno = 2, indice = 0;
    for (const Estilo& e : formatos_) {
        int numero = 0;
        if (!e.formatoNumero.empty()) {
            // Numbers below 164 belong to the built-in formats. A code that two formats share is
            // written twice, under two numbers.
            numero = 164 + propios++;
            numeros += "<numFmt numFmtId=\"" + std::to_string(numero) + "\" formatCode=\"";
            Xml(numeros, e.formatoNumero);
            numeros += "\"/>";
        }
        const int fill = e.colorFondo != kSinColor ? relleno++ : 0;
        xfs += "<xf numFmtId=\"" + std::to_string(numero) + "\" fontId=\"" + std::to_string(indice) + "\" fillId=\"" +
               std::to_string(fill) + "\" borderId=\"" + std::to_string(indice) + "\" xfId=\"0\"";
        // Format 0 is the normal style itself, so it has nothing to apply over it.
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
        // With neither value no attribute is written, and readers take the default, bottom.
        if (e.vertical == AlineacionV::Centro) a += " vertical=\"center\"";
        if (e.vertical == AlineacionV::Superior) a += " vertical=\"top\"";
        // 255 means stacked letters and must be tested first, or the next branch would cut it to
        // 90. Upward angles go as they are; downward ones are counted on from 90, so -45 is
        // written 135 and -90 is written 180.
        if (e.orientacion == 255) a += " textRotation=\"255\"";
        else if (e.orientacion > 0) a += " textRotation=\"" + std::to_string(std::min(e.orientacion, 90)) + "\"";
        else if (e.orientacion < 0) a += " textRotation=\"" + std::to_string(90 + std::min(-e.orientacion, 90)) + "\"";
        if (e.ajustaTexto) a += " wrapText=\"1\"";
        // Indents above 15 are written as 15.
        if (e.sangria > 0) a += " indent=\"" + std::to_string(std::min(e.sangria, 15)) + "\"";
        if (e.reduceHastaAjustar) a += " shrinkToFit=\"1\"";
        xfs += a.empty() ? "/>" : "><alignment" + a + "/></xf>";
        ++indice;
    }
    const std::string n = std::to_string(formatos_.size());
    std::string r = kCabeceraXml;
    r += "<styleSheet xmlns=\"" + std::string(kEspacio) + "\">";
    // From here the order of the lists is the schema's. The number formats are left out when there
    // are none, since that list may not be empty.
    if (propios) r += "<numFmts count=\"" + std::to_string(propios) + "\">" + numeros + "</numFmts>";
    r += "<fonts count=\"" + n + "\">" + fuentes + "</fonts>";
    r += "<fills count=\"" + std::to_string(relleno) +
         "\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>" +
         rellenos + "</fills>";
    r += "<borders count=\"" + n + "\">" + bordes + "</borders>";
    // The single base record that the xfId="0" of the cell formats and of the Normal style refers
    // to.
    r += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
    // A cell's style number is a position in this list, so it must follow the order of
    // `formatos_`, whose positions Formato handed out.
    r += "<cellXfs count=\"" + n + "\">" + xfs + "</cellXfs>";
    r += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
    return r;
}

} // namespace orva
