/*
 * Turns the text of an export syntax into checked statements, settings, paths and variable names
 * that an export can act on. PreparaSentencias comes first and fills the SentenciasExportacion
 * that ValorGlobal and LeeEnunciadosLocales then read; the values found by ValorGlobal are the
 * texts the rotation, filter and file functions expect. NombraVariable proposes a name for one
 * local statement and CompruebaNombre accepts or refuses it. Failures travel through
 * s.MensajeError, which the called services fill and which is therefore emptied before most calls
 * and tested after them. Another group reads the default clauses of a column's mother to find zero
 * values and missing values.
 */
#include "exports/plan_exportacion.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <random>

#include "project/carpetas.h"
#include "edition/frente_proceso.h"
#include "platform/archivos.h"
#include "platform/estadistica.h"
#include "platform/numeros.h"
#include "platform/paneles.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "records/estructura.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "syntax/archivo_sintaxis.h"
#include "syntax/clausulas.h"
#include "syntax/condiciones.h"
#include "syntax/listas.h"
#include "syntax/referencias.h"
#include "sesion/procesos.h"

namespace orva {

namespace {


// The text up to the first occurrence of `corte` (all of it when there is none).
std::string Hasta(std::string_view texto, char corte) {
    // Without `corte`, find gives npos and substr then takes the whole text, so no separate test
    // is needed.
    return std::string(texto.substr(0, texto.find(corte)));
}

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// The first word of a variable's title, as the TITULO rule names it: without
// brackets, up to the first blank, without a final point, and with "p" in front
// when nothing or a digit is left to begin with.
std::string PrimeraPalabra(const std::string& titulo) {
    // The final point is looked for after the cut, so it is the word's own: "[1a.] vez" becomes
    // "1a. vez", then "1a.", then "1a", and gives p1a.
    std::string t = Recorta(Hasta(Reemplaza(Reemplaza(titulo, "[", ""), "]", ""), ' '));
    if (!t.empty() && t.back() == '.') t.pop_back();
    if (t.empty() || EsDigito(t[0])) t = "p" + t;
    return t;
}

// The names of the special variables in the Excel data export and the SPSS exports.
std::string NombrePropio(int16_t columna) {
    // An empty result tells NombraVariable to fall back on "c" and the column number.
    switch (columna) {
    case VariableAleatoria: return "Aleatorio";
    case VariableRotacion: return "Rotacion";
    case VariableCaso: return "Caso";
    case VariablePeso: return "Peso";
    default: return "";
    }
}

// The comparison is exact, so the caller passes text already in upper case. The size test comes
// first because the subtraction is unsigned and would wrap round for a text shorter than `fin`.
bool TerminaEn(const std::string& mayusculas, std::string_view fin) {
    return mayusculas.size() >= fin.size() && mayusculas.compare(mayusculas.size() - fin.size(), fin.size(), fin) == 0;
}

} // namespace

namespace {

// The mother of a data column, when it has default clauses.
std::optional<size_t> Madre(const Sesion& s, int16_t columna) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    // Special variables have negative columns and temporaries lie beyond the data columns; both
    // stop here, before the column is used as an index.
    if (columna < 1 || columna > NumColumnasEntero(s) || static_cast<size_t>(columna) >= e.ColumnaMadre.size())
        return std::nullopt;
    // The conversion to size_t turns a negative mother into a huge number, so the upper bound
    // below refuses it too; 0 means no mother.
    const auto madre = static_cast<size_t>(e.ColumnaMadre[static_cast<size_t>(columna)]);
    if (madre < 1 || madre >= e.PpdColumna.size()) return std::nullopt;
    return madre;
}

// The E pairs (code, value text) of the mother's default clauses of a data column.
std::vector<std::pair<std::string, std::string>> ParesE(const Sesion& s, int16_t columna) {
    const auto madre = Madre(s, columna);
    if (!madre) return {};
    // The stored clauses get a comma in front, so that the first one also follows a comma, as
    // clauses do in a statement.
    const std::vector<std::string> fichas = Fichas(BuscaClausula("," + s.Proyecto.Estructura.PpdColumna[*madre], "E"));
    std::vector<std::pair<std::string, std::string>> pares;
    // Tokens are taken two by two, and a last one without a partner is dropped. Writing k + 1 <
    // size, not k < size - 1, keeps an empty list from wrapping round.
    for (size_t k = 0; k + 1 < fichas.size(); k += 2) pares.emplace_back(fichas[k], fichas[k + 1]);
    return pares;
}

} // namespace

