/*
 * Turns the structure's named columns into starting syntax and hands it to the text viewer. Both
 * builders only read the session: they walk ColumnasConNombre from index 1, and the current mode
 * decides whether lines carry the tables prefixes or plain blanks. One groups the columns of a
 * question on a line by number, the other gives each column its own line by name. The two commands
 * at the end pass the finished text to the viewer.
 */
#include "mainwindow/autosintaxis.h"

#include "mainwindow/procesos.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

bool EsMultiple(const EstructuraColumnas& e, int c) { return !Recorta(e.ListaMenciones[static_cast<size_t>(c)]).empty(); }

// Adds the line end only when it is missing, so text that already ends in CR LF gains no blank
// line.
void TerminaConLinea(std::string& t) {
    if (!t.ends_with("\r\n")) t += "\r\n";
}

} // namespace

std::string TextoAutosintaxis(const Sesion& s, int16_t modo) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    const bool sec = s.Ventana.ProcesoActual == ProcesoSecuenciador;
    const auto& lista = e.ColumnasConNombre;
    std::string t;
    // A generator list is open from the first variable of a question to its last;
    // it is closed only when open, and always before a multiple's line, so that no
    // apostrophe is left unpaired.
    bool abierta = false;
    auto cierra = [&] {
        if (abierta) t += sec ? " " : "'";
        abierta = false;
    };
    for (size_t i = 1; i < lista.size(); ++i) {
        const int c = lista[i];
        // 0 stands for "no next column", which counts as a question boundary so that the last list
        // gets closed.
        const int n = i + 1 < lista.size() ? lista[i + 1] : 0;
        const bool nPregunta = n == 0 || e.InicioPregunta[static_cast<size_t>(n)] == 1;
        if (EsMultiple(e, c)) {
            cierra();
            t += "\r\n";
            t += sec ? " " : " ys ";
            t += "\"" + std::to_string(c);
        } else if (e.InicioPregunta[static_cast<size_t>(c)] != 0) {
            // With columns 5, 6 and 7 in one question, the tables text is " y  '5 6 7'": 5 opens
            // the list, 6 and 7 are appended, and 7 closes it because the next column starts a
            // question.
            cierra();
            if (!t.empty()) t += "\r\n";
            if (!sec) t += " y ";
            if (nPregunta) {
                t += "  " + std::to_string(c);
            } else {
                t += (sec ? "  " : " '") + std::to_string(c);
                abierta = true;
            }
        } else {
            t += " " + std::to_string(c);
            if (nPregunta) cierra();
        }
    }
    TerminaConLinea(t);
    // The letter s occurs only in the " ys " prefix, so this turns it into " y  ". The suffix goes
    // in before each CR LF, which is why the final line end must already be there.
    if (modo == 2) {
        for (char& ch : t)
            if (ch == 's') ch = ' ';
        t = Reemplaza(t, "\r\n", ",a,b\r\n");
    }
    return t;
}

std::string TextoAutosintaxisN(const Sesion& s) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    const bool sec = s.Ventana.ProcesoActual == ProcesoSecuenciador;
    std::string t;
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
        const int c = e.ColumnasConNombre[i];
        std::string nombre = e.NombreColumna[static_cast<size_t>(c)];
        // An unnamed column is written by its number.
        if (nombre.empty()) nombre = std::to_string(c);
        if (EsMultiple(e, c)) t += (sec ? " " : " ys ") + std::string("\"") + nombre;
        else t += (sec ? "  " : " y   ") + nombre;
        t += "\r\n";
    }
    // Matters only when the loop wrote nothing; the result is then a single empty line.
    TerminaConLinea(t);
    return t;
}

void Autosintaxis(Sesion& s, int16_t modo) { s.UI->MuestraTexto("Autosintaxis", TextoAutosintaxis(s, modo)); }

void AutosintaxisN(Sesion& s) { s.UI->MuestraTexto("Autosintaxis con nombres", TextoAutosintaxisN(s)); }

} // namespace orva
