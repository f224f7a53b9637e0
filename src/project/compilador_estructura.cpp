// The load procedure common to both dialects: reading the text, the
// preprocessor, the choice of the dialect, the failure form and the refresh.
#include "project/compilador_estructura.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <optional>

#include "platform/rutas.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/compilador_interno.h"
#include "project/etiquetas.h"
#include "records/estructura.h"
#include "records/valores.h"
#include "sesion/sin_interaccion.h"
#include "syntax/listas.h"
#include "syntax/preprocesador.h"

namespace orva {

// Cuts a statement at its first blank: "NOM  Edad" gives key "NOM" and rest "Edad". Without a
// blank the whole text is the key and the rest stays empty. Only a blank separates, so tabs must
// be turned into blanks first where they may occur.
Sentencia PreparaSentencia(std::string_view texto, bool tabulaciones) {
    Sentencia r;
    std::string t(texto);
    if (tabulaciones)
        for (char& ch : t)
            if (ch == '\t') ch = ' ';
    r.texto = Recorta(t);
    size_t blanco = r.texto.find(' ');
    if (blanco == std::string::npos) {
        r.clave = r.texto;
    } else {
        r.clave = r.texto.substr(0, blanco);
        r.resto = Recorta(std::string_view(r.texto).substr(blanco + 1));
    }
    return r;
}

// Returns the count in element 0 and the values from 1 on, or a single 0 for a list that is empty
// or fails. MensajeError is emptied first, so that an older message is not taken for a failure of
// this list. On success the older message comes back; on failure the new one stays, for
// CompilaTexto to show.
std::vector<double> LeeValores(Sesion& s, int modo, const std::string& texto, bool* fallo) {
    std::string anterior = std::move(s.MensajeError);
    s.MensajeError.clear();
    std::vector<double> valores;
    LeeLista(s, modo, texto, valores);
    bool malo = !s.MensajeError.empty();
    if (fallo) *fallo = malo;
    if (!malo) s.MensajeError = std::move(anterior);
    if (malo || valores.empty()) return {0.0f};
    // Keeps exactly the count and its values: a count of 3 leaves four elements. Callers can then
    // loop up to size().
    valores.resize(static_cast<size_t>(valores[0]) + 1);
    return valores;
}

int16_t EnteroEstructura(std::string_view texto) {
    auto v = LeeNumero(texto);
    if (!v) throw FalloEstructura{"No se puede leer un número en \"" + std::string(texto) + "\"", true};
    return EnteroEstructura(*v, texto);
}

int16_t EnteroEstructura(double valor, std::string_view escrito) {
    double r = RedondeaPar(valor);
    // Must come before the conversion, because turning a double outside the range into int16_t is
    // undefined in C++.
    if (r < -32768 || r > 32767)
        throw FalloEstructura{"Desbordamiento: " + Recorta(escrito) + " no cabe en un número de columna", true};
    return static_cast<int16_t>(r);
}

// The separator goes before each element, not between them. An empty string is therefore a list
// without elements, while an empty element still leaves its mark.
void AgregaElemento(std::string& lista, std::string_view elemento) {
    lista.push_back('\x01');
    lista.append(elemento);
}

// Leaves out the count in element 0 and writes the range mark as "/": the values 1, mark, 5 become
// the elements 1, / and 5.
std::string CodificaRango(const std::vector<double>& valores) {
    std::string r;
    for (size_t i = 1; i < valores.size(); ++i)
        AgregaElemento(r, valores[i] == MarcaRango ? std::string("/")
                                                   : TextoReal(static_cast<float>(valores[i])));
    return r;
}

std::string MensajeAnchoInvalido(std::string_view texto) {
    return std::string(texto) + ": longitud de columna menor que 1";
}

std::string MensajeMadreInvalida(std::string_view texto) {
    return std::string(texto) + ": columna madre fuera de rango";
}

// Run when the dialect has read its statements, since the general title may come anywhere in the
// text. TituloEstudio and the title of column 0 end up with the same text.
void CierraTituloGeneral(CompilacionEstructura& c) {
    std::string titulo = Recorta(c.e.TituloColumna[0]);
    ResuelveTituloGeneral(c.s, titulo);
    c.s.Proyecto.TituloEstudio = Recorta(titulo);
    c.e.TituloColumna[0] = c.s.Proyecto.TituloEstudio;
}

namespace {

// NOMBRES is chosen on the raw text: a line other than the first that begins,
// after its leading blanks, with "COL ".
bool EsDialectoNombres(const std::string& texto) {
    // Each pass takes one blank from the start of the lines, so the loop runs until none is left.
    // The newline in the searched text is what leaves the first line out. Tabs are not removed, so
    // a "COL " after a tab does not count.
    std::string t = Reemplaza(texto, "\r\n", "\n");
    while (t.find("\n ") != std::string::npos) t = Reemplaza(t, "\n ", "\n");
    return Mayusculas(t).find("\nCOL ") != std::string::npos;
}

// Takes its text from MensajeError, so the caller must set that first.
void MuestraFallo(Sesion& s, const std::string& sentencia) {
    std::string texto = s.MensajeError;
    if (!sentencia.empty()) texto += "\n\n" + sentencia;
    texto += "\n\nLA ESTRUCTURA NO SE CARGÓ";
    s.UI->Mensaje(texto, Botones::Aceptar, Icono::Exclamacion);
}

// A name with an "@" loads, but the syntax never reads it as that column: "@"
// ends a name there and starts the special variables, so "E@N" reads as "E" and
// the case number, and "@N" is the case number itself. Said once per load, naming
// each such column, so that the user renames it; the structure stays loaded.
void AvisaNombresConArroba(Sesion& s) {
    constexpr size_t kMostrados = 20;
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    std::string lista;
    size_t hallados = 0;
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
        const auto c = static_cast<size_t>(e.ColumnasConNombre[i]);
        if (c >= e.NombreColumna.size() || e.NombreColumna[c].find('@') == std::string::npos) continue;
        // Counting goes on past the limit so that the rest can be given as a number: 23 such
        // columns show 20 lines and "... y 3 más".
        if (++hallados <= kMostrados) lista += "\nColumna " + std::to_string(c) + ": " + e.NombreColumna[c];
    }
    if (hallados == 0) return;
    if (hallados > kMostrados) lista += "\n... y " + std::to_string(hallados - kMostrados) + " más";
    s.UI->Mensaje("Nombres de columna con \"@\": la sintaxis no los lee como nombres, porque \"@\" corta el "
                  "nombre y abre las variables especiales (@N el número de caso, @W el peso, @R y @ROT la "
                  "rotación, @RND un número aleatorio)\n" +
                      lista + "\n\nCámbielos en la estructura para usarlos en la sintaxis",
                  Botones::Aceptar, Icono::Exclamacion);
}

} // namespace

