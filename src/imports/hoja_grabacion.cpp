// The project sheet written as the new project, and the menu command around it.
#include <algorithm>
#include <charconv>
#include <exception>
#include <fstream>
#include <new>
#include <stdexcept>
#include <optional>

#include "imports/codigos_importados.h"
#include "imports/lineas.h"
#include "imports/proyecto_excel.h"
#include "imports/proyecto_nuevo.h"
#include "libro/hoja_celdas.h"
#include "libro/libro_archivos.h"
#include "libro/presupuesto_libro.h"
#include "platform/numeros.h"
#include "platform/paneles.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/compilador_estructura.h"
#include "project/escape_estructura.h"
#include "records/registros.h"
#include "project/salida_proyecto.h"
#include "sesion/sesion.h"
#include "syntax/archivo_sintaxis.h"

namespace orva {

namespace {

std::string Derecha(const std::string& t, int ancho) {
    if (t.size() >= static_cast<size_t>(ancho)) return t;
    return std::string(static_cast<size_t>(ancho) - t.size(), ' ') + t;
}

std::string LineaDatos(const HojaProyecto& h, size_t caso) {
    std::string linea;
    for (size_t j = 0; j < h.variables.size(); ++j) {
        const VariableHoja& v = h.variables[j];
        const std::string& celda = h.celdas[caso][j];
        if (v.texto) {
            linea += Derecha(celda, v.ancho);
            continue;
        }
        const std::vector<std::string> valores = Valores(celda);
        for (int m = 0; m < v.menciones; ++m)
            linea += m < static_cast<int>(valores.size()) ? Derecha(TextoCampo(valores[static_cast<size_t>(m)], v.ancho, v.ceros), v.ancho)
                                                          : std::string(static_cast<size_t>(v.ancho), ' ');
    }
    return SinControles(std::move(linea));
}

std::string TextoEstructura(HojaProyecto& h) {
    std::string titulo = TextoRutaCercano(h.libro.filename(), h.avisos);
    if (size_t punto = titulo.rfind('.'); punto != std::string::npos) titulo.resize(punto);
    std::string t = "-0 " + EscapaTextoEstructura(titulo) + "\r\n\r\n";
    for (const VariableHoja& v : h.variables) {
        const std::string nombre = v.titulo.empty() ? v.nombre : EscapaTextoEstructura(SinEscapesHoja(v.titulo));
        t += "\r\n-" + TextoEntero(v.inicio) + " " + nombre + "; nom " + v.nombre + "\r\n\r\n";
        t += " ppd " + Recorta(v.ppd) + "\r\n";
        t += " lon " + TextoEntero(v.ancho) + "\r\n";
        if (v.menciones > 1)
            t += " lis " + TextoEntero(v.inicio) + "/" + TextoEntero(v.inicio + v.menciones * v.ancho - 1) + "\r\n";
        t += "\r\n";
        if (!v.categorias.empty()) t += v.categorias + "\r\n";
    }
    return t;
}

// One axis line for each named variable of the compiled structure, as many as
// the open of the project reads back from a syntax file; `fuera` counts the
// variables left out after them.
std::string SintaxisTablas(const Sesion& s, size_t& fuera) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    std::string t = "test 0; avh 1; bmd 2\r\n\r\n";
    fuera = 0;
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
        const auto c = static_cast<size_t>(e.ColumnasConNombre[i]);
        const std::string ppd = c < e.PpdColumna.size() ? e.PpdColumna[c] : "";
        const bool multiple = c < e.ListaMenciones.size() && !Recorta(e.ListaMenciones[c]).empty();
        const std::string linea =
            (multiple ? " ys \"" : " y   ") + TextoEntero(static_cast<long long>(c)) + "," + ppd + "\r\n";
        if (fuera > 0 || !CabeEnArchivoSintaxis(t.size() + linea.size())) ++fuera;
        else t += linea;
    }
    return t;
}

// Whether the shortest text of a number needs more than the 15 significant
// digits that a sheet shows in General format.
bool MasDe15Cifras(double numero) {
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, numero, std::chars_format::scientific);
    if (r.ec != std::errc()) return false;
    int cifras = 0;
    for (const char* p = b; p < r.ptr && *p != 'e'; ++p) cifras += *p >= '0' && *p <= '9';
    return cifras > 15;
}

