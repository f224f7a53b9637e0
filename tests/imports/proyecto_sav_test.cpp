// New projects from an SPSS data file written by PSPP in the test: the structure
// compiles without a message, labels and values match the source case by case,
// and the tables count what PSPP's FREQUENCIES counts from the same file. Also
// the dictionary conversion (twins, groups) and the listing of a file's variables.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <map>

#include "builder/carga_eje.h"
#include "builder/elementos.h"
#include "builder/lineas_tabla.h"
#include "builder/variable_adicional.h"
#include "builder/variable_editada.h"
#include "exports/excel.h"
#include "exports/spss.h"
#include "exports/texto_mapa.h"
#include "edition/edicion.h"
#include "platform/openpyxl.h"
#include "comun/columna_excel.h"
#include "comun/prueba.h"
#include "imports/codigos_importados.h"
#include "imports/proyecto_sav.h"
#include "mainwindow/diccionario.h"
#include "platform/estadistica.h"
#include "platform/estadistica_pspp.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "proyecto_nuevo_fallas.h"
#include "records/codificacion.h"
#include "project/escape_estructura.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "syntax/listas.h"
#include "tables/conteo.h"
#include "tables/reinicio.h"
#include "tables/tabla_texto.h"

namespace orva {
namespace {

using prueba::EscribeArchivo;
using prueba::LeeTodo;

// Sex; a 0-10 scale with labels on 0, 5 and 10; a fractional score with a
// system-missing value; a variable with a negative value that has no label; a city text.
const char* kDatos =
    "DATA LIST LIST /sexo (F1.0) escala (F2.0) nota (F4.1) neg (F2.0) ciudad (A8).\n"
    "BEGIN DATA\n"
    "1 0 2.5 -1 Bogotá\n"
    "2 10 1.0 1 Lima\n"
    "1 5 2.5 -1 Bogotá\n"
    "2 0 3.0 2 Quito\n"
    "1 10 . 1 Lima\n"
    "END DATA.\n"
    "VARIABLE LABELS sexo 'Sexo del entrevistado' /escala 'Satisfacción 0-10'.\n"
    "VALUE LABELS sexo 1 'Hombre' 2 'Mujer' /escala 0 'Nada' 5 'Medio' 10 'Mucho'\n"
    " /nota 1 'Uno' 2.5 'Dos y medio' 3 'No sé; ''quizá'''.\n";

class ProyectoSav : public prueba::ConSesion {
protected:
    fs::path sav;
    std::string frecuencias;   // PSPP's output (CSV, Windows-1252)

    void SetUp() override {
        ASSERT_TRUE(IniciaCarpetasSesion(s)) << s.MensajeError;
        s.Hooks.ReiniciaCasos = ReiniciaCasos;
    }
    // Writes the .sav with PSPP (and its frequencies of `variables`).
    void Escribe(const std::string& sintaxis, const std::string& variables = "") {
        const fs::path job = carpeta.Ruta() / "job.sps";
        sav = carpeta.Ruta() / "encuesta.sav";
        std::string t = sintaxis + "SAVE OUTFILE='encuesta.sav'.\n";
        if (!variables.empty()) t += "FREQUENCIES VARIABLES=" + variables + ".\n";
        EscribeArchivo(job, t);
        const ResultadoPspp r = EjecutaSintaxisPspp(job, carpeta.Ruta() / "out.csv", carpeta.Ruta());
        ASSERT_EQ(r.error, "") << r.salida;
        frecuencias = Utf8ACp1252(LeeTodo(carpeta.Ruta() / "out.csv"));
    }
    // PSPP's count of each label in the frequency table titled `titulo`.
    std::map<std::string, std::string> CuentasPspp(const std::string& titulo) {
        std::map<std::string, std::string> m;
        size_t i = frecuencias.find("Table: " + titulo + "\n");
        if (i == std::string::npos) return m;
        std::vector<std::string> lineas = Divide(frecuencias.substr(i), "\n");
        for (size_t k = 2; k < lineas.size() && !lineas[k].empty(); ++k) {
            std::vector<std::string> c = Divide(lineas[k], ",");
            if (c.size() > 2 && (c[0] == "Valid" || c[0].empty())) m[c[1]] = c[2];
        }
        return m;
    }
    // The mean of a variable in PSPP's DESCRIPTIVES table.
    double MediaPspp(const std::string& variable) {
        size_t i = frecuencias.find("Table: Descriptive Statistics\n");
        if (i == std::string::npos) return -1;
        for (const std::string& linea : Divide(frecuencias.substr(i), "\n")) {
            std::vector<std::string> c = Divide(linea, ",");
            if (c.size() > 2 && c[0] == variable) return LeeNumero(c[2]).value_or(-1);
        }
        return -1;
    }
    // Our table of a column: each label and its count.
    std::map<std::string, std::string> CuentasTabla(int columna) {
        s.Tablas.OpcionesGenerales = ",AVH 1,DECP 0";
        CargaEje(s, "YN " + std::to_string(columna), "Y");
        ProcesaTabla(s);
        ConstruyeTabla(s);
        std::map<std::string, std::string> m;
        const CuadroCalculado& q = s.Tablas.Cuadro;
        for (int32_t f = 1; f < q.FilasCuadro; ++f) {
            const std::string& marca = q.CeldasCuadro(1, f, 0);
            if (marca.empty() && !q.CeldasCuadro(1, f, 1).empty()) m[SinValor(q.CeldasCuadro(1, f, 1))] = q.CeldasCuadro(1, f, 2);
        }
        return m;
    }
    // SALIDA SPSS of the Y statements `variables` (lines) into `archivo` of the
    // project's folder, through PSPP; returns the file saved ("" after a failure).
    fs::path ExportaSpss(const std::string& variables, const std::string& archivo) {
        s.Ventana.Cajas[2].Text.clear();
        s.Ventana.Cajas[3].Text = "SALIDA SPSS\r\nARCHIVO " + archivo + "\r\n" + variables;
        s.Ventana.Cajas[3].SelStart = s.Ventana.Cajas[3].SelLength = 0;
        ui.mensajes.clear();
        ExportarSPSS(s);
        const fs::path ruta = s.Proyecto.CarpetaProyecto / archivo;
        EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(ruta));
        return ui.mensajes.size() == 1 ? ruta : fs::path();
    }
    // A row label without the value in front that a statistics clause (E) shows.
    static std::string SinValor(const std::string& etiqueta) {
        const size_t cierre = etiqueta.find(" ] ");
        return etiqueta.rfind("[ ", 0) == 0 && cierre != std::string::npos ? etiqueta.substr(cierre + 3) : etiqueta;
    }
    // The rows of PSPP's LIST of a .sav file (CSV lines after the header, Windows-1252).
    std::vector<std::string> ListaPspp(const fs::path& archivo) {
        const fs::path job = carpeta.Ruta() / "lista.sps";
        EscribeArchivo(job, "GET FILE='" + archivo.filename().string() + "'.\nLIST.\n");
        const ResultadoPspp r = EjecutaSintaxisPspp(job, carpeta.Ruta() / "lista.csv", carpeta.Ruta());
        EXPECT_EQ(r.error, "") << r.salida;
        std::vector<std::string> lineas = Divide(Utf8ACp1252(LeeTodo(carpeta.Ruta() / "lista.csv")), "\n");
        const auto tabla = std::find(lineas.begin(), lineas.end(), "Table: Data List");
        std::vector<std::string> filas;
        for (auto it = tabla == lineas.end() ? tabla : tabla + 2; it < lineas.end() && !it->empty(); ++it) filas.push_back(*it);
        return filas;
    }
    // The column SALIDA EXCEL writes for "Y nombre".
    std::vector<std::string> ColumnaExcel(const std::string& nombre) { return prueba::ColumnaExcel(s, ui, nombre); }
    // The mean the table of a column shows (BMD 2).
    std::string MediaTabla(int columna) {
        s.Tablas.OpcionesGenerales = ",AVH 1,DECP 0,BMD 2,DECM 3";
        CargaEje(s, "YN " + std::to_string(columna), "Y");
        ProcesaTabla(s);
        ConstruyeTabla(s);
        const CuadroCalculado& q = s.Tablas.Cuadro;
        for (int32_t f = 1; f < q.FilasCuadro; ++f)
            if (Recorta(q.CeldasCuadro(1, f, 1)) == "Media") return Recorta(q.CeldasCuadro(1, f, 2));
        return "";
    }
    // The project of `archivo` in place of the one imported before, whose cases go without a question.
    void ImportaDeNuevo(const fs::path& archivo) {
        s.Datos.DatosSinExportar = 0;
        ui.mensajes.clear();
        ImportaProyectoSav(s, archivo, false);
    }
    // Every message shown, each ended by a line end.
    std::string Mensajes() const {
        std::string t;
        for (const MensajeMostrado& m : ui.mensajes) t += m.texto + "\n";
        return t;
    }
    double Valor(int32_t caso, int16_t columna) {
        LeeRegistro(s, caso);
        return ValorColumna(s, columna);
    }
    std::string Etiqueta(int16_t columna, size_t codigo) {
        std::vector<std::string> e;
        EtiquetasColumna(s, 1, columna, e);
        return codigo < e.size() ? e[codigo] : "<sin etiqueta>";
    }
};

TEST_F(ProyectoSav, EstructuraEtiquetasValoresYTablas) {
    Escribe(kDatos, "sexo escala nota");
    ImportaProyectoSav(s, sav, false);
    // The label on 2.5 cannot sit on a code (a row of code 2 would count 1.5 and 2 as well): left out, and told.
    ASSERT_EQ(ui.mensajes.size(), 1u);
    const std::string ceros = "Variable escala: el 0 con etiqueta se guarda como el código 100 (campo 00), aparte "
                              "del 10; las tablas y SALIDA SPS, SPSS y EXCEL lo usan como 0";
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\n"
                                  "Variable nota: se omitió la etiqueta del valor 2.5 (Dos y medio): "
                                  "un valor con decimales no es un código\n" + ceros);
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVO");
    ASSERT_EQ(s.Proyecto.NumCasos, 5);
    ASSERT_EQ(s.Proyecto.NumColumnas, 15);
    const std::string esperado = "-0 " + TextoDeRuta(sav) + "\r\n\r\n"
        "-1 Sexo del entrevistado; nom sexo\r\n\r\n lon 2\r\n 1 Hombre\r\n 2 Mujer\r\n\r\n\r\n"
        "-3 Satisfacción 0-10; nom escala\r\n ppd oe,e 100 0\r\n\r\n lon 2\r\n 00 Nada\r\n 5 Medio\r\n 10 Mucho\r\n\r\n\r\n"
        "-5 nota (sin título); nom nota\r\n\r\n lon 3\r\n 1 Uno\r\n 3 No sé@a59  @a39 quizá@a39 \r\n\r\n\r\n"
        "-8 neg (sin título); nom neg\r\n\r\n lon 2\r\n\r\n"
        "-10 ciudad (sin título); nom ciudad\r\n\r\n lon 6\r\n\r\n";
    EXPECT_EQ(LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOR.QDX"), esperado);

    // Labels as the source has them, accents and apostrophes included.
    EXPECT_EQ(Etiqueta(1, 1), "Hombre");
    EXPECT_EQ(Etiqueta(3, 100), "Nada");   // zero: the field of two zeros
    EXPECT_EQ(Etiqueta(3, 10), "Mucho");
    // (A label that ends in an escaped character keeps blanks after it; the tables trim them.)
    EXPECT_EQ(RecortaDerecha(Etiqueta(5, 3)), "No sé; 'quizá'");
    EXPECT_EQ(s.Proyecto.Estructura.TituloColumna[3], "Satisfacción 0-10");

    // Values case by case (zero reads as its field of zeros, 10 to the power 2).
    const std::vector<std::vector<double>> fuente = {
        {1, 100, 2.5, -1}, {2, 10, 1, 1}, {1, 5, 2.5, -1}, {2, 100, 3, 2}, {1, 10, ValorVacio, 1}};
    for (int32_t c = 1; c <= 5; ++c) {
        const std::vector<double>& f = fuente[static_cast<size_t>(c - 1)];
        EXPECT_EQ(Valor(c, 1), f[0]) << c;
        EXPECT_EQ(Valor(c, 3), f[1]) << c;
        EXPECT_EQ(Valor(c, 5), f[2]) << c;
        EXPECT_EQ(Valor(c, 8), f[3]) << c;
    }
    LeeRegistro(s, 1);
    EXPECT_EQ(s.Proyecto.RegistroActual.substr(4), " 1002.5-1Bogotá");

    // The tables count what PSPP counts; no row of ours counts another value.
    EXPECT_EQ(CuentasTabla(1), CuentasPspp("Sexo del entrevistado"));
    EXPECT_EQ(CuentasTabla(3), CuentasPspp("Satisfacción 0-10"));
    std::map<std::string, std::string> nota = CuentasPspp("nota");
    nota.erase("Dos y medio");
    EXPECT_EQ(CuentasTabla(5), nota);
    EXPECT_EQ(CuentasPspp("Satisfacción 0-10").size(), 3u);
}

TEST_F(ProyectoSav, EtiquetasQueNingunCodigoPuedeLlevarSeOmitenYSeAvisan) {
    // Missing-value codes and text values: the data come in whole, the labels
    // that no code can hold are named, variable and value.
    Escribe("DATA LIST LIST /p1 (F5.0) pais (A2).\nBEGIN DATA\n1 AR\n-1 CL\n-9 AR\n99999 CL\n10000 AR\nEND DATA.\n"
            "VALUE LABELS p1 1 'Sí' -1 'No sabe' -9 'No responde' 99999 'Perdido' 10000 'Diez mil'\n"
            " /pais 'AR' 'Argentina' 'CL' 'Chile'.\n",
            "p1");
    ImportaProyectoSav(s, sav, false);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    const std::string rango = "los códigos van de 1 a 9999";
    const std::string texto = "ningún código de 1 a 9999 lo representa en un campo de 2 columnas";
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\n"
                                  "Variable p1: se omitió la etiqueta del valor -9 (No responde): " + rango + "\n"
                                  "Variable p1: se omitió la etiqueta del valor -1 (No sabe): " + rango + "\n"
                                  "Variable p1: se omitió la etiqueta del valor 10000 (Diez mil): " + rango + "\n"
                                  "Variable p1: se omitió la etiqueta del valor 99999 (Perdido): " + rango + "\n"
                                  "Variable pais: se omitió la etiqueta del valor AR (Argentina): " + texto + "\n"
                                  "Variable pais: se omitió la etiqueta del valor CL (Chile): " + texto);
    ASSERT_EQ(s.Proyecto.NumCasos, 5);
    const double p1[] = {1, -1, -9, 99999, 10000};
    for (int32_t c = 1; c <= 5; ++c) EXPECT_EQ(Valor(c, 1), p1[c - 1]) << c;
    EXPECT_EQ(Etiqueta(1, 1), "Sí");
    EXPECT_EQ(CuentasTabla(1), (std::map<std::string, std::string>{{"Sí", CuentasPspp("p1").at("Sí")}}));
}

