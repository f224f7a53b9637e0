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

// The walk of one sheet's part: each row of its XML read into the row handed
// over, and the refusals that name the sheet.
class RecorridoHoja {
public:
    RecorridoHoja(LectorXlsx& x, const HojaXlsx& hoja, const LecturaLibro& lectura)
        : x_(x), hoja_(hoja), parte_(hoja.parte), lectura_(lectura), presupuesto_(*lectura.presupuesto),
          danada_(x.prefijo + "falta o está dañada la hoja " + hoja.parte) {}

    // Reads `row` into `leida` and hands it to `entrega` when it holds a cell
    // or a height: "" or the refusal (or what `entrega` stopped with).
    std::string LeeFila(const pugi::xml_node& row, const std::function<std::string(const FilaLeida&)>& entrega);
    // What the walk ends with, once the part was read through (`leida`: it was
    // read whole) or stopped: "" or the message; `error` is what a row stopped with.
    std::string Fin(bool leida, const std::string& error, TrozosXml& trozos, const Paquete& p);

    const std::string& Danada() const { return danada_; }

private:
    std::string Numera(const pugi::xml_node& row);
    std::string LeeCeldaDeFila(const pugi::xml_node& c, int& columna, bool& ordenadas, uint64_t& datos);
    std::string LeeValor(CeldaLeida& celda, std::string_view tipo, pugi::xml_node v, const pugi::xml_node& formula,
                         const pugi::xml_node& is, int f, bool& guardada);
    bool Texto(CeldaLeida& celda, std::string_view t);
    std::string_view Formato(const pugi::xml_attribute& s) const;
    void Ordena();

    std::string Rehusa(const std::string& motivo) const {
        return RehusaHoja(hoja_.nombre, x_.libro, motivo + ": es más de lo que el programa puede leer (" + parte_ + ").");
    }
    std::string Danado(const std::string& motivo) const {
        return RehusaHoja(hoja_.nombre, x_.libro, motivo + ": el archivo está dañado (" + parte_ + ").");
    }
    std::string Agotado(long hastaFila) const {
        return RehusaHoja(hoja_.nombre, x_.libro,
                          "es demasiado grande para leerla" +
                              (hastaFila > 0 ? " (hasta la fila " + std::to_string(hastaFila) + ")" : std::string()) +
                              ": " + presupuesto_.Motivo() + ".");
    }

    LectorXlsx& x_;
    const HojaXlsx& hoja_;
    const std::string& parte_;
    const LecturaLibro& lectura_;
    PresupuestoLibro& presupuesto_;
    const std::string danada_;
    TextosFila propios_;
    FilaLeida leida_;
    int fila_ = 0;
    std::string error_;   // why a cell's text was refused
};

std::string_view RecorridoHoja::Formato(const pugi::xml_attribute& s) const {
    if (!s) return {};
    const FormatosLibro& formatos = x_.formatos;
    const unsigned e = s.as_uint();
    if (e >= formatos.deEstilo.size() || formatos.deEstilo[e] == FormatosLibro::kGeneral) return {};
    return formatos.codigos[formatos.deEstilo[e]];
}

// A cell's text: no longer than a cell holds.
bool RecorridoHoja::Texto(CeldaLeida& celda, std::string_view t) {
    if (t.size() > kLargoCelda) {
        error_ = RehusaHoja(hoja_.nombre, x_.libro,
                            "tiene en la celda " + NombreCelda(fila_, celda.columna) + TextoDesmedido() + " (" + parte_ + ").");
        return false;
    }
    celda.tipo = TipoValor::Texto;
    celda.texto = t;
    return true;
}

// The row's number and height: "" or the refusal of a number no sheet has.
std::string RecorridoHoja::Numera(const pugi::xml_node& row) {
    const auto r = row.attribute("r");
    const long long numero = r ? r.as_llong(0) : fila_ + 1LL;
    if (numero < 1 || numero > kFilasHoja)
        return RehusaHoja(hoja_.nombre, x_.libro,
                          "tiene una fila numerada " + (r ? "\"" + Utf8ACp1252(r.value()).substr(0, 20) + "\""
                                                          : std::to_string(numero)) +
                              ", fuera de las " + std::to_string(kFilasHoja) +
                              " filas de una hoja: el archivo está dañado (" + parte_ + ").");
    fila_ = static_cast<int>(numero);
    propios_.Vacia();
    leida_.numero = fila_;
    leida_.alto = row.attribute("customHeight").as_bool() && row.attribute("ht") ? row.attribute("ht").as_double() : -1;
    leida_.celdas.clear();
    return "";
}

