/*
 * Writes chosen fields of the filtered cases as fixed-width text, together with a workbook that
 * describes them. The Y and YS statements become a list of variables, and that one list drives
 * both ConstruyeMapa, which fills the sheets, and Datos, which reads the records, so the two agree
 * on columns and widths. The rotation and the filter must be prepared before Datos runs. Both
 * results are complete in memory before the first file is saved, and a text that cannot be saved
 * takes its workbook away with it.
 */
#include "exports/texto_mapa.h"

#include <cmath>

#include "exports/plan_exportacion.h"
#include "platform/archivos.h"
#include "libro/libro_archivos.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "records/estructura.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/condiciones.h"
#include "syntax/listas.h"

namespace orva {

namespace {

// One Y or YS statement. Columnas holds at least one column, each within the record, and Nombre is
// the name they share; ConstruyeMapa adds the suffixes.
struct VariableMapa {
    std::string Enunciado;
    bool Separada = false;   // YS: fields name_1, name_2 ..., the title once
    std::vector<int16_t> Columnas;
    std::string Nombre;
};

bool LeeVariablesMapa(Sesion& s, const SentenciasExportacion& sentencias, std::vector<VariableMapa>& variables) {
    const ReglaNombres regla{ValorGlobal(sentencias, "NOMBRE "), true, false, false};
    ControlNombres control{false, false, {}};
    const auto& comandos = sentencias.Comandos;
    const size_t hasta = sentencias.Ultima > 0 ? static_cast<size_t>(sentencias.Ultima) : comandos.size();
    // The list lies strictly between Primera and Ultima. With a Primera of -1 the cast wraps round
    // and adding 1 gives 0, so reading starts at the first statement.
    for (size_t i = static_cast<size_t>(sentencias.Primera) + 1; i < hasta && i < comandos.size(); ++i) {
        const std::string t = Recorta(comandos[i]);
        // Statements that do not begin with Y are passed over, not refused.
        if (t.empty() || (t[0] != 'Y' && t[0] != 'y')) continue;
        // The added blank lets a lone "Y" count as the class "Y ", so it is refused for having no
        // columns and not for its type.
        const std::string clase = Mayusculas((t + " ").substr(0, 2));
        if (clase != "Y " && clase != "YS") return RechazaExportacion(s, "ERROR DE TIPO " + t);
        if (t.size() < 3) return RechazaExportacion(s, "NO HAY COLUMNAS " + t);
        VariableMapa v;
        v.Enunciado = t;
        v.Separada = clase == "YS";
        // The columns stand between the two-character class and the first comma: "YS 5 8,..."
        // gives "5 8".
        const std::string lista = Recorta(Medio(t.substr(0, t.find(',')), 3));
        std::vector<double> valores;
        s.MensajeError.clear();
        LeeLista(s, 1, lista, valores);
        // Element 0 is the count and the columns follow from 1. An empty result counts as no
        // columns, which is refused below.
        const size_t n = valores.empty() ? 0 : static_cast<size_t>(valores[0]);
        bool permitida = s.MensajeError.empty() && n >= 1;
        // The range is checked on the doubles, before they are narrowed to 16 bits.
        for (size_t k = 1; permitida && k <= n; ++k)
            permitida = valores[k] >= 1 && valores[k] <= NumColumnasEntero(s);
        if (!permitida) return RechazaExportacion(s, "Columna no permitida " + t);
        for (size_t k = 1; k <= n; ++k) v.Columnas.push_back(static_cast<int16_t>(valores[k]));
        // The ordinal counts accepted variables from 1, so skipped statements leave no gap. The
        // name is drawn from the first column, whatever the number of columns.
        EnunciadoLocal local{t, clase, lista, static_cast<int>(variables.size()) + 1};
        if (!NombraVariable(s, regla, local, v.Columnas[0], v.Nombre)) return false;
        if (!CompruebaNombre(s, control, v.Nombre, t)) return false;
        variables.push_back(std::move(v));
    }
    return true;
}

// "1  2  5/ 9  ": the valid values as the map lists them; the smallest and largest of
// them and of the codes, read as whole numbers. False for a code that is not one.
bool ValoresValidos(const Sesion& s, int16_t madre, std::string& lista, long& menor, long& mayor) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    const auto m = static_cast<size_t>(madre);
    // Starting values that cross each other: if no number is read, menor stays above mayor and the
    // caller leaves both limits out.
    menor = 999999;
    mayor = 0;
    // A text that is not a number is ignored here. Others are rounded to the nearest whole number,
    // so a limit of 2.4 counts as 2.
    const auto toma = [&](const std::string& texto) {
        const auto v = LeeNumero(texto);
        if (!v) return;
        menor = std::min(menor, std::lround(*v));
        mayor = std::max(mayor, std::lround(*v));
    };
    lista.clear();
    // The piece before the first separator is skipped. A "/" stands ahead of the two ends of its
    // range: the pieces 1, 2, /, 5, 9 are two single values and the range 5 to 9.
    const std::vector<std::string> rango = Divide(e.RangoColumna[m], "\x01");
    for (size_t i = 1; i < rango.size(); ++i) {
        // A "/" without two pieces after it is listed like any other value.
        if (rango[i] == "/" && i + 2 < rango.size()) {
            lista += Recorta(rango[i + 1]) + "/ " + Recorta(rango[i + 2]) + "  ";
            toma(rango[i + 1]), toma(rango[i + 2]);
            // Two more pieces are used up; the loop's own step passes the third.
            i += 2;
        } else {
            lista += Recorta(rango[i]) + "  ";
            toma(rango[i]);
        }
    }
    // The codes can widen the limits but are not added to the list. A fraction is refused here,
    // while among the valid values it is just rounded.
    const std::vector<std::string> codigos = Divide(e.CodigosColumna[m], "\x01");
    for (size_t i = 1; i < codigos.size(); ++i) {
        const auto v = LeeNumero(codigos[i]);
        if (!v || *v != std::floor(*v)) return false;
        toma(codigos[i]);
    }
    return true;
}

// Remembers the sheets already made, so that variables with the same codes and labels share one.
struct HojaCodigos {
    std::string Clave;    // codes and labels of the code set
    std::string Nombre;   // the sheet's name
};

// A sheet of the codes of column c, named after the variable, linked back to MAPA.
bool AgregaHojaCodigos(Sesion& s, Libro& libro, int16_t c, int16_t ancho, const std::string& nombre,
                       std::string& dado) {
    // Element 0 is the title of the column; from 1 on the index is the code itself, which is why
    // the loop below starts at 1 and prints k.
    std::vector<std::string> etiquetas;
    EtiquetasColumna(s, 1, c, etiquetas);
    if (!s.MensajeError.empty()) return false;
    Hoja& h = libro.AgregaHoja(nombre);
    // The name is read back from the sheet, since the links in MAPA must use the one the sheet
    // really has.
    dado = h.Nombre();
    h.AnchoColumna(1, 1, 5);
    h.AnchoColumna(2, 2, 80);
    h.Formatea(Rango::Columnas(1, 1), [](Estilo& e) { e.horizontal = AlineacionH::Centro; });
    h.PonTexto(1, 2, dado);
    h.Hipervinculo(1, 2, "#MAPA!A1");
    int fila = 3;
    for (size_t k = 1; k < etiquetas.size(); ++k) {
        std::string etiqueta = etiquetas[k];
        if (Recorta(etiqueta).empty()) continue;   // (its macros are resolved already)
        // The code is formatted with one zero per column of the field: the pattern is "00" for a
        // field of width 2.
        h.PonTexto(fila, 1, FormateaCodigo(s, static_cast<float>(k), std::string(static_cast<size_t>(ancho), '0')));
        h.PonTexto(fila, 2, etiqueta);
        ++fila;
    }
    h.seleccionFila = 1;
    h.seleccionColumna = 2;
    return true;
}

bool ConstruyeMapa(Sesion& s, const std::vector<VariableMapa>& variables, Libro& libro) {
    // This reference is still written to after AgregaHojaCodigos has added more sheets, so Libro
    // must not move its sheets when it grows.
    Hoja& mapa = libro.AgregaHoja("MAPA");
    const char* titulos[] = {"Variable",      "Título",      "Columna inicial", "Columna final",   "Longitud campo",
                             "Valor mínimo", "Valor máximo", "Códigos",         "Registro directo"};
    for (int c = 0; c < 9; ++c) mapa.PonTexto(1, c + 1, titulos[c]);
    std::vector<HojaCodigos> hojas;
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    int fila = 1;
    for (size_t k = 0; k < variables.size(); ++k) {
        const VariableMapa& v = variables[k];
        s.UI->PanelEstado(3, "Genera mapa...");
        // The count starts at 1 so that the last variable shows 100: three variables give 33, 67
        // and 100.
        s.UI->PanelEstado(4, TextoEntero(std::lround(RedondeaPar((k + 1) * 100.0 / variables.size()))) + " %");
        for (size_t j = 0; j < v.Columnas.size(); ++j) {
            const int16_t c = v.Columnas[j];
            // The position comes from the column itself, while width, valid values and codes come
            // from its ColumnaMadre.
            const int16_t madre = e.ColumnaMadre[static_cast<size_t>(c)];
            const int16_t ancho = LongitudCampo(s, madre);
            ++fila;
            std::string nombre = v.Nombre;
            // A variable of one column keeps its bare name. With the name P and two columns, Y
            // gives P.1 and P.2, and YS gives P_1 and P_2.
            if (v.Columnas.size() > 1) nombre += (v.Separada ? "_" : ".") + TextoEntero(static_cast<long long>(j + 1));
            mapa.PonTexto(fila, 1, nombre);
            // A Y repeats the title search for each of its columns; a YS shows the title beside
            // its first field.
            if (!v.Separada || j == 0) {
                std::vector<std::string> textos;
                EtiquetasColumna(s, 0, c, textos);
                if (!s.MensajeError.empty()) return false;
                const std::string titulo = textos[0];   // (its macros are resolved already)
                if (!titulo.empty()) mapa.PonTexto(fila, 2, titulo);
            }
            mapa.PonNumero(fila, 3, c);
            // The last column is included: a field at 10 with width 3 ends at 12.
            mapa.PonNumero(fila, 4, c + ancho - 1);
            mapa.PonNumero(fila, 5, ancho);
            std::string validos;
            long menor = 0, mayor = 0;
            if (!ValoresValidos(s, madre, validos, menor, mayor))
                return RechazaExportacion(s, nombre + "\rLos códigos de la columna " + TextoEntero(madre) +
                                                 " no son números enteros");
            // The limits are left blank when no number was found and also when there is just one
            // distinct value.
            if (menor < mayor) {
                mapa.PonNumero(fila, 6, static_cast<double>(menor));
                mapa.PonNumero(fila, 7, static_cast<double>(mayor));
            }
            if (!validos.empty()) mapa.PonTexto(fila, 9, validos);
            const auto m = static_cast<size_t>(madre);
            // Codes and labels both enter the key, since equal codes may carry different labels.
            // The 02 between them keeps the end of one from running into the start of the other.
            const std::string clave = e.CodigosColumna[m] + '\x02' + e.EtiquetasCodigos[m];
            // Without codes and labels there is nothing to put on a sheet, and the Códigos cell
            // stays empty.
            if (Recorta(e.CodigosColumna[m]).empty() && Recorta(e.EtiquetasCodigos[m]).empty()) continue;
            std::string hoja;
            for (const HojaCodigos& h : hojas)
                if (h.Clave == clave) hoja = h.Nombre;
            if (hoja.empty()) {
                // The sheet takes the name of the first variable that needs it. If P and R have
                // the same codes and labels, R's cell shows and opens the sheet made for P.
                if (!AgregaHojaCodigos(s, libro, c, ancho, v.Nombre, hoja)) return false;
                hojas.push_back({clave, hoja});
            }
            mapa.PonTexto(fila, 8, hoja);
            // B1 is the cell of the code sheet that links back to MAPA.
            mapa.Hipervinculo(fila, 8, "#" + hoja + "!B1");
        }
    }
    mapa.Formatea(Rango::Filas(1, 1), [](Estilo& st) { st.negrita = true; });
    // The general width goes first; set last, it would undo the wider columns 2 and 9.
    mapa.AnchoColumna(1, 9, 9);
    mapa.AnchoColumna(2, 2, 50);
    mapa.AnchoColumna(9, 9, 15);
    mapa.Formatea(Rango::Todo(), [](Estilo& st) {
        st.horizontal = AlineacionH::Izquierda;
        st.vertical = AlineacionV::Superior;
        st.ajustaTexto = true;
    });
    mapa.zoom = 80;
    mapa.pagina.escala = 80;
    mapa.panelFila = 2;
    mapa.panelColumna = 2;
    // MAPA was added first, so it is sheet 0 and the one the workbook opens on.
    libro.hojaActiva = 0;
    return true;
}

// One line per case that passes the filter: L blanks, each field written over it at
// its own column, a later field over an earlier one.
std::string Datos(Sesion& s, const std::vector<VariableMapa>& variables) {
    // The line must reach the end of the furthest field: fields at 5 with width 1 and at 20 with
    // width 3 need 22 characters. Without this length the replace below would run off the line.
    size_t largo = 0;
    for (const VariableMapa& v : variables)
        for (int16_t c : v.Columnas) largo = std::max(largo, static_cast<size_t>(c + LongitudCampo(s, c) - 1));
    std::string datos;
    // The line is reused from case to case; the positions that belong to no field keep these
    // blanks.
    std::string linea(largo, ' ');
    const auto casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    s.Tablas.RotacionActual = 1;
    for (int32_t caso = 1; caso <= casos; ++caso) {
        // LeeRegistroActual takes no case number, so the current case must be set before it is
        // called.
        s.Proyecto.CasoActual = caso;
        LeeRegistroActual(s);
        // Filter 1 is the FILTRO condition that ExportarTextoMapa has prepared.
        if (!EvaluaFiltro(s, 1)) continue;
        for (const VariableMapa& v : variables)
            for (int16_t c : v.Columnas) {
                // A line break (or a NUL) of the field would split the line for its reader.
                const std::string campo = SinControles(LeeCampo(s, c, LongitudCampo(s, c)));
                // Columns count from 1 and the string from 0. As many characters go out as come
                // in, so the line keeps its length and the later fields their places.
                linea.replace(static_cast<size_t>(c - 1), campo.size(), campo);
            }
        datos += linea + "\r\n";
    }
    return datos;
}

} // namespace