TEST_F(ProyectoSav, CerosYDecimalesConservanSuValor) {
    // A zero without a label is the number 0 (not 10 to the power of the
    // width); a labelled zero keeps its own category, apart from 10; numbers
    // with decimals stay exact, and only labels no other value rounds to stay.
    Escribe("DATA LIST LIST /hijos (F2.0) peso (F4.2) nota (F4.1) escala (F2.0).\nBEGIN DATA\n"
            "0 0 1.5 0\n1 1.5 2.0 10\n12 2.25 2.5 0\n0 0.75 3.0 10\nEND DATA.\n"
            "VALUE LABELS nota 2.5 'Dos y medio' 3 'Tres' 0 'Cero' /escala 0 'Nada' 10 'Mucho'.\n"
            "DESCRIPTIVES VARIABLES=hijos peso nota.\n",
            "nota escala");
    ImportaProyectoSav(s, sav, false);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\n"
                                  "Variable nota: se omitió la etiqueta del valor 0 (Cero): "
                                  "en una variable con decimales el cero es un número, no un código\n"
                                  "Variable nota: se omitió la etiqueta del valor 2.5 (Dos y medio): "
                                  "un valor con decimales no es un código\n"
                                  "Variable escala: el 0 con etiqueta se guarda como el código 100 (campo 00), "
                                  "aparte del 10; las tablas y SALIDA SPS, SPSS y EXCEL lo usan como 0");
    ASSERT_EQ(s.Proyecto.NumCasos, 4);
    LeeRegistro(s, 1);
    EXPECT_EQ(s.Proyecto.RegistroActual.substr(4), " 0   01.500");
    // Means as PSPP's DESCRIPTIVES gives them.
    for (const auto& [columna, nombre] : {std::pair<int16_t, std::string>{1, "hijos"}, {3, "peso"}, {7, "nota"}}) {
        double suma = 0;
        for (int32_t c = 1; c <= 4; ++c) suma += Valor(c, columna);
        EXPECT_NEAR(suma / 4, MediaPspp(nombre), 0.005) << nombre;
    }
    EXPECT_EQ(Valor(1, 1), 0);
    EXPECT_EQ(Valor(3, 1), 12);
    EXPECT_EQ(Valor(1, 3), 0);
    EXPECT_EQ(Valor(2, 7), 2);
    EXPECT_EQ(Valor(3, 7), 2.5);
    // The labelled zero: one category of its own, apart from 10.
    EXPECT_EQ(Valor(1, 10), 100);
    EXPECT_EQ(Valor(2, 10), 10);
    EXPECT_EQ(CuentasTabla(10), CuentasPspp("escala"));
    std::map<std::string, std::string> nota = CuentasPspp("nota");
    EXPECT_EQ(CuentasTabla(7), (std::map<std::string, std::string>{{"Tres", nota.at("Tres")}}));
}

