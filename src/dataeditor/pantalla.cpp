/*
 * Builds the texts and highlights of the data editor in Datos.Pantalla and then calls the
 * PintaDatos hook, when there is one, to paint them. MuestraDatos rebuilds everything: it fills
 * the edit buffer, finds the current column in the entry sequence, takes the group around it and
 * draws the cases, identifiers and labels of that group. CargaEtiquetas rebuilds only the labels
 * panel, to move its highlighted code. The helpers share Proyecto.RegistroActual, which is
 * overwritten as neighbouring cases are read, so code that needs the current case copies
 * BufferEdicion into it first.
 */
#include "dataeditor/pantalla.h"

#include <algorithm>
#include <cmath>

#include "dataeditor/secuencia.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "records/codificacion.h"
#include "records/estructura.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// Cases shown before and after the current one.
constexpr int32_t kCasosAntes = 5;
// With 5 before and 45 after, a pane covers 51 case positions in 53 lines, because two rules
// surround the current case.
constexpr int32_t kCasosDespues = 45;
// Characters kept in view to the right of the current column.
constexpr int32_t kMargenDerecho = 20;

std::string Texto(int32_t n) { return TextoEntero(n); }

// An index outside the vector gives a shared empty string, so callers can ask for a column that
// has no entry; being static, it outlives the returned reference.
const std::string& Elemento(const std::vector<std::string>& v, int32_t i) {
    static const std::string vacio;
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : vacio;
}

int16_t Elemento16(const std::vector<int16_t>& v, int32_t i, int16_t otro) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : otro;
}

// The column characters of a record text (after its four weight bytes).
std::string ColumnasDe(const Sesion& s, const std::string& registro) {
    return Medio(registro, 5, static_cast<size_t>(std::max(0, NumColumnasEntero(s))));
}

// The message label: each line trimmed, upper-cased and indented by two blanks.
std::string TextoMensajes(const std::string& mensajes) {
    std::string r;
    const std::vector<std::string> partes = Divide(mensajes, "\n");
    for (size_t i = 0; i < partes.size(); ++i) {
        if (i > 0) r += '\n';
        r += "  " + Mayusculas(Recorta(partes[i]));
    }
    return r;
}

std::string TextoPeso(Sesion& s) {
    const EstadoDatos& d = s.Datos;
    // A new case has no stored record yet, hence no weight bytes to read.
    if (d.CasoEditor < 1 || d.CasoEditor > s.Proyecto.NumCasos) return " Peso: NO HAY";
    char bytes[4] = {' ', ' ', ' ', ' '};
    // Byte offset of the record, whose first four bytes are the weight: with records of 104 bytes,
    // case 3 starts at 208. Both factors are widened before multiplying so that a large file does
    // not overflow 32 bits.
    const auto inicio = static_cast<uint64_t>(d.CasoEditor - 1) * static_cast<uint64_t>(LongitudRegistro(s));
    s.Proyecto.Datos.Lee(inicio, bytes, 4);
    if (std::string_view(bytes, 4) == "    ") return " Peso: NO HAY";
    const float peso = LeePeso(s, d.CasoEditor);
    // Bytes that do not make a number are still shown as what they are.
    if (!std::isfinite(peso)) return " Peso: NO NUMÉRICO";
    return " Peso: " + FormatoNumero(peso, "######.########");
}

// The group around index u: from its marked start (0 when none) to the entry before the next mark.
void Grupo(const SecuenciaEditor& q, int32_t u, int32_t& g1, int32_t& g2) {
    g1 = 0;
    // The search begins at u itself, so a marked entry belongs to the group it opens. With marks
    // at 1 and 6 and a last index of 9, u = 3 gives 1..5 and u = 7 gives 6..9.
    for (int32_t i = u; i >= 1; --i)
        if (q.MarcaSecuencia[static_cast<size_t>(i)]) {
            g1 = i;
            break;
        }
    g2 = q.Ultimo();
    for (int32_t i = u + 1; i <= q.Ultimo(); ++i)
        if (q.MarcaSecuencia[static_cast<size_t>(i)]) {
            g2 = i - 1;
            break;
        }
}

