#include "imports/actualiza_tablets.h"

#include <algorithm>
#include <map>
#include <new>
#include <stdexcept>

#include "imports/importar_texto.h"
#include "imports/lineas.h"
#include "libro/hoja_celdas.h"
#include "libro/libro_archivos.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/programas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/parametros.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/clausulas.h"
#include "syntax/referencias.h"

namespace orva {

namespace {

constexpr const char* kParametroExportador = "Orvawin_ExportadorSTG";
constexpr const char* kInterrumpido = "El proceso fue interrumpido";
constexpr const char* kProblemaLibro = "Hay un problema en el EXCEL bajado: ";

std::string Clausula(const std::string& clausulas, const char* clave) {
    return Recorta(BuscaClausula(clausulas, clave));
}

const std::string& Celda(const HojaExportada& h, size_t fila, size_t columna) {
    static const std::string vacia;
    if (fila >= h.celdas.size() || columna >= h.celdas[fila].size()) return vacia;
    return h.celdas[fila][columna];
}

// The sheet's cells as shown: the identifier column and the columns named in
// row 1, in their order (no other column is ever used, so none is kept: a value
// far to the right costs that value, not the block in front of it). Trailing
// rows without any value are not interviews; a row whose values all stand in
// columns without a name still counts. A line break inside a cell becomes a
// blank so that it stays one record. Each copy kept is charged to the
// workbook's budget: "" or its message.
std::string LeeHoja(const Hoja& hoja, HojaExportada& h, PresupuestoLibro& presupuesto) {
    std::map<int, size_t> lugar{{1, 0}};  // sheet column -> its place in the rows kept
    bool hayValores = false;
    size_t ultima = 1;  // the last row holding a value that is not blank
    const std::string donde = "la hoja " + hoja.Nombre();
    RecorreHoja(hoja, [&](int f, int c, std::string_view texto) {
        const bool blanco = texto.find_first_not_of(" \r\n") == std::string_view::npos;
        hayValores = true;
        if (!blanco) ultima = std::max(ultima, static_cast<size_t>(f));
        if (f == 1 && c > 1 && !blanco) lugar.emplace(c, lugar.size());
        const auto it = lugar.find(c);
        if (it == lugar.end()) return true;
        if (h.celdas.size() < static_cast<size_t>(f)) {
            if (!presupuesto.Guarda((static_cast<size_t>(f) - h.celdas.size()) * sizeof(h.celdas[0]), donde))
                return false;
            h.celdas.resize(static_cast<size_t>(f));
        }
        auto& fila = h.celdas[static_cast<size_t>(f - 1)];
        if (!presupuesto.Guarda(texto.size() + (it->second + 1 - std::min(fila.size(), it->second + 1)) *
                                                   sizeof(std::string), donde))
            return false;
        if (fila.size() <= it->second) fila.resize(it->second + 1);
        std::string& t = fila[it->second];
        t.assign(texto);
        std::replace(t.begin(), t.end(), '\r', ' ');
        std::replace(t.begin(), t.end(), '\n', ' ');
        return true;
    });
    if (presupuesto.Agotado()) return presupuesto.Mensaje();
    h.celdas.resize(hayValores ? ultima : 0);
    return "";
}

// Whether a reader's message is that of a file that is no workbook at all (the
// exporter left something else): any other names what is wrong with one.
bool NoEsLibro(const std::string& mensaje) { return mensaje.find(" no es un libro de Excel (") != std::string::npos; }

// The mention that a column name addresses: NAME_Ok is mention k of NAME.
void SeparaMencion(std::string& nombre, long& mencion) {
    mencion = 1;
    const size_t p = nombre.rfind("_O");
    if (p == std::string::npos) return;
    const std::string k = nombre.substr(p + 2);
    if (k.empty() || k.size() > 4 || !std::all_of(k.begin(), k.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    const long n = std::stol(k);
    if (n < 1) return;
    mencion = n;
    nombre.resize(p);
}

// The structure's first variable of that name (upper case), 0 when none.
int16_t BuscaVariable(const Sesion& s, const std::string& nombre) {
    const auto& e = s.Proyecto.Estructura;
    if (nombre.empty()) return 0;
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
        const auto c = static_cast<size_t>(e.ColumnasConNombre[i]);
        if (c < e.NombreColumna.size() && Mayusculas(e.NombreColumna[c]) == nombre) return e.ColumnasConNombre[i];
    }
    return 0;
}

// The value as it goes into the record: TEST holds truth values as 1 and 2.
std::string ValorRegistro(const std::string& variable, const std::string& celda) {
    std::string v = Recorta(celda);
    if (variable != "TEST") return v;
    const std::string m = Mayusculas(v);
    if (m == "VERDADERO" || m == "TRUE") return "1";
    if (m == "FALSO" || m == "FALSE") return "2";
    return v;
}

bool CreaCarpetaSalida(Sesion& s, fs::path& carpeta) {
    std::error_code ec;
    for (int intento = 0; intento < 100; ++intento) {
        carpeta = CarpetaDeTrabajo(s) / RutaDeTexto(TextoEntero(NumeroAleatorio(s)));
        if (fs::create_directory(carpeta, ec)) return true;
        if (ec) break;
    }
    return false;
}

// Starts the exporter, alone or with the arguments of an export.
bool IniciaExportador(Sesion& s, const fs::path& exportador, const LlamadaExportador& llamada) {
    const ResultadoPrograma r =
        EjecutaPrograma({exportador.native(), llamada.argumentos, {}, llamada.entrada}, false);
    if (r.error.empty()) return true;
    s.UI->Mensaje("No se pudo iniciar el exportador de STG " + TextoExactoDeRuta(exportador) + ": " + r.error);
    return false;
}

} // namespace

LlamadaExportador ArgumentosExportador(const std::string& clausulas, const fs::path& salida) {
    LlamadaExportador l;
    auto& a = l.argumentos;
    a.push_back("/action=export");
    a.push_back("/user=" + Cp1252AUtf8(Clausula(clausulas, "user")));
    const std::string clave = Clausula(clausulas, "pass");
    if (clave.empty()) {
        a.push_back("/pass=");
    } else {
        a.push_back("/pass=-");
        l.entrada = Cp1252AUtf8(clave) + "\n";
    }
    for (const char* k : {"org", "url", "surveyid", "SubjectMode", "IncludeFiltered"})
        a.push_back(std::string("/") + k + "=" + Cp1252AUtf8(Clausula(clausulas, k)));
    std::string proveedor = Mayusculas(Clausula(clausulas, "Provider"));
    if (proveedor.empty()) proveedor = "EXCEL";
    l.excel = proveedor == "EXCEL";
    // The workbooks are read as .xlsx, the newer of the exporter's two Excel outputs.
    a.push_back(l.excel ? std::string("/provider=Excel2007") : "/Provider=" + Cp1252AUtf8(proveedor));
    a.push_back("/OutputDir=" + salida.native());
    return l;
}

std::string LeeHojasExportadas(const fs::path& carpeta, std::vector<HojaExportada>& hojas, Sesion& s) {
    hojas.clear();
    bool fallo = false;
    const std::vector<fs::path> archivos = ListaCarpeta(carpeta);
    // The sheets are held together: each workbook's budget starts with what the earlier ones keep.
    size_t guardado = 0;
    for (size_t i = 0; i < archivos.size(); ++i) {
        Libro libro;
        PresupuestoLibro presupuesto(archivos[i]);
        presupuesto.Guarda(guardado);
        LecturaLibro lectura(0);
        lectura.presupuesto = &presupuesto;
        const std::string r = UsaLibro(SinMemoriaLibro(TextoExactoDeRuta(archivos[i])), [&]() -> std::string {
            // The first sheet is the export: the cells of no other are read. A
            // file that is no workbook was not made by the exporter; a workbook
            // that does not read says why, naming it.
            const std::string e = AbreLibro(archivos[i], libro, lectura);
            if (!e.empty() && NoEsLibro(e)) {
                fallo = true;
                return "";
            }
            if (!e.empty()) return e;
            if (libro.NumHojas() == 0) {
                fallo = true;
                return "";
            }
            if (std::string v = VerificaRangoHoja(libro.HojaN(0), TextoExactoDeRuta(archivos[i])); !v.empty()) return v;
            HojaExportada h;
            h.archivo = TextoDeRuta(archivos[i].filename());
            // The workbook is let go as soon as its cells are taken: only the copies stay charged.
            const size_t antes = presupuesto.Guardado();
            if (std::string l = LeeHoja(libro.HojaN(0), h, presupuesto); !l.empty()) return l;
            guardado += presupuesto.Guardado() - antes;
            hojas.push_back(std::move(h));
            return "";
        });
        if (!r.empty()) return r;
    }
    if (fallo) s.MensajeError = "No se generaron los archivos de exportación";
    if (fallo || hojas.empty()) return kInterrumpido;
    for (size_t i = 0; i < hojas.size(); ++i) {
        s.UI->PanelEstado(4, TextoEntero(static_cast<long long>(i + 1)) + "/" + TextoEntero(static_cast<long long>(hojas.size())));
        if (Celda(hojas[i], 0, 0).empty()) return kInterrumpido;
    }
    return "";
}

std::string AlineaHojas(std::vector<HojaExportada>& hojas) {
    if (hojas.empty()) return "";
    const HojaExportada& ultima = hojas.back();
    const size_t filas = ultima.celdas.size();
    for (const HojaExportada& h : hojas)
        if (h.celdas.size() != filas)
            return kProblemaLibro + std::string("el libro ") + h.archivo + " tiene " +
                   TextoEntero(static_cast<long long>(h.celdas.size() - 1)) + " filas de datos y el libro " +
                   ultima.archivo + " tiene " + TextoEntero(static_cast<long long>(filas - 1));
    if (hojas.size() == 1) return "";

    // Each sheet's rows by identifier; an identifier may appear once.
    auto indice = [](const HojaExportada& h, std::map<std::string, size_t>& filaDe) -> std::string {
        for (size_t f = 1; f < h.celdas.size(); ++f) {
            const std::string id = Recorta(Celda(h, f, 0));
            if (!filaDe.emplace(id, f).second)
                return kProblemaLibro + std::string("el identificador ") + id + " se repite en el libro " + h.archivo;
        }
        return "";
    };
    std::map<std::string, size_t> orden;
    if (std::string r = indice(ultima, orden); !r.empty()) return r;
    std::vector<std::vector<std::vector<std::string>>> alineadas(hojas.size() - 1);
    for (size_t i = 0; i + 1 < hojas.size(); ++i) {
        HojaExportada& h = hojas[i];
        std::map<std::string, size_t> filaDe;
        if (std::string r = indice(h, filaDe); !r.empty()) return r;
        for (const auto& [id, f] : filaDe)
            if (!orden.count(id))
                return kProblemaLibro + std::string("el identificador ") + id + " del libro " + h.archivo +
                       " no está en el libro " + ultima.archivo;
        // Equal counts, no repeats and none missing: the same identifiers, each
        // row taken once (moved, not copied: the rows may be large).
        auto& a = alineadas[i];
        a.push_back(std::move(h.celdas[0]));
        for (size_t f = 1; f < filas; ++f) a.push_back(std::move(h.celdas[filaDe.at(Recorta(Celda(ultima, f, 0)))]));
    }
    for (size_t i = 0; i + 1 < hojas.size(); ++i) hojas[i].celdas = std::move(alineadas[i]);
    return "";
}

std::string ArmaRegistros(Sesion& s, const std::vector<HojaExportada>& hojas, std::vector<std::string>& registros) {
    const auto& e = s.Proyecto.Estructura;
    const size_t ancho = static_cast<size_t>(std::max<int32_t>(NumColumnasEntero(s), 0));
    const size_t filas = hojas.empty() ? 0 : hojas.back().celdas.size() - 1;
    registros.assign(filas, std::string(ancho, ' '));
    std::string lineas;
    auto linea = [&](const std::string& t) { lineas += t + "\r\n"; };
    for (size_t i = 0; i < hojas.size(); ++i) {
        const HojaExportada& h = hojas[i];
        s.UI->PanelEstado(3, "Calcula campos...");
        const size_t columnas = h.celdas.empty() ? 0 : h.celdas[0].size();
        for (size_t c = 1; c < columnas; ++c) {
            std::string nombre = Mayusculas(Recorta(Celda(h, 0, c)));
            long mencion = 1;
            SeparaMencion(nombre, mencion);
            const int16_t variable = BuscaVariable(s, nombre);
            if (variable == 0) continue;
            std::vector<int16_t> posiciones;
            s.MensajeError.clear();
            LeeColumnaMencion(s, e.NombreColumna[static_cast<size_t>(variable)], posiciones);
            if (!s.MensajeError.empty()) {
                linea(nombre + ": " + s.MensajeError);
                s.MensajeError.clear();
                continue;
            }
            if (static_cast<long>(posiciones.size()) - 1 < mencion) {
                linea(nombre + ": No alcanza la multiplicidad definida en ORVA (" + TextoEntero(mencion) + ")");
                continue;
            }
            const auto largo = static_cast<size_t>(std::max<int16_t>(e.LongitudColumna[static_cast<size_t>(variable)], 0));
            // Measured as written, so that TEST's truth values count as one character.
            size_t mayor = 0;
            for (size_t f = 1; f <= filas; ++f) mayor = std::max(mayor, ValorRegistro(nombre, Celda(h, f, c)).size());
            if (largo < mayor) {
                linea(nombre + ": No alcanza la longitud definida en ORVA. Debe ser >= " +
                      TextoEntero(static_cast<long long>(mayor)));
                continue;
            }
            const auto desde = static_cast<size_t>(posiciones[static_cast<size_t>(mencion)]) - 1;
            for (size_t f = 1; f <= filas; ++f) {
                const std::string v = ValorRegistro(nombre, Celda(h, f, c));
                const std::string campo = std::string(largo - v.size(), ' ') + v;
                std::string& r = registros[f - 1];
                if (desde >= r.size()) continue;
                const size_t n = std::min(campo.size(), r.size() - desde);
                r.replace(desde, n, campo.substr(0, n));
            }
        }
    }
    return lineas;
}

void MnuProyectoActualizarDatosSTG(Sesion& s) {
    std::string guardado;
    LeeParametro(s, kParametroExportador, guardado);
    std::error_code ec;
    fs::path inicial;
    if (!guardado.empty() && fs::is_regular_file(RutaDeTexto(guardado), ec)) inicial = RutaDeTexto(guardado);
    fs::path exportador;
    // Cancel runs nothing.
    if (!s.UI->EligeArchivoAbrir("Abra el exportador de STG", "Todos (*.*)|*.*", inicial, exportador)) return;
    if (!fs::is_regular_file(exportador, ec)) {
        s.UI->Mensaje("No existe " + TextoExactoDeRuta(exportador));
        return;
    }
    if (std::string r = GrabaParametro(s, kParametroExportador, TextoDeRuta(exportador)); !r.empty())
        s.UI->Mensaje(r);

    fs::path salida;
    if (!CreaCarpetaSalida(s, salida)) {
        s.UI->Mensaje("No se pudo crear la carpeta de salida del exportador de STG en " +
                      TextoExactoDeRuta(CarpetaDeTrabajo(s)));
        return;
    }
    const LlamadaExportador llamada = ArgumentosExportador(s.Ventana.MeSTGbase, salida);
    if (!IniciaExportador(s, exportador, llamada)) return;
    s.UI->PanelEstado(3, "Controla finalización del proceso...");
    std::string respuesta;
    // Cancelar leaves the cases as they are, whatever the exporter wrote.
    if (!s.UI->PideTexto("Continúe una vez que termine el proceso que acaba de comenzar", "CONTINUAR", "CONTINUAR",
                         respuesta)) {
        s.UI->PanelEstado(3, "Preparado");
        return;
    }
    if (!llamada.excel) return;

    s.MensajeError.clear();
    std::vector<HojaExportada> hojas;
    std::string r = LeeHojasExportadas(salida, hojas, s);
    if (r.empty()) {
        s.UI->PanelEstado(3, "Dimensiona matriz de datos exportados...");
        r = AlineaHojas(hojas);
    }
    // An export without interviews would replace every case with none.
    if (r.empty() && hojas.back().celdas.size() < 2)
        r = "El EXCEL bajado no tiene entrevistas: los casos del proyecto no cambiaron";
    if (!r.empty()) {
        s.UI->Mensaje(r);
        return;
    }
    std::vector<std::string> registros;
    const std::string problemas = ArmaRegistros(s, hojas, registros);
    const std::string titulo = "Actualizar Datos de Tablets";
    if (!Recorta(problemas).empty()) {
        s.UI->MuestraTexto(titulo, "La operación no pudo realizarse porque:\r\n" + problemas);
        s.UI->PanelEstado(3, "Preparado");
        s.UI->PanelEstado(4, "");
        return;
    }
    s.UI->MuestraTexto(titulo, "La operación se realizó correctamente:");
    std::string datos;
    for (const std::string& registro : registros) datos += registro + "\r\n";
    const fs::path archivo =
        CarpetaDeTrabajo(s) / RutaDeTexto("datos_" + TextoEntero(NumeroAleatorio(s)) + ".txt");
    if (std::string e = GrabaArchivoAvisando(s.UI, archivo, datos); !e.empty()) {
        s.UI->Mensaje(e);
        return;
    }
    std::string arc = TextoDeRuta(archivo);
    s.MensajeError.clear();
    ImportarTextoDirecto(s, arc, 0);
    if (!s.MensajeError.empty()) return;
    s.UI->PanelEstado(3, "Preparado");
    s.UI->PanelEstado(4, "");
}

void MnuSTG(Sesion& s) {
    std::string guardado;
    LeeParametro(s, kParametroExportador, guardado);
    if (Recorta(guardado).empty()) {
        s.UI->Mensaje("No se eligió el exportador de STG: elíjalo en PROYECTO > Actualizar Datos de Tablets");
        return;
    }
    const fs::path exportador = RutaDeTexto(guardado);
    std::error_code ec;
    if (!fs::is_regular_file(exportador, ec)) {
        s.UI->Mensaje("No existe " + guardado);
        return;
    }
    IniciaExportador(s, exportador, {});
}

} // namespace orva