TEST_F(ProyectoSav, CaracteresEspecialesYLetrasAjenasAWindows1252) {
    // A variable label and a value label that the structure text would read as
    // syntax; letters that Windows-1252 lacks (written by PSPP as UTF-8), also
    // in the file's name, which makes the study title; a DEL in a label.
    Escribe("DATA LIST LIST /a (F1.0) b (F1.0) c (F1.0).\nBEGIN DATA\n1 1 1\nEND DATA.\n"
            "VARIABLE LABELS a '¡Compra ya!' /b 'Llaves {x} & @Todo; fin_' /c X'C581C3B364C5BA'.\n"
            "VALUE LABELS a 1 '¡Sí, claro!' 2 X'417F42' /b 1 'Uno \\ dos' /c 1 X'C5BB79776965632053C588'.\n");
    const fs::path polaco = carpeta.Ruta() / fs::path(u8"\u0141\u00f3d\u017a.sav");
    fs::copy_file(sav, polaco);
    ImportaProyectoSav(s, polaco, false);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\n"
              "Carácter que Windows-1252 no tiene, leído como su letra más cercana: U+017B por Z\n"
              "Carácter que Windows-1252 no tiene, leído como su letra más cercana: U+0148 por n\n"
              "Carácter que Windows-1252 no tiene, leído como su letra más cercana: U+0141 por L\n"
              "Carácter que Windows-1252 no tiene, leído como su letra más cercana: U+017A por z");
    EXPECT_EQ(s.Proyecto.Estructura.NombreColumna[1], "a");
    // (The label macros leave blanks at the end of a text with escapes; every display trims them.)
    EXPECT_EQ(RecortaDerecha(Etiqueta(1, 0)), "¡Compra ya!");
    EXPECT_EQ(RecortaDerecha(Etiqueta(1, 1)), "¡Sí, claro!");
    EXPECT_EQ(RecortaDerecha(Etiqueta(3, 0)), "Llaves {x} & @Todo; fin_");
    EXPECT_EQ(RecortaDerecha(Etiqueta(3, 1)), "Uno \\ dos");
    EXPECT_EQ(Etiqueta(5, 0), "Lódz");
    EXPECT_EQ(Etiqueta(5, 1), "Zywiec Sn");
    EXPECT_EQ(Etiqueta(1, 2), "A B");
    EXPECT_EQ(s.Proyecto.TituloEstudio, TextoDeRuta(carpeta.Ruta()) + "/Lódz.sav");
}

TEST_F(ProyectoSav, JuegosDeCaracteresDeUnByte) {
    // PSPP names Latin-1 by its IBM code page (819): read in the set the file declares.
    Escribe("SET LOCALE='ISO-8859-1'.\nDATA LIST LIST /a (F2.0) b (A5).\nBEGIN DATA\n1 año\n2 y\nEND DATA.\n"
            "VARIABLE LABELS a 'Año'.\nVALUE LABELS a 1 'Sí'.\n");
    ImportaProyectoSav(s, sav, false);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    ASSERT_EQ(s.Proyecto.NumCasos, 2);
    EXPECT_EQ(s.Proyecto.Estructura.TituloColumna[1], "Año");
    EXPECT_EQ(Etiqueta(1, 1), "Sí");
    LeeRegistro(s, 1);
    EXPECT_EQ(s.Proyecto.RegistroActual.substr(4), " 1año");

    // An encoding record that names a set no one knows: read in the set of the
    // file's code (819), as PSPP reads it, and told.
    std::string bytes = LeeTodo(sav);
    const size_t nombre = bytes.find("ISO-8859-1");
    ASSERT_NE(nombre, std::string::npos);
    std::string raros = bytes;
    raros.replace(nombre, 10, "XYZ-8859-1");
    const fs::path raro = carpeta.Ruta() / "raro.sav";
    EscribeArchivo(raro, raros);
    s.Datos.DatosSinExportar = 0;
    ImportaProyectoSav(s, raro, false);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\nEl archivo nombra el juego de caracteres "
                                  "XYZ-8859-1, que no se conoce: se leyó en ISO-8859-1, el de su código 819");
    EXPECT_EQ(s.Proyecto.Estructura.TituloColumna[1], "Año");
    LeeRegistro(s, 1);
    EXPECT_EQ(s.Proyecto.RegistroActual.substr(4), " 1año");

    // Latin-1 bytes in a file that declares UTF-8 (code 65001, encoding record
    // "UTF-8"): each byte that is no UTF-8 reads as "?", as PSPP reads it, and told.
    std::string utf8 = bytes;
    const size_t codigo = utf8.find(std::string("\x33\x03\0\0", 4), 0x100);
    ASSERT_NE(codigo, std::string::npos);
    utf8.replace(codigo, 4, std::string("\xE9\xFD\0\0", 4));
    ASSERT_EQ(utf8.substr(nombre - 4, 4), std::string("\x0A\0\0\0", 4));
    utf8.replace(nombre - 4, 14, std::string("\x05\0\0\0", 4) + "UTF-8");
    const fs::path declarado = carpeta.Ruta() / "utf8.sav";
    EscribeArchivo(declarado, utf8);
    ui.mensajes.clear();
    s.Datos.DatosSinExportar = 0;
    ImportaProyectoSav(s, declarado, false);
    ASSERT_EQ(s.Proyecto.NumCasos, 2) << ui.UltimoMensaje();
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\nEl archivo dice estar en UTF-8 pero tiene "
                                  "bytes que no lo son: se leyeron como \"?\"");
    EXPECT_EQ(s.Proyecto.Estructura.TituloColumna[1], "A?o");
    EXPECT_EQ(Etiqueta(1, 1), "S?");
    LeeRegistro(s, 1);
    EXPECT_EQ(s.Proyecto.RegistroActual.substr(4), " 1a?o");
    EXPECT_EQ(ListaPspp(declarado), (std::vector<std::string>{"1,a?o", "2,y"}));
}

TEST_F(ProyectoSav, CadaVariableConUnNombrePropio) {
    // "v_" would be read as "v" (a final "_" joins the next line), and the
    // group q7a/q7b is named q7, the name of another variable: each gets a free name.
    Escribe("DATA LIST LIST /v (F1.0) v_ (F1.0) w (F1.0) q7 (F1.0) q7a (F1.0) q7b (F1.0).\nBEGIN DATA\n"
            "1 2 3 4 5 6\nEND DATA.\nVARIABLE LABELS q7a 'Marcas' /q7b 'Marcas'.\n");
    ImportaProyectoSav(s, sav, true);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\n"
                                  "Variable v_: se llama v_2 en el proyecto, porque la estructura leería su nombre como otro\n"
                                  "Variable q7: se llama q7_2 en el proyecto, porque la estructura leería su nombre como otro");
    const auto& e = s.Proyecto.Estructura;
    std::vector<std::string> nombres;
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i)
        nombres.push_back(e.NombreColumna[static_cast<size_t>(e.ColumnasConNombre[i])]);
    EXPECT_EQ(nombres, (std::vector<std::string>{"v", "v_2", "w", "q7", "q7_2"}));
    // Each name reaches its own variable.
    LeeRegistro(s, 1);
    for (const auto& [nombre, valor] : {std::pair<std::string, double>{"v", 1}, {"v_2", 2}, {"w", 3}, {"q7", 4}}) {
        std::vector<double> columnas;
        LeeLista(s, 1, nombre, columnas);
        ASSERT_EQ(columnas.size(), 2u) << nombre;
        EXPECT_EQ(ValorColumna(s, static_cast<int16_t>(columnas[1])), valor) << nombre;
    }
}

// A name renamed for a ß that SPSS's short name cannot hold as SS and for a
// reason of the structure too (a µ it cannot hold; the name of another
// variable, STRASSEABC as SPSS compares it, which the group straßeabcA/B takes
// once its final letter goes) says both reasons.
TEST_F(ProyectoSav, UnNombreCambiadoPorSuEseDobleYOtroMotivoDiceAmbos) {
    Escribe("DATA LIST LIST /ß_µ1234567 (F1.0) STRASSEABC (F1.0) straßeabcA (F1.0) straßeabcB (F1.0).\n"
            "BEGIN DATA\n1 2 3 4\nEND DATA.\nVARIABLE LABELS straßeabcA 'Marcas' /straßeabcB 'Marcas'.\n");
    ImportaProyectoSav(s, sav, true);
    const std::string ambos = " en el proyecto, porque la estructura leería su nombre como otro y su ß no cabe como "
                              "SS en el nombre corto de ocho bytes de SPSS";
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\n"
                                  "Variable ß_µ1234567: se llama ss__1234567" + ambos +
                                  "\nVariable straßeabc: se llama strasseabc_2" + ambos);
    EXPECT_EQ(prueba::NombresDeLaEstructura(s), (std::vector<std::string>{"ss__1234567", "STRASSEABC", "strasseabc_2"}));
}