std::optional<double> ValorCampoCeros(const Sesion& s, int16_t columna) {
    const auto madre = Madre(s, columna);
    if (!madre) return std::nullopt;
    const int ancho = LongitudCampo(s, static_cast<int>(*madre));
    // The code sought is 100 for a field of two and 1000 for a field of three; a field of four
    // would need 10000.
    if (ancho < 2 || ancho > 3) return std::nullopt;   // codes stop at 9999
    const double codigo = ancho == 2 ? 100 : 1000;
    // The first pair with the code decides. With the pairs (1, 5) and (100, 0) in a field of two,
    // 1 is passed over and 100 gives 0. A pair that cannot be read before the match ends the
    // search with no value, while pairs after the match are not looked at.
    for (const auto& [desde, hacia] : ParesE(s, columna)) {
        const auto d = LeeNumero(desde), h = LeeNumero(hacia);
        if (!d || (!h && hacia != "-")) return std::nullopt;
        // Without a value ("-") the zero is still a zero, declared missing (CodigosSinValor).
        if (*d == codigo) return h ? *h : 0;
    }
    return std::nullopt;
}

// Unlike ValorCampoCeros, this skips a code that cannot be read and goes on. The order of the
// clause is kept because PerdidosSpss takes the first two codes as the ends of a range.
std::vector<float> CodigosSinValor(const Sesion& s, int16_t columna) {
    std::vector<float> codigos;
    for (const auto& [desde, hacia] : ParesE(s, columna))
        if (auto d = LeeNumero(desde); d && hacia == "-") codigos.push_back(static_cast<float>(*d));
    return codigos;
}

std::string PerdidosSpss(const std::vector<float>& codigos) {
    auto texto = [](float v) { return " " + TextoGeneral(v); };   // a blank before each: "-1 -2", never "-1-2"
    std::string r;
    // No codes at all also come this way, and the loop then leaves the text empty.
    if (codigos.size() <= 3) {
        for (float c : codigos) r += texto(c);
        return r;
    }
    // Here there are at least four codes, so the first two exist; they may be written in either
    // order. Codes 9, 8, 8.5 and 99 give the range 8 to 9, which covers 8.5, and leave 99 outside:
    // " 8 THRU 9, 99".
    const float bajo = std::min(codigos[0], codigos[1]), alto = std::max(codigos[0], codigos[1]);
    std::vector<float> fuera;
    for (float c : codigos)
        if (c < bajo || c > alto) fuera.push_back(c);
    // Codes 1, 2, 3 and 4 end here: the range is 1 to 2, and both 3 and 4 lie outside it.
    if (fuera.size() > 1) return "";
    r = texto(bajo) + " THRU" + texto(alto);
    if (!fuera.empty()) r += "," + texto(fuera[0]);
    return r;
}

std::string PerdidosDeclarados(const Sesion& s, int16_t columna, bool texto) {
    const auto madre = Madre(s, columna);
    if (!madre) return "";
    std::vector<PerdidoSav> perdidos;
    if (!LeePerdidosSav(BuscaClausula("," + s.Proyecto.Estructura.PpdColumna[*madre], "VP"), texto, perdidos) ||
        perdidos.empty())
        return "";
    // The blank in front lets the caller append the result directly to a variable name or a
    // keyword, as with PerdidosSpss.
    return " " + TextoPerdidosSav(perdidos, texto);
}

bool RechazaExportacion(Sesion& s, const std::string& mensaje) {
    // Some callers pass s.MensajeError itself as `mensaje`; assigning a string to itself leaves it
    // unchanged, so this holds for them too.
    s.MensajeError = mensaje;
    s.UI->Mensaje(mensaje);
    return false;
}

void ProtegeExportacion(Sesion& s, const std::function<void()>& exporta) {
    s.MensajeError.clear();
    // However an export ends, the panels say how: its refusal or failure, or
    // "Preparado" with the progress emptied, never the step it stopped at.
    PanelesDeCorrida paneles(*s.UI, s.MensajeError);
    // The panels object is declared outside the try so that it outlives the handler. Inside, it
    // would be destroyed while the exception unwinds, before the reason is put in MensajeError.
    try {
        exporta();
    } catch (const std::exception& e) {
        RechazaExportacion(s, "Error en la exportación: " + TextoExcepcion(e));
    }
}