std::string RecorridoHoja::LeeFila(const pugi::xml_node& row,
                                   const std::function<std::string(const FilaLeida&)>& entrega) {
    if (std::string e = Numera(row); !e.empty()) return e;
    int columna = 0;
    bool ordenadas = true;
    uint64_t datos = 0;
    for (auto c = row.first_child(); c; c = c.next_sibling()) {
        if (!EsLocal(c.name(), "c")) continue;
        if (std::string e = LeeCeldaDeFila(c, columna, ordenadas, datos); !e.empty()) return e;
    }
    if (!ordenadas) Ordena();
    presupuesto_.Datos(datos);
    if (leida_.celdas.empty() && leida_.alto < 0) return "";
    return entrega(leida_);
}

// Cells out of order (a writer may put them so) by column; of two in one place the later wins.
void RecorridoHoja::Ordena() {
    auto& v = leida_.celdas;
    std::stable_sort(v.begin(), v.end(), [](const CeldaLeida& a, const CeldaLeida& b) { return a.columna < b.columna; });
    size_t n = 0;
    for (size_t x = 0; x < v.size(); ++x) {
        if (n > 0 && v[n - 1].columna == v[x].columna) v[n - 1] = v[x];
        else v[n++] = v[x];
    }
    v.resize(n);
}

// Cell `c` of the row, after the one in `columna`: kept when it shows a value
// (`datos` counts those that hold one). "" or the refusal.
std::string RecorridoHoja::LeeCeldaDeFila(const pugi::xml_node& c, int& columna, bool& ordenadas, uint64_t& datos) {
    // The cell's attributes in one pass: its place, its kind and its style.
    pugi::xml_attribute ref, t, estilo;
    for (auto a = c.first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        if (n[1] != '\0') continue;
        if (n[0] == 'r') ref = a;
        else if (n[0] == 't') t = a;
        else if (n[0] == 's') estilo = a;
    }
    int f = fila_, k = columna + 1;
    if (ref && (!LeeCelda(ref.value(), f, k) || f != fila_))
        return Danado("tiene en la fila " + std::to_string(fila_) + " una celda de referencia \"" +
                      Utf8ACp1252(ref.value()).substr(0, 20) + "\", que no es la de una celda de esa fila");
    if (k > kColumnasHoja)
        return Danado("tiene en la fila " + std::to_string(fila_) + " una celda más allá de la última columna de "
                      "una hoja (" + LetrasColumna(kColumnasHoja) + ")");
    ordenadas = ordenadas && k > columna;
    columna = k;
    // A cell without a value shows nothing, whatever its format: it is not kept.
    if (!c.first_child()) return "";
    CeldaLeida celda;
    celda.columna = k;
    pugi::xml_node v, formula, is;
    for (auto h = c.first_child(); h; h = h.next_sibling()) {
        const char* n = h.name();
        if (!v && EsLocal(n, "v")) v = h;
        else if (!formula && EsLocal(n, "f")) formula = h;
        else if (!is && EsLocal(n, "is")) is = h;
    }
    bool guardada = true;
    if (std::string e = LeeValor(celda, t.value(), v, formula, is, f, guardada); !e.empty()) return e;
    if (!guardada) return "";
    if (const std::string_view propio = Formato(estilo); !propio.empty()) celda.formato = propio;
    celda.fechas1904 = x_.fechas1904;
    datos += celda.tipo == TipoValor::Numero || (celda.tipo == TipoValor::Texto && !celda.texto.empty());
    leida_.celdas.push_back(celda);
    return "";
}