// The walk over the columns that may be variables (up to the first blank name
// in row 1): it returns the formula cells saved without their value, row by
// row (only those concern the import), and gives `hoja` the numbers of the
// case rows whose shown text is not what the import takes: a number that its
// date or time format shows as no number ("2026-01-03", whose separators would
// part it), whose variable is read as text; and a number that the sheet shows
// as another number or as no number ("12%", "1,200", "1.3" for 1.25, a General
// number of more than 15 digits), taken as the number the cell holds.
std::vector<std::pair<int, int>> RecorreVariables(const Hoja& h, HojaProyecto& hoja) {
    int variables = 0;
    while (variables < h.ColumnasEnFila(1) && !Recorta(h.Texto(1, variables + 1)).empty()) ++variables;
    std::vector<std::pair<int, int>> formulas;
    for (int f = 1, filas = h.UltimaFila(); f <= filas; ++f)
        for (int c = 1, n = std::min(variables, h.ColumnasEnFila(f)); c <= n; ++c) {
            const TipoValor tipo = h.TipoCelda(f, c);
            if (tipo == TipoValor::Formula) formulas.emplace_back(f, c);
            if (tipo != TipoValor::Numero || f < 5) continue;
            const std::string& formato = h.EstiloDe(f, c).formatoNumero;
            const double numero = h.LeeValor(f, c).numero;
            if (formato.empty() || IgualesSinMayusculas(formato, "General")) {
                if (MasDe15Cifras(numero)) hoja.exactos[{f, c}] = TextoNumeroImportado(numero);
                continue;
            }
            std::string texto = h.Texto(f, c);
            const std::optional<double> mostrado = LeeNumero(texto);
            if (FormatoDeFecha(formato)) {
                if (!mostrado) hoja.formateadas.push_back({f, c, std::move(texto)});
            } else if (!mostrado || *mostrado != numero) {
                hoja.conFormato[{f, c}] = TextoNumeroImportado(numero);
            }
        }
    return formulas;
}

} // namespace

bool FormatoDeFecha(std::string_view formato) {
    const auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < formato.size(); ++i) {
        const char c = minuscula(formato[i]);
        if (c == '"') {
            i = formato.find('"', i + 1);
            if (i == std::string_view::npos) return false;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;   // the next character is shown as it is, or gives only its width or its fill
        } else if (c == '[') {
            const size_t cierra = formato.find(']', i + 1);
            if (cierra == std::string_view::npos) return false;
            // Elapsed time is one letter repeated ("[h]", "[mm]"); a colour ("[Magenta]"),
            // a condition or a locale is none.
            const std::string_view dentro = formato.substr(i + 1, cierra - i - 1);
            const char letra = dentro.empty() ? '\0' : minuscula(dentro[0]);
            if ((letra == 'h' || letra == 'm' || letra == 's') &&
                std::all_of(dentro.begin(), dentro.end(), [&](char x) { return minuscula(x) == letra; }))
                return true;
            i = cierra;
        } else if (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's' ||
                   (c == 'a' && i + 2 < formato.size() && formato[i + 1] == '/' && minuscula(formato[i + 2]) == 'p')) {
            return true;   // "AM/PM" has its "m"
        }
    }
    return false;
}

std::string DisponeHoja(Sesion& s, HojaProyecto& h) {
    // Every variable is counted, so that the refusal says how many columns the sheet needs.
    long columnas = 0;
    for (VariableHoja& v : h.variables) {
        v.inicio = static_cast<int>(std::min<long>(columnas + 1, 1L << 30));
        columnas += static_cast<long>(v.texto ? 1 : v.menciones) * v.ancho;
    }
    // A project has at least one column.
    if (columnas == 0) return "La hoja no tiene variables: la celda A1 está en blanco";
    if (std::string r = VerificaColumnasNuevas(columnas); !r.empty()) return r;
    h.columnas = columnas;
    h.estructura = TextoEstructura(h);
    return VerificaEstructuraNueva(s, h.estructura, columnas);
}

void GrabaProyectoHoja(Sesion& s, HojaProyecto& h) {
    PanelesDeCorrida fin(*s.UI, s.MensajeError);
    auto falla = [&s](const std::string& mensaje) {
        s.MensajeError = mensaje;
        s.UI->Mensaje(mensaje);
    };
    if (h.estructura.empty()) {
        if (std::string r = DisponeHoja(s, h); !r.empty()) return falla(r);
    }
    if (!AceptaPerderCasosAuxiliar(s, "al crear un proyecto nuevo")) return;
    std::string datos = TextoDeRuta(CarpetaDeTrabajo(s) / RutaDeTexto(TextoEntero(NumeroAleatorio(s)) + ".txt"));
    {
        std::ofstream f(RutaDeTexto(datos), std::ios::binary | std::ios::trunc);
        for (size_t c = 0; c < h.celdas.size(); ++c) f << LineaDatos(h, c) << "\r\n";
        f.close();
        if (!f) return falla("No se pudo escribir el archivo " + datos);
    }
    // Built whole beside the open project, which is left only for the finished one.
    ProyectoNuevo nuevo(s);
    try {
        nuevo.Datos(static_cast<int32_t>(h.columnas), RutaDeTexto(datos));
        nuevo.Texto("R.QDX", h.estructura);
    } catch (const std::exception& e) {
        return falla(TextoExcepcion(e) + "\nNo se creó el proyecto nuevo");
    }
    s.MensajeError.clear();
    if (std::string e = nuevo.Instala(); !e.empty()) return falla(e + "\nNo se creó el proyecto nuevo");
    if (!s.MensajeError.empty()) return;
    // The tables syntax lists the variables of the compiled structure; the open
    // below shows it in its box.
    const fs::path tablas = s.Proyecto.CarpetaProyecto / RutaDeTexto(s.Proyecto.CodigoProyecto + ".tab");
    size_t fuera = 0;
    const std::string sintaxis = SintaxisTablas(s, fuera);
    if (std::string r = GrabaArchivoSintaxis(TextoExactoDeRuta(tablas), sintaxis, s.UI); !r.empty()) s.UI->Mensaje(r);
    if (fuera > 0) {
        const size_t todas = s.Proyecto.Estructura.ColumnasConNombre.size() - 1;
        h.avisos.insert(h.avisos.begin(), "La sintaxis de tablas " + TextoExactoDeRuta(tablas) +
                                              " lista solo las primeras " +
                                              TextoEntero(static_cast<long long>(todas - fuera)) + " de las " +
                                              TextoEntero(static_cast<long long>(todas)) +
                                              " variables: un archivo de sintaxis de más de " +
                                              TextoEntero(static_cast<long long>(kMaximoArchivoSintaxis)) +
                                              " bytes no se abre");
    }
    ReabreProyectoNuevo(s);
    MuestraAvisosImportacion(s, h.avisos);
}