bool PreparaSentencias(Sesion& s, const FormaExportacion& forma, SentenciasExportacion& sentencias) {
    long desde = 0, largo = 0;
    // A given text leaves `desde` and `largo` at 0, the same marks as a box with nothing selected,
    // so all of it counts as selected.
    const std::string* texto = forma.Especificacion;
    if (!texto) {
        const CajaSintaxis& caja = s.Ventana.Cajas[CajaExportacion];
        if (SintaxisVacia(caja.Text)) return false;
        texto = &caja.Text;
        desde = caja.SelStart;
        largo = caja.SelLength;
    }
    // The generation of statements reports failure only through MensajeError here, so a message
    // left from an earlier run would be taken for a new refusal.
    s.MensajeError.clear();
    GeneraComandosTexto(s, *texto, desde, largo, forma.CortaEnExclamacion, sentencias.Comandos, sentencias.Primera,
                        sentencias.Ultima);
    if (!s.MensajeError.empty()) return RechazaExportacion(s, s.MensajeError);
    for (std::string& comando : sentencias.Comandos) {
        // The cut comes before the names are resolved, so a quoted name after the "!" is never
        // looked up and cannot cause a refusal.
        if (forma.CortaEnExclamacion) comando = Hasta(comando, '!');
        if (!forma.ResuelveNombres) continue;
        ResuelveNombres(s, comando);
        comando = RecortaDerecha(comando);   // without the blank that the resolution appends
        // A quoted name that is no multiple would stay in the statement as text.
        if (!s.MensajeError.empty()) return RechazaExportacion(s, comando + "\n" + s.MensajeError);
    }
    // The EDO blocks run last, on statements already cut and resolved, and their outcome is the
    // outcome of the whole phase.
    return !forma.CorreEdo || CorreBloquesEdo(s, sentencias.Comandos, forma.PrefijoEdo);
}

std::string ValorGlobal(const SentenciasExportacion& sentencias, std::string_view palabra, bool* hay) {
    std::string valor;
    bool hallado = false;
    for (const std::string& comando : sentencias.Comandos) {
        const std::string t = Recorta(comando);
        // `palabra` must be in upper case, since only the statement is converted. With "NOMBRE ",
        // the statement " Nombre pCOL" is trimmed, matches on its first seven characters and gives
        // pCOL. There is no early exit, so a later statement replaces the value of an earlier one.
        if (Mayusculas(t.substr(0, palabra.size())) != palabra) continue;
        valor = Recorta(std::string_view(t).substr(palabra.size()));
        hallado = true;
    }
    // An empty value alone is ambiguous: the statement may be absent or written without a value.
    // `hay` tells the two apart.
    if (hay) *hay = hallado;
    return valor;
}

bool PreparaRotaciones(Sesion& s, const std::string& texto, MensajesRotacion estilo) {
    s.Tablas.RotacionActual = 1;
    std::string rotacion = texto;
    if (!rotacion.empty()) {
        s.MensajeError.clear();
        ResuelveNombres(s, rotacion);
        if (!s.MensajeError.empty()) return RechazaExportacion(s, texto + "\n" + s.MensajeError);
        rotacion = Recorta(rotacion);
    }
    // A CR written without a value still counts, because BuscaClausula gives a blank for it and an
    // empty text only when the clause is absent.
    const bool cr = !BuscaClausula(rotacion, "CR").empty();
    return ConstruyeRotaciones(s, rotacion, cr, estilo);
}

bool PreparaFiltro(Sesion& s, const std::string& texto) {
    std::string filtro = texto;
    s.MensajeError.clear();
    if (!filtro.empty()) {
        ResuelveNombres(s, filtro);
        filtro = Recorta(filtro);
    }
    // An empty filter is compiled as well, so that it replaces the one of an earlier run. After a
    // failed resolution the compilation is skipped, and the single test below reports either
    // failure.
    if (s.MensajeError.empty()) CompilaFiltros(s, filtro);
    if (!s.MensajeError.empty()) return RechazaExportacion(s, s.MensajeError);
    return true;
}

fs::path BaseArchivoTrabajo(Sesion& s) {
    // Drawing a number advances the session's generator, which is why the session is not const
    // here.
    const int n = std::uniform_int_distribution<int>(0, 999999)(s.Aleatorio);
    return CarpetaDeTrabajo(s) / RutaDeTexto(s.Proyecto.CodigoProyecto + " " + TextoEntero(n));
}