namespace {

// Rehusada is a NOMBRES compilation that returned false, with no failure text. Fallida always
// comes with a text in `fallo`.
enum class FinCompilacion { Cargada, Rehusada, Fallida };

// Compiles a structure text into the session's arrays for the current
// NumColumnas. A failure leaves its text in `fallo` and the statement it stopped
// at in `sentencia`; nothing is shown here (but the NOMBRES version prompt).
FinCompilacion CompilaTexto(Sesion& s, const std::string& texto, std::string& fallo, std::string& sentencia,
                            bool prueba) {
    EstructuraColumnas& e = s.Proyecto.Estructura;
    CompilacionEstructura c{s, e, static_cast<int>(s.Proyecto.NumColumnas), {}, {}, prueba};
    std::optional<std::string> error;
    // The closing steps fill in the mothers and widths that are still 0.
    EstructuraVacia(s);
    std::fill(e.ColumnaMadre.begin(), e.ColumnaMadre.end(), int16_t{0});
    std::fill(e.LongitudColumna.begin(), e.LongitudColumna.end(), int16_t{0});
    try {
        // Structure texts keep the blanks after their commas: the preprocessor
        // removes them only while a process is running.
        std::vector<std::string> comandos;
        int16_t primera = 0, ultima = 0;
        {
            // The destructor puts ProcesoActual back even when GeneraComandos throws, so a failed
            // load does not leave the window without its process.
            struct RestauraProceso {
                int16_t& p;
                int16_t v;
                ~RestauraProceso() { p = v; }
            } restaura{s.Ventana.ProcesoActual, s.Ventana.ProcesoActual};
            s.Ventana.ProcesoActual = 0;
            GeneraComandos(s, texto, 2, static_cast<long>(texto.size()), comandos, primera, ultima);
        }
        if (!s.MensajeError.empty()) throw FalloEstructura{s.MensajeError};
        // Both ends are left out: with 1 and 5 the statements are 2, 3 and 4. When there is
        // nothing between them the list stays empty and the dialect still runs, so an empty text
        // goes through the same closing steps.
        if (primera > 0 && ultima > primera)
            c.sentencias.assign(comandos.begin() + primera + 1, comandos.begin() + ultima);

        bool nombres = EsDialectoNombres(texto);
        // From here on, a message found in MensajeError comes from the dialect, which matters to
        // the catch below.
        s.MensajeError.clear();
        s.Proyecto.TituloEstudio.clear();
        if (nombres) {
            if (!CompilaDialectoNombres(c)) return FinCompilacion::Rehusada;
        } else {
            CompilaDialectoColumnas(c);
        }
    } catch (const FalloEstructura& f) {
        // For failures marked with `falla`, the message left by the function that met the problem,
        // such as LeeValores, is preferred to the general one of the exception.
        error = f.falla && !s.MensajeError.empty() ? s.MensajeError : f.mensaje;
    } catch (const std::bad_alloc&) {
        error = "Memoria insuficiente para cargar la estructura";
    } catch (const std::exception& x) {
        error = std::string("Falla inesperada en la carga de la estructura: ") + x.what();
    }
    sentencia = c.sentencia;
    if (!error) return FinCompilacion::Cargada;
    // The reason must not be empty, because PruebaEstructura returns an empty text to say that the
    // structure is good.
    fallo = error->empty() ? std::string("Falla no descrita en la carga de la estructura") : *error;
    return FinCompilacion::Fallida;
}

} // namespace