namespace {

// The active sheet of the workbook written as text and read back as the
// project's sheet, within one budget for all of it (what the reader keeps, the
// text held and read back): "" or why not, naming the file. Nothing of the
// session changes but the work folder's text.
std::string LeeLibroProyecto(Sesion& s, const fs::path& libro, const fs::path& texto, HojaProyecto& hoja,
                             std::vector<Rango>& merges, std::vector<std::pair<int, int>>& formulas) {
    PresupuestoLibro presupuesto(libro);
    LecturaLibro leer(LecturaLibro::kActiva);
    leer.presupuesto = &presupuesto;
    return UsaLibro(SinMemoriaLibro(TextoExactoDeRuta(libro)), [&] {
        Libro l;
        std::string r = AbreLibro(libro, l, leer);
        const Hoja* activa = r.empty() ? &l.HojaN(std::min(l.hojaActiva, l.NumHojas() - 1)) : nullptr;
        if (r.empty()) r = VerificaRangoHoja(*activa, TextoExactoDeRuta(libro));
        LecturaHoja lectura;
        // The text stays charged once written: it is read back whole and parted into cells.
        if (r.empty()) r = GrabaTextoValores(*activa, texto, lectura, &presupuesto);
        // Only the merges are needed from here on: the workbook is let go.
        if (r.empty()) {
            merges = activa->Combinadas();
            formulas = RecorreVariables(*activa, hoja);
        }
        hoja.libro = libro;
        AvisaLetrasCercanas(l.cambiados, hoja.avisos);
        l = Libro{};
        if (r.empty()) {
            s.UI->PanelEstado(3, "Cargando datos...");
            r = LeeHojaProyecto(s, texto, hoja);
        }
        return r;
    });
}

} // namespace

void MnuProyectoExcel(Sesion& s) {
    if (!ConfirmaSalidaProyecto(s)) return;
    fs::path libro;
    for (;;) {
        std::error_code ec;
        const fs::path inicial = fs::is_directory(s.Proyecto.CarpetaLocal, ec) ? s.Proyecto.CarpetaLocal : fs::path();
        if (!s.UI->EligeArchivoAbrir("", "Excel (*.xls) |*.xls;*.xlsx", inicial, libro)) return;
        if (fs::is_regular_file(libro, ec)) break;
        s.UI->Mensaje("No existe " + TextoExactoDeRuta(libro));
    }
    // The workbook is read and checked before the open project is left: a
    // damaged or refused sheet leaves it as it was.
    s.UI->PanelEstado(3, "Abriendo Excel...");
    const fs::path texto = CarpetaDeTrabajo(s) / RutaDeTexto(TextoEntero(NumeroAleatorio(s)) + ".txt");
    std::vector<Rango> merges;
    std::vector<std::pair<int, int>> formulas;
    HojaProyecto hoja;
    std::string r = LeeLibroProyecto(s, libro, texto, hoja, merges, formulas);
    if (r.empty()) r = DisponeHoja(s, hoja);
    if (!r.empty()) {
        s.MensajeError = r;
        s.UI->Mensaje(r);
        return;
    }
    // What the reading left out is said once the project is built.
    std::string combinadas;
    for (const Rango& c : merges)
        if (hoja.columnaEnBlanco > 0 && c.Contiene(1, static_cast<int>(hoja.columnaEnBlanco)))
            combinadas = NombreCelda(c.fila1, c.columna1) + ":" + NombreCelda(c.fila2, c.columna2);
    // Of the formulas read empty, those in the cells that were read.
    LecturaHoja leidas;
    for (const auto& [fila, columna] : formulas) {
        const bool leida = static_cast<size_t>(columna) <= hoja.variables.size() &&
                           (hoja.filaEnBlanco == 0 || static_cast<size_t>(fila) < hoja.filaEnBlanco);
        if (leida && leidas.formulasSinValor++ == 0) leidas.primeraFormula = NombreCelda(fila, columna);
    }
    const std::string aviso = AvisoLecturaHoja(hoja, combinadas, AvisoFormulas(leidas));
    s.MensajeError.clear();
    GrabaProyectoHoja(s, hoja);
    if (s.MensajeError.empty() && !aviso.empty())
        s.UI->Mensaje(aviso);
}

} // namespace orva