void ExportarTextoMapa(Sesion& s) {
    ProtegeExportacion(s, [&s] {
        FormaExportacion forma;
        forma.CorreEdo = false;
        SentenciasExportacion sentencias;
        if (!PreparaSentencias(s, forma, sentencias)) return;
        // One rotation: the fields are read as the records hold them.
        if (!PreparaRotaciones(s, "", MensajesRotacion::Mayusculas)) return;
        if (!PreparaFiltro(s, ValorGlobal(sentencias, "FILTRO"))) return;
        std::vector<VariableMapa> variables;
        if (!LeeVariablesMapa(s, sentencias, variables)) return;
        Libro mapa;
        if (!ConstruyeMapa(s, variables, mapa)) return;
        const std::string datos = Datos(s, variables);

        // Both files take the same base, so the text and its map can be matched by name.
        const fs::path base = BaseArchivoTrabajo(s);
        const fs::path archivo = fs::path(base).concat(".txt");
        const fs::path libro = fs::path(base).concat(".xlsx");
        // The map is saved before the text. If it fails, nothing else has been written.
        if (const std::string error = GrabaLibroAvisando(s.UI, mapa, libro); !error.empty()) {
            RechazaExportacion(s, error);
            return;
        }
        if (const std::string error = GrabaArchivoAvisando(s.UI, archivo, datos); !error.empty()) {
            // A map without its data would mislead, so it is removed again. A failure to remove it
            // is ignored, which leaves the error of the text as the one reported.
            std::error_code ec;
            fs::remove(libro, ec);
            RechazaExportacion(s, error);
            return;
        }
        s.UI->PanelEstado(3, "Preparado");
        s.UI->PanelEstado(4, " ");
        // Either hook may be unset; the files are then saved and just not opened.
        if (s.Hooks.MuestraLibro) s.Hooks.MuestraLibro(s, libro);
        if (s.Hooks.AbreEnEditorExterno) s.Hooks.AbreEnEditorExterno(s, TextoExactoDeRuta(archivo));
    });
}

} // namespace orva
