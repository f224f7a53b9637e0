/*
 * Builds the Triple-S description of the chosen columns, that is, their positions, labels and
 * codes, and saves it; the records themselves are not exported here. ArmaTripleS writes the frame
 * of the document and hands the Y statements in order to one EscritorTripleS, which checks a
 * statement completely before it writes the statement's first block. The writer lives for the
 * whole document because its claimed columns, names and block number must run on from one
 * statement to the next. A refusal may leave the text half built, so it is of use only when
 * ArmaTripleS returns true, and ExportarTripleS saves it only then.
 */
#include "exports/triple_s.h"

#include <chrono>
#include <cmath>
#include <set>

#include "exports/plan_exportacion.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/estructura.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/clausulas.h"
#include "syntax/listas.h"

namespace orva {

namespace {

// The order matters: Variable uses the value as an index into its table of type names.
enum class Tipo { Single, Multiple, Character, Quantity };

// A text between double quotes; a quote inside it is doubled, as the format asks.
std::string Cita(const std::string& texto) { return "\"" + Reemplaza(texto, "\"", "\"\"") + "\""; }

// For the parts of a date or time, which are not negative: 7 becomes "07".
std::string Dos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Appends to a text owned by the caller and holds the session by reference, so both must outlive
// it. Use one writer per document; a second one would forget the columns and names already taken.
class EscritorTripleS {
public:
    EscritorTripleS(Sesion& s, std::string& t) : s_(s), t_(t) {}

    void Linea(int sangria, const std::string& texto) { t_ += std::string(static_cast<size_t>(sangria), ' ') + texto + "\r\n"; }