// The value cell `celda` shows, by its kind `tipo` (`guardada`: whether it
// shows one). "" or the refusal.
std::string RecorridoHoja::LeeValor(CeldaLeida& celda, std::string_view tipo, pugi::xml_node v,
                                    const pugi::xml_node& formula, const pugi::xml_node& is, int f, bool& guardada) {
    static const std::string kVerdadero = "VERDADERO", kFalso = "FALSO";
    if (v && !*v.text().get()) v = {};
    // A formula shows its last computed value; without one, its text.
    if (formula && !v && tipo != "inlineStr" && *formula.text().get()) {
        std::string& t = propios_.Nuevo();
        t = "=" + TextoXml(formula.text().get());
        celda.tipo = TipoValor::Formula;
        celda.texto = t;
    } else if (tipo == "s") {
        // The shared string stays in the shared table, however many cells show it.
        const auto indice = static_cast<size_t>(v.text().as_ullong(SIZE_MAX));
        guardada = v && indice < x_.cadenas->Cantidad();
        if (guardada) {
            celda.tipo = TipoValor::Texto;
            celda.compartido = static_cast<uint32_t>(indice);
            celda.texto = x_.cadenas->Texto(celda.compartido, propios_.Nuevo());
        }
    } else if (tipo == "inlineStr") {
        if (!Texto(celda, TextoCadena(is, x_.cambiados, propios_.Nuevo()))) return error_;
    } else if (tipo == "b") {
        guardada = v && Texto(celda, v.text().as_int() ? kVerdadero : kFalso);
    } else if (const auto fecha = tipo == "d" && v ? FechaIsoEnCuenta(v.text().get(), x_.fechas1904) : std::nullopt) {
        // A date written as text is the date the spreadsheet makes of it,
        // shown by the cell's own format or as the text gives it.
        celda.tipo = TipoValor::Numero;
        celda.numero = fecha->serie;
        std::string& f2 = propios_.Nuevo();
        f2 = fecha->formato;
        celda.formato = f2;
    } else if (tipo == "str" || tipo == "e" || tipo == "d") {
        if (v && !Texto(celda, TextoXml(v.text().get(), x_.cambiados, propios_.Nuevo()))) return error_;
        guardada = static_cast<bool>(v);
    } else if (v) {
        // A number that does not read whole is refused, not kept as 0 or as its first digits.
        const auto n = LeeNumero(v.text().get());
        if (!n)
            return RehusaHoja(hoja_.nombre, x_.libro, "tiene en la celda " + NombreCelda(f, celda.columna) + " el número \"" +
                                                          TextoXml(v.text().get()).substr(0, 40) + "\", que no se puede leer");
        celda.tipo = TipoValor::Numero;
        celda.numero = *n;
    } else {
        guardada = false;
    }
    return "";
}

std::string RecorridoHoja::Fin(bool leida, const std::string& error, TrozosXml& trozos, const Paquete& p) {
    const auto kDetenida = LectorXlsx::kDetenida;
    if (!leida) {
        if (error == kDetenida) return "";
        if (!error.empty()) return error;
        if (presupuesto_.Agotado()) return Agotado(trozos.hijo);
        if (p.ParteExcedida() == parte_)
            return Rehusa("ocupa al descomprimirla más de " + std::to_string(lectura_.xmlHoja >> 20) + " MB");
        if (!p.Motivo().empty()) return x_.prefijo + p.Motivo();
        if (trozos.falla == TrozosXml::Falla::Ninguna) return danada_;
    }
    if (error == kDetenida) return "";
    if (!error.empty()) return error;
    if (presupuesto_.Agotado()) return Agotado(trozos.hijo);
    if (trozos.falla == TrozosXml::Falla::Texto)
        return RehusaHoja(hoja_.nombre, x_.libro, MotivoTrozos(trozos, lectura_, "filas") + " (" + parte_ + ").");
    if (trozos.falla != TrozosXml::Falla::Ninguna) return Rehusa(MotivoTrozos(trozos, lectura_, "filas"));
    return "";
}

} // namespace

std::string LectorXlsx::RecorreFilas(size_t i, const std::function<std::string(const FilaLeida&)>& entrega,
                                     std::string* resto) {
    RecorridoHoja recorrido(*this, hojas.at(i), lectura_);
    const std::string& parte = hojas.at(i).parte;
    // The rows are parsed a slice at a time as they come and a few elements of
    // the rest of the part as one tree, so that a large sheet is never held
    // whole nor becomes one tree of every cell.
    constexpr auto kOpciones = pugi::parse_default | pugi::parse_ws_pcdata;
    std::string error;
    TrozosXml trozos(TrozosXml::Forma::Filas, "sheetData", {"sheetViews", "cols", "mergeCells", "hyperlinks"},
                     lectura_.xmlRetenido,
                     [&](char* xml, size_t largo) {
                         pugi::xml_document d;
                         if (!XmlLeido(d.load_buffer_inplace(xml, largo, kOpciones | pugi::parse_fragment))) {
                             error = recorrido.Danada();
                             return false;
                         }
                         for (auto row = d.first_child(); row; row = row.next_sibling()) {
                             if (!EsLocal(row.name(), "row")) continue;
                             if (error = recorrido.LeeFila(row, entrega); !error.empty()) return false;
                         }
                         return true;
                     },
                     lectura_.presupuesto, parte);
    const bool leida = p_.LeePorPiezas(parte, [&](std::string_view t) { return trozos.Pieza(t); }, lectura_.xmlHoja);
    if (std::string e = recorrido.Fin(leida, error, trozos, p_); !e.empty() || error == kDetenida) return e;
    if (!trozos.Termina()) return error.empty() ? recorrido.Danada() : error == kDetenida ? "" : error;
    if (resto) *resto = std::move(trozos.resto);
    return "";
}

} // namespace orva