fs::path RutaArchivoExportacion(const Sesion& s, const std::string& archivo) {
    // "\'" is how the syntax writes an apostrophe (a bare one opens a list); any
    // other backslash separates folders.
    std::string texto = Reemplaza(archivo, "@a39 ", "'");
    // Each code "@a<k> " goes back to a backslash and the character k: "sub@a110 ueva.txt" becomes
    // "sub\nueva.txt", with a real backslash and an n. The blank that closes the code keeps 1 from
    // matching inside 11. Code 39 is replaced before the loop, which would otherwise put a
    // backslash before the apostrophe.
    for (int k = 1; k <= 255; ++k)
        texto = Reemplaza(texto, "@a" + std::to_string(k) + " ", std::string{'\\', static_cast<char>(k)});
    if (texto.find('\\') == std::string::npos && texto.find('/') == std::string::npos)
        return s.Proyecto.CarpetaProyecto / RutaDeTexto(texto);
    // Continuing the example, "sub\nueva.txt" becomes "sub/nueva.txt" and is taken from the
    // project folder; an absolute path is left as it is.
    const fs::path ruta = RutaDeTexto(Reemplaza(texto, "\\", "/"));
    return ruta.is_relative() ? s.Proyecto.CarpetaProyecto / ruta : ruta;
}

bool LeeEnunciadosLocales(Sesion& s, const SentenciasExportacion& sentencias, const FormaLocales& forma,
                          std::vector<EnunciadoLocal>& locales) {
    locales.clear();
    const auto& comandos = sentencias.Comandos;
    // Both marks are exclusive: with Primera 2 and Ultima 5, statements 3 and 4 are read. With
    // Primera 0 the reading starts at 1, the first statement, and Ultima 0 means up to the end.
    const size_t desde = static_cast<size_t>(sentencias.Primera) + 1;
    const size_t hasta = sentencias.Ultima > 0 ? static_cast<size_t>(sentencias.Ultima) : comandos.size();
    for (size_t i = desde; i < hasta && i < comandos.size(); ++i) {
        const std::string t = Recorta(comandos[i]);
        if (t.empty() || (t[0] != 'Y' && t[0] != 'y')) continue;
        EnunciadoLocal l;
        l.Enunciado = comandos[i];
        l.Ordinal = static_cast<int>(locales.size()) + 1;
        const std::string cabeza = Hasta(t, ',');
        // For "ys 5 6, nom edad" the kind is "YS" and the list "5 6". The appended blank makes a
        // lone "Y" the two-character kind "Y ".
        if (forma.ClaseDeDosCaracteres) {
            l.Clase = Mayusculas((t + " ").substr(0, 2));
            l.Lista = Recorta(Medio(cabeza, 3));
        } else {
            // For "ya 5 6,T" the kind is "YA" and the list "5 6"; a head without a blank is all
            // kind and has an empty list.
            const size_t blanco = cabeza.find(' ');
            l.Clase = Mayusculas(cabeza.substr(0, blanco));
            l.Lista = blanco == std::string::npos ? std::string() : Recorta(cabeza.substr(blanco));
        }
        locales.push_back(std::move(l));
    }
    for (const EnunciadoLocal& l : locales) {
        bool aceptada = false;
        for (const std::string& c : forma.Clases) aceptada = aceptada || c == l.Clase;
        if (!aceptada) return RechazaExportacion(s, Reemplaza(forma.MensajeClase, "{E}", l.Enunciado));
    }
    if (forma.Subcomandos.empty()) return true;
    for (const EnunciadoLocal& l : locales) {
        const std::vector<std::string> piezas = Divide(l.Enunciado, ",");
        // Piece 0 is the head with the kind and the list, so the subcommands start at 1.
        for (size_t k = 1; k < piezas.size(); ++k) {
            const std::string nombre = Hasta(Recorta(piezas[k]), ' ');
            const std::string clave = Mayusculas(nombre);
            // The blanks around the key make the search match whole names: "NO" is not found in "
            // NOM T VP ".
            if (!clave.empty() && forma.Subcomandos.find(" " + clave + " ") != std::string::npos) continue;
            std::string mensaje = l.Enunciado + "\n" + nombre + " no es un subcomando válido";
            for (const auto& [pista, linea] : forma.Pistas)
                if (pista == clave) mensaje += "\n" + linea;
            return RechazaExportacion(s, mensaje);
        }
    }
    return true;
}