void PanelCasos(Sesion& s, int32_t u, int32_t g1, int32_t g2) {
    EstadoDatos& d = s.Datos;
    PantallaDatos& p = d.Pantalla;
    // Cases, rules and blank fillers all take this many characters plus a line feed; the highlight
    // offset computed below depends on it.
    const int32_t largo = g2 - g1 + 1;
    const std::string raya(static_cast<size_t>(largo), kRaya);
    const std::string columnas = ColumnasDe(s, d.BufferEdicion);
    std::string t;
    for (int32_t j = d.CasoEditor - kCasosAntes; j <= d.CasoEditor + kCasosDespues; ++j) {
        if (j == d.CasoEditor) {
            // The current case comes from the edit buffer, not from the file, so typing that is
            // not yet stored is visible. Its separators are drawn whatever MeMarcas says.
            t += raya + '\n' + ArmaLineaRegistro(s, columnas, g1, g2, 1) + '\n' + raya + '\n';
        } else if (j >= 1 && j <= s.Proyecto.NumCasos) {
            LeeRegistro(s, j);
            t += ArmaLineaRegistro(s, ColumnasDe(s, s.Proyecto.RegistroActual), g1, g2, d.MeMarcas) + '\n';
        } else {
            // Positions before the first case or after the last are filled with blank lines, which
            // keeps the current case on the same line of the pane.
            t += std::string(static_cast<size_t>(largo), ' ') + '\n';
        }
    }
    p.Casos = std::move(t);
    // Offset of the current column within its line. With lines of 30 characters and an offset of
    // 4, the highlight starts at 6 * 31 + 4 = 190.
    const int32_t enLinea = u - g1;
    // The current case's line is the 7th: after 5 cases and the rule.
    p.ColumnaMarcada = {(kCasosAntes + 1) * (largo + 1) + enLinea, 1, true, true};
    // The cursor goes 20 characters further right while the line has room, so the text after the
    // column scrolls into view: in a line of 60, offset 10 gives 30, but offset 45 stays 45.
    p.CursorCasos = enLinea + 1 < largo - kMargenDerecho ? enLinea + kMargenDerecho : enLinea;
}

void PanelIdentificadores(Sesion& s) {
    EstadoDatos& d = s.Datos;
    const auto columna = static_cast<int16_t>(s.Proyecto.ColumnaIdentificador);
    // A width of at least 1 keeps the rule and the line arithmetic meaningful when the field
    // length comes back as 0.
    const int16_t ancho = std::max<int16_t>(1, LongitudCampo(s, columna));
    const std::string raya(static_cast<size_t>(ancho), kRaya);
    std::string t;
    // The same range and the same rules as in PanelCasos, so both panes line up row by row.
    for (int32_t j = d.CasoEditor - kCasosAntes; j <= d.CasoEditor + kCasosDespues; ++j) {
        if (j == d.CasoEditor) {
            // LeeCampo reads from RegistroActual, which at this point holds a neighbouring case.
            s.Proyecto.RegistroActual = d.BufferEdicion;
            t += raya + '\n' + RellenaTexto(LeeCampo(s, columna, ancho), static_cast<size_t>(ancho)) + '\n' + raya + '\n';
        } else if (j >= 1 && j <= s.Proyecto.NumCasos) {
            LeeRegistro(s, j);
            t += RellenaTexto(LeeCampo(s, columna, ancho), static_cast<size_t>(ancho)) + '\n';
        } else {
            t += std::string(static_cast<size_t>(ancho), ' ') + '\n';
        }
    }
    d.Pantalla.Identificadores = std::move(t);
    d.Pantalla.IdentificadorMarcado = {(kCasosAntes + 1) * (ancho + 1), ancho, true, false};
}

