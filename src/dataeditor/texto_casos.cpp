/*
 * Moves whole cases between the record file and plain text, changes the record length and types
 * text into the current field. Both exports build a list of positions and hand it to
 * EscribeTextoCasos; the import splits the file with LineasTextoCasos, checks it whole and only
 * then appends it through AgregaLineas. Import, full export and length change first stop if the
 * current case has unsaved changes, while the field text goes only into BufferEdicion. Handlers
 * that change the records drop that buffer before MuestraDatos, since it may no longer match them.
 */
#include "dataeditor/texto_casos.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "dataeditor/pantalla.h"
#include "dataeditor/secuencia.h"
#include "dataeditor/teclas.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/cambio_proyecto.h"
#include "project/compilador_estructura.h"
#include "project/datos_modificados.h"
#include "records/estructura.h"
#include "records/registros.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "syntax/listas.h"

namespace orva {

namespace {


// The common-dialog filter of description and pattern pairs.
std::string Filtro(const std::vector<std::string>& patrones) {
    // Each pattern serves as its own description: {"*.txt", "*.dat"} gives "*.txt |*.txt|*.dat
    // |*.dat".
    std::string f;
    for (const std::string& p : patrones) f += (f.empty() ? "" : "|") + p + " |" + p;
    return f;
}

const std::vector<std::string> kPatronesTexto = {"*.txt", "*.dat", "*.asc"};

std::string YaExiste(const fs::path& ruta) {
    return "El archivo " + TextoExactoDeRuta(ruta) + " ya existe,\n¿ Desea reescribirlo ?";
}

// Appends the lines as records NumCasos + 1 on and then raises the count, so
// the count never takes in a record that is not whole on disk; a failure puts
// the file back as it was and leaves the count. "" or the message to show: the
// failure, or that the change completes at the next open.
std::string AgregaLineas(Sesion& s, const std::vector<std::string_view>& lineas) {
    try {
        // The callback fills one new record at a time; k counts from 0 within the lines, not
        // within the cases of the project.
        AgregaRegistros(s, static_cast<int32_t>(lineas.size()), [&](int32_t k, std::string& registro) {
            // Column 1 sits at offset 4, after the four leading characters, which stay untouched.
            // Replacing as many characters as the line has keeps the record's length, so the line
            // must already be known to fit; after a shorter line the record keeps what it was
            // given.
            registro.replace(4, lineas[static_cast<size_t>(k)].size(), lineas[static_cast<size_t>(k)]);
        });
    } catch (const CambioPendiente& e) {
        // Caught apart from the other failures because here the text must not go on to say that no
        // case was added.
        return e.what();
    } catch (const std::exception& e) {
        return "No se pudo importar el archivo.\n" + TextoExcepcion(e) + "\nNo se agregó ningún cuestionario";
    }
    return "";
}

} // namespace

// Reads through the session, so RegistroActual ends up holding the last record exported. The lines
// are gathered in a block, and an error in any step ends the loop and skips the confirmation.
std::string EscribeTextoCasos(Sesion& s, const fs::path& ruta, const std::vector<int32_t>& posiciones) {
    const size_t columnas = static_cast<size_t>(NumColumnasEntero(s));
    BorraCopiasOcultas(ruta);
    ArchivoAparte archivo;
    std::string e = archivo.Abre(ruta);
    std::string bloque;
    constexpr size_t kBloque = 1 << 20;
    try {
        for (size_t i = 0; i < posiciones.size() && e.empty(); ++i) {
            LeeRegistro(s, posiciones[i]);
            const std::string& r = s.Proyecto.RegistroActual;
            // A record shorter than its columns gives what it has and the next line pads it: with
            // 10 columns and a record of 9 characters, 5 are copied and 10 + 4 - 9 = 5 spaces
            // follow, so every line is equally wide.
            bloque.append(r, 4, columnas);
            if (r.size() < columnas + 4) bloque.append(columnas + 4 - r.size(), ' ');
            bloque += "\r\n";
            // Writing about 1 MiB at a time keeps memory bounded however many cases there are.
            if (bloque.size() >= kBloque) {
                e = archivo.Escribe(bloque);
                bloque.clear();
            }
        }
    } catch (const std::exception& x) {
        e = TextoExcepcion(x);
    }
    // The loop writes only full blocks, so the remainder goes out here, before the confirmation.
    if (e.empty()) e = archivo.Escribe(bloque);
    if (e.empty()) {
        e = archivo.Confirma();
        e = FallaDeGrabacion(s.UI, ruta, e, archivo.Reemplazado());
    }
    return e;
}

// The views point into the text received, so the caller must keep it alive and unchanged while it
// uses them.
std::vector<std::string_view> LineasTextoCasos(std::string_view t) {
    std::vector<std::string_view> lineas;
    size_t inicio = 0;
    while (inicio < t.size()) {
        size_t fin = t.find_first_of("\r\n", inicio);
        if (fin == std::string_view::npos) {
            lineas.push_back(t.substr(inicio));
            break;
        }
        lineas.push_back(t.substr(inicio, fin - inicio));
        // CR LF is skipped as one end, otherwise it would yield an extra empty line. "A\r\n\nB"
        // gives "A", "" and "B": an empty line in the middle counts as a case, but an end at the
        // very end of the text adds none.
        inicio = fin + (t[fin] == '\r' && fin + 1 < t.size() && t[fin + 1] == '\n' ? 2 : 1);
    }
    return lineas;
}

// Paths are compared as written, without asking the disk whether two spellings name the same
// folder.
bool ProyectoLocal(const Sesion& s) {
    const EstadoProyecto& p = s.Proyecto;
    return p.CarpetaProyecto != p.Carpetas.CarpetaIngreso && p.CarpetaProyecto != p.Carpetas.CarpetaAuxiliar;
}

void MnuDatosCargar(Sesion& s) {
    EstadoProyecto& p = s.Proyecto;
    EstadoDatos& d = s.Datos;
    if (CambiosNoGrabados(s)) return;
    std::vector<std::string> patrones = kPatronesTexto;
    // The patterns are offered again with the project code in front, so code "ENC" adds
    // "ENC*.txt".
    for (const std::string& x : kPatronesTexto) patrones.push_back(p.CodigoProyecto + x);
    patrones.push_back("*.*");
    const fs::path inicial = ProyectoLocal(s) ? p.CarpetaProyecto : fs::path();
    const int32_t columnas = NumColumnasEntero(s);
    std::vector<std::string_view> lineas;
    // Declared outside the loop because the views in lineas point into it until AgregaLineas has
    // copied them.
    std::string contenido;
    // A rejected file brings the dialog back; the loop ends only with a file that passes every
    // check or when the user cancels.
    for (;;) {
        fs::path ruta;
        if (!s.UI->EligeArchivoAbrir("Importación de archivos de texto", Filtro(patrones), inicial, ruta)) {
            // Cancelling still moves the editor to case 1 and drops the buffer before redrawing.
            d.CasoEditor = 1;
            d.BufferEdicion.clear();
            MuestraDatos(s);
            return;
        }
        std::error_code ec;
        if (!fs::is_regular_file(ruta, ec)) {
            s.UI->Mensaje("No existe " + TextoExactoDeRuta(ruta));
            continue;
        }
        // The file is read once: what is checked is what is appended.
        if (!LeeArchivo(ruta, contenido)) {
            s.UI->Mensaje("No se pudo leer " + TextoExactoDeRuta(ruta), Botones::Aceptar, Icono::Exclamacion);
            continue;
        }
        lineas = LineasTextoCasos(contenido);
        bool valido = true;
        for (size_t i = 0; i < lineas.size() && valido; ++i) {
            // Only lines that are too long are refused, and the first one ends the check; shorter
            // lines are accepted.
            if (lineas[i].size() > static_cast<size_t>(columnas)) {
                s.UI->Mensaje("El registro " + TextoEntero(static_cast<long long>(i + 1)) +
                              " del archivo a importar tiene " + TextoEntero(static_cast<long long>(lineas[i].size())) +
                              " posiciones\ny la encuesta actual tiene  " + TextoEntero(columnas) + " posiciones");
                valido = false;
            }
        }
        if (!valido) continue;
        // Added as doubles so that a huge line count cannot overflow the sum. The limit also keeps
        // the count within what AgregaLineas casts to int32_t.
        if (static_cast<double>(s.Proyecto.Casos()) + static_cast<double>(lineas.size()) > MaximoCasos) {
            s.UI->Mensaje("El archivo tiene " + TextoEntero(static_cast<long long>(lineas.size())) +
                              " cuestionarios y el proyecto no puede tener más de " + TextoEntero(MaximoCasos),
                          Botones::Aceptar, Icono::Exclamacion);
            continue;
        }
        break;
    }
    if (std::string e = AgregaLineas(s, lineas); !e.empty()) {
        s.UI->Mensaje(e, Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    // The new cases came from a text file: the data are as exported as they were.
    const int16_t sinExportar = d.DatosSinExportar;
    MarcaDatosModificados(s, 0);
    d.DatosSinExportar = sinExportar;
    if (s.Hooks.ReiniciaCasos) s.Hooks.ReiniciaCasos(s);
    d.BufferEdicion.clear();
    MuestraDatos(s);
}

void MnuDatosGuardar(Sesion& s) {
    EstadoProyecto& p = s.Proyecto;
    if (CambiosNoGrabados(s)) return;
    const int32_t casos = s.Proyecto.Casos();
    if (casos == 0) {
        s.UI->Mensaje("No hay datos grabados");
        return;
    }
    fs::path inicial;
    std::string filtro;
    if (ProyectoLocal(s)) {
        inicial = p.CarpetaProyecto;
        filtro = p.CodigoProyecto + "*.txt|" + p.CodigoProyecto + "*.txt";
    } else {
        std::error_code ec;
        // A project that is not local starts beside its CarpetaLocal if that folder exists;
        // otherwise the dialog gets an empty initial folder. The error code keeps a failed disk
        // query from throwing.
        if (!p.CarpetaLocal.empty() && fs::is_directory(p.CarpetaLocal, ec)) inicial = p.CarpetaLocal.parent_path();
        filtro = Filtro({"*.txt"});
    }
    fs::path ruta;
    if (!s.UI->EligeArchivoGrabar("Exportar Texto Total", filtro, inicial, ruta)) return;
    if (Recorta(TextoDeRuta(ruta)).empty()) {
        s.UI->Mensaje("Archivo de salida no definido");
        return;
    }
    std::error_code ec;
    if (fs::exists(ruta, ec) && !s.UI->Pregunta(YaExiste(ruta))) return;
    std::vector<int32_t> todos(static_cast<size_t>(casos));
    // Positions count from 1: three cases give {1, 2, 3}.
    for (int32_t k = 0; k < casos; ++k) todos[static_cast<size_t>(k)] = k + 1;
    if (std::string e = EscribeTextoCasos(s, ruta, todos); !e.empty()) {
        s.UI->Mensaje("Error durante la exportación: " + e, Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    // Reached only after the whole file is written, so a failed export leaves the data marked as
    // they were.
    s.Datos.DatosSinExportar = 0;
    s.UI->Mensaje("Exportación terminada");
}

void MnuEstructuraLongitud(Sesion& s) {
    EstadoDatos& d = s.Datos;
    if (CambiosNoGrabados(s)) return;
    const int32_t columnas = NumColumnasEntero(s);
    std::string respuesta;
    s.UI->PideTexto("Longitud de cuestionario", "", TextoEntero(columnas), respuesta);
    if (Recorta(respuesta).empty()) return;
    const std::optional<double> v = LeeNumero(respuesta);
    // Text that is no number, or is not finite, becomes 0 and so falls into the range message
    // below. Rounding comes before the check, so 0.4 is refused as 0.
    const double n = v && std::isfinite(*v) ? RedondeaPar(*v) : 0;
    if (n < 1 || n > MaximoColumnas) {
        s.UI->Mensaje("Ingrese un número entre 1 y 32000", Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    const int32_t nuevas = static_cast<int32_t>(n);
    // Going from 80 to 100 announces 20 added columns, and from 100 to 80, 20 removed. An
    // unchanged length also asks, with 0 added.
    const std::string pregunta = nuevas >= columnas ? "Se agregarán " + TextoEntero(nuevas - columnas) + " columnas"
                                                    : "Se eliminarán " + TextoEntero(columnas - nuevas) + " columnas";
    if (s.UI->Mensaje(pregunta, Botones::AceptarCancelar) != Respuesta::Aceptar) return;
    try {
        CambiaLongitudRegistro(s, static_cast<int16_t>(nuevas));
    } catch (const CambioPendiente& e) {
        s.UI->Mensaje(e.what(), Botones::Aceptar, Icono::Exclamacion);
        return;
    } catch (const std::exception& e) {
        s.UI->Mensaje(TextoExcepcion(e) + "\nLa longitud del cuestionario no cambió", Botones::Aceptar,
                      Icono::Exclamacion);
        return;
    }
    // The structure is loaded again for the new length before the sequence is generated from it.
    CargaEstructura(s);
    // GeneraSecuencia reports through MensajeError, so an older message must be cleared first or
    // it would pass for a new failure.
    s.MensajeError.clear();
    int16_t tipo = 0;
    GeneraSecuencia(s, tipo);
    if (!s.MensajeError.empty()) {
        s.MensajeError.clear();
        // When the first sequence fails, its message is dropped and the natural one takes its
        // place.
        tipo = SecuenciaNatural;
        GeneraSecuencia(s, tipo);
    }
    d.BufferEdicion.clear();
    // Keeps the cursor inside the record: at column 70, a cut to 50 columns moves it to 50.
    if (d.ColumnaActual > nuevas) d.ColumnaActual = nuevas;
    MuestraDatos(s);
}

void MnuColumnaTexto(Sesion& s) {
    EstadoDatos& d = s.Datos;
    // Loaded first because both the proposed text and the replacement work on this buffer.
    CargaBufferEdicion(s);
    const int32_t columna = d.ColumnaActual;
    if (columna < 1 || columna > NumColumnasEntero(s)) return;
    // A negative length is raised to 0, since as a size_t it would become enormous.
    const size_t ancho = static_cast<size_t>(std::max<int16_t>(0, LongitudCampo(s, columna)));
    std::string defecto = Medio(d.BufferEdicion, static_cast<size_t>(columna) + 4, ancho);
    std::string respuesta;
    for (;;) {
        s.UI->PideTexto("Ingrese el texto", "Columna " + TextoEntero(columna), defecto, respuesta);
        respuesta = Recorta(respuesta);
        if (respuesta.size() <= ancho) break;
        s.UI->Pita();
        // Text that is too long is offered back for correction instead of being cut.
        defecto = respuesta;
    }
    // A blank answer leaves the field as it was, so this command cannot be used to empty it.
    if (respuesta.empty()) return;
    std::string campo = respuesta;
    // Fills the field to its full width, so no remains of a longer old text survive: "AB" in a
    // width of 5 becomes "AB   ".
    campo.resize(ancho, ' ');
    // A zero-based offset, one less than the position given to Medio above: column 1 is the fifth
    // character, at offset 4.
    const size_t desde = static_cast<size_t>(columna) + 3;
    // The buffer may end before the field does; without growing it, replace could throw or
    // lengthen the text unevenly.
    if (d.BufferEdicion.size() < desde + ancho) d.BufferEdicion.resize(desde + ancho, ' ');
    d.BufferEdicion.replace(desde, ancho, campo);
    MuestraDatos(s);
}

std::string ArchivoTextoPropuesto(const Sesion& s) {
    if (!ProyectoLocal(s)) return "";
    return TextoDeRuta(fs::absolute(s.Proyecto.CarpetaProyecto / RutaDeTexto(s.Proyecto.CodigoProyecto + ".TXT")));
}

bool ExportaTextoParcial(Sesion& s, bool todos, const std::string& lista, const std::string& archivo) {
    const int32_t casos = s.Proyecto.Casos();
    const std::string nombre = Recorta(archivo);
    if (nombre.empty()) {
        s.UI->Mensaje("Archivo de salida no definido");
        return false;
    }
    const fs::path ruta = RutaDeTexto(nombre);
    std::error_code ec;
    if (fs::exists(ruta, ec) && !s.UI->Pregunta(YaExiste(ruta))) return false;
    // All cases become a range such as "1/25", so both choices pass through the same parsing and
    // checks.
    const std::string texto = todos ? "1/" + TextoEntero(casos) : lista;
    s.MensajeError.clear();
    std::vector<double> valores;
    LeeLista(s, 2, texto, valores);
    s.MensajeError.clear();
    // Slot 0 holds the number of slots in use and the items start at 1.
    const size_t n = valores.empty() ? 0 : static_cast<size_t>(valores[0]);
    if (n == 0) {
        s.UI->Mensaje("Ingrese posiciones");
        return false;
    }
    // Every position is checked before anything is written.
    std::vector<int32_t> posiciones;
    auto valida = [&s, casos](double p) {
        // Fractions such as 2.5 are refused along with positions outside 1 to casos.
        if (p >= 1 && p <= casos && p == std::floor(p)) return true;
        s.UI->Mensaje(TextoReal(static_cast<float>(p)) + ": posición no válida\nLas posiciones deben estar entre 1 y " +
                      TextoEntero(casos));
        return false;
    };
    for (size_t i = 1; i <= n && i < valores.size(); ++i) {
        // A range takes three slots: the mark, its start and its end. The slots 7, MarcaRango, 2,
        // 4 give positions 7, 2, 3, 4, and the extra step of 2 jumps over the two ends.
        if (valores[i] == MarcaRango && i + 2 <= n && i + 2 < valores.size()) {
            const double a = valores[i + 1], b = valores[i + 2];
            for (double p = a; p <= b; ++p) {
                // Checking inside the loop stops an oversized range at its first bad position:
                // with 10 cases, 1/1000000 ends at 11.
                if (!valida(p)) return false;
                posiciones.push_back(static_cast<int32_t>(p));
            }
            i += 2;
            continue;
        }
        if (!valida(valores[i])) return false;
        posiciones.push_back(static_cast<int32_t>(valores[i]));
    }
    if (std::string e = EscribeTextoCasos(s, ruta, posiciones); !e.empty()) {
        s.UI->Mensaje("Error durante la exportación: " + e, Botones::Aceptar, Icono::Exclamacion);
        return false;
    }
    // A list never clears the mark, even if it happens to name every case.
    if (todos) s.Datos.DatosSinExportar = 0;
    s.UI->Mensaje("Exportación terminada");
    return true;
}

} // namespace orva