TEST_F(ProyectoSav, TextoDeFueraConArrobaSeMuestraComoSeEscribio) {
    // A value label for "@" followed by every letter and digit, each with more
    // text after it; titles that read like label macros.
    std::vector<std::string> etiquetas;
    const std::string letras = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (char c : letras) etiquetas.push_back(std::string("v@") + c + "12-1 fin");
    std::string datos, rotulos;
    for (size_t k = 0; k < etiquetas.size(); ++k) {
        datos += TextoEntero(static_cast<long long>(k + 1)) + " 1 1 1\n";
        rotulos += " " + TextoEntero(static_cast<long long>(k + 1)) + " '" + etiquetas[k] + "'";
    }
    const std::vector<std::string> titulos = {"Precio @T3 en USD", "info@A1.cl", "@Twitter", "Ver @T99"};
    Escribe("DATA LIST LIST /precio (F2.0) correo (F1.0) red (F1.0) vista (F1.0).\nBEGIN DATA\n" + datos +
            "END DATA.\nVARIABLE LABELS precio '" + titulos[0] + "' /correo '" + titulos[1] + "' /red '" + titulos[2] +
            "' /vista '" + titulos[3] + "'.\nVALUE LABELS precio" + rotulos + ".\n");
    ImportaProyectoSav(s, sav, false);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    ASSERT_EQ(s.Proyecto.NumCasos, static_cast<int32_t>(etiquetas.size()));

    // The labels as the project gives them.
    for (size_t k = 0; k < etiquetas.size(); ++k) EXPECT_EQ(RecortaDerecha(Etiqueta(1, k + 1)), etiquetas[k]);
    for (size_t i = 0; i < titulos.size(); ++i)
        EXPECT_EQ(RecortaDerecha(Etiqueta(static_cast<int16_t>(1 + 2 * i), 0)), titulos[i]);

    // In the tables: every row under its own label; every title as written.
    std::map<std::string, std::string> esperadas, cuentas;
    for (const std::string& e : etiquetas) esperadas[e] = "1";
    for (const auto& [etiqueta, cuenta] : CuentasTabla(1)) cuentas[RecortaDerecha(etiqueta)] = cuenta;
    EXPECT_EQ(cuentas, esperadas);
    for (size_t i = 0; i < titulos.size(); ++i) {
        ui.mensajes.clear();
        CuentasTabla(static_cast<int>(1 + 2 * i));
        for (const auto& m : ui.mensajes) EXPECT_EQ(m.texto.find("fuera de rango"), std::string::npos) << m.texto;
        const auto& y = s.Constructor.EjeY.Neje;
        ASSERT_GT(y.size(), 2u);
        EXPECT_EQ(RecortaDerecha(SinMarcasLiterales(y[2])), titulos[i]);
    }

    // A temporary that CAT titles with the titles of its sources.
    s.Ventana.Cajas[4].Text = "DEC CATS(3) Marcas\r\nCATS,CAT 3 5 7,V 1";
    s.Ventana.Cajas[4].SelStart = s.Ventana.Cajas[4].SelLength = 0;
    ui.mensajes.clear();
    EjecutaEdicion(s, "");
    ASSERT_EQ(s.MensajeError, "");
    std::vector<std::string> cat;
    EtiquetasColumna(s, 1, static_cast<long>(s.Proyecto.NumColumnas) + 1, cat);
    for (std::string& x : cat) x = RecortaDerecha(x);
    EXPECT_EQ(cat, (std::vector<std::string>{"CATS", "Marcas" + titulos[1], titulos[2], titulos[3]}));

    // Exported through PSPP: variable and value labels as the source has them.
    const fs::path eco = ExportaSpss("Y precio\r\nY correo\r\nY red\r\nY vista", "eco.sav");
    ASSERT_FALSE(eco.empty());
    DiccionarioSav d;
    ASSERT_EQ(LeeSav(eco, d), "");
    ASSERT_EQ(d.variables.size(), 4u);
    for (size_t i = 0; i < titulos.size(); ++i) EXPECT_EQ(d.variables[i].etiqueta, titulos[i]);
    std::vector<std::string> exportadas;
    for (const EtiquetaValorSav& e : d.variables[0].etiquetasValor) exportadas.push_back(e.etiqueta);
    EXPECT_EQ(exportadas, etiquetas);

    // And in the workbook of the variable map, read by openpyxl.
    std::vector<fs::path> libros;
    s.Hooks.MuestraLibro = [&](Sesion&, const fs::path& ruta) { libros.push_back(ruta); };
    s.Hooks.AbreEnEditorExterno = [](Sesion&, const std::string&) {};
    s.Ventana.Cajas[3].Text = "SALIDA DATOS\r\nY precio\r\nY correo";
    ui.mensajes.clear();
    ExportarTextoMapa(s);
    ASSERT_EQ(libros.size(), 1u) << ui.UltimoMensaje();
    auto m = prueba::CorrePython("import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\n"
                                 "for ws in wb.worksheets:\n    for row in ws.iter_rows():\n        for c in row:\n"
                                 "            if c.value is not None: print('%s!%s=%s' % (ws.title, c.coordinate, c.value))\n",
                                 {libros[0].native()});
    EXPECT_EQ(m["MAPA!B2"], titulos[0]);
    EXPECT_EQ(m["MAPA!B3"], titulos[1]);
    for (size_t k = 0; k < etiquetas.size(); ++k) EXPECT_EQ(m["precio!B" + std::to_string(k + 3)], etiquetas[k]);
}

TEST_F(ProyectoSav, CeroConEtiquetaEnSuLugarConSuValorYDeVueltaAlSav) {
    // A 0-10 scale labelled on its ends and its middle, as satisfaction and
    // recommendation questions are.
    Escribe("DATA LIST LIST /escala (F2.0).\nBEGIN DATA\n0\n10\n5\n0\n3\n10\n7\n0\nEND DATA.\n"
            "VALUE LABELS escala 0 'Nada' 5 'Medio' 10 'Mucho'.\nDESCRIPTIVES VARIABLES=escala.\n",
            "escala");
    ImportaProyectoSav(s, sav, false);
    ASSERT_EQ(s.Proyecto.NumCasos, 8);
    // Listed where the source lists it, with the value the statistics take.
    s.Tablas.OpcionesGenerales = ",AVH 1,DECP 0,BMD 2,DECM 3";
    CargaEje(s, "YN 1", "Y");
    ProcesaTabla(s);
    ConstruyeTabla(s);
    const CuadroCalculado& q = s.Tablas.Cuadro;
    std::vector<std::string> filas;
    std::string media;
    for (int32_t f = 1; f < q.FilasCuadro; ++f) {
        const std::string etiqueta = q.CeldasCuadro(1, f, 1);
        if (etiqueta.rfind("[ ", 0) == 0) filas.push_back(etiqueta + "=" + q.CeldasCuadro(1, f, 2));
        if (Recorta(etiqueta) == "Media") media = Recorta(q.CeldasCuadro(1, f, 2));
    }
    EXPECT_EQ(filas, (std::vector<std::string>{"[ 0 ] Nada=3", "[ 5 ] Medio=1", "[ 10 ] Mucho=2"}));
    ASSERT_TRUE(LeeNumero(media)) << media;
    EXPECT_NEAR(*LeeNumero(media), MediaPspp("escala"), 0.005);   // PSPP's table shows two decimals

    // SALIDA SPSS writes the source back: the same values and labels as the file read.
    const fs::path vuelta = ExportaSpss("Y escala", "vuelta.sav");
    ASSERT_FALSE(vuelta.empty());
    auto lee = [](const fs::path& ruta, DiccionarioSav& d) {
        std::vector<double> valores;
        EXPECT_EQ(LeeSav(ruta, d, [&](const std::vector<ValorSav>& v) {
                      valores.push_back(v[0].numero);
                      return true;
                  }),
                  "");
        return valores;
    };
    DiccionarioSav fuente, leido;
    EXPECT_EQ(lee(vuelta, leido), lee(sav, fuente));
    ASSERT_EQ(leido.variables.size(), 1u);
    EXPECT_EQ(leido.variables[0].etiquetasValor, fuente.variables[0].etiquetasValor);

    // SALIDA EXCEL too, without asking for a recode of the field of zeros.
    s.Ventana.Cajas[3].Text = "Y escala";
    PlanExcel plan;
    std::vector<ColumnaSalida> columnas;
    MatrizDatos m;
    ASSERT_TRUE(LeePlanExcel(s, plan) && ConstruyeMatrizExcel(s, plan, columnas, m)) << ui.UltimoMensaje();
    std::vector<std::string> celdas;
    for (size_t r = 0; r < m.Filas; ++r) celdas.push_back(m.Celda(r, 0));
    EXPECT_EQ(celdas, (std::vector<std::string>{"0", "10", "5", "0", "3", "10", "7", "0"}));
}