    // Turns one statement into one or more VARIABLE blocks. The order is type, columns, claims,
    // name, then text, so the refusals on columns and names come before any output; those on
    // labels and values can come after part of a block is written.
    bool Variable(const std::string& enunciado, int ordinal, const std::string& patron, bool basis) {
        enunciado_ = enunciado;
        // A one-letter statement is read as "Y ", so clase[1] below always exists.
        const std::string clase = enunciado.size() < 2 ? "Y " : Mayusculas(enunciado.substr(0, 2));
        switch (clase[1]) {
        case ' ': tipo_ = Tipo::Single; break;
        case 'S': tipo_ = Tipo::Multiple; break;
        case 'A': tipo_ = Tipo::Character; break;
        case 'D': tipo_ = Tipo::Quantity; break;
        default:
            return Rechaza(clase + " NO ESTÁ PERMITIDO\nLOS TIPOS POSIBLES SON Y (SINGLE), YS (MULTIPLE), YA "
                                   "(CHARACTER), YD (QUANTITY)");
        }
        std::string lista = Recorta(Medio(enunciado.substr(0, enunciado.find(',')), 3));
        // For YA the slash separates the first and last column: "5/9" becomes the two items 5 and
        // 9 and is not read as a range.
        if (tipo_ == Tipo::Character) lista = Reemplaza(lista, "/", " ");
        std::vector<double> valores;
        std::vector<std::string> escritos;
        s_.MensajeError.clear();
        LeeLista(s_, 1, lista, valores, escritos);
        if (!s_.MensajeError.empty()) return Rechaza(s_.MensajeError);
        const auto n = static_cast<size_t>(valores[0]);
        if (n == 0) return Rechaza(" NO HAY COLUMNAS DEFINIDAS");
        columnas_.clear();
        // The lists count from 1, with the number of items in element 0, while columnas_ counts
        // from 0. The text as the user wrote it is kept beside the value for the message.
        for (size_t k = 1; k <= n; ++k) {
            // A column 0 (a name the list does not know) is no column either.
            const std::optional<int16_t> columna = ColumnaDeLista(s_, valores[k], VariablesLista::Datos);
            if (!columna) return Rechaza(ValorNombradoConSigno(escritos[k], valores[k]) + " COLUMNA FUERA DE RANGO");
            columnas_.push_back(*columna);
        }
        // A text field is given by its two ends, and they must differ, so its shortest length is
        // 2.
        if (tipo_ == Tipo::Character) {
            if (n != 2) return Rechaza("DEBEN DEFINIRSE 2 COLUMNAS");
            if (columnas_[1] <= columnas_[0]) return Rechaza("LA SEGUNDA COLUMNA DEBE SER MAYOR QUE LA PRIMERA");
        }
        if (tipo_ == Tipo::Multiple)
            for (size_t k = 1; k < n; ++k) {
                const int c = columnas_[k], previa = columnas_[k - 1];
                if (LongitudCampo(s_, c) != LongitudCampo(s_, columnas_[0]))
                    s_.UI->Mensaje(enunciado_ + "  \nLAS COLUMNAS" + TextoConSigno(c) + " Y" + TextoConSigno(columnas_[0]) +
                                   " TIENEN LONGITUDES DE CAMPO DISTINTAS");
                // A multiple is written as a single run of positions, so each field must start
                // where the one before it ends: with width 2, 10 may be followed by 12 but not by
                // 13.
                if (c != previa + LongitudCampo(s_, previa))
                    return Rechaza("LAS COLUMNAS" + TextoConSigno(previa) + " Y" + TextoConSigno(c) + " NO SON CORRELATIVAS");
            }
        // A failed insert means that the column already belongs to this or an earlier statement.
        // Columns claimed before a refusal are not given back, which does no harm as the refusal
        // ends the export.
        const auto reclama = [&](int desde, int hasta) {
            for (int c = desde; c <= hasta; ++c)
                if (!reclamadas_.insert(c).second) return Rechaza("LA COLUMNA " + std::to_string(c) + " ESTÁ REPETIDA");
            return true;
        };
        // A text claims its whole stretch, the other types the full width of each field. A field
        // at 10 with width 2 also bars column 11.
        if (tipo_ == Tipo::Character) {
            if (!reclama(columnas_[0], columnas_[1])) return false;
        } else {
            for (int c : columnas_)
                if (!reclama(c, c + LongitudCampo(s_, c) - 1)) return false;
        }
        EnunciadoLocal local{enunciado, clase, lista, ordinal};
        std::string nombre;
        if (!NombraVariable(s_, ReglaNombres{patron, true, false, false}, local, static_cast<int16_t>(columnas_[0]),
                            nombre))
            return false;
        if (nombre.empty()) return Rechaza("NOMBRE VACÍO");
        // The names are written under the heading STANDARD NAMES, and a blank is refused here
        // instead of being replaced.
        if (nombre.find(' ') != std::string::npos)
            return Rechaza("LOS NOMBRES DE LAS VARIABLES NO PUEDEN INCLUIR BLANCOS");
        if (!nombres_.insert(nombre).second) return Rechaza(nombre + " NOMBRE REPETIDO");

        // A SINGLE or QUANTITY with several columns becomes one block per column; a MULTIPLE or
        // CHARACTER is one block whatever its columns.
        const bool porColumna = tipo_ == Tipo::Single || tipo_ == Tipo::Quantity;
        const size_t bloques = porColumna ? n : 1;
        for (size_t j = 1; j <= bloques; ++j) {
            const int c = columnas_[j - 1];
            const int w = LongitudCampo(s_, c);
            // With the name P, the statement "Y 5 6 7" gives P_1, P_2 and P_3, which share the
            // question number and the alias P and differ in their row. A single column keeps the
            // plain name.
            const bool varias = porColumna && n > 1;
            const std::string jt = std::to_string(j);
            Linea(0, "");
            // Blocks are numbered through the whole document, apart from the question number: if
            // the first statement gives three blocks, the second starts with VARIABLE 4.
            Linea(6, "VARIABLE " + std::to_string(++bloque_));
            Linea(8, "<question no:" + std::to_string(ordinal) + (varias ? " alias:" + nombre + " row:" + jt : "") + ">");
            Linea(8, "NAME " + Cita(varias ? nombre + "_" + jt : nombre));
            const char* tipos[] = {"SINGLE", "MULTIPLE", "CHARACTER", "QUANTITY"};
            Linea(8, std::string("TYPE ") + tipos[static_cast<int>(tipo_)]);
            if (porColumna)
                Linea(8, "POSITION " + std::to_string(c) + (w >= 2 ? " TO " + std::to_string(c + w - 1) : ""));
            else if (tipo_ == Tipo::Multiple)
                Linea(8, "POSITION " + std::to_string(c) + " TO " + std::to_string(w + columnas_.back() - 1));
            else
                Linea(8, "POSITION " + std::to_string(columnas_[0]) + " TO " + std::to_string(columnas_[1]));
            // How many fields and how wide each is. Columns 10, 12 and 14 of width 2 give POSITION
            // 10 TO 15, as 2 + 14 - 1 is 15, and SPREAD 3 OF 2.
            if (tipo_ == Tipo::Multiple) Linea(8, "SPREAD " + std::to_string(n) + " OF " + std::to_string(w));
            // Both ends count: columns 5 to 9 give SIZE 5.
            if (tipo_ == Tipo::Character) Linea(8, "SIZE " + std::to_string(columnas_[1] - columnas_[0] + 1));
            std::vector<std::string> etiquetas;
            // Element 0 is the title and the rest are the labels by code. For a MULTIPLE they are
            // taken from its first column and serve for all its fields.
            EtiquetasColumna(s_, 1, c, etiquetas);
            if (!s_.MensajeError.empty()) return false;
            std::string titulo = etiquetas[0];
            // Under this name pattern the first word of the title is dropped from the label: "P1
            // Edad" gives "Edad". A title of one word stays whole.
            if (Mayusculas(patron) == "TITULO-" && titulo.find(' ') != std::string::npos)
                titulo = Recorta(titulo.substr(titulo.find(' ')));
            Linea(8, "LABEL " + Cita(titulo));
            if (tipo_ == Tipo::Quantity && !Cantidades()) return false;
            if ((tipo_ == Tipo::Single || tipo_ == Tipo::Multiple) && !Codigos(etiquetas, w, basis)) return false;
            Linea(6, "END VARIABLE");
            Linea(0, "");
        }
        return true;
    }

private:
    // Puts the current statement in front of the reason. It needs enunciado_ set, which is the
    // first thing Variable does.
    bool Rechaza(const std::string& texto) { return RechazaExportacion(s_, enunciado_ + "  \n" + texto); }

