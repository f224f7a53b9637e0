/*
 * Turns the F and Y statements of the syntax into a plan, then runs that plan over the cases and
 * saves the resulting text. The plan keeps a list of groups and, in the same order, one condition
 * per group, so group k of the list answers to compiled filter k + 1. The plan is read first, then
 * the filters are compiled and, under MULTIP, the mention columns of multiples are looked up; the
 * pass over the cases needs all three. For a case, F groups push and pop the state of their
 * blocks, and a Y group adds a line when the open blocks and its own filter hold. The lines gather
 * in memory and reach the disk after the last case, so a refusal on the way writes nothing.
 */
#include "exports/texto_caracteres.h"

#include <cmath>

#include "exports/plan_exportacion.h"
#include "platform/paneles.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "records/estructura.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/condiciones.h"
#include "syntax/listas.h"
#include "syntax/referencias.h"

namespace orva {

namespace {

// One piece of a line: record columns Desde to Hasta, or Blancos blanks.
struct Tramo {
    // Desde 0 marks a gap of blanks: LeeTramos accepts columns from 1 up, so 0 cannot be a real
    // start. A gap of zero blanks is allowed and prints nothing.
    int Desde = 0, Hasta = 0, Blancos = 0;
};

// One F or Y statement. Tramos is filled for a Y; Abre has a meaning for an F.
struct Grupo {
    char Clase = 'Y';       // 'F' or 'Y'
    bool Abre = false;      // an F with a condition opens a block; one without closes it
    std::vector<Tramo> Tramos;
};

// What LeePlanTexto gets out of the statements. Grupos and Filtros must grow together, even for a
// group without a condition, because the pass asks for a filter by the group's place in the list.
struct PlanTexto {
    bool Multip = false;
    bool HayArchivo = false;
    std::string Archivo;
    std::vector<Grupo> Grupos;
    std::string Filtros;    // LF, then each group's condition
};

// A text without a blank is taken whole, since find then gives npos.
std::string PrimeraPalabra(const std::string& t) { return Mayusculas(t.substr(0, t.find(' '))); }

// A fraction or a size above one million is refused before the cast, so the conversion to int
// cannot overflow. The sign is left for the caller to check.
std::optional<int> LeeEnteroAcotado(const std::string& texto) {
    const auto n = LeeNumero(texto);
    if (!n || *n != std::floor(*n) || std::fabs(*n) > 1e6) return std::nullopt;
    return static_cast<int>(*n);
}

// Reads the pieces of a Y statement into g. The first item is the Y itself and is skipped, so
// fewer than two items means no positions. The items 1/5, 3B and 8 give columns 1 to 5, three
// blanks and column 8.
bool LeeTramos(Sesion& s, const std::string& enunciado, const std::string& posiciones, Grupo& g) {
    const std::vector<std::string> items = Fichas(posiciones);
    if (items.size() < 2) return RechazaExportacion(s, "FALTA DEFINIR EL COMANDO 'Y' \n" + enunciado);
    const int columnas = NumColumnasEntero(s);
    for (size_t i = 1; i < items.size(); ++i) {
        const std::string& item = items[i];
        Tramo t;
        const char ultimo = item.back();
        if (ultimo == 'B' || ultimo == 'b') {
            const std::string n = item.substr(0, item.size() - 1);
            const auto blancos = LeeEnteroAcotado(n);
            if (!blancos) return RechazaExportacion(s, n + " NO ES NUMÉRICO\n" + enunciado);
            if (*blancos < 0) return RechazaExportacion(s, "LA CANTIDAD DE BLANCOS NO PUEDE SER NEGATIVA\n" + enunciado);
            t.Blancos = *blancos;
        } else {
            const std::vector<std::string> cotas = Divide(item, "/");
            if (cotas.size() > 2) return RechazaExportacion(s, "SOLO UNA '/' POR GRUPO\n" + enunciado);
            const auto desde = LeeEnteroAcotado(cotas[0]);
            if (!desde) return RechazaExportacion(s, cotas[0] + " NO ES NUMÉRICO\n" + enunciado);
            // A single number is both ends of its range: 8 is read as 8/8.
            const auto hasta = cotas.size() > 1 ? LeeEnteroAcotado(cotas[1]) : desde;
            if (!hasta) return RechazaExportacion(s, cotas[1] + " NO ES NUMÉRICO\n" + enunciado);
            // Linea indexes the mention table by these columns without checking them again, so
            // this range check must stay ahead of it.
            if (*desde < 1 || *hasta > columnas || *desde > *hasta)
                return RechazaExportacion(s, "POSICIONES FUERA DE RANGO O INVERTIDAS EN \n" + item);
            t.Desde = *desde;
            t.Hasta = *hasta;
        }
        g.Tramos.push_back(t);
    }
    return true;
}

bool LeePlanTexto(Sesion& s, const SentenciasExportacion& sentencias, PlanTexto& plan) {
    const auto& comandos = sentencias.Comandos;
    // An Ultima of zero or less sets no end, and the statements are read to the last one.
    const size_t hasta = sentencias.Ultima > 0 ? static_cast<size_t>(sentencias.Ultima) : comandos.size();
    for (size_t i = 0; i < hasta && i < comandos.size(); ++i) {
        const std::string t = Recorta(comandos[i]);
        const std::string palabra = PrimeraPalabra(t);
        if (palabra == "MULTIP") {
            if (plan.Multip) return RechazaExportacion(s, "EL COMANDO 'MULTIP DEBE DEFINIRSE SOLO UNA VEZ'");
            plan.Multip = true;
        } else if (Mayusculas(t.substr(0, 7)) == "ARCHIVO") {
            plan.Archivo = Recorta(Medio(t, 8));
            plan.HayArchivo = true;
        } else if (palabra == "F") {
            // An F followed by nothing but blanks closes a block. Its empty condition is still
            // added to Filtros below, which keeps the numbering of the later filters in step with
            // Grupos.
            Grupo g{'F', !Recorta(Medio(t, 2)).empty(), {}};
            plan.Filtros += "\n" + Medio(t, 2);
            plan.Grupos.push_back(g);
        } else if (palabra == "Y") {
            // Both spellings of the filter clause become ",R", so a single test covers them. In "Y
            // 1/5,F cond" the clause is "R cond" and the condition " cond". The clause ends at a
            // second comma; without one the computed length runs past the end and substr stops at
            // the end of the text.
            const std::string e = Reemplaza(Reemplaza(t, ",f", ",R"), ",F", ",R");
            const size_t coma = e.find(',');
            std::string condicion;
            if (coma != std::string::npos) {
                const std::string clausula = e.substr(coma + 1, e.find(',', coma + 1) - coma - 1);
                if (Mayusculas(clausula.substr(0, 1)) != "R") return RechazaExportacion(s, "FALTA 'F' EN \n" + e);
                condicion = clausula.substr(1);
            }
            Grupo g;
            if (!LeeTramos(s, e, e.substr(0, coma), g)) return false;
            // Added for a Y without a clause too, as an empty condition, for the same numbering.
            plan.Filtros += "\n" + condicion;
            plan.Grupos.push_back(std::move(g));
        }
    }
    return true;
}

// The mention columns of every one-column multiple of the project (empty for the rest).
bool TablaMultipunch(Sesion& s, std::vector<std::vector<int>>& menciones) {
    const int columnas = NumColumnasEntero(s);
    // Indexed directly by column number; entry 0 stays unused.
    menciones.assign(static_cast<size_t>(columnas) + 1, {});
    for (int c = 1; c <= columnas; ++c) {
        if (LongitudCampo(s, c) != 1 || Recorta(s.Proyecto.Estructura.ListaMenciones[static_cast<size_t>(c)]).empty())
            continue;
        // The column is written as a reference, "5 for column 5, which ResuelveNombres replaces in
        // place before LeeLista reads the numbers. MensajeError is cleared first because it is the
        // sign of failure for both calls.
        std::string texto = "\"" + std::to_string(c);
        s.MensajeError.clear();
        ResuelveNombres(s, texto);
        std::vector<double> lista;
        if (s.MensajeError.empty()) LeeLista(s, 1, texto, lista);
        if (!s.MensajeError.empty()) return RechazaExportacion(s, s.MensajeError);
        // LeeLista puts the count in element 0 and the values from element 1 on.
        const auto n = static_cast<size_t>(lista[0]);
        // A punched column has twelve positions: the ten digits, - and &.
        if (n > 12)
            return RechazaExportacion(s, "LA COLUMNA " + std::to_string(c) + " TIENE UNA LISTA CON MÁS DE 12 ELEMENTOS");
        for (size_t k = 1; k <= n; ++k) menciones[static_cast<size_t>(c)].push_back(static_cast<int>(lista[k]));
    }
    return true;
}

// The eleventh and twelfth punches may be stored as X and Y; they are written as - and &. Other
// characters pass unchanged.
char Perforacion(char c) { return c == 'X' ? '-' : c == 'Y' ? '&' : c; }

// The line of a Y group for the current case.
bool Linea(Sesion& s, const PlanTexto& plan, const Grupo& g, const std::vector<std::vector<int>>& menciones,
           std::string& linea) {
    const std::string_view registro = RegistroEnCurso(s);
    // Column 1 lies at index 4 of the record, after four leading characters. A column beyond the
    // end of a short record reads as a blank.
    const auto caracter = [&](int c) {
        const size_t i = static_cast<size_t>(c) + 3;
        return i < registro.size() ? registro[i] : ' ';
    };
    linea.clear();
    std::string descriptor;
    for (const Tramo& t : g.Tramos) {
        if (t.Desde == 0) {
            linea.append(static_cast<size_t>(t.Blancos), ' ');
            continue;
        }
        for (int c = t.Desde; c <= t.Hasta; ++c) {
            if (!plan.Multip) {
                linea += caracter(c);
                continue;
            }
            const auto& lista = menciones[static_cast<size_t>(c)];
            if (lista.empty()) {
                linea += Perforacion(caracter(c));
                continue;
            }
            // A multiple takes one place in the line, marked with an asterisk, and its punches go
            // to the descriptor under that place, counted from 1. If the third character of the
            // line has the mentions 1 and X, the descriptor gets "(3=1-)"; with no mention it gets
            // "(3=)".
            linea += '*';
            descriptor += "(" + std::to_string(linea.size()) + "=";
            for (int m : lista) {
                const char x = caracter(m);
                if (std::string_view("1234567890XY-& ").find(x) == std::string_view::npos)
                    return RechazaExportacion(s, "CUESTIONARIO " + std::to_string(s.Proyecto.CasoActual) +
                                                     "\nCOLUMNA " + std::to_string(c) +
                                                     "\nVALOR PROHIBIDO EN UN MULTIPUNCH : " + std::string(1, x));
                if (x != ' ') descriptor += Perforacion(x);
            }
            descriptor += ")";
        }
    }
    // A line break (or a NUL) of a stored column would split the line for its reader.
    linea = SinControles(std::move(linea));
    // The descriptor follows the printed columns after a 7F character. It is joined after
    // SinControles has run, so that call cannot touch the separator.
    if (plan.Multip) linea += '\x7F' + descriptor;
    return true;
}

} // namespace

void ExportarTexto(Sesion& s) {
    ProtegeExportacion(s, [&s] {
        FormaExportacion forma;
        forma.ResuelveNombres = false;
        SentenciasExportacion sentencias;
        if (!PreparaSentencias(s, forma, sentencias)) return;
        PlanTexto plan;
        if (!LeePlanTexto(s, sentencias, plan)) return;

        fs::path destino;
        // Asked before the pass, so a refusal to replace costs no work. If the existence check
        // itself fails it counts as not existing, and the later save reports the trouble.
        if (plan.HayArchivo) {
            destino = RutaArchivoExportacion(s, plan.Archivo);
            std::error_code ec;
            if (fs::exists(destino, ec) &&
                !s.UI->Pregunta("El archivo " + TextoExactoDeRuta(destino) + " ya existe.\n¿Desea reemplazarlo?", false))
                return;
        }
        // An error left by an earlier step would be taken for a failure of the compilation.
        s.MensajeError.clear();
        CompilaFiltros(s, plan.Filtros);
        if (!s.MensajeError.empty()) return void(RechazaExportacion(s, s.MensajeError));
        std::vector<std::vector<int>> menciones;
        if (plan.Multip && !TablaMultipunch(s, menciones)) return;

        s.UI->PanelEstado(3, "Exportando...");
        std::string salida, linea;
        const auto casos = static_cast<int32_t>(s.Proyecto.NumCasos);
        s.Tablas.RotacionActual = 1;
        AvanceEnPanel avance(*s.UI);
        for (int32_t caso = 1; caso <= casos; ++caso) {
            // The product is made in 64 bits: 30 million cases times 100 does not fit in 32.
            avance.Muestra(std::to_string(static_cast<long long>(caso) * 100 / casos) + " %");
            LeeRegistro(s, caso);
            // One character per open F block, 1 if its condition held and 0 if not, started afresh
            // for the case. With "10" the inner block failed and its Y groups stay silent; the
            // closing F leaves "1" and printing goes on. A block still open after the last group
            // simply ends with the case.
            std::string pila;
            for (size_t k = 0; k < plan.Grupos.size(); ++k) {
                const Grupo& g = plan.Grupos[k];
                const int numero = static_cast<int>(k) + 1;
                if (g.Clase == 'F' && g.Abre) {
                    pila += EvaluaFiltro(s, numero) ? '1' : '0';
                } else if (g.Clase == 'F') {
                    // A closing F needs an open block to close; popping an empty string would be
                    // undefined.
                    if (pila.empty()) return void(RechazaExportacion(s, "FILTROS MAL ANIDADOS"));
                    pila.pop_back();
                } else if (pila.find('0') == std::string::npos && EvaluaFiltro(s, numero)) {
                    if (!Linea(s, plan, g, menciones, linea)) return;
                    salida += linea + "\r\n";
                }
                // EvaluaFiltro's result does not tell a false condition from an error, so the
                // message is looked at after the group.
                if (!s.MensajeError.empty()) return void(RechazaExportacion(s, s.MensajeError));
            }
        }
        // The work file is named after the pass has succeeded, so a refused export leaves no
        // temporary file behind. A failure to create the folder is not reported here but shows
        // when saving.
        if (!plan.HayArchivo) {
            std::error_code ec;
            fs::create_directories(CarpetaDeTrabajo(s), ec);
            destino = ArchivoTemporalUnico(CarpetaDeTrabajo(s), "temporario");
        }
        if (const std::string error = GrabaArchivoAvisando(s.UI, destino, salida); !error.empty())
            return void(RechazaExportacion(s, error + "\n" + TextoExactoDeRuta(destino)));
        if (!plan.HayArchivo) {
            if (s.Hooks.AbreEnEditorExterno) s.Hooks.AbreEnEditorExterno(s, TextoExactoDeRuta(destino));
        } else {
            s.UI->Mensaje("Exportación terminada");
        }
    });
}

} // namespace orva