TEST_F(ProyectoSav, UnArchivoDanadoSeRehusaSinDejarElProyecto) {
    Escribe("DATA LIST LIST /a (F2.0) b (A3).\nBEGIN DATA\n1 x\n2 y\n3 z\n4 w\nEND DATA.\n");
    ASSERT_TRUE(prueba::AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
    const fs::path datos = s.Proyecto.CarpetaProyecto / "ENCUED.QDX";
    const std::string antes = LeeTodo(datos);
    const std::string bytes = LeeTodo(sav);
    const fs::path cortado = carpeta.Ruta() / "cortado.sav", basura = carpeta.Ruta() / "basura.sav";
    EscribeArchivo(cortado, bytes.substr(0, bytes.size() - 10));
    EscribeArchivo(basura, "no es un archivo de datos");
    for (const fs::path& f : {cortado, basura}) {
        ui.mensajes.clear();
        ImportaProyectoSav(s, f, false);
        ASSERT_EQ(ui.mensajes.size(), 1u);
        EXPECT_EQ(ui.UltimoMensaje(),
                  "No se pudo leer el archivo SPSS " + TextoDeRuta(f) + ": no es un archivo SPSS o está dañado");
        EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
        EXPECT_EQ(s.Proyecto.NumCasos, 3);
        EXPECT_EQ(LeeTodo(datos), antes);
    }
}

TEST_F(ProyectoSav, UnArchivoMuyAnchoSeRehusaAntesDeEscribirNada) {
    // 11,001 variables take 22,002 columns, but more statements than the structure compiler numbers.
    std::string fila = "1";
    for (int i = 1; i < 11001; ++i) fila += " 1";
    Escribe("DATA LIST LIST /v1 TO v11001 (F1.0).\nBEGIN DATA\n" + fila + "\nEND DATA.\n");
    ASSERT_TRUE(prueba::AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
    ImportaProyectoSav(s, sav, false);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje().rfind("La estructura del proyecto tendría ", 0), 0u) << ui.UltimoMensaje();
    EXPECT_NE(ui.UltimoMensaje().find(" sentencias y no puede tener más de 32767"), std::string::npos);
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
}

TEST_F(ProyectoSav, MasColumnasDeLasQueCabenSeRehusa) {
    DiccionarioSav d;
    VariableSav largo;
    largo.nombre = "largo";
    largo.esTexto = true;
    largo.anchoTexto = 32001;
    largo.formato = {"A", 32001, 0};
    d.variables = {largo};
    sav = carpeta.Ruta() / "largo.sav";
    ASSERT_EQ(GrabaSav(sav, d, 1, [](long, std::vector<ValorSav>& v) { v = {ValorSav::Texto(std::string(32001, 'x'))}; }),
              "");
    ImportaProyectoSav(s, sav, false);
    EXPECT_EQ(ui.UltimoMensaje(), "El proyecto necesita 32001 columnas y no puede tener más de 32000");
    EXPECT_EQ(s.Proyecto.NumCasos, 0);
    EXPECT_EQ(LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOR.QDX"), "");
}

// PROYECTO > SPSS with the disk full on the way or a disk call failing: the
// project that was open stays open as it was, or the new one is whole
// (proyecto_nuevo_fallas.h).
TEST_F(ProyectoSav, UnaFallaAlArmarElProyectoDejaAbiertoElAnteriorOElNuevoEntero) {
    Escribe(kDatos);
    prueba::ImportaBajoFallas(s, ui, carpeta.Ruta(), [&] { ImportaProyectoSav(s, sav, false); }, 5, 15);
}

TEST_F(ProyectoSav, NadaDeUnProyectoNuevoAnteriorQueda) {
    Escribe("DATA LIST LIST /a (F1.0).\nBEGIN DATA\n1\nEND DATA.\n");
    EscribeArchivo(s.Proyecto.Carpetas.CarpetaAuxiliar / "NUEVOR.QDX", "-1 Vieja\r\n");
    EscribeArchivo(s.Proyecto.Carpetas.CarpetaAuxiliar / "NUEVO.tab", "y 1");
    ImportaProyectoSav(s, sav, false);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOR.QDX"),
              "-0 " + TextoDeRuta(sav) + "\r\n\r\n-1 a (sin título); nom a\r\n\r\n lon 2\r\n\r\n");
    EXPECT_FALSE(fs::exists(s.Proyecto.Carpetas.CarpetaAuxiliar / "NUEVO.tab"));
    EXPECT_EQ(s.Proyecto.NumCasos, 1);
}

TEST_F(ProyectoSav, GruposYEtiquetasCompartidas) {
    auto variable = [](const char* nombre, const char* etiqueta, const char* valores) {
        VariableImportada v;
        v.nombre = nombre;
        v.etiqueta = etiqueta;
        v.textoEtiquetas = valores;
        if (*valores) v.etiquetas = {{"1", "Sí"}, {"2", "No"}};
        return v;
    };
    std::vector<VariableImportada> v = {variable("P1", "Marcas", "1 Sí\r\n2 No\r\n"),
                                        variable("P2", "Marcas", "1 Sí\r\n2 No\r\n"),
                                        variable("P3", "", ""),
                                        variable("Q5_1", "Otra", "1 Sí\r\n2 No\r\n"),
                                        variable("Q5_2", "Distinta", "1 Sí\r\n2 No\r\n"),
                                        variable("RA", "R", ""),
                                        variable("RB", "R", "")};
    v[3].ancho = 3;
    // Q5_1 shares the labels of P1, so P1 and its group take its width 3.
    EXPECT_EQ(DisponeVariables(v, true), 3 + 3 + 3 + 3 + 3 + 2 + 2);
    EXPECT_EQ(v[1].cabeza, 0);
    EXPECT_EQ(v[2].cabeza, 0);
    EXPECT_EQ(v[2].ancho, 3);     // a member takes the width of its head
    EXPECT_EQ(v[0].menciones, "1/7");
    EXPECT_EQ(v[4].cabeza, -1);   // a different label closes the group
    EXPECT_EQ(v[6].cabeza, 5);
    std::vector<std::string> avisos;
    const std::string t = EstructuraImportada(s, v, "f.sav", avisos);
    EXPECT_TRUE(avisos.empty());
    EXPECT_EQ(t, "-0 f.sav\r\n\r\n"
                 "-1 Marcas; nom P1\r\n\r\n lis 1/7\r\n\r\n lon 3\r\n 1 Sí\r\n 2 No\r\n\r\n\r\n"
                 "-10 Otra; nom Q5_1\r\n=1\r\n\r\n"
                 "-13 Distinta; nom Q5_2\r\n=1\r\n\r\n"
                 "-16 R; nom R\r\n\r\n lis 16/18\r\n\r\n lon 2\r\n\r\n");
}

TEST_F(ProyectoSav, ReglaDeCodigos) {
    struct Caso {
        const char* valor;
        int ancho;
        const char* codigo;   // "" when no code can hold a label on it
    };
    const Caso casos[] = {
        {"0", 2, "00"},  {"10", 2, "10"}, {"5", 3, "5"},   {"3.0", 2, "3"},     {"0", 1, "0"},  {"X", 1, "X"},
        {"M", 2, "M"},    {"-1", 2, ""},   {"0.5", 3, ""},  {"0", 4, ""},        {"12345", 5, ""}, {"Lima", 4, ""},
        {"9999", 4, "9999"},
    };
    ValoresVariable ninguno;
    for (const Caso& c : casos) {
        std::string motivo = MotivoValorEtiqueta(c.valor, ninguno);
        const std::string codigo = motivo.empty() ? CodigoEtiqueta(s, c.valor, c.ancho, motivo) : "";
        EXPECT_EQ(codigo, c.codigo) << c.valor << " " << c.ancho;
        EXPECT_EQ(motivo.empty(), !codigo.empty()) << c.valor;
    }
    // Values with decimals round to codes that then hold no label, and make zero a number.
    ValoresVariable conDecimales;
    for (double x : {1.5, 2.0, 2.5, 3.25}) conDecimales.Agrega(x);
    EXPECT_NE(MotivoValorEtiqueta("2", conDecimales), "");
    EXPECT_NE(MotivoValorEtiqueta("3", conDecimales), "");
    EXPECT_EQ(MotivoValorEtiqueta("4", conDecimales), "");
    EXPECT_NE(MotivoValorEtiqueta("0", conDecimales), "");
    // The field: zero as zeros only where a zero carries a label.
    EXPECT_EQ(TextoCampo("0", 2, false), "0");
    EXPECT_EQ(TextoCampo("0", 2, true), "00");
    EXPECT_EQ(TextoCampo("0", 1, true), "0");
    EXPECT_EQ(TextoCampo(" 2.5 ", 3, true), "2.5");
    EXPECT_EQ(TextoNumeroImportado(-0.0), "0");
    EXPECT_EQ(TextoNumeroImportado(12345678), "12345678");
    EXPECT_EQ(TextoNumeroImportado(0.25), "0.25");
    // The value the source holds, not one rounded to 15 digits.
    EXPECT_EQ(TextoNumeroImportado(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(TextoNumeroImportado(123456789.12345679), "123456789.12345679");
    EXPECT_EQ(TextoNumeroImportado(-2.5), "-2.5");
}

TEST_F(ProyectoSav, ListadoDeVariables) {
    Escribe("DATA LIST LIST /edad (F2.0) nota (F4.2) sexo (A1).\nBEGIN DATA\n1 1 M\nEND DATA.\n"
            "VARIABLE LABELS nota 'Nota final'.\n"
            "VALUE LABELS nota 1 'Uno' 2.5 'Dos y medio' 3.5 'Tres y medio' /sexo 'M' 'Hombre' 'F' 'Mujer'.\n");
    const fs::path listado = ListaVariablesSav(s, sav);
    ASSERT_FALSE(listado.empty());
    EXPECT_EQ(listado.parent_path(), s.Proyecto.Carpetas.CarpetaTrabajo);
    EXPECT_EQ(TextoDeRuta(listado.filename()).substr(0, 10), "encuesta  ");
    const std::string raya = " " + std::string(200, '-') + "\r\n";
    EXPECT_EQ(LeeTodo(listado), " edad: \r\n" + raya + " nota: Nota final\r\n\r\n 1      Uno\r\n 2      Dos y medio\r\n"
                                " 4      Tres y medio\r\n" + raya + " sexo: \r\n\r\n F      Mujer\r\n M      Hombre\r\n" + raya);
}

// Short names that the reading library refuses ("12", "1/3", "P-1", as other
// programs write them): the file is read as PSPP reads it, each such variable
// under a free name that the syntax reads as that variable alone.
TEST_F(ProyectoSav, NombresQueLaBibliotecaRehusaSeLeenConNombresLibres) {
    Escribe("DATA LIST LIST /ab (F1.0) abc (F1.0) pqr (F1.0) w (F1.0).\nBEGIN DATA\n1 2 3 4\n5 6 7 8\n9 1 2 3\nEND DATA.\n");
    std::string bytes = LeeTodo(sav);
    for (const auto& [antes, despues] : std::vector<std::pair<std::string, std::string>>{
             {"AB      ", "12      "}, {"ABC     ", "1/3     "}, {"PQR     ", "P-1     "},
             {"AB=ab\tABC=abc\tPQR=pqr", "12=12\t1/3=1/3\tP-1=p-1"}}) {
        const size_t p = bytes.find(antes);
        ASSERT_NE(p, std::string::npos) << antes;
        bytes.replace(p, antes.size(), despues);
    }
    const fs::path otro = carpeta.Ruta() / "otro.sav";
    EscribeArchivo(otro, bytes);
    ImportaProyectoSav(s, otro, false);
    ASSERT_EQ(s.Proyecto.NumCasos, 3) << ui.UltimoMensaje();
    const std::string cambio = " en el proyecto, porque la estructura leería su nombre como otro";
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\nVariable 12: se llama v12" + cambio +
                                      "\nVariable 1/3: se llama v1_3" + cambio + "\nVariable p-1: se llama p_1" + cambio);
    // The values PSPP reads, variable by variable, each through its own name.
    const std::vector<std::string> pspp = ListaPspp(otro);
    ASSERT_EQ(pspp.size(), 3u);
    const std::vector<std::string> nombres = {"v12", "v1_3", "p_1", "w"};
    for (size_t i = 0; i < nombres.size(); ++i) {
        std::vector<std::string> esperadas;
        for (const std::string& fila : pspp) esperadas.push_back(Divide(fila, ",").at(i));
        EXPECT_EQ(ColumnaExcel(nombres[i]), esperadas) << nombres[i];
    }
    // The listing of the file's variables reads it too.
    EXPECT_FALSE(ListaVariablesSav(s, otro).empty()) << ui.UltimoMensaje();
}

// User-missing values (a single value, a range, a range from the lowest value)
// stay out of the statistics of the tables as PSPP leaves them out, are told,
// and SALIDA SPSS declares them missing again, as the source declares them.
TEST_F(ProyectoSav, ValoresPerdidosFueraDeLasEstadisticas) {
    Escribe("DATA LIST LIST /q (F2.0) r (F2.0) t (F2.0).\nBEGIN DATA\n0 1 1\n9 95 -1\n5 2 2\n3 99 3\n10 4 -2\n9 98 4\n"
            "END DATA.\nMISSING VALUES q (9) /r (90 THRU 99) /t (LO THRU -1).\n"
            "VALUE LABELS q 0 'Nada' 10 'Todo' 9 'No sabe'.\nDESCRIPTIVES VARIABLES=q r t.\n");
    ImportaProyectoSav(s, sav, false);
    ASSERT_EQ(s.Proyecto.NumCasos, 6);
    const std::string aviso = "quedan fuera de las estadísticas de las tablas; SALIDA SPS y SPSS los declaran perdidos";
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\n"
                                  "Variable q: los valores perdidos del archivo SPSS (9) " + aviso + "\n"
                                  "Variable r: los valores perdidos del archivo SPSS (90 a 99) " + aviso + "\n"
                                  "Variable t: los valores perdidos del archivo SPSS (hasta -1) " + aviso + "\n"
                                  "Variable q: el 0 con etiqueta se guarda como el código 100 (campo 00), aparte del "
                                  "10; las tablas y SALIDA SPS, SPSS y EXCEL lo usan como 0");
    for (const auto& [columna, nombre] : {std::pair<int, std::string>{1, "q"}, {3, "r"}, {5, "t"}}) {
        const auto media = LeeNumero(MediaTabla(columna));
        ASSERT_TRUE(media) << nombre;
        EXPECT_NEAR(*media, MediaPspp(nombre), 0.005) << nombre;
    }
    EXPECT_EQ(MediaTabla(1), "4.500");

    // Back to a .sav: the same values, and the same values missing.
    const fs::path vuelta = ExportaSpss("Y q\r\nY r\r\nY t", "vuelta.sav");
    ASSERT_FALSE(vuelta.empty());
    DiccionarioSav fuente, leido;
    std::vector<std::vector<double>> valoresFuente, valoresLeidos;
    auto lee = [](const fs::path& ruta, DiccionarioSav& d, std::vector<std::vector<double>>& valores) {
        EXPECT_EQ(LeeSav(ruta, d, [&](const std::vector<ValorSav>& v) {
                      valores.push_back({v[0].numero, v[1].numero, v[2].numero});
                      return true;
                  }),
                  "");
    };
    lee(sav, fuente, valoresFuente);
    lee(vuelta, leido, valoresLeidos);
    EXPECT_EQ(valoresLeidos, valoresFuente);
    ASSERT_EQ(leido.variables.size(), 3u);
    EXPECT_EQ(leido.variables[0].perdidos, fuente.variables[0].perdidos);
    EXPECT_EQ(leido.variables[1].perdidos, fuente.variables[1].perdidos);
    // From the lowest value: the range as the source declares it.
    EXPECT_EQ(leido.variables[2].perdidos, fuente.variables[2].perdidos);
}

// The table of the axes as they stand, one "marks|label|count" text per row
// after the heading (X the empty axis, so one count per row).
std::vector<std::string> FilasDeLosEjes(Sesion& s) {
    s.Tablas.OpcionesGenerales = ",AVH 1,DECP 0";
    s.MensajeError.clear();
    ProcesaTabla(s);
    ConstruyeTabla(s);
    std::vector<std::string> r;
    const CuadroCalculado& q = s.Tablas.Cuadro;
    for (int32_t f = 3; f < q.FilasCuadro; ++f)
        r.push_back(q.CeldasCuadro(1, f, 0) + "|" + RecortaDerecha(q.CeldasCuadro(1, f, 1)) + "|" +
                    RecortaDerecha(q.CeldasCuadro(1, f, 2)));
    return r;
}

// Labels and titles from outside that hold the marks the tables read after the
// label macros ("@NETO", "@BMD") show as written: every category keeps its row,
// a title keeps its title row and makes no column; a mark the user writes in
// the structure still acts.
TEST_F(ProyectoSav, MarcasDeLasTablasEnTextoDeFueraSeMuestranComoSeEscribieron) {
    Escribe("DATA LIST LIST /a (F1.0) b (F1.0).\nBEGIN DATA\n1 1\n2 2\n3 1\n1 2\nEND DATA.\n"
            "VARIABLE LABELS a 'Título @BMD' /b 'Correo juan@neto.com.br'.\n"
            "VALUE LABELS a 1 'juan@neto.com.br' 2 '@NETO' 3 '@Neto total' /b 1 'Sí' 2 'No'.\n");
    ImportaProyectoSav(s, sav, false);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    auto filas = [&](const std::string& tabla) {
        s.Tablas.OpcionesGenerales = ",AVH 1,DECP 0";
        CargaTabla(s, tabla);
        return FilasDeLosEjes(s);
    };
    EXPECT_EQ(filas("T,YN 1"), (std::vector<std::string>{"S|TOTAL|4", "T|Título @BMD|Título @BMD", "|juan@neto.com.br|2",
                                                          "|@NETO|1", "|@Neto total|1"}));
    EXPECT_EQ(filas("T,YN 3"), (std::vector<std::string>{"S|TOTAL|4", "T|Correo juan@neto.com.br|Correo juan@neto.com.br",
                                                          "|Sí|2", "|No|2"}));
    // On the X axis the title heads the columns, as a plain title does, and makes none of its own.
    filas("T,XN 3,YN 1");
    const CuadroCalculado& q = s.Tablas.Cuadro;
    std::string cabecera;
    for (int32_t c = 1; c <= q.ColumnasCuadro; ++c)
        cabecera += "[" + RecortaDerecha(q.CeldasCuadro(1, 1, c)) + "/" + q.CeldasCuadro(1, 2, c) + "]";
    const std::string t = "Correo juan@neto.com.br";
    EXPECT_EQ(cabecera, "[/][/TOTAL][" + t + "/Sí][" + t + "/No][" + t + "/]");

    // A mark written in the structure itself still makes a net.
    auto& etiquetas = s.Proyecto.Estructura.EtiquetasCodigos[1];
    const size_t neto = etiquetas.find("NETO");
    ASSERT_NE(neto, std::string::npos);
    etiquetas.replace(etiquetas.rfind('\x01', neto) + 1, neto + 4 - etiquetas.rfind('\x01', neto) - 1, "@NETO Resto");
    EXPECT_EQ(filas("T,YN 1")[3], "N|Resto|1");
}

const char* kArrobas = "DATA LIST LIST /a (F1.0) b (F1.0).\nBEGIN DATA\n1 1\n2 2\n3 1\n1 2\nEND DATA.\n"
                       "VARIABLE LABELS a 'Título @BMD' /b 'Correo juan@neto.com.br'.\n"
                       "VALUE LABELS a 1 'juan@neto.com.br' 2 '@NETO' 3 '@Neto total' /b 1 'Sí' 2 'No'.\n";

// The labels from outside leave the tables as they are shown: the builder's
// rename offers them as written, and what the user keeps of them stays literal
// while what the user types is a mark; the additional variable saved from the
// builder holds no mark of the literal "@" and reads back with its labels literal.
TEST_F(ProyectoSav, TextoDeFueraSeRenombraYSeGuardaComoSeMuestra) {
    Escribe(kArrobas);
    ImportaProyectoSav(s, sav, false);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    s.Tablas.Navegacion = {FilaNavegacion{"a", "YN 1"}};
    s.Tablas.FilaNavegacionActual = 0;
    EditarVariable(s, 3);
    ASSERT_EQ(s.Constructor.EjeF.Elementos(), 6);
    // Element 4 gets a word more, element 5 its own text again, element 6 a net mark typed anew.
    ui.textos = {"juan@neto.com.br (correo)", "@NETO", "@NETO Resto"};
    for (int32_t fila : {3, 4, 5}) {
        s.Constructor.FilaElementoActual = fila;
        MnuEditarCambiarNombre_Click(s);
    }
    EXPECT_EQ(ui.defectosTexto, (std::vector<std::string>{"juan@neto.com.br", "@NETO", "@Neto total"}));
    const std::vector<std::string> filas{"S|TOTAL|4", "T|Título @BMD|Título @BMD", "|juan@neto.com.br (correo)|2",
                                         "|@NETO|1", "N|Resto|1", "M|Promedio de menciones no resaltadas|.75"};
    s.Constructor.EjeY = s.Constructor.EjeF;
    EXPECT_EQ(FilasDeLosEjes(s), filas);

    // Saved as an additional variable and loaded again as the Y axis.
    ASSERT_TRUE(GuardaVariableAdicional(s, s.Proyecto.CarpetaProyecto, "Correo")) << ui.UltimoMensaje();
    const std::vector<VariableAdicionalArchivo> guardadas =
        VariablesAdicionales(s.Proyecto.CarpetaProyecto, s.Proyecto.CodigoProyecto);
    ASSERT_EQ(guardadas.size(), 1u);
    const std::string bytes = LeeTodo(guardadas[0].Ruta);
    EXPECT_EQ(bytes.find('\x7F'), std::string::npos);
    EXPECT_NE(bytes.find("\r\nTítulo @a64 BMD\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\r\n@NETO Resto\r\n"), std::string::npos) << bytes;
    CargaEje(s, "", "Y");
    CargaEje(s, "Y@VAR" + TextoExactoDeRuta(guardadas[0].Ruta), "Y");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(FilasDeLosEjes(s), filas);
}

// The labels from outside are compared and named as they are shown: a rename
// of the axis (REN) and the translation dictionary find them, the phrases the
// dictionary lacks are listed as written, and the refusals that name them name
// them as written. A grid's title made of a title from outside ("@T") is a
// title, not a net.
TEST_F(ProyectoSav, TextoDeFueraSeComparaYSeNombraComoSeMuestra) {
    Escribe(kArrobas);
    ImportaProyectoSav(s, sav, false);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    CargaTabla(s, "T,YN 1,REN (juan@neto.com.br=Correo)");
    EXPECT_EQ(FilasDeLosEjes(s)[2], "|Correo|2");

    const fs::path libro = carpeta.Ruta() / "diccionario.xlsx";
    prueba::CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                        "ws.append(['juan@neto.com.br', 'Juan'])\nws.append(['T\u00edtulo @BMD', 'Title'])\n"
                        "wb.save(sys.argv[1])\n",
                        {libro.native()});
    ASSERT_TRUE(CargaDiccionario(s, libro)) << ui.UltimoMensaje();
    CargaTabla(s, "T,YN 1");
    EXPECT_EQ(FilasDeLosEjes(s), (std::vector<std::string>{"S|TOTAL|4", "T|Title|Title", "|Juan|2", "|@NETO|1",
                                                            "|@Neto total|1"}));
    std::string faltantes;
    ASSERT_TRUE(TextoFrasesFaltantes(s, faltantes));
    EXPECT_EQ(faltantes, "\r\nTOTAL\r\n@NETO\r\n@Neto total");
    MnuDiccionarioCerrar(s);

    // Refusals: columns of other categories on one axis and in a grid; an operation on a title.
    ui.mensajes.clear();
    CargaTabla(s, "T,YN 3 1");
    EXPECT_EQ(ui.UltimoMensaje(), "Título @BMD\rCorreo juan@neto.com.br\rLAS COLUMNAS 1 y 3 TIENEN DISTINTAS CATEGORIAS");
    CargaGrilla(s, "G,YN 1,YN 3");
    EXPECT_EQ(ui.UltimoMensaje(), "Correo juan@neto.com.br\nTIENE DISTINTA CANTIDAD DE CATEGORÍAS");
    s.Tablas.Navegacion = {FilaNavegacion{"a", "YN 1"}};
    s.Tablas.FilaNavegacionActual = 0;
    EditarVariable(s, 3);
    s.Constructor.FilasElementos[1].Marcada = true;
    EXPECT_FALSE(MnuElementosOperaciones_Click(s));
    EXPECT_EQ(ui.UltimoMensaje(), "Título @BMD\n\nNo se puede operar sobre títulos");

    CargaGrilla(s, "G,TX @T3-0,YN 3,YN 3");
    ASSERT_EQ(s.MensajeError, "");
    FilasDeLosEjes(s);
    EXPECT_EQ(s.Constructor.EjeX.Feje[2], "T");
    EXPECT_EQ(RecortaDerecha(s.Tablas.Cuadro.CeldasCuadro(1, 1, 3)), "Correo juan@neto.com.br");
}