    // Writes the labelled codes; a code whose label is blank is left out. The index in etiquetas
    // is the code.
    bool Codigos(const std::vector<std::string>& etiquetas, int w, bool basis) {
        Linea(8, "VALUES");
        for (size_t k = 1; k < etiquetas.size(); ++k) {
            const std::string etiqueta = Recorta(etiquetas[k]);
            if (etiqueta.empty()) continue;
            std::string codigo = std::to_string(k);
            // Codes are filled with zeros up to the field width, so 3 in a field of width 2 is
            // written 03.
            if (codigo.size() < static_cast<size_t>(w)) codigo.insert(0, static_cast<size_t>(w) - codigo.size(), '0');
            if (codigo.size() > static_cast<size_t>(w)) {
                const std::string& alfabeto = s_.Ventana.AlfabetoCodigos;
                // A code longer than its field is accepted in one case: width 1, BASIS given and a
                // character for it in the alphabet. The last test also guards the index below.
                // Code 11 then takes the eleventh character, at index 10.
                if (w != 1 || !basis || k > alfabeto.size())
                    return Rechaza(codigo + " " + Cita(etiqueta) + "\nNO SE PERMITE EL CÓDIGO" +
                                   TextoConSigno(static_cast<double>(k)) +
                                   " EN UNA VARIABLE 'SINGLE' O 'MULTIPLE' DE LONGITUD" + TextoConSigno(w));
                codigo = std::string(1, alfabeto[k - 1]);
            }
            Linea(10, codigo + " " + Cita(etiqueta));
        }
        Linea(8, "END VALUES");
        return true;
    }

    // Writes the range of a QUANTITY and its special categories from the clauses VAL, DEC and CAT.
    // It runs once per block, so several columns in a statement repeat the same values.
    bool Cantidades() {
        Linea(8, "VALUES");
        const std::string val = BuscaClausula(enunciado_, "VAL");
        if (val.empty()) return Rechaza(" EN UNA VARIABLE 'QUANTITY' EL SUBCOMANDO 'VAL' ES OBLIGATORIO");
        std::vector<double> v;
        s_.MensajeError.clear();
        LeeLista(s_, 3, Reemplaza(val, "/", " "), v);
        // The count is looked at only if the list was read without an error.
        if (!s_.MensajeError.empty() || v[0] != 2) return Rechaza("EN EL SUBCOMANDO 'VAL' DEBEN DARSE 2 VALORES");
        if (v[1] > v[2]) return Rechaza("LOS VALORES DEL SUBCOMANDO 'VAL' DEBEN ESTAR EN ORDEN DE MENOR A MAYOR");
        const std::string dec = Recorta(BuscaClausula(enunciado_, "DEC"));
        // A missing DEC means no decimals. Anything but a whole number from 0 to 9 is refused,
        // which also bounds the length of the pattern below: DEC 2 gives "#.00".
        const auto d = dec.empty() ? std::optional<double>(0) : LeeNumero(dec);
        if (!d || *d < 0 || *d > 9 || *d != std::floor(*d)) return Rechaza("EL VALOR DE 'DEC' DEBE ESTAR ENTRE 0 Y 9");
        const std::string patron = *d == 0 ? "0" : "#." + std::string(static_cast<size_t>(*d), '0');
        std::string rango = FormatoNumero(v[1], patron) + " TO " + FormatoNumero(v[2], patron);
        // With both brackets made equal, label and code alternate: "NS(98)NC(99)" splits into NS,
        // 98, NC, 99 and an empty rest. One category already gives three pieces, hence the test
        // for WITH.
        const std::vector<std::string> piezas = Divide(Reemplaza(BuscaClausula(enunciado_, "CAT"), "(", ")"), ")");
        if (piezas.size() >= 3) rango += " WITH";
        Linea(10, rango);
        // The pieces are taken in pairs and written code first: 98 "NS". A last piece without a
        // partner is skipped.
        for (size_t i = 0; i + 1 < piezas.size(); i += 2) Linea(10, Recorta(piezas[i + 1]) + " " + Cita(Recorta(piezas[i])));
        Linea(8, "END VALUES");
        return true;
    }