// The valid ranges of a column: the pieces after the first, "/" a b read as a/b.
std::string TextoRangos(const std::string& rango) {
    if (rango.empty()) return "";
    const std::vector<std::string> piezas = Divide(rango, "\x01");
    std::string r;
    for (size_t i = 1; i < piezas.size();) {
        // With \x01 shown as a comma, ",/,1,5,9" becomes "1/5 9 ". A "/" without two pieces after
        // it is written as an ordinary piece, which keeps the index inside the vector.
        if (piezas[i] == "/" && i + 2 < piezas.size()) {
            r += piezas[i + 1] + "/" + piezas[i + 2] + " ";
            i += 3;
        } else {
            r += piezas[i] + " ";
            ++i;
        }
    }
    return r;
}

// The code that the highlight lands on (0 none), moving CodigoResaltado as asked.
int32_t CodigoAResaltar(Sesion& s, int16_t delta, int32_t columna, const std::vector<std::string>& etiquetas) {
    EstadoDatos& d = s.Datos;
    // Element 0 is the title, so the codes run from 1 to n.
    const auto n = static_cast<int32_t>(etiquetas.size()) - 1;
    if (delta == 0) {
        s.Proyecto.RegistroActual = d.BufferEdicion;
        d.CodigoResaltado = static_cast<float>(ValorColumna(s, static_cast<int16_t>(columna)));
    } else {
        d.CodigoResaltado += static_cast<float>(delta);
    }
    if (d.CodigoResaltado < 0) d.CodigoResaltado = 0;
    // Stopping at n + 1 keeps a value above the labelled codes distinct from n, yet one step away:
    // with n = 5, a field holding 9 is kept as 6, and a step of -1 lands on 5.
    if (d.CodigoResaltado > static_cast<float>(n)) d.CodigoResaltado = static_cast<float>(n + 1);
    if (n <= 0) return 0;
    auto etiquetado = [&](double k) { return !Recorta(etiquetas[static_cast<size_t>(k)]).empty(); };
    double x = d.CodigoResaltado;
    // The field's own code is highlighted only when it is a whole number in range with a label;
    // 2.5 highlights nothing.
    if (delta == 0) return x >= 1 && x <= n && x == std::floor(x) && etiquetado(x) ? static_cast<int32_t>(x) : 0;
    if (delta > 0) {
        // Unlabelled codes are skipped: with labels on 1, 2 and 5, a step forward from 2 tries 3
        // and 4 and stops at 5. The code reached is stored, so the next step starts from it. A
        // further step from 5, when n is 5, stays there.
        for (double k = std::ceil(std::min<double>(x, n)); k <= n; ++k)
            if (k >= 1 && etiquetado(k)) return static_cast<int32_t>(d.CodigoResaltado = static_cast<float>(k));
    } else {
        for (double k = std::floor(std::max<double>(x, 1)); k >= 1; --k)
            if (etiquetado(k)) return static_cast<int32_t>(d.CodigoResaltado = static_cast<float>(k));
    }
    return 0;
}

