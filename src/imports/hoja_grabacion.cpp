// The project sheet written as the new project, and the menu command around it.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <fstream>
#include <new>
#include <stdexcept>
#include <optional>

#include "imports/codigos_importados.h"
#include "imports/lineas.h"
#include "imports/marcas_celda.h"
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

// Appends a case's record (from column 1 on) built from its cleaned cells (a
// line of the cases file), each field in place: a text right-aligned, each
// value of the others right-aligned in its mention's field (a labelled zero
// as zeros), the rest blank. The cleaning leaves no control character and no
// value wider than its field.
void RegistroCaso(const HojaProyecto& h, std::string_view casos, std::string& registro) {
    const size_t inicio = registro.size();
    registro.append(static_cast<size_t>(h.columnas), ' ');
    [[maybe_unused]] const char* const finCasos = casos.data() + casos.size();
    [[maybe_unused]] const char* const finRegistro = registro.data() + registro.size();
    size_t p = 0;
    for (const VariableHoja& v : h.variables) {
        const size_t fin = std::min(casos.find('\t', p), casos.size());
        const std::string_view celda = p <= casos.size() ? casos.substr(p, fin - p) : std::string_view();
        p = fin + 1;
        const auto ancho = static_cast<size_t>(v.ancho);
        char* campo = registro.data() + inicio + static_cast<size_t>(v.inicio - 1);
        auto pon = [&](std::string_view x) {
            const size_t n = std::min(x.size(), ancho);
#ifdef __SSE2__
            // A word: 16 characters copied at once, those past the field made
            // blanks again (the fields after it are written later), with no
            // branch on the word's length.
            if (n <= 16 && x.data() + 16 <= finCasos && campo + ancho + 16 <= finRegistro) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(campo + ancho - n),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(x.data())));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(campo + ancho), _mm_set1_epi8(' '));
                return;
            }
#endif
            std::memcpy(campo + ancho - n, x.data(), n);
        };
        if (v.texto) {
            pon(celda);
            continue;
        }
        // The values are what stands between blanks, each in the next mention's field.
        int m = 0;
        size_t desde = 0;
        const auto valor = [&](size_t hasta) {
            if (hasta > desde) {
                const std::string_view x = celda.substr(desde, hasta - desde);
                if (v.ceros && ancho >= 2 && EsCero(x)) std::memset(campo, '0', ancho);
                else pon(x);
                campo += ancho;
                ++m;
            }
            desde = hasta + 1;
            return m < v.menciones;
        };
        if (ParaCadaBlanco(celda, valor)) valor(celda.size());
    }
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
    LectorLineas casos;
    if (!casos.Abre(h.archivoCasos)) return falla("No se puede leer el archivo " + TextoExactoDeRuta(h.archivoCasos));
    // Built whole beside the open project, which is left only for the finished one.
    ProyectoNuevo nuevo(s);
    try {
        std::string_view caso;
        int32_t escritos = 0;
        nuevo.Datos(static_cast<int32_t>(h.columnas), [&](std::string& registro) {
            if (escritos == h.casos || !casos.Lee(caso)) return false;
            ++escritos;
            RegistroCaso(h, caso, registro);
            return true;
        });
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
    std::string combinadas, formulas;
    HojaProyecto hoja;
    std::string r = LeeLibroProyecto(s, libro, texto, hoja, combinadas, formulas);
    if (r.empty()) r = DisponeHoja(s, hoja);
    if (!r.empty()) {
        s.MensajeError = r;
        s.UI->Mensaje(r);
        return;
    }
    // What the reading left out is said once the project is built.
    const std::string aviso = AvisoLecturaHoja(hoja, combinadas, formulas);
    s.MensajeError.clear();
    GrabaProyectoHoja(s, hoja);
    if (s.MensajeError.empty() && !aviso.empty())
        s.UI->Mensaje(aviso);
}

} // namespace orva