    Sesion& s_;
    std::string& t_;
    // The statement in hand, kept for the messages and for the clauses that Cantidades looks up.
    std::string enunciado_;
    Tipo tipo_ = Tipo::Single;
    // Refilled for each statement, in the order written.
    std::vector<int> columnas_;
    // This set, the names and the block number are never cleared; they make columns and names
    // unique across statements.
    std::set<int> reclamadas_;
    std::set<std::string> nombres_;
    int bloque_ = 0;
};

} // namespace

// Builds the document for a moment given by the caller and passes back the name from ARCHIVO,
// which may be empty: that check is left to the caller.
bool ArmaTripleS(Sesion& s, const std::tm& momento, std::string& texto, std::string& archivo) {
    SentenciasExportacion sentencias;
    FormaExportacion forma;
    forma.CorreEdo = false;
    if (!PreparaSentencias(s, forma, sentencias)) return false;
    archivo = ValorGlobal(sentencias, "ARCHIVO");
    const std::string patron = ValorGlobal(sentencias, "NOMBRE");
    bool basis = false;
    // BASIS is looked for in all the statements, including those outside the range read for
    // variables.
    for (const std::string& c : sentencias.Comandos) basis = basis || Mayusculas(Recorta(c)) == "BASIS";

    texto.clear();
    EscritorTripleS e(s, texto);
    e.Linea(0, "SSS");
    e.Linea(2, "VERSION 1.1");
    // tm_mon counts from 0, so January is written 01, and tm_year counts from 1900.
    e.Linea(2, "DATE \"" + Dos(momento.tm_mday) + "/" + Dos(momento.tm_mon + 1) + "/" +
                   std::to_string(momento.tm_year + 1900) + "\"");
    e.Linea(2, "TIME \"" + Dos(momento.tm_hour) + ":" + Dos(momento.tm_min) + ":" + Dos(momento.tm_sec) + "\"");
    e.Linea(2, "ORIGIN \"ORVAtab\"");
    e.Linea(2, "STANDARD NAMES");
    e.Linea(2, "SURVEY");
    e.Linea(4, "TITLE " + Cita(Recorta(s.Proyecto.TituloEstudio)));
    e.Linea(4, "RECORD A");
    const auto& comandos = sentencias.Comandos;
    const size_t hasta = sentencias.Ultima > 0 ? static_cast<size_t>(sentencias.Ultima) : comandos.size();
    int ordinal = 0;
    for (size_t i = static_cast<size_t>(sentencias.Primera) + 1; i < hasta && i < comandos.size(); ++i) {
        const std::string t = Recorta(comandos[i]);
        if (t.empty() || (t[0] != 'Y' && t[0] != 'y')) continue;
        // The number goes up for Y statements alone, so question numbers have no gaps. The first
        // refusal ends the document.
        if (!e.Variable(t, ++ordinal, patron, basis)) return false;
    }
    e.Linea(4, "END RECORD");
    e.Linea(2, "END SURVEY");
    e.Linea(0, "END SSS");
    return true;
}

// Supplies the clock, the file and the screen around ArmaTripleS.
void ExportarTripleS(Sesion& s) {
    ProtegeExportacion(s, [&s] {
        const std::time_t ahora = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm momento{};
        // Fills a local struct, where localtime would return a buffer shared by the whole process.
        localtime_r(&ahora, &momento);
        std::string texto, archivo;
        if (!ArmaTripleS(s, momento, texto, archivo)) return;
        // Checked after the statements, so an error in them is reported ahead of a missing file
        // name.
        if (archivo.empty()) return void(RechazaExportacion(s, "Falta el comando ARCHIVO con el nombre del archivo Triple-S"));
        const fs::path ruta = RutaArchivoExportacion(s, archivo);
        if (const std::string error = GrabaArchivoAvisando(s.UI, ruta, texto); !error.empty())
            return void(RechazaExportacion(s, error + "\n" + TextoExactoDeRuta(ruta)));
        // Shown once the file is saved, from the same text that was written to it.
        s.UI->MuestraTexto(TextoDeRuta(ruta), texto);
    });
}

} // namespace orva
