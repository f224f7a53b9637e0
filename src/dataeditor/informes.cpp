/*
 * Runs the data editor's commands on the column structure and its reports. Desplazar and Compactar
 * share one frame that checks the structure, runs their step and rebuilds the sequence and the
 * screen. The reports on columns, cases and lists build their text in memory and pass it to
 * GrabaYAbreInforme, which writes it and opens it in the external editor. They read the session's
 * structure, records and sequence; columns and cases count from 1, so the vectors indexed by
 * column have a spare slot 0.
 */
#include "dataeditor/informes.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "dataeditor/pantalla.h"
#include "dataeditor/secuencia.h"
#include "dataeditor/teclas.h"
#include "project/carpetas.h"
#include "project/editor_externo.h"
#include "network/ayuda.h"
#include "network/descarga_archivo.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "project/compilador_estructura.h"
#include "project/desplazamiento.h"
#include "records/estructura.h"
#include "records/registros.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "syntax/listas.h"

namespace orva {

namespace {

const std::string kRayas = std::string(54, '-') + "\r\n";

int32_t Columnas(const Sesion& s) { return NumColumnasEntero(s); }

const EstructuraColumnas& E(const Sesion& s) { return s.Proyecto.Estructura; }

// The columns named in the mention list of column c, in list order. c must be a valid index of
// ListaMenciones.
std::vector<int32_t> Menciones(Sesion& s, int32_t c) {
    std::vector<int32_t> r;
    for (double v : ValoresLista(s, 1, E(s).ListaMenciones[static_cast<size_t>(c)])) r.push_back(static_cast<int32_t>(v));
    return r;
}

std::string FormateaNumero(double v) { return TextoDoble(v); }

// The frame of Desplazar and Compactar around their step.
void ComandoEstructura(Sesion& s, const std::function<void(Sesion&)>& paso) {
    // An edit in progress would be dropped without a word.
    if (CambiosNoGrabados(s)) return;
    // The structure is loaded and sequenced before the step, so that one with errors is told and
    // left untouched.
    CargaEstructura(s);
    int16_t tipo = SecuenciaEstructura;
    if (s.MensajeError.empty()) GeneraSecuencia(s, tipo);
    if (!s.MensajeError.empty()) {
        s.UI->Mensaje(s.MensajeError);
        return;
    }
    paso(s);
    // The step may have moved or removed columns, so structure and sequence are made again. If the
    // new structure gives an error, the natural order takes its place and the editor still has a
    // sequence to show.
    CargaEstructura(s);
    tipo = SecuenciaEstructura;
    GeneraSecuencia(s, tipo);
    if (!s.MensajeError.empty()) {
        tipo = SecuenciaNatural;
        GeneraSecuencia(s, tipo);
    }
    // The buffer and the current column belong to the layout before the step.
    s.Datos.BufferEdicion.clear();
    s.Datos.ColumnaActual = 0;
    MuestraDatos(s);
}

} // namespace

// Writes the text under that name in the work folder. When the write fails, the user is told and
// nothing is opened.
void GrabaYAbreInforme(Sesion& s, const std::string& nombre, const std::string& texto) {
    const fs::path ruta = CarpetaDeTrabajo(s) / RutaDeTexto(nombre);
    const std::string error = GrabaArchivoAvisando(s.UI, ruta, texto);
    if (!error.empty()) {
        s.UI->Mensaje("No se pudo grabar " + TextoExactoDeRuta(ruta) + ": " + error, Botones::Aceptar, Icono::Critico);
        return;
    }
    AbreEnEditorExterno(s, TextoExactoDeRuta(ruta));
}

void MnuEstructuraDesplazar(Sesion& s) { ComandoEstructura(s, DesplazaColumnas); }

void MNuEstructuraCompactar(Sesion& s) { ComandoEstructura(s, PideColumnasAEliminar); }

// Lists the columns that hold something other than blanks in at least one case but lie in no
// titled field. A title at column 10 with length 3 covers 10, 11 and 12; a field reaching past the
// last column is cut there.
void MnuEstructuraDatosFuera(Sesion& s) {
    const int32_t n = Columnas(s);
    std::vector<bool> estructurada(static_cast<size_t>(n) + 1, false), conDatos(static_cast<size_t>(n) + 1, false);
    for (int32_t c = 1; c <= n; ++c)
        if (!E(s).TituloColumna[static_cast<size_t>(c)].empty())
            for (int32_t j = c; j < c + LongitudCampo(s, c) && j <= n; ++j) estructurada[static_cast<size_t>(j)] = true;

    // Every column read as stored; the table on screen keeps its rotations.
    EstadoTablas& t = s.Tablas;
    // The rotation state is moved out, not copied, and the session works with a plain one until
    // restaura puts it back.
    const int16_t rotacion = t.RotacionActual;
    std::vector<int16_t> indice = std::move(t.IndiceRotado);
    std::vector<std::vector<int16_t>> tabla = std::move(t.TablaRotaciones);
    std::vector<std::string> etiquetas = std::move(t.EtiquetasRotacion);
    // Moves the saved tables back, so it can serve only once: either on the exception's path or
    // after the loop.
    auto restaura = [&] {
        t.RotacionActual = rotacion;
        t.IndiceRotado = std::move(indice);
        t.TablaRotaciones = std::move(tabla);
        t.EtiquetasRotacion = std::move(etiquetas);
    };
    // A single rotation whose index is 0 for each column, temporaries included, so that no column
    // is exchanged for another.
    t.RotacionActual = 1;
    t.IndiceRotado.assign(static_cast<size_t>(n + s.Sintaxis.Temp.NumTemporarias) + 1, 0);
    t.TablaRotaciones.assign(2, std::vector<int16_t>(2, 0));
    t.EtiquetasRotacion.assign(2, "");
    const auto casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    try {
        for (int32_t k = 1; k <= casos; ++k) {
            s.Proyecto.CasoActual = k;
            LeeRegistroActual(s);
            // A column already found with data is not read again in later cases.
            for (int32_t c = 1; c <= n; ++c)
                if (!estructurada[static_cast<size_t>(c)] && !conDatos[static_cast<size_t>(c)] &&
                    !Recorta(TextoColumna(s, static_cast<int16_t>(c))).empty())
                    conDatos[static_cast<size_t>(c)] = true;
        }
    } catch (...) {
        restaura();
        throw;
    }
    restaura();
    // The current case ends one past the last, which is 1 when there are no cases.
    s.Proyecto.CasoActual = casos + 1;
    // Without such columns the text stays empty, and the empty report is still written and opened.
    std::string texto;
    for (int32_t c = 1; c <= n; ++c)
        if (conDatos[static_cast<size_t>(c)]) texto += " " + std::to_string(c) + "\r\n";
    GrabaYAbreInforme(s, "Columnas no estructuradas.txt", texto);
}

void MnuInformeColumnas(Sesion& s) {
    if (CambiosNoGrabados(s)) return;
    const int32_t n = Columnas(s);
    // Marks the second and later mentions of each list. Their width is counted through the list's
    // own column, so the walk below passes over them. Mentions outside 1 to n are ignored.
    std::vector<bool> secundaria(static_cast<size_t>(n) + 1, false);
    for (int32_t j = 1; j <= n; ++j) {
        if (E(s).ListaMenciones[static_cast<size_t>(j)].empty()) continue;
        const std::vector<int32_t> m = Menciones(s, j);
        for (size_t i = 1; i < m.size(); ++i)
            if (m[i] >= 1 && m[i] <= n) secundaria[static_cast<size_t>(m[i])] = true;
    }

    // Four ways of counting side by side, one per index. They differ in which lists have their
    // further mentions counted as columns and which are counted as multiples; multiples[3] stays
    // 0, as the last way counts them all as columns.
    double total[4] = {0, 0, 0, 0}, multiples[4] = {0, 0, 0, 0};
    const SecuenciaEditor& sec = s.Datos.Secuencia;
    // Walks the editor's sequence by field, not by column number, so a column outside the sequence
    // adds nothing here.
    for (int32_t p = 1; p <= sec.Ultimo();) {
        const int32_t c = sec.SecuenciaDatos[static_cast<size_t>(p)];
        if (c <= 0 || c > n) {
            ++p;
            continue;
        }
        const int32_t w = LongitudCampo(s, c);
        if (!secundaria[static_cast<size_t>(c)]) {
            for (double& x : total) x += w;
            if (!E(s).ListaMenciones[static_cast<size_t>(c)].empty()) {
                const std::vector<int32_t> m = Menciones(s, c);
                const auto k = static_cast<double>(m.size());
                // With mentions 10, 11, 20 of width 1, the first two are contiguous but not all.
                // The field gives 3 columns in the first way, 1 column and 1 multiple in the
                // second and third, and 3 columns in the fourth.
                const bool primerasContiguas = m.size() > 1 && m[0] + w == m[1];
                bool todasContiguas = true;
                for (size_t i = 0; i + 1 < m.size(); ++i)
                    if (m[i] + w != m[i + 1]) todasContiguas = false;
                // A list with one mention adds nothing more to the first way, but the third still
                // counts it as a multiple.
                if (m.size() > 1) {
                    if (primerasContiguas) total[0] += w * (k - 1);
                    else multiples[0] += w;
                }
                // The max keeps a list that yields no values from subtracting a width.
                if (todasContiguas) total[1] += w * std::max(0.0, k - 1);
                else multiples[1] += w;
                multiples[2] += w;
                total[3] += w * std::max(0.0, k - 1);
            }
        }
        // Steps over the whole field; the minimum of 1 keeps a field of width 0 from stopping the
        // walk for ever.
        p += std::max(w, 1);
    }

    std::string titulo = s.Proyecto.TituloEstudio;
    while (titulo.find("    ") != std::string::npos) titulo = Reemplaza(titulo, "    ", "  ");
    std::string t = "\r\n " + s.Proyecto.CodigoProyecto + " : " + titulo + "\r\n" + kRayas;
    t += " " + TextoReal(s.Proyecto.NumCasos) + " cuestionarios\r\n" + kRayas;
    static const char* const textos[4] = {" múltiples barritas (LIS con 1º y 2º no contiguas)",
                                          " múltiples barritas (LIS con alguna no contigua)",
                                          " múltiples (todas las LIS)", " múltiples (están incluidas en el total)"};
    for (int i = 0; i < 4; ++i)
        t += " " + FormateaNumero(total[i]) + " columnas totales\r\n " + FormateaNumero(multiples[i]) + textos[i] +
             "\r\n" + kRayas;
    t += "\r\n Huecos: \r\n\r\n";
    // A column beyond the end of PosicionEnSecuencia counts as not sequenced.
    auto enSecuencia = [&](int32_t c) {
        return static_cast<size_t>(c) < sec.PosicionEnSecuencia.size() && sec.PosicionEnSecuencia[static_cast<size_t>(c)] != 0;
    };
    // The highest column number found in the sequence, not the one placed last; 0 when there is
    // none.
    int32_t ultima = 0;
    for (int32_t c = 1; c <= n;) {
        if (enSecuencia(c)) {
            ultima = c;
            ++c;
            continue;
        }
        // Extends the gap to its last column. With 1 to 4 and 8 sequenced out of 9, the gaps are
        // 5/7 with 3 and 9/9 with 1, and the last sequenced is 8.
        int32_t fin = c;
        while (fin + 1 <= n && !enSecuencia(fin + 1)) ++fin;
        const int32_t cuenta = fin - c + 1;
        t += " " + std::to_string(c) + "/" + std::to_string(fin) + " : " + std::to_string(cuenta) +
             (cuenta == 1 ? " hueco" : " huecos") + "\r\n";
        c = fin + 1;
    }
    t += "\r\n Última secuenciada : " + std::to_string(ultima) + "\r\n\r\n";
    GrabaYAbreInforme(s, "Informe de columnas.txt", t);
}

// Reads the identifier of each case, sorts the values and reports first the repeated ones, then
// the runs of consecutive ones.
void MnuInformeCuestionarios(Sesion& s) {
    if (CambiosNoGrabados(s)) return;
    const auto casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    if (casos == 0) {
        s.UI->Mensaje("No hay cuestionarios");
        return;
    }
    // Replaces ValorVacio so that cases without identifier sort after the usual values; texto
    // turns it back into "vacío".
    constexpr double kVacioAlFinal = 10000001;
    const auto id = static_cast<int16_t>(s.Proyecto.ColumnaIdentificador);
    std::vector<double> v;
    v.reserve(static_cast<size_t>(casos));
    for (int32_t k = 1; k <= casos; ++k) {
        LeeRegistro(s, k);
        const double x = ValorColumna(s, id);
        v.push_back(x == ValorVacio ? kVacioAlFinal : x);
    }
    // Both loops below compare neighbours only, so they depend on this order.
    std::sort(v.begin(), v.end());
    auto texto = [&](double x) { return x == kVacioAlFinal ? std::string("vacío") : FormateaNumero(x); };
    const std::string columna = std::to_string(id);
    std::string t = "\r\n Valores de columna " + columna + " repetidos :\r\n\r\n";
    for (size_t i = 0; i < v.size();) {
        // j ends on the last equal value, so the number printed is of repeats after the first: 7,
        // 7, 7 gives 2.
        size_t j = i;
        while (j + 1 < v.size() && v[j + 1] == v[i]) ++j;
        if (j > i) t += " " + texto(v[i]) + ": " + std::to_string(j - i) + " veces\r\n";
        i = j + 1;
    }
    t += "\r\n Tramos de valores de columna " + columna + " :\r\n\r\n";
    for (size_t i = 0; i < v.size();) {
        // A step of 0 or 1 continues the run, so repeats do not break it: 1, 2, 2, 3, 7 gives 1/3
        // and then 7.
        size_t j = i;
        while (j + 1 < v.size() && v[j + 1] <= v[j] + 1) ++j;
        t += " " + texto(v[i]);
        if (j > i && v[j] != v[i] && v[j] > 0) t += "/" + texto(v[j]) + "\r\n";
        i = j + 1;
    }
    GrabaYAbreInforme(s, "Informe de cuestionarios.txt", t);
}

// One line for each named column that has a mention list, with a tab after each number. The file
// name carries the project's code, so the lists of different projects do not share a name.
void MnuInformesListas(Sesion& s) {
    std::string t;
    const auto& con = E(s).ColumnasConNombre;
    for (size_t i = 1; i < con.size(); ++i) {
        const int32_t c = con[i];
        if (Recorta(E(s).ListaMenciones[static_cast<size_t>(c)]).empty()) continue;
        for (int32_t m : Menciones(s, c)) t += " " + std::to_string(m) + " \t";
        t += "\r\n";
    }
    GrabaYAbreInforme(s, s.Proyecto.CodigoProyecto + "_Listas.txt", t);
}

void MnuInformeComandos(Sesion& s) {
    const EstadoDatos& d = s.Datos;
    s.UI->Mensaje("TAB " + d.MeTab + "\nPARAR " + d.MeParar + "\nATRAS " + d.MeBack + "\nENTRAR " + d.MeReturn +
                  "\nREDNUM " + d.MeRedNum + "\n");
}

// Gives the path of the help document, or an empty path when it could not be fetched; the caller
// must test for that before opening it.
fs::path DescargaAyudaDatos(Sesion& s) {
    const std::string nombre = "orvawin_ayuda_datos.rtf";
    fs::path ruta;
    if (!TraeArchivoAyuda(s, nombre, ruta, ArmaUrlDescarga(s, nombre), true)) return {};
    return ruta;
}

} // namespace orva