std::string Subcomando(const EnunciadoLocal& local, std::string_view clave) {
    return BuscaClausula(local.Enunciado, clave);
}

bool NombraVariable(Sesion& s, const ReglaNombres& regla, const EnunciadoLocal& local, int16_t columna,
                    std::string& nombre, bool* nombreEspecial) {
    // Each step below may replace the name of the step before, so their order is their priority,
    // with NOM the strongest. Each replacement also clears `especial`.
    nombre = "c" + TextoEntero(columna);
    bool especial = false;
    if (columna >= 1 && columna <= NumColumnasEntero(s)) {
        const std::string& propio = s.Proyecto.Estructura.NombreColumna[static_cast<size_t>(columna)];
        if (!propio.empty() && !(regla.OmiteAlmohadilla && propio[0] == '#')) nombre = propio;
    } else if (regla.NombresPropios || (regla.EspecialesPropios && columna < 0)) {
        // A positive column here is a temporary, named by its list as written. With only
        // EspecialesPropios set, temporaries do not reach this branch and keep "c" and the column.
        nombre = columna > 0 ? local.Lista : NombrePropio(columna);
        especial = columna < 0 && !nombre.empty();
        if (nombre.empty()) nombre = "c" + TextoEntero(columna);
    }
    const std::string patron = Mayusculas(regla.Patron);
    // The stem is cut from the pattern as written, not from its upper-cased copy, so its case
    // survives: "pregCOL" for column 12 gives preg12, and "vORD" for the third local statement
    // gives v3.
    const std::string raiz = regla.Patron.substr(0, regla.Patron.size() >= 3 ? regla.Patron.size() - 3 : 0);
    if (TerminaEn(patron, "COL")) {
        nombre = raiz + TextoEntero(columna);
        especial = false;
    }
    if (TerminaEn(patron, "ORD")) {
        nombre = raiz + TextoEntero(local.Ordinal);
        especial = false;
    }
    if (regla.ReglaTitulo && patron.find("TITULO") != std::string::npos) {
        std::vector<std::string> titulo;
        EtiquetasColumna(s, 0, columna, titulo);
        // MensajeError is not emptied before this lookup, so the caller must arrive with it empty.
        if (!s.MensajeError.empty()) return false;
        nombre = ProtegeReferencias(PrimeraPalabra(titulo[0]));   // shown text: the macros below give it back
        especial = false;
    }
    // A NOM without a value comes back as a blank, is trimmed to nothing and leaves the earlier
    // name in place.
    const std::string nom = Recorta(Subcomando(local, "NOM"));
    if (!nom.empty()) {
        nombre = nom;
        especial = false;
    }
    if (nombreEspecial) *nombreEspecial = especial;
    s.MensajeError.clear();
    ResuelveReferencias(s, nombre);
    if (!s.MensajeError.empty()) return false;
    nombre = Recorta(nombre);
    return true;
}

bool CompruebaNombre(Sesion& s, ControlNombres& control, const std::string& nombre, const std::string& enunciado) {
    // This test must stay first: the ones below read the first and last characters, which an empty
    // name does not have.
    if (Recorta(nombre).empty()) return RechazaExportacion(s, nombre + "\rNombre vacío");
    if (control.Blancos && nombre.find(' ') != std::string::npos) return RechazaExportacion(s, nombre + "\rNombre con blancos");
    if (EsDigito(nombre[0])) return RechazaExportacion(s, nombre + "\rUn nombre no puede comenzar con un número");
    if (nombre.back() == '.') return RechazaExportacion(s, nombre + "\rUn nombre no puede terminar con un punto");
    if (nombre.size() > 64)
        return RechazaExportacion(s, nombre + "\rUn nombre debe tener a lo sumo 64 letras\n" + Recorta(enunciado));
    if (control.Duplicados)
        for (const std::string& dado : control.Dados)
            if (IgualesSinMayusculas(dado, nombre)) return RechazaExportacion(s, nombre + ": Nombre duplicado\n" + enunciado);
    // Only accepted names are kept, even when duplicates are allowed. The same control must serve
    // the whole run, since the duplicate test knows only what is stored here.
    control.Dados.push_back(nombre);
    return true;
}

} // namespace orva