void ArmaEtiquetas(Sesion& s, int16_t delta) {
    s.Tablas.RotacionActual = 1;
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    const int32_t c = PrimeraColumnaCampo(s, s.Datos.ColumnaActual);
    // Codes, width and ranges can come from another column, m; without a usable entry the field
    // stands for itself.
    int32_t m = Elemento16(e.ColumnaMadre, c, static_cast<int16_t>(c));
    if (m < 1) m = c;
    const int32_t w = LongitudCampo(s, m);
    std::vector<std::string> etiquetas;
    EtiquetasColumna(s, 1, c, etiquetas);
    // Guarantees the title element that is read below.
    if (etiquetas.empty()) etiquetas.emplace_back();

    std::vector<std::string> lineas{""};
    // For a two-character field at column 12 that refers to column 5, the line reads " Col: 12-13
    // (=5)", with a quotation mark before the 12 when the column has an entry in ListaMenciones.
    std::string col = " Col: ";
    if (!Elemento(e.ListaMenciones, c).empty()) col += '"';
    col += Texto(c);
    if (w != 1) col += "-" + Texto(c + w - 1);
    if (m != c) col += " (=" + Texto(m) + ")";
    lineas.push_back(col);
    if (!Elemento(e.NombreColumna, c).empty()) lineas.push_back(" Nom: " + Elemento(e.NombreColumna, c));
    lineas.insert(lineas.end(), {"", " " + etiquetas[0], ""});
    if (std::string rangos = TextoRangos(Elemento(e.RangoColumna, m)); !rangos.empty())
        lineas.insert(lineas.end(), {" Rango: " + rangos, ""});
    const std::string formato(static_cast<size_t>(std::max(1, w)), '0');
    // Unlabelled codes get no line, so a code's line cannot be computed from its number; this
    // table remembers it, with 0 for none.
    std::vector<size_t> lineaDeCodigo(etiquetas.size(), 0);
    for (size_t k = 1; k < etiquetas.size(); ++k) {
        if (Recorta(etiquetas[k]).empty()) continue;
        lineaDeCodigo[k] = lineas.size();
        lineas.push_back(" " + FormateaCodigo(s, static_cast<float>(k), formato) + " " + Recorta(etiquetas[k]));
    }

    PantallaDatos& p = s.Datos.Pantalla;
    p.Etiquetas.clear();
    p.CodigoMarcado = {};
    const int32_t k = CodigoAResaltar(s, delta, c, etiquetas);
    for (size_t i = 0; i < lineas.size(); ++i) {
        if (i > 0) p.Etiquetas += "\r\n";
        // The highlight starts at the length of the text so far, so this must come after the line
        // break, which counts as two characters, and before the line itself is appended.
        if (k > 0 && i == lineaDeCodigo[static_cast<size_t>(k)])
            p.CodigoMarcado = {static_cast<int32_t>(p.Etiquetas.size()), static_cast<int32_t>(lineas[i].size()),
                               delta == 0, false};
        p.Etiquetas += lineas[i];
    }
}

} // namespace

void CargaBufferEdicion(Sesion& s) {
    EstadoDatos& d = s.Datos;
    // A buffer with content may hold typing not yet stored, so it is left alone; callers empty it
    // to force a reload.
    if (!d.BufferEdicion.empty()) return;
    if (d.CasoEditor >= 1 && d.CasoEditor <= s.Proyecto.NumCasos) {
        LeeRegistro(s, d.CasoEditor);
        d.BufferEdicion = s.Proyecto.RegistroActual;
    } else {
        d.BufferEdicion.assign(static_cast<size_t>(LongitudRegistro(s)), ' ');
    }
}

int32_t PrimeraColumnaCampo(const Sesion& s, int32_t c) {
    // Takes the first start whose field reaches beyond c: if columns 1 to 3 are single and a field
    // of length 3 starts at 4, column 5 gives 4, since 4 + 3 > 5.
    for (int32_t i = 1; i <= c; ++i)
        if (i + LongitudCampo(s, i) > c) return i;
    return c;
}

std::string ArmaLineaRegistro(const Sesion& s, const std::string& columnas, int32_t desde, int32_t hasta,
                              int16_t modo) {
    const std::vector<int32_t>& e = s.Datos.Secuencia.SecuenciaDatos;
    std::string linea;
    for (int32_t i = std::max(0, desde); i <= hasta && static_cast<size_t>(i) < e.size(); ++i) {
        const int32_t v = e[static_cast<size_t>(i)];
        // A positive entry is a column number, a negative one is a separator's character code with
        // its sign changed, and 0 is a blank: 7 takes the seventh character and -45 draws "-". A
        // column past the end of the text counts as blank.
        if (v > 0) {
            const char c = static_cast<size_t>(v) <= columnas.size() ? columnas[static_cast<size_t>(v) - 1] : ' ';
            linea += c == ' ' ? kPuntos : c;
        } else if (v < 0 && modo == 1) {
            linea += static_cast<char>(static_cast<unsigned char>(-v));
        } else {
            linea += ' ';
        }
    }
    return linea;
}

