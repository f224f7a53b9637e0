// The rows of an .xlsx sheet, parsed a slice at a time as the part inflates and
// handed over one at a time: a row's cells with their values, texts as the
// workbook keeps them and numbers with their formats. Neither reader of a
// workbook holds more of a sheet than a slice of its XML and the row at hand,
// unless it keeps the cells itself.
#include "libro/libro_xlsx.h"

#include "libro/hoja_celdas.h"
#include "libro/libro_formato.h"
#include "libro/libro_xml_trozos.h"
#include "platform/numeros.h"
#include "platform/texto.h"

#include <algorithm>
#include <deque>

namespace orva {

namespace {

// "B3" read fast (a reference of letters then digits); else as any reference is.
bool LeeCelda(std::string_view r, int& fila, int& columna) {
    size_t i = 0;
    long c = 0, f = 0;
    while (i < r.size() && r[i] >= 'A' && r[i] <= 'Z' && c <= kColumnasHoja) c = c * 26 + (r[i++] - 'A' + 1);
    const size_t letras = i;
    while (i < r.size() && r[i] >= '0' && r[i] <= '9' && f <= kFilasHoja) f = f * 10 + (r[i++] - '0');
    if (letras > 0 && i == r.size() && i > letras && f >= 1 && c >= 1) {
        fila = static_cast<int>(f);
        columna = static_cast<int>(c);
        return true;
    }
    auto rango = LeeRango(r);
    if (!rango || rango->fila1 != rango->fila2 || rango->columna1 != rango->columna2) return false;
    fila = rango->fila1;
    columna = rango->columna1;
    return true;
}

// The texts of the row at hand that are not views of the XML or of the shared
// table: kept until the next row, each in a place that does not move.
class TextosFila {
public:
    std::string& Nuevo() {
        if (usados_ == textos_.size()) textos_.emplace_back();
        std::string& t = textos_[usados_++];
        t.clear();
        return t;
    }
    void Vacia() { usados_ = 0; }

private:
    std::deque<std::string> textos_;
    size_t usados_ = 0;
};

} // namespace

std::string LectorXlsx::RecorreFilas(size_t i, const std::function<std::string(const FilaLeida&)>& entrega,
                                     std::string* resto) {
    const HojaXlsx& hoja = hojas.at(i);
    const std::string& parte = hoja.parte;
    const LecturaLibro& lectura = lectura_;
    const std::string danada = prefijo + "falta o está dañada la hoja " + parte;
    auto rehusa = [&](const std::string& motivo) {
        return RehusaHoja(hoja.nombre, libro, motivo + ": es más de lo que el programa puede leer (" + parte + ").");
    };
    auto danado = [&](const std::string& motivo) {
        return RehusaHoja(hoja.nombre, libro, motivo + ": el archivo está dañado (" + parte + ").");
    };
    PresupuestoLibro& presupuesto = *lectura.presupuesto;
    auto agotado = [&](long hastaFila) {
        return RehusaHoja(hoja.nombre, libro,
                          "es demasiado grande para leerla" +
                              (hastaFila > 0 ? " (hasta la fila " + std::to_string(hastaFila) + ")" : std::string()) +
                              ": " + presupuesto.Motivo() + ".");
    };
    // The rows are parsed a slice at a time as they come and a few elements of
    // the rest of the part as one tree, so that a large sheet is never held
    // whole nor becomes one tree of every cell.
    constexpr auto kOpciones = pugi::parse_default | pugi::parse_ws_pcdata;
    static const std::string kVerdadero = "VERDADERO", kFalso = "FALSO";
    auto formato = [&](const pugi::xml_attribute& s) -> std::string_view {
        if (!s) return {};
        const unsigned e = s.as_uint();
        if (e >= formatos.deEstilo.size() || formatos.deEstilo[e] == FormatosLibro::kGeneral) return {};
        return formatos.codigos[formatos.deEstilo[e]];
    };
    TextosFila propios;
    FilaLeida leida;
    int fila = 0;
    std::string error;
    // A cell's text: no longer than a cell holds.
    auto texto = [&](CeldaLeida& celda, std::string_view t) {
        if (t.size() > kLargoCelda) {
            error = RehusaHoja(hoja.nombre, libro,
                               "tiene en la celda " + NombreCelda(fila, celda.columna) + TextoDesmedido() + " (" + parte + ").");
            return false;
        }
        celda.tipo = TipoValor::Texto;
        celda.texto = t;
        return true;
    };
    auto leeFila = [&](const pugi::xml_node& row) -> std::string {
        const auto r = row.attribute("r");
        const long long numero = r ? r.as_llong(0) : fila + 1LL;
        if (numero < 1 || numero > kFilasHoja)
            return RehusaHoja(hoja.nombre, libro,
                              "tiene una fila numerada " + (r ? "\"" + Utf8ACp1252(r.value()).substr(0, 20) + "\""
                                                              : std::to_string(numero)) +
                                  ", fuera de las " + std::to_string(kFilasHoja) +
                                  " filas de una hoja: el archivo está dañado (" + parte + ").");
        fila = static_cast<int>(numero);
        propios.Vacia();
        leida.numero = fila;
        leida.alto = row.attribute("customHeight").as_bool() && row.attribute("ht") ? row.attribute("ht").as_double() : -1;
        leida.celdas.clear();
        int columna = 0;
        bool ordenadas = true;
        uint64_t datos = 0;
        for (auto c = row.first_child(); c; c = c.next_sibling()) {
            if (!EsLocal(c.name(), "c")) continue;
            // The cell's attributes in one pass: its place, its kind and its style.
            pugi::xml_attribute ref, t, estilo;
            for (auto a = c.first_attribute(); a; a = a.next_attribute()) {
                const char* n = a.name();
                if (n[1] != '\0') continue;
                if (n[0] == 'r') ref = a;
                else if (n[0] == 't') t = a;
                else if (n[0] == 's') estilo = a;
            }
            int f = fila, k = columna + 1;
            if (ref && (!LeeCelda(ref.value(), f, k) || f != fila))
                return danado("tiene en la fila " + std::to_string(fila) + " una celda de referencia \"" +
                              Utf8ACp1252(ref.value()).substr(0, 20) + "\", que no es la de una celda de esa fila");
            if (k > kColumnasHoja)
                return danado("tiene en la fila " + std::to_string(fila) + " una celda más allá de la última columna de "
                              "una hoja (" + LetrasColumna(kColumnasHoja) + ")");
            ordenadas = ordenadas && k > columna;
            columna = k;
            // A cell without a value shows nothing, whatever its format: it is not kept.
            if (!c.first_child()) continue;
            CeldaLeida celda;
            celda.columna = k;
            const std::string_view tipo = t.value();
            pugi::xml_node v, formula, is;
            for (auto h = c.first_child(); h; h = h.next_sibling()) {
                const char* n = h.name();
                if (!v && EsLocal(n, "v")) v = h;
                else if (!formula && EsLocal(n, "f")) formula = h;
                else if (!is && EsLocal(n, "is")) is = h;
            }
            if (v && !*v.text().get()) v = {};
            bool guardada = true;
            // A formula shows its last computed value; without one, its text.
            if (formula && !v && tipo != "inlineStr" && *formula.text().get()) {
                std::string& t = propios.Nuevo();
                t = "=" + TextoXml(formula.text().get());
                celda.tipo = TipoValor::Formula;
                celda.texto = t;
            } else if (tipo == "s") {
                // The shared string stays in the shared table, however many cells show it.
                const auto indice = static_cast<size_t>(v.text().as_ullong(SIZE_MAX));
                guardada = v && indice < cadenas->Cantidad();
                if (guardada) {
                    celda.tipo = TipoValor::Texto;
                    celda.compartido = static_cast<uint32_t>(indice);
                    celda.texto = cadenas->Texto(celda.compartido, propios.Nuevo());
                }
            } else if (tipo == "inlineStr") {
                if (!texto(celda, TextoCadena(is, cambiados, propios.Nuevo()))) return error;
            } else if (tipo == "b") {
                guardada = v && texto(celda, v.text().as_int() ? kVerdadero : kFalso);
            } else if (const auto fecha = tipo == "d" && v ? FechaIsoEnCuenta(v.text().get(), fechas1904) : std::nullopt) {
                // A date written as text is the date the spreadsheet makes of it,
                // shown by the cell's own format or as the text gives it.
                celda.tipo = TipoValor::Numero;
                celda.numero = fecha->serie;
                std::string& f2 = propios.Nuevo();
                f2 = fecha->formato;
                celda.formato = f2;
            } else if (tipo == "str" || tipo == "e" || tipo == "d") {
                if (v && !texto(celda, TextoXml(v.text().get(), cambiados, propios.Nuevo()))) return error;
                guardada = static_cast<bool>(v);
            } else if (v) {
                // A number that does not read whole is refused, not kept as 0 or as its first digits.
                const auto n = LeeNumero(v.text().get());
                if (!n)
                    return RehusaHoja(hoja.nombre, libro, "tiene en la celda " + NombreCelda(f, k) + " el número \"" +
                                                              TextoXml(v.text().get()).substr(0, 40) + "\", que no se puede leer");
                celda.tipo = TipoValor::Numero;
                celda.numero = *n;
            } else {
                guardada = false;
            }
            if (!guardada) continue;
            if (const std::string_view propio = formato(estilo); !propio.empty()) celda.formato = propio;
            celda.fechas1904 = fechas1904;
            datos += celda.tipo == TipoValor::Numero || (celda.tipo == TipoValor::Texto && !celda.texto.empty());
            leida.celdas.push_back(celda);
        }
        // Cells out of order (a writer may put them so) by column; of two in one place the later wins.
        if (!ordenadas) {
            std::stable_sort(leida.celdas.begin(), leida.celdas.end(),
                             [](const CeldaLeida& a, const CeldaLeida& b) { return a.columna < b.columna; });
            auto& v = leida.celdas;
            size_t n = 0;
            for (size_t x = 0; x < v.size(); ++x) {
                if (n > 0 && v[n - 1].columna == v[x].columna) v[n - 1] = v[x];
                else v[n++] = v[x];
            }
            v.resize(n);
        }
        presupuesto.Datos(datos);
        if (leida.celdas.empty() && leida.alto < 0) return "";
        return entrega(leida);
    };
    TrozosXml trozos(TrozosXml::Forma::Filas, "sheetData", {"sheetViews", "cols", "mergeCells", "hyperlinks"},
                     lectura.xmlRetenido,
                     [&](char* xml, size_t largo) {
                         pugi::xml_document d;
                         if (!XmlLeido(d.load_buffer_inplace(xml, largo, kOpciones | pugi::parse_fragment))) {
                             error = danada;
                             return false;
                         }
                         for (auto row = d.first_child(); row; row = row.next_sibling()) {
                             if (!EsLocal(row.name(), "row")) continue;
                             if (error = leeFila(row); !error.empty()) return false;
                         }
                         return true;
                     },
                     &presupuesto, parte);
    if (!p_.LeePorPiezas(parte, [&](std::string_view t) { return trozos.Pieza(t); }, lectura.xmlHoja)) {
        if (error == kDetenida) return "";
        if (!error.empty()) return error;
        if (presupuesto.Agotado()) return agotado(trozos.hijo);
        if (p_.ParteExcedida() == parte)
            return rehusa("ocupa al descomprimirla más de " + std::to_string(lectura.xmlHoja >> 20) + " MB");
        if (!p_.Motivo().empty()) return prefijo + p_.Motivo();
        if (trozos.falla == TrozosXml::Falla::Ninguna) return danada;
    }
    if (error == kDetenida) return "";
    if (!error.empty()) return error;
    if (presupuesto.Agotado()) return agotado(trozos.hijo);
    if (trozos.falla == TrozosXml::Falla::Texto)
        return RehusaHoja(hoja.nombre, libro, MotivoTrozos(trozos, lectura, "filas") + " (" + parte + ").");
    if (trozos.falla != TrozosXml::Falla::Ninguna) return rehusa(MotivoTrozos(trozos, lectura, "filas"));
    if (!trozos.Termina()) return error.empty() ? danada : error == kDetenida ? "" : error;
    if (resto) *resto = std::move(trozos.resto);
    return "";
}

} // namespace orva