// A number of the source keeps every digit the value holds (17 at most), not 15.
TEST_F(ProyectoSav, NumerosConTodasSusCifras) {
    Escribe("DATA LIST LIST /x (F20.8).\nBEGIN DATA\n123456789.12345679\n0.5\nEND DATA.\n");
    ImportaProyectoSav(s, sav, false);
    ASSERT_EQ(s.Proyecto.NumCasos, 2) << ui.UltimoMensaje();
    DiccionarioSav d;
    std::vector<double> fuente;
    ASSERT_EQ(LeeSav(sav, d, [&](const std::vector<ValorSav>& v) {
                  fuente.push_back(v[0].numero);
                  return true;
              }),
              "");
    EXPECT_EQ(Valor(1, 1), fuente[0]);
    EXPECT_EQ(Valor(2, 1), 0.5);
}

// Numbers of the file that no field holds (the infinities, NaN, the package's
// HIGHEST and LOWEST, which PSPP lists) are left blank and counted, variable by
// variable; the system-missing value is blank by design and goes without a word.
TEST_F(ProyectoSav, ValoresQueElProyectoNoGuardaQuedanEnBlancoYSeCuentan) {
    // The doubles as their bytes (RBHEX, least significant first): +inf, -inf,
    // NaN, HIGHEST, the system-missing value, LOWEST; then 5, 2 and 3.
    Escribe("DATA LIST FIXED /x 1-16 (RBHEX) y 18-33 (RBHEX) z 35-36.\nBEGIN DATA\n"
            "000000000000F07F 0000000000000040  1\n"
            "000000000000F0FF FEFFFFFFFFFFEFFF  .\n"
            "000000000000F87F 0000000000000840  2\n"
            "FFFFFFFFFFFFEF7F FFFFFFFFFFFFEFFF  3\n"
            "FFFFFFFFFFFFEFFF 0000000000000040  4\n"
            "0000000000001440 000000000000F07F  5\n"
            "END DATA.\nFORMATS x y (F8.2).\n");
    const std::vector<std::string> pspp = {"+Infinit,2.00,1", "-Infinit,-2E+308,.", "NaN,3.00,2",
                                           "1.8E+308,.  ,3",   ".  ,2.00,4",        "5.00,+Infinit,5"};
    ASSERT_EQ(ListaPspp(sav), pspp);
    ImportaProyectoSav(s, sav, false);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    const std::string causa = " en blanco: el proyecto no guarda infinitos, NaN ni el mayor y el menor número de "
                              "SPSS (HIGHEST y LOWEST)";
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\n"
                                  "Variable x: 4 valores quedaron" + causa + "\n"
                                  "Variable y: 2 valores quedaron" + causa);
    ASSERT_EQ(s.Proyecto.NumCasos, 6);
    const std::vector<std::vector<double>> esperados = {{ValorVacio, 2, 1}, {ValorVacio, ValorVacio, ValorVacio},
                                                        {ValorVacio, 3, 2}, {ValorVacio, ValorVacio, 3},
                                                        {ValorVacio, 2, 4}, {5, ValorVacio, 5}};
    for (int32_t c = 1; c <= 6; ++c)
        for (int16_t k = 0; k < 3; ++k) EXPECT_EQ(Valor(c, static_cast<int16_t>(1 + 2 * k)), esperados[c - 1][k]) << c;

    // One value: "valor quedó".
    Escribe("DATA LIST FIXED /w 1-16 (RBHEX).\nBEGIN DATA\n000000000000F0FF\n0000000000000040\nEND DATA.\n");
    ui.mensajes.clear();
    ImportaProyectoSav(s, sav, false);
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\nVariable w: 1 valor quedó" + causa);
}