// Reads the structure text of the project, compiles it into the session and refreshes the windows.
// On failure or refusal the structure is left empty and EstructuraNoCargada says why; a non-empty
// text there means that no structure is loaded.
bool CargaEstructura(Sesion& s) {
    std::string texto, fallo, sentencia;
    FinCompilacion fin = FinCompilacion::Fallida;
    try {
        fs::path ruta = BuscaSinMayusculas(s.Proyecto.CarpetaProyecto,
                                           s.Proyecto.CodigoProyecto + "R.QDX");
        if (!fs::exists(ruta)) {
            // A project without a structure file gets an empty one, and the load goes on with an
            // empty text.
            fallo = GrabaArchivoSeguro(ruta, "");
        } else if (!LeeArchivo(ruta, texto)) {
            fallo = "No se puede leer " + TextoExactoDeRuta(ruta);
        }
    } catch (const std::exception& x) {
        fallo = std::string("Falla inesperada en la carga de la estructura: ") + x.what();
    }
    // A file problem skips the compilation. `fin` then keeps its first value, Fallida, and the
    // problem is shown like any other failure.
    if (fallo.empty()) fin = CompilaTexto(s, texto, fallo, sentencia, false);

    if (fin == FinCompilacion::Rehusada) {
        // The compilation works directly on the session's arrays, so what it had filled in before
        // stopping is thrown away. No message is shown for a refusal.
        EstructuraVacia(s);
        s.MensajeError.clear();
        s.Proyecto.EstructuraNoCargada = "LA ESTRUCTURA NO SE CARGÓ";
        return false;
    }
    if (fin == FinCompilacion::Fallida) {
        EstructuraVacia(s);
        s.MensajeError = fallo;
        s.Proyecto.EstructuraNoCargada = sentencia.empty() ? fallo : fallo + "\n\n" + sentencia;
        MuestraFallo(s, sentencia);
        return false;
    }
    s.Proyecto.EstructuraNoCargada.clear();
    AvisaNombresConArroba(s);

    if (s.Hooks.FormResize) s.Hooks.FormResize(s);
    if (s.Hooks.FormResizeDatos) {
        s.Hooks.FormResizeDatos(s);
        s.Hooks.FormResizeDatos(s);
    }
    if (s.Hooks.LLenaLista) s.Hooks.LLenaLista(s);
    // Only a successful load gets this far, so a failed one leaves these three marks as they were.
    s.Proyecto.EdicionDesactualizada = -1;
    s.Proyecto.LimpiezaDesactualizada = -1;
    s.Proyecto.TablasDesactualizadas = 1;
    return true;
}

// Tries a text without changing the open project. CompilaTexto can only work on the session's
// arrays, so the structure, column count, title and message are copied first and put back
// afterwards. Returns "" when the text compiles, otherwise the reason with the statement where it
// stopped.
std::string PruebaEstructura(Sesion& s, const std::string& texto, int32_t columnas,
                             EstructuraColumnas* resultado) {
    EstadoProyecto& p = s.Proyecto;
    EstructuraColumnas estructura = p.Estructura;
    const float numColumnas = p.NumColumnas;
    const std::string titulo = p.TituloEstudio, mensaje = s.MensajeError;
    std::string fallo, sentencia;
    // Must be set before the compilation, which takes its column limit from here.
    p.NumColumnas = static_cast<float>(columnas);
    FinCompilacion fin;
    {
        // Lasts only for this block, so that the trial runs without interaction and the session is
        // back to normal before its values are restored.
        SinInteraccion silencio(s);
        fin = CompilaTexto(s, texto, fallo, sentencia, true);
    }
    // Must come before the old structure is put back, which overwrites the trial's result. The
    // caller gets it after a failure too, filled as far as the compilation went.
    if (resultado) *resultado = std::move(p.Estructura);
    p.Estructura = std::move(estructura);
    p.NumColumnas = numColumnas;
    p.TituloEstudio = titulo;
    s.MensajeError = mensaje;
    if (fin == FinCompilacion::Rehusada) return "LA ESTRUCTURA NO SE CARGÓ";
    if (fin == FinCompilacion::Cargada) return "";
    return sentencia.empty() ? fallo : fallo + "\n\n" + sentencia;
}

} // namespace orva