void MuestraDatos(Sesion& s) {
    EstadoDatos& d = s.Datos;
    const SecuenciaEditor& q = d.Secuencia;
    // Drawing reads labels and fields; it leaves the caller's message as it was.
    const std::string mensaje = s.MensajeError;
    CargaBufferEdicion(s);
    const int32_t columnas = NumColumnasEntero(s);
    const bool enRango = d.ColumnaActual >= 1 && d.ColumnaActual <= columnas &&
                         static_cast<size_t>(d.ColumnaActual) < q.PosicionEnSecuencia.size();
    // Index 0 means that the column is not in the sequence. The editor then moves to the first
    // column of the sequence and puts a notice ahead of the pending messages; if the sequence has
    // no column, the panes stay empty.
    int32_t u = enRango ? q.PosicionEnSecuencia[static_cast<size_t>(d.ColumnaActual)] : 0;
    if (u == 0 && (u = PrimeraColumnaSecuencia(s)) > 0) {
        d.MensajesEditor = "La columna " + Texto(d.ColumnaActual) + " no está en la secuencia\n" + d.MensajesEditor;
        d.ColumnaActual = q.SecuenciaDatos[static_cast<size_t>(u)];
    }
    PantallaDatos& p = d.Pantalla;
    // Clears every pane first, so nothing from the previous drawing remains when no column can be
    // shown.
    p = PantallaDatos{};
    d.Label2 = d.CasoEditor <= s.Proyecto.NumCasos
                   ? " Registro: " + Texto(d.CasoEditor) + " / " + TextoReal(s.Proyecto.NumCasos)
                   : " Caso: NUEVO / " + TextoReal(s.Proyecto.NumCasos);
    d.Label3 = TextoMensajes(d.MensajesEditor);
    if (u > 0) {
        s.Proyecto.RegistroActual = d.BufferEdicion;
        if (d.MeBeep == 1) {
            const bool vacia = ValorColumna(s, static_cast<int16_t>(d.ColumnaActual)) == ValorVacio;
            // The beep is withheld for an empty field while MeLimpiezaAutomatica is on. The
            // request is cleared either way, so the next redraw does not repeat it.
            if (!(vacia && d.MeLimpiezaAutomatica != 0)) s.UI->Pita();
            d.MeBeep = 0;
        }
        const EstructuraColumnas& e = s.Proyecto.Estructura;
        p.Label4 = "\n  " + Elemento(e.NombreColumna, d.ColumnaActual) + " (" + Texto(d.ColumnaActual) + ")";
        std::vector<std::string> titulo;
        EtiquetasColumna(s, 0, PrimeraColumnaCampo(s, d.ColumnaActual), titulo);
        p.Label1 = "\n  " + Recorta(titulo.empty() ? std::string() : titulo[0]);
        p.Label6 = TextoPeso(s);
        int32_t g1 = 0, g2 = 0;
        Grupo(q, u, g1, g2);
        PanelCasos(s, u, g1, g2);
        PanelIdentificadores(s);
        // Reading the neighbours has replaced RegistroActual; a delta of 0 copies the edit buffer
        // back before the field's code is read.
        ArmaEtiquetas(s, 0);
    }
    s.MensajeError = mensaje;
    if (s.Hooks.PintaDatos) s.Hooks.PintaDatos(s);
}

void CargaEtiquetas(Sesion& s, int16_t Delta) {
    const std::string mensaje = s.MensajeError;
    CargaBufferEdicion(s);
    // The other panes are left as they are. A nonzero Delta moves on from the CodigoResaltado that
    // the previous call left behind.
    if (PrimeraColumnaSecuencia(s) > 0) ArmaEtiquetas(s, Delta);
    s.MensajeError = mensaje;
    if (s.Hooks.PintaDatos) s.Hooks.PintaDatos(s);
}

std::string TituloDatos(const Sesion& s) { return TituloConCarpeta(s, s.Proyecto.TituloEstudio); }

} // namespace orva