// Eight bytes of each number, least significant first, as PSPP writes them here.
std::string DoblesLe(const std::vector<double>& numeros) {
    std::string b;
    for (double x : numeros)
        for (int k = 0; k < 8; ++k) b += static_cast<char>(std::bit_cast<uint64_t>(x) >> (8 * k) & 0xFF);
    return b;
}

// Writers that stream a .sav leave its case count unknown (-1 in the header),
// and PSPP then reads the data to their end: so does the import, compressed or
// not, each case and value as from the file that states its count. Data that
// end inside a case are refused as when the header states the count.
TEST_F(ProyectoSav, CasosSinCuentaEnLaCabeceraSeLeenHastaElFinDeLosDatos) {
    Escribe("INPUT PROGRAM.\nLOOP #i = 1 TO 300.\nCOMPUTE id = #i.\nCOMPUTE x = MOD(#i, 7).\n"
            "COMPUTE y = #i / 8.\nIF (MOD(#i, 11) = 0) y = $SYSMIS.\nSTRING t (A12) /l (A260).\n"
            "COMPUTE t = CONCAT('caso ', STRING(#i, F3.0)).\nCOMPUTE l = STRING(#i * 3, F4.0).\n"
            "END CASE.\nEND LOOP.\nEND FILE.\nEND INPUT PROGRAM.\nFORMATS y (F6.3).\n"
            "SAVE OUTFILE='sin.sav' /UNCOMPRESSED.\nSAVE OUTFILE='con.sav' /COMPRESSED.\n"
            "SAVE OUTFILE='zlib.sav' /ZCOMPRESSED.\n");
    for (const std::string nombre : {"sin", "con", "zlib"}) {
        SCOPED_TRACE(nombre);
        const fs::path declarada = carpeta.Ruta() / (nombre + ".sav");
        std::string bytes = LeeTodo(declarada);
        ASSERT_EQ(bytes.substr(80, 4), std::string("\x2c\x01\0\0", 4));   // 300
        bytes.replace(80, 4, "\xff\xff\xff\xff");
        const fs::path desconocida = carpeta.Ruta() / (nombre + "-1.sav");
        EscribeArchivo(desconocida, bytes);
        const std::vector<std::string> filas = ListaPspp(declarada);
        ASSERT_EQ(filas.size(), 300u);
        EXPECT_EQ(ListaPspp(desconocida), filas);
        // What SALIDA SPSS takes for the cases a file holds: counted in the data, but of zlib blocks.
        DiccionarioSav d;
        ASSERT_EQ(LeeSav(desconocida, d), "");
        EXPECT_EQ(d.casos, nombre == "zlib" ? -1 : 300);

        ImportaDeNuevo(declarada);
        ASSERT_EQ(s.Proyecto.NumCasos, 300) << ui.UltimoMensaje();
        const std::string mensajes = Mensajes();
        const std::string datos = LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOD.QDX");
        const std::string estructura = LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOR.QDX");
        ImportaDeNuevo(desconocida);
        EXPECT_EQ(s.Proyecto.NumCasos, 300) << ui.UltimoMensaje();
        EXPECT_EQ(Mensajes(), mensajes);
        EXPECT_EQ(LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOD.QDX"), datos);
        // The same structure but the title, which names the file.
        const std::string otra = LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOR.QDX");
        EXPECT_EQ(otra.substr(otra.find("\r\n")), estructura.substr(estructura.find("\r\n")));

        const fs::path cortada = carpeta.Ruta() / (nombre + "-1 cortado.sav");
        EscribeArchivo(cortada, bytes.substr(0, bytes.size() - 13));
        ImportaDeNuevo(cortada);
        EXPECT_EQ(Mensajes(), "No se pudo leer el archivo SPSS " + TextoDeRuta(cortada) +
                                  ": no es un archivo SPSS o está dañado\n");
        EXPECT_EQ(s.Proyecto.NumCasos, 300);
    }
}

// The machine record (7/4) of a file that gives other numbers than the
// package's for the system-missing value, HIGHEST and LOWEST, or gives them in
// another layout: PSPP warns and reads the file with the package's numbers,
// and so does the import, telling that the record was not used. SPSS 21 and
// later give LOWEST as the system-missing value, which PSPP takes silently.
TEST_F(ProyectoSav, RegistroDeValoresEspecialesAjenoNoSeUsa) {
    // a: 1, 2, 3, a blank (system-missing), 2, 4; b: 2, the system-missing value, 1.5, 3, 2 and LOWEST.
    Escribe("DATA LIST FIXED /a 1-2 b 4-19 (RBHEX).\nBEGIN DATA\n"
            " 1 0000000000000040\n 2 FFFFFFFFFFFFEFFF\n 3 000000000000F83F\n"
            "   0000000000000840\n 2 0000000000000040\n 4 FEFFFFFFFFFFEFFF\n"
            "END DATA.\nFORMATS b (F4.1).\n"
            "SAVE OUTFILE='sin.sav' /UNCOMPRESSED.\nSAVE OUTFILE='con.sav' /COMPRESSED.\n");
    const double sistema = -DBL_MAX, mayor = DBL_MAX, menor = std::nextafter(-DBL_MAX, 0.0);
    // The record's header: type 7, subtype 4, and the size and count of its items.
    auto registro = [](int tamano, int cuenta, const std::string& datos) {
        return std::string("\x07\0\0\0\x04\0\0\0", 8) + static_cast<char>(tamano) + std::string(3, '\0') +
               static_cast<char>(cuenta) + std::string(3, '\0') + datos;
    };
    const std::string propio = registro(8, 3, DoblesLe({sistema, mayor, menor}));
    const std::string noSeUso = "El archivo no da el valor perdido del sistema, HIGHEST y LOWEST como SPSS: esa "
                                "declaración no se usó y el archivo se leyó con los valores de SPSS";
    struct Caso {
        std::string registro;
        bool avisa;
    };
    const std::vector<Caso> casos = {
        {registro(8, 3, DoblesLe({2.0, 1, 3})), true},                       // values of the data
        {registro(8, 3, DoblesLe({sistema, mayor, 3})), true},               // LOWEST alone
        {registro(8, 3, DoblesLe({sistema, NAN, menor})), true},             // HIGHEST a NaN
        {registro(8, 3, DoblesLe({sistema, mayor, sistema})), false},        // as SPSS 21 writes it
        {registro(4, 6, DoblesLe({2.0, 1, 3})), true},                       // items of 4 bytes
        {registro(8, 2, DoblesLe({sistema, mayor})), true},                  // two numbers
        {registro(8, 4, DoblesLe({sistema, mayor, menor, 7})), true},        // four
    };
    for (const std::string nombre : {"sin", "con"}) {
        const fs::path original = carpeta.Ruta() / (nombre + ".sav");
        const std::string bytes = LeeTodo(original);
        const size_t donde = bytes.find(propio);
        ASSERT_NE(donde, std::string::npos);
        ImportaDeNuevo(original);
        ASSERT_EQ(s.Proyecto.NumCasos, 6) << ui.UltimoMensaje();
        ASSERT_EQ(ui.mensajes.size(), 1u);
        const std::string mensaje = ui.UltimoMensaje();
        const std::string datos = LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOD.QDX");
        const std::vector<std::string> filas = ListaPspp(original);
        ASSERT_EQ(filas.size(), 6u);
        for (size_t k = 0; k < casos.size(); ++k) {
            SCOPED_TRACE(nombre + " " + std::to_string(k));
            const fs::path otro = carpeta.Ruta() / (nombre + std::to_string(k) + ".sav");
            EscribeArchivo(otro, std::string(bytes).replace(donde, propio.size(), casos[k].registro));
            EXPECT_EQ(ListaPspp(otro), filas);
            ImportaDeNuevo(otro);
            EXPECT_EQ(s.Proyecto.NumCasos, 6);
            const std::string inicio = "La importación terminó con estos cambios:\n";
            EXPECT_EQ(ui.UltimoMensaje(), casos[k].avisa ? inicio + noSeUso + "\n" + mensaje.substr(inicio.size()) : mensaje);
            EXPECT_EQ(LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOD.QDX"), datos);
            EXPECT_FALSE(ListaVariablesSav(s, otro).empty()) << ui.UltimoMensaje();
        }
    }
}

} // namespace
} // namespace orva
