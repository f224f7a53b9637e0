// New projects from a project sheet: the checks of names, titles, categories and
// references on sheets saved as text, and a workbook written by openpyxl in the
// test that becomes a project whose structure loads, whose labels and values
// match the cells and whose tables count the cases counted by hand below.
//
//  case | sexo | escala | marcas | nombre     | nota | ref (=sexo)
//    1  |  1   |   0    | 1,3    | José Pérez | 2.5  |  2
//    2  |  2   |  10    | 2      | Ana        | 1    |  1
//    3  |  1   |   5    | 1 2 3  |            | 3    |
//    4  |  2   |   0    |        | Luis       | 2.5  |  2
#include "builder/carga_eje.h"
#include "builder/lineas_tabla.h"
#include "exports/excel.h"
#include "comun/columna_excel.h"
#include "comun/prueba.h"
#include "libro/libreoffice.h"
#include "imports/marcas_celda.h"
#include "imports/proyecto_excel.h"
#include "platform/openpyxl.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "proyecto_nuevo_fallas.h"
#include "records/codificacion.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "syntax/archivo_sintaxis.h"
#include "syntax/listas.h"
#include "syntax/referencias.h"
#include "tables/conteo.h"
#include "tables/reinicio.h"
#include "tables/tabla_texto.h"

namespace orva {
namespace {

using prueba::EscribeArchivo;
using prueba::LeeTodo;

class ProyectoExcel : public prueba::ConSesion {
protected:
    void SetUp() override {
        ASSERT_TRUE(IniciaCarpetasSesion(s)) << s.MensajeError;
        s.Hooks.ReiniciaCasos = ReiniciaCasos;
    }
    // A sheet of the given rows (cells joined by TAB) as the spreadsheet saves it.
    std::string Lee(const std::vector<std::string>& filas, HojaProyecto& h) {
        std::string t;
        for (const std::string& f : filas) t += f + "\r";
        const fs::path ruta = carpeta.Ruta() / "hoja.txt";
        EscribeArchivo(ruta, t);
        return LeeHojaProyecto(s, ruta, h);
    }
    // The workbook that the Python program `programa` writes at `nombre` (its
    // argument), chosen in PROYECTO > Excel.
    fs::path ImportaLibro(const std::string& nombre, const std::string& programa) {
        const fs::path libro = carpeta.Ruta() / nombre;
        prueba::CorrePython(programa, {libro.native()});
        ui.archivosElegidos = {libro};
        MnuProyectoExcel(s);
        return libro;
    }
    // A workbook that openpyxl writes with the rows `filas` (a Python list),
    // chosen in PROYECTO > Excel.
    void ImportaFilas(const std::string& nombre, const std::string& filas) {
        ImportaLibro(nombre, "import sys, datetime, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nfor f in " +
                                 filas + ":\n    ws.append(f)\nwb.save(sys.argv[1])\n");
    }
    // The field of the variable `nombre` in the record read, trimmed.
    std::string Campo(const char* nombre) {
        std::vector<double> columnas;
        LeeLista(s, 1, nombre, columnas);
        std::string campo;
        for (size_t k = 1; k < columnas.size(); ++k) campo += TextoColumna(s, static_cast<int16_t>(columnas[k]));
        return Recorta(campo);
    }
    // The table of a line of the project's default tables syntax, as F1 shows it.
    std::map<std::string, std::string> CuentasTabla(const std::string& linea) {
        s.Ventana.ProcesoActual = 1;
        CajaSintaxis& caja = s.Ventana.Cajas[1];
        caja.SelStart = static_cast<long>(caja.Text.find(linea));
        caja.SelLength = 0;
        EXPECT_NE(caja.SelStart, -1) << linea;
        Text1_DblClick(s);
        s.Tablas.OpcionesGenerales = ",AVH 1,DECP 0";
        ProcesaTabla(s);
        ConstruyeTabla(s);
        std::map<std::string, std::string> m;
        const CuadroCalculado& q = s.Tablas.Cuadro;
        for (int32_t f = 1; f < q.FilasCuadro; ++f)
            if (q.CeldasCuadro(1, f, 0).empty() && !q.CeldasCuadro(1, f, 1).empty())
                m[q.CeldasCuadro(1, f, 1)] = q.CeldasCuadro(1, f, 2);
        return m;
    }
};

TEST_F(ProyectoExcel, ComprobacionesDeLaHoja) {
    struct Caso {
        std::vector<std::string> filas;
        std::string mensaje;
    };
    const std::vector<Caso> casos = {
        {{"a", "&b", "", "", "1"}, "Columna 1\n&b\nEn un título, el carácter & debe estar precedido por el carácter \\"},
        {{"a", "x_y", "", "", "1"}, "Columna 1\nx_y\nEl carácter _ no está permitido en titulos"},
        {{"a", "", "1 Don't", "", "1"},
         "Columna 1\n1 Don't\nEn una categoría, el carácter ' debe estar precedido por el carácter \\"},
        {{"a\tb", "", "=A\t", "", "1\t1"}, "Columna 1\n=A\nAutoreferencia no permitida"},
        {{"a\tb", "", "\t=zz", "", "1\t1"}, "Columna 2\n=zz\nReferencia inexistente"},
        {{"a", "", "", "", "", "1"}, " No hay casos grabados"},
    };
    for (const Caso& c : casos) {
        HojaProyecto h;
        EXPECT_EQ(Lee(c.filas, h), c.mensaje);
    }
    // No name is refused: one the project cannot hold as written gets a free one.
    const std::vector<std::pair<std::string, std::vector<std::string>>> nombres = {
        {"a b\tAño\t1a\ta_\tSEXO\tsexo\tp-1\t1/3\t#x", {"a_b", "año", "v1a", "a", "sexo", "sexo_2", "p_1", "v1_3", "v#x"}},
    };
    for (const auto& [fila, esperados] : nombres) {
        HojaProyecto h;
        ASSERT_EQ(Lee({fila, "", "", "", "1"}, h), "");
        std::vector<std::string> leidos;
        for (const VariableHoja& v : h.variables) leidos.push_back(v.nombre);
        EXPECT_EQ(leidos, esperados);
        EXPECT_EQ(h.avisos.size(), 7u);
    }
    // Accepted: "\&" in a title, "#" and capitals in names, a reference in any case
    // (as the sheet names the variable: the SPSS exports would name one whose name
    // begins with "#" by its column, so it takes a "v" in front, and is told).
    HojaProyecto h;
    ASSERT_EQ(Lee({"#Uno\tDos", "A \\& B", "1 Sí\n2 No\t=#UNO", " a, b", "1\t1,2", "2\t", "", "3\t3"}, h), "");
    ASSERT_EQ(h.variables.size(), 2u);
    EXPECT_EQ(h.variables[0].nombre, "v#uno");
    EXPECT_EQ(h.avisos, (std::vector<std::string>{"Variable #uno: se llama v#uno en el proyecto, porque SPSS no acepta su nombre"}));
    EXPECT_EQ(h.variables[0].titulo, "A \\& B");
    EXPECT_EQ(h.variables[1].categorias, "1 Sí;2 No");
    EXPECT_TRUE(h.variables[0].texto);
    EXPECT_EQ(h.variables[1].menciones, 2);
    EXPECT_EQ(h.casos, 2);   // the blank row ends the cases

    // A category that no code can hold is left out and told; the others keep
    // their codes, a labelled zero as the field of zeros.
    h = HojaProyecto{};
    ASSERT_EQ(Lee({"a", "", "-1 No sabe;0 Nada;1.5 Uno y medio;10 Diez", "", "10", "0"}, h), "");
    EXPECT_EQ(h.variables[0].categorias, "00 Nada;10 Diez");
    EXPECT_TRUE(h.variables[0].ceros);
    EXPECT_EQ(h.avisos, (std::vector<std::string>{
                            "Variable a: se omitió la etiqueta del valor -1 (No sabe): los códigos van de 1 a 9999",
                            "Variable a: se omitió la etiqueta del valor 1.5 (Uno y medio): un valor con decimales no es un código",
                            "Variable a: el 0 con etiqueta se guarda como el código 100 (campo 00), aparte del 10; las "
                            "tablas y SALIDA SPS, SPSS y EXCEL lo usan como 0"}));

    // A control character is a blank, as a line feed is: it parts values and never
    // reaches a field (the data line would show it as a blank inside the number).
    ASSERT_EQ(Lee({"a", "", "", "", "1\f2 3"}, h), "");
    EXPECT_EQ(h.variables[0].ancho, 1);
    EXPECT_EQ(h.variables[0].menciones, 3);
}

// Each case cell is cleaned once, as the records take it: control characters
// and double quotes are blanks; outside a text variable the cell is its
// values, parted at the separators but for a sign that opens a number or
// follows its exponent, each number as its field reads it, a word that only
// begins as a number kept whole.
TEST_F(ProyectoExcel, CadaCeldaDeCasoSeLimpiaUnaVez) {
    struct Caso {
        std::string celda, valores, texto;
    };
    const Caso casos[] = {
        {"muy bueno\x01malo", "muy bueno malo", "muy bueno malo"},
        {"\x02 5\x7f", "5", "5"},
        {".5;+3", "0.5 3", ".5;+3"},
        {"-1;2-3", "-1 2 3", "-1;2-3"},
        {"1e-5;x1e-5", "0.00001 x1e 5", "1e-5;x1e-5"},
        {"1abc \"dos\"\n-x", "1abc dos x", "1abc  dos  -x"},
        // Words alone are the cell as it is; a double blank or a value that begins as a number is looked into.
        {" atenci\xf3n r\xe1pida ", "atenci\xf3n r\xe1pida", "atenci\xf3n r\xe1pida"},
        {"uno  dos 3 .4b", "uno dos 3 .4b", "uno  dos 3 .4b"},
        // The same past 16 characters (looked at 16 at a time), and across the 16th.
        {"muy bueno servicio atenci\xf3n precio", "muy bueno servicio atenci\xf3n precio",
         "muy bueno servicio atenci\xf3n precio"},
        {"uno dos tres cua  cinco seis siete", "uno dos tres cua cinco seis siete", "uno dos tres cua  cinco seis siete"},
        {"uno dos tres cu .50 cinco seis siete", "uno dos tres cu 0.5 cinco seis siete",
         "uno dos tres cu .50 cinco seis siete"},
        {"uno;dos tres cuatro cinco", "uno dos tres cuatro cinco", "uno;dos tres cuatro cinco"},
    };
    std::vector<std::string> filas = {"v\tt", "", "", "\tA"};
    std::string esperado;
    for (const Caso& c : casos) {
        filas.push_back(c.celda + "\t" + c.celda);
        esperado += c.valores + "\t" + c.texto + "\n";
    }
    HojaProyecto h;
    ASSERT_EQ(Lee(filas, h), "");
    EXPECT_EQ(LeeTodo(h.archivoCasos), esperado);
    ASSERT_EQ(h.variables.size(), 2u);
    EXPECT_EQ(h.variables[0].menciones, 8);
    EXPECT_EQ(h.variables[0].ancho, 8);
    EXPECT_EQ(h.variables[1].ancho, 36);

    // The record of a case of words past 16 characters: each value right-aligned in its mention's field.
    h.libro = carpeta.Ruta() / "libro.xlsx";
    ASSERT_EQ(DisponeHoja(s, h), "");
    GrabaProyectoHoja(s, h);
    ASSERT_EQ(s.MensajeError, "");
    LeeRegistro(s, 9);
    EXPECT_EQ(s.Proyecto.RegistroActual.substr(4), "     muy   buenoservicioatenci\xf3n  precio" + std::string(24 + 2, ' ') +
                                                       "muy bueno servicio atenci\xf3n precio");
}

TEST_F(ProyectoExcel, LibroDeOpenpyxlHechoProyecto) {
    const fs::path libro = carpeta.Ruta() / "proyecto.xlsx";
    prueba::CorrePython(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
filas = [
    ["sexo", "escala", "marcas", "nombre", "Nota", "ref"],
    ["Sexo", "Satisfacción 0-10", "Marcas conocidas", "Nombre", "Nota", "Sexo otra vez"],
    ["1 Hombre;2 Mujer", "0 Nada\n5 Medio\n10 Mucho", "1 Coca;2 Pepsi;3 Fanta", None,
     "1 Uno;2.5 Dos y medio;3 No sé\\; \\'quizá\\'", "=SEXO"],
    [None, None, None, "A", None, None],
    [1, 0, "1,3", "José Pérez", 2.5, 2],
    [2, 10, "2", "Ana", 1, 1],
    [1, 5, "1 2 3", None, 3, None],
    [2, 0, None, "Luis", 2.5, 2],
]
for f in filas:
    ws.append(f)
# A reference is text, as the spreadsheet keeps "'=SEXO": openpyxl would save "=SEXO" as a formula.
ws["F3"].data_type = "s"
wb.save(sys.argv[1])
print("ok=1")
)",
                        {libro.native()});
    ui.archivosElegidos = {libro};
    MnuProyectoExcel(s);
    // 2.5 holds no label: a row of code 2 would count 2.5 as well.
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\nVariable escala: el 0 con etiqueta se "
                                  "guarda como el código 100 (campo 00), aparte del 10; las tablas y SALIDA SPS, SPSS y "
                                  "EXCEL lo usan como 0\nVariable nota: se omitió la etiqueta del "
                                  "valor 2.5 (Dos y medio): un valor con decimales no es un código");
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVO");
    ASSERT_EQ(s.Proyecto.NumCasos, 4);
    ASSERT_EQ(s.Proyecto.NumColumnas, 20);
    const fs::path carpetaNueva = s.Proyecto.CarpetaProyecto;
    EXPECT_EQ(LeeTodo(carpetaNueva / "NUEVOR.QDX"),
              "-0 proyecto\r\n\r\n"
              "\r\n-1 Sexo; nom sexo\r\n\r\n ppd \r\n lon 1\r\n\r\n1 Hombre;2 Mujer\r\n"
              "\r\n-2 Satisfacción 0-10; nom escala\r\n\r\n ppd oe,e 100 0\r\n lon 2\r\n\r\n00 Nada;5 Medio;10 Mucho\r\n"
              "\r\n-4 Marcas conocidas; nom marcas\r\n\r\n ppd \r\n lon 1\r\n lis 4/6\r\n\r\n1 Coca;2 Pepsi;3 Fanta\r\n"
              "\r\n-7 Nombre; nom nombre\r\n\r\n ppd A\r\n lon 10\r\n\r\n"
              "\r\n-17 Nota; nom nota\r\n\r\n ppd \r\n lon 3\r\n\r\n1 Uno;3 No sé@a59  @a39 quizá@a39 \r\n"
              "\r\n-20 Sexo otra vez; nom ref\r\n\r\n ppd \r\n lon 1\r\n\r\n1 Hombre;2 Mujer\r\n");
    std::string tablas;
    LeeArchivoSintaxis(s, TextoDeRuta(carpetaNueva / "NUEVO.tab"), tablas, false);
    EXPECT_EQ(tablas, "test 0; avh 1; bmd 2\r\n\r\n y   1,\r\n y   2,oe,e 100 0\r\n ys \"4,\r\n y   7,A\r\n y   17,\r\n y   20,\r\n");
    EXPECT_EQ(s.Ventana.Cajas[1].Text, tablas);

    // Values cell by cell; zero is the field of two zeros.
    const std::vector<std::string> registros = {"10013 José Pérez2.52", "2102  " + std::string(7, ' ') + "Ana  11",
                                                "1 5123" + std::string(10, ' ') + "  3 ", "200   " + std::string(6, ' ') + "Luis2.52"};
    for (int32_t c = 1; c <= 4; ++c) {
        LeeRegistro(s, c);
        EXPECT_EQ(s.Proyecto.RegistroActual.substr(4), registros[static_cast<size_t>(c - 1)]) << c;
    }
    LeeRegistro(s, 1);
    EXPECT_EQ(ValorColumna(s, 2), 100);
    EXPECT_EQ(ValorColumna(s, 17), 2.5);
    LeeRegistro(s, 2);
    EXPECT_EQ(ValorColumna(s, 2), 10);

    std::vector<std::string> e;
    EtiquetasColumna(s, 1, 2, e);
    ASSERT_EQ(e.size(), 101u);
    EXPECT_EQ(e[100], "Nada");
    EXPECT_EQ(e[10], "Mucho");
    EXPECT_EQ(e[0], "Satisfacción 0-10");
    EtiquetasColumna(s, 1, 17, e);
    EXPECT_EQ(RecortaDerecha(e[3]), "No sé; 'quizá'");

    EXPECT_EQ(CuentasTabla(" y   1,"), (std::map<std::string, std::string>{{"Hombre", "2"}, {"Mujer", "2"}}));
    EXPECT_EQ(CuentasTabla(" y   2,"),
              (std::map<std::string, std::string>{{"[ 0 ] Nada", "2"}, {"[ 5 ] Medio", "1"}, {"[ 10 ] Mucho", "1"}}));
    EXPECT_EQ(CuentasTabla(" ys \"4,"),
              (std::map<std::string, std::string>{{"Coca", "2"}, {"Pepsi", "2"}, {"Fanta", "2"}}));
    EXPECT_EQ(CuentasTabla(" y   17,"), (std::map<std::string, std::string>{{"Uno", "1"}, {"No sé; 'quizá'", "1"}}));
}

// Names that the project cannot hold as written (a final "_", a name equal to
// another but for the case, "p-1" beside a multiple "p", an accent, a number, a
// list) each get a free name, and each name reaches its own column: SALIDA
// EXCEL of "Y name" writes that variable's values, and its table loads. The
// values of a cell of several keep their signs and exponents; a date is read as
// the text the sheet shows, told; a long number keeps its 17 digits.
TEST_F(ProyectoExcel, CadaNombreEsSuPropiaColumna) {
    ImportaFilas("nombres.xlsx", R"([["v", "v_", "V", "p", "p-1", "regi\u00f3n", "12", "1/3", "neg", "fecha", "largo"],
          ["Uno", "Dos", "Tres", "Marcas", "Otra", "Regi\u00f3n", "Doce", "Tercio", "Negativos", "Fecha", "Largo"],
          [], [],
          [1, 2, 3, "1,3", 7, 4, 5, 6, "-1;2", datetime.date(2026, 1, 3), 123456789012345678],
          [4, 5, 6, "3", 8, 5, 6, 7, "2;-9", 5, 1],
          [7, 8, 9, "2,1", 7, 6, 7, 8, "1e-5;2", 6, 2]])");
    ASSERT_EQ(s.Proyecto.NumCasos, 3) << ui.UltimoMensaje();
    const auto& e = s.Proyecto.Estructura;
    std::vector<std::string> nombres;
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i)
        nombres.push_back(e.NombreColumna[static_cast<size_t>(e.ColumnasConNombre[i])]);
    EXPECT_EQ(nombres, (std::vector<std::string>{"v", "v_2", "v_3", "p", "p_1", "región", "v12", "v1_3", "neg", "fecha",
                                                 "largo"}));
    ASSERT_EQ(ui.mensajes.size(), 1u);
    const std::string cambio = " en el proyecto, porque la estructura leería su nombre como otro";
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\n"
                                  "Variable v_: se llama v_2" + cambio + "\nVariable v: se llama v_3" + cambio +
                                  "\nVariable p-1: se llama p_1" + cambio + "\nVariable 12: se llama v12" + cambio +
                                  "\nVariable 1/3: se llama v1_3" + cambio +
                                  "\nVariable fecha: la celda J5 tiene un número que la hoja muestra como 2026-01-03 "
                                  "(una fecha o una hora): la variable se leyó como texto, tal como se muestra");

    // Each name, written back as "Y name", exports its own variable's values, and its table loads.
    const std::vector<std::pair<std::string, std::vector<std::string>>> columnas = {
        {"v", {"1", "4", "7"}},   {"v_2", {"2", "5", "8"}},    {"v_3", {"3", "6", "9"}}, {"p_1", {"7", "8", "7"}},
        {"región", {"4", "5", "6"}}, {"v12", {"5", "6", "7"}}, {"v1_3", {"6", "7", "8"}}};
    for (const auto& [nombre, valores] : columnas) {
        ui.mensajes.clear();
        EXPECT_EQ(prueba::ColumnaExcel(s, ui, nombre), valores) << nombre;
        CargaEje(s, "YN " + nombre, "Y");
        EXPECT_EQ(s.MensajeError, "") << nombre;
        for (const auto& aviso : ui.mensajes)
            EXPECT_TRUE(aviso.texto.find("rango") == std::string::npos && aviso.texto.find("mención") == std::string::npos)
                << nombre << ": " << aviso.texto;
    }

    // Every value of a cell of several, whole; the date as shown; the long number whole.
    LeeRegistro(s, 1);
    const std::string registro = s.Proyecto.RegistroActual.substr(4);
    EXPECT_NE(registro.find("2026-01-03"), std::string::npos) << registro;
    // openpyxl saves the number as 1.234567890123457e+17, which it reads back as 123456789012345696.
    EXPECT_NE(registro.find("123456789012345696"), std::string::npos) << registro;
    std::vector<double> neg;
    for (int32_t c = 1; c <= 3; ++c) {
        LeeRegistro(s, c);
        std::vector<int16_t> menciones;
        LeeColumnaMencion(s, "neg", menciones);
        for (size_t k = 1; k < menciones.size(); ++k) neg.push_back(ValorColumna(s, menciones[k]));
    }
    EXPECT_EQ(neg, (std::vector<double>{-1, 2, 2, -9, 0.00001, 2}));
    std::vector<double> largo;
    LeeLista(s, 1, "largo", largo);
    ASSERT_EQ(largo.size(), 2u);
    LeeRegistro(s, 1);
    EXPECT_EQ(ValorColumna(s, static_cast<int16_t>(largo[1])), 1.234567890123457e+17);
}

// A number cell whose value does not read as a number (openpyxl saves what it
// is given; openpyxl itself refuses to read it back) is refused, naming sheet
// and cell, instead of being read as 0 or as its first digits.
TEST_F(ProyectoExcel, UnNumeroQueNoSeLeeSeRehusaNombrandoLaCelda) {
    const std::vector<std::string> valores = {"1e999", "-1e999", "abc", "0x10", "1,5"};
    prueba::CorrePython(R"(
import sys, openpyxl
for i, v in enumerate(sys.argv[2:]):
    wb = openpyxl.Workbook()
    ws = wb.active
    for f in [["a", "b"], [], [], [], [1, 2], [2, None]]:
        ws.append(f)
    ws["B6"] = v
    ws["B6"].data_type = "n"
    wb.save("%s/malo%d.xlsx" % (sys.argv[1], i))
)",
                        {carpeta.Ruta().native(), valores[0], valores[1], valores[2], valores[3], valores[4]});
    for (size_t i = 0; i < valores.size(); ++i) {
        const fs::path libro = carpeta.Ruta() / ("malo" + std::to_string(i) + ".xlsx");
        ui.mensajes.clear();
        ui.archivosElegidos = {libro};
        MnuProyectoExcel(s);
        ASSERT_EQ(ui.mensajes.size(), 1u) << valores[i];
        EXPECT_EQ(ui.UltimoMensaje(), "La hoja \"Sheet\" del libro " + TextoDeRuta(libro) + " tiene en la celda B6 el número \"" +
                                          valores[i] + "\", que no se puede leer");
        EXPECT_EQ(s.Proyecto.NumCasos, 0) << valores[i];
    }
}

// PROYECTO > Excel with the disk full on the way or a disk call failing: the
// project that was open stays open as it was, or the new one is whole
// (proyecto_nuevo_fallas.h).
TEST_F(ProyectoExcel, UnaFallaAlArmarElProyectoDejaAbiertoElAnteriorOElNuevoEntero) {
    const fs::path libro = carpeta.Ruta() / "proyecto.xlsx";
    prueba::CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                        "for f in [['sexo', 'edad'], ['Sexo', 'Edad'], ['1 Hombre;2 Mujer', None], [None, None],"
                        " [1, 25], [2, 40], [1, 33]]:\n    ws.append(f)\nwb.save(sys.argv[1])\n",
                        {libro.native()});
    prueba::ImportaBajoFallas(
        s, ui, carpeta.Ruta(),
        [&] {
            ui.archivosElegidos = {libro};
            MnuProyectoExcel(s);
        },
        3, 3);
}

TEST_F(ProyectoExcel, LibroXlsYRechazos) {
    // Cancel in the dialog: nothing changes, no message.
    MnuProyectoExcel(s);
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(ui.selectores.at(0).filtro, "Excel (*.xls) |*.xls;*.xlsx");

    const fs::path xls = prueba::Fixtures() / "libros" / "proyecto.xls";
    ui.archivosElegidos = {carpeta.Ruta() / "no_hay.xls", xls};
    MnuProyectoExcel(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto, "No existe " + TextoDeRuta(carpeta.Ruta() / "no_hay.xls"));
    ASSERT_EQ(s.Proyecto.NumCasos, 3);
    EXPECT_EQ(LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOD.QDX"), "    125    237    1 0");
    std::vector<std::string> e;
    EtiquetasColumna(s, 1, 1, e);
    EXPECT_EQ(e, (std::vector<std::string>{"Sexo", "Hombre", "Mujer"}));
    EXPECT_EQ(s.Proyecto.Estructura.TituloColumna[2], "Edad del entrevistado");

    // A sheet with no variables: refused before the open project is left.
    ui.mensajes.clear();
    const fs::path vacio = carpeta.Ruta() / "vacio.xlsx";
    prueba::CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                        "for f in [[None, 'b'], ['t'], [None], [None], [1, 2]]:\n    ws.append(f)\nwb.save(sys.argv[1])\n",
                        {vacio.native()});
    ui.archivosElegidos = {vacio};
    MnuProyectoExcel(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "La hoja no tiene variables: la celda A1 está en blanco");
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    EXPECT_EQ(LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOD.QDX"), "    125    237    1 0");

    // The imported project's cases were not exported: the user is asked before they go.
    ui.mensajes.clear();
    ui.archivosElegidos = {xls};
    ui.respuestas = {Respuesta::No};
    MnuProyectoExcel(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].botones, Botones::SiNo);
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
}

TEST_F(ProyectoExcel, CerosDecimalesYTitulosConCaracteresEspeciales) {
    ImportaFilas("especial.xlsx", R"([["peso", "hijos", "edad", "llaves"],
          ["Peso", "Hijos", "Edad; en años", "Llaves {x} @Todo ¡ya!"],
          [None, None, "1 Uno;2 Dos", "1 Sí {claro} @A65 ¡ya!"],
          [None, None, None, None],
          [0, 0, 1, 1], [1.5, 12, 2, 1], [0.25, 1, 1, 1]])");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    ASSERT_EQ(s.Proyecto.NumCasos, 3);
    // A zero is the number 0 wherever the value is a number.
    const double peso[] = {0, 1.5, 0.25}, hijos[] = {0, 12, 1};
    for (int32_t c = 1; c <= 3; ++c) {
        LeeRegistro(s, c);
        EXPECT_EQ(ValorColumna(s, 1), peso[c - 1]) << c;
        EXPECT_EQ(ValorColumna(s, 5), hijos[c - 1]) << c;
    }
    std::vector<std::string> e;
    EtiquetasColumna(s, 1, 7, e);
    for (std::string& x : e) x = RecortaDerecha(x);
    EXPECT_EQ(e, (std::vector<std::string>{"Edad; en años", "Uno", "Dos"}));
    EtiquetasColumna(s, 1, 8, e);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(RecortaDerecha(e[0]), "Llaves {x} @Todo ¡ya!");
    EXPECT_EQ(RecortaDerecha(e[1]), "Sí {claro} @A65 ¡ya!");
}

TEST_F(ProyectoExcel, LetrasAjenasAWindows1252SeLeenComoLaMasCercanaYSeDicen) {
    const fs::path libro = carpeta.Ruta() / "letras.xlsx";
    prueba::CorrePython(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for f in [["ciudad"], ["\u0141\u00f3d\u017a"], ["1 Gda\u0144sk;2 Krak\u00f3w"], [None], [1], [2]]:
    ws.append(f)
wb.save(sys.argv[1])
)",
                        {libro.native()});
    ui.archivosElegidos = {libro};
    MnuProyectoExcel(s);
    ASSERT_EQ(s.Proyecto.NumCasos, 2) << s.MensajeError;
    std::vector<std::string> e;
    EtiquetasColumna(s, 1, 1, e);
    for (std::string& x : e) x = RecortaDerecha(x);
    EXPECT_EQ(e, (std::vector<std::string>{"Lódz", "Gdansk", "Kraków"}));
    // Each character changed is named once, with the letter it became.
    ASSERT_EQ(ui.mensajes.size(), 1u);
    const std::string m = ui.UltimoMensaje();
    for (const char* c : {"U+0141 por L", "U+017A por z", "U+0144 por n"})
        EXPECT_NE(m.find(c), std::string::npos) << m;
    EXPECT_EQ(m.find("?"), std::string::npos) << m;
}

TEST_F(ProyectoExcel, LaHojaCuentaTodasSusColumnas) {
    HojaProyecto h;
    for (int ancho : {20000, 12002, 766}) {
        VariableHoja v;
        v.nombre = "v" + std::to_string(ancho);
        v.ancho = ancho;
        h.variables.push_back(v);
    }
    EXPECT_EQ(DisponeHoja(s, h), "El proyecto necesita 32768 columnas y no puede tener más de 32000");
}

TEST_F(ProyectoExcel, UnLibroDanadoSeRehusaSinDejarElProyecto) {
    ASSERT_TRUE(prueba::AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
    const std::string datos = LeeTodo(s.Proyecto.CarpetaProyecto / "ENCUED.QDX");
    const fs::path bueno = carpeta.Ruta() / "bueno.xlsx";
    prueba::CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                        "for f in [['a'], ['A'], [None], [None], [1], [2]]:\n    ws.append(f)\nwb.save(sys.argv[1])\n",
                        {bueno.native()});
    const std::string bytes = LeeTodo(bueno);
    const fs::path cortado = carpeta.Ruta() / "cortado.xlsx";
    const fs::path texto = carpeta.Ruta() / "texto.xlsx";
    EscribeArchivo(cortado, bytes.substr(0, bytes.size() / 2));
    EscribeArchivo(texto, "a\tb\r\n");
    for (const fs::path& libro : {cortado, texto}) {
        ui.mensajes.clear();
        ui.archivosElegidos = {libro};
        MnuProyectoExcel(s);
        ASSERT_EQ(ui.mensajes.size(), 1u) << TextoDeRuta(libro);
        const std::string m = ui.UltimoMensaje();
        EXPECT_NE(m.find(TextoDeRuta(libro)), std::string::npos) << m;
        // The library's own English text never reaches the user.
        EXPECT_EQ(m.find("Not a zip"), std::string::npos) << m;
        EXPECT_EQ(m.find("archive"), std::string::npos) << m;
        // Still the project that was open, its data untouched.
        EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
        EXPECT_EQ(LeeTodo(s.Proyecto.CarpetaProyecto / "ENCUED.QDX"), datos);
        EXPECT_EQ(s.Proyecto.NumCasos, 3);
    }
}

// What a sheet leaves behind is said: a merged name cell ends the variables, a
// blank row the cases, and a formula saved without its value (as openpyxl saves
// formulas) is read as empty instead of as its text; the formulas of the cells
// not read are none of the import's business.
TEST_F(ProyectoExcel, LoQueLaHojaDejaSinLeerSeDice) {
    const fs::path libro = carpeta.Ruta() / "perdidas.xlsx";
    prueba::CorrePython(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for f in [["id", "p1", "p2", "p3", "p4", "p5"], [], [], [],
          [1, "=1+1", 3, "=2*2", 5, "=3*3"], [2, 2, 3, 4, 5, 6], [],
          [3, "=1+1", 3, 4, 5, 6], [4, 2, 3, 4, 5, 6]]:
    ws.append(f)
ws.merge_cells("B1:C1")
wb.save(sys.argv[1])
)",
                        {libro.native()});
    ui.archivosElegidos = {libro};
    MnuProyectoExcel(s);
    ASSERT_EQ(s.Proyecto.NumCasos, 2);
    EXPECT_EQ(s.Proyecto.NumColumnas, 2);
    EXPECT_EQ(LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOD.QDX"), "    1     22");
    EXPECT_EQ(ui.UltimoMensaje(),
              "Se leyeron 2 variables y 2 casos de la hoja.\n"
              "Las variables terminan en la columna B porque la celda C1 no tiene nombre (es parte de las celdas "
              "combinadas B1:C1): no se leyeron las 3 columnas con nombre que siguen.\n"
              "Los casos terminan en la fila 6 porque la fila 7 está en blanco: no se leyeron las 2 filas con datos "
              "que siguen.\n"
              "La celda B5 tiene una fórmula sin el valor calculado guardado en el libro: se leyó como vacía. Abra el "
              "libro en la planilla y grábelo para que guarde los valores.");
}

// Every number of a sheet reads back as itself, in .xlsx (openpyxl) and .xls
// (xlwt) alike: a zero in a one-column field is 0, not code 10; a negative
// number stays negative instead of being split at its sign; exponent forms are
// numbers. Only the labels that no code can hold are left out, and told.
TEST_F(ProyectoExcel, CadaNumeroDeLaHojaSeLeeComoEseNumero) {
    const std::string filas = R"([["cuenta", "resp", "tasa", "dummy"],
         [None, None, None, None],
         [None, "1 S\u00ed;-1 No sabe", None, "0 No;1 S\u00ed"],
         [None, None, None, None],
         [0, 1, 1e-05, 0], [1, -1, "1E-005", 1], [2, 1, -2.5, 1], [0, None, 3, 0]])";
    struct Libro {
        std::string nombre, programa;
    };
    const std::vector<Libro> libros = {
        {"numeros.xlsx", "import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nfor f in " + filas +
                             ":\n    ws.append(f)\nwb.save(sys.argv[1])\n"},
        {"numeros.xls", "import sys, xlwt\nwb = xlwt.Workbook()\nws = wb.add_sheet('Hoja')\nfor i, f in enumerate(" +
                            filas + "):\n    for j, x in enumerate(f):\n        if x is not None: ws.write(i, j, x)\n"
                                    "wb.save(sys.argv[1])\n"}};
    for (const Libro& l : libros) {
        SCOPED_TRACE(l.nombre);
        const fs::path libro = carpeta.Ruta() / l.nombre;
        prueba::CorrePython(l.programa, {libro.native()});
        ui.mensajes.clear();
        ui.archivosElegidos = {libro};
        s.Datos.DatosSinExportar = 0;   // the previous import's project goes without a question
        MnuProyectoExcel(s);
        ASSERT_EQ(s.Proyecto.NumCasos, 4) << s.MensajeError;
        ASSERT_EQ(ui.mensajes.size(), 1u);
        EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\nVariable resp: se omitió la etiqueta "
                                      "del valor -1 (No sabe): los códigos van de 1 a 9999\nVariable dummy: el 0 con "
                                      "etiqueta se guarda como el código 100 (campo 00), aparte del 10; las tablas y "
                                      "SALIDA SPS, SPSS y EXCEL lo usan como 0");
        const std::vector<std::vector<double>> valores = {
            {0, 1, 0.00001, 100}, {1, -1, 0.00001, 1}, {2, 1, -2.5, 1}, {0, ValorVacio, 3, 100}};
        for (int32_t c = 1; c <= 4; ++c) {
            LeeRegistro(s, c);
            const auto& v = valores[static_cast<size_t>(c - 1)];
            const int16_t columnas[] = {1, 3, 5, 12};
            for (size_t k = 0; k < 4; ++k) EXPECT_EQ(ValorColumna(s, columnas[k]), v[k]) << c << " " << k;
        }
        std::vector<std::string> e;
        EtiquetasColumna(s, 1, 12, e);
        ASSERT_EQ(e.size(), 101u);
        EXPECT_EQ(e[1], "Sí");
        EXPECT_EQ(e[100], "No");
        EXPECT_EQ(CuentasTabla(" y   3,"), (std::map<std::string, std::string>{{"Sí", "2"}}));
    }
}

// Only a date or a time makes a numeric column text (its separators would part
// it), with a notice; a number that any other format shows otherwise (a
// percentage, thousands, fewer decimals) stays the number the cell holds, and
// a text column keeps what the sheet shows.
TEST_F(ProyectoExcel, SoloLasFechasYHorasSeLeenComoTexto) {
    ImportaLibro("formatos.xlsx", R"(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for f in [["pct", "miles", "dec", "fecha", "hora", "texto"], ["Porcentaje", "Miles", "Decimales", "Fecha", "Hora", "Texto"],
          [], [None, None, None, None, None, "A"],
          [0.12, 1200, 2.5, datetime.date(2026, 1, 3), datetime.time(8, 30), 0.12],
          [0.5, 35, 1.25, datetime.date(2026, 2, 4), datetime.time(17, 5), 0.5],
          [0.07, 7, 3, datetime.date(2026, 3, 5), datetime.time(9, 0), 0.07]]:
    ws.append(f)
for r in range(5, 8):
    ws.cell(r, 1).number_format = '0%'
    ws.cell(r, 2).number_format = '#,##0'
    ws.cell(r, 3).number_format = '0.0'
    ws.cell(r, 4).number_format = 'yyyy-mm-dd'
    ws.cell(r, 5).number_format = 'hh:mm'
    ws.cell(r, 6).number_format = '0%'
wb.save(sys.argv[1])
)");
    ASSERT_EQ(s.Proyecto.NumCasos, 3) << ui.UltimoMensaje();
    const std::string aviso = " (una fecha o una hora): la variable se leyó como texto, tal como se muestra";
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\nVariable fecha: la celda D5 tiene un número "
                                  "que la hoja muestra como 2026-01-03" + aviso + "\nVariable hora: la celda E5 tiene un "
                                  "número que la hoja muestra como 08:30" + aviso);
    const std::vector<std::vector<double>> numeros = {{0.12, 1200, 2.5}, {0.5, 35, 1.25}, {0.07, 7, 3}};
    const std::vector<std::vector<std::string>> textos = {
        {"2026-01-03", "08:30", "12%"}, {"2026-02-04", "17:05", "50%"}, {"2026-03-05", "09:00", "7%"}};
    for (int32_t c = 1; c <= 3; ++c) {
        LeeRegistro(s, c);
        std::vector<double> leidos;
        for (const char* nombre : {"pct", "miles", "dec"}) {
            std::vector<double> columnas;
            LeeLista(s, 1, nombre, columnas);
            ASSERT_EQ(columnas.size(), 2u) << nombre << ": one mention";
            leidos.push_back(ValorColumna(s, static_cast<int16_t>(columnas[1])));
        }
        EXPECT_EQ(leidos, numeros[static_cast<size_t>(c - 1)]) << c;
        std::vector<std::string> vistos;
        for (const char* nombre : {"fecha", "hora", "texto"}) vistos.push_back(Campo(nombre));
        EXPECT_EQ(vistos, textos[static_cast<size_t>(c - 1)]) << c;
    }
}

// Durations shown with their tenths, and text beside General in each section
// of a text variable, are read as the sheet shows them: LibreOffice shows the
// same workbook so.
TEST_F(ProyectoExcel, DuracionesYTextoJuntoAGeneralComoLosMuestraLaHoja) {
    const fs::path libro = ImportaLibro("duraciones.xlsx", R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for f in [["dur", "vuelta", "total", "signo", "cond"], ["Duración", "Vuelta", "Total", "Signo", "Condición"],
          [], [None, None, "A", "A", "A"],
          [0.0104, 0.999999, 5, -5, 1], [0.0520, 12.0104, 12.5, 3, 2], [0.00001, 0.5, -8.5, -2.5, -3]]:
    ws.append(f)
for r in range(5, 8):
    ws.cell(r, 1).number_format = 'mmss.0'
    ws.cell(r, 2).number_format = '[h]:mm:ss.0'
    ws.cell(r, 3).number_format = '"Total: "General;[Blue]"Total: "(General)'
    ws.cell(r, 4).number_format = 'General;[Red]-General'
    ws.cell(r, 5).number_format = '[=1]"Sí";[=2]"No";General'
wb.save(sys.argv[1])
)");
    ASSERT_EQ(s.Proyecto.NumCasos, 3) << ui.UltimoMensaje();
    const std::string aviso = " (una fecha o una hora): la variable se leyó como texto, tal como se muestra";
    EXPECT_EQ(ui.UltimoMensaje(), "La importación terminó con estos cambios:\nVariable dur: la celda A5 tiene un número "
                                  "que la hoja muestra como 14:58.6" + aviso + "\nVariable vuelta: la celda B5 tiene "
                                  "un número que la hoja muestra como 23:59:59.9" + aviso);
    const std::vector<std::vector<std::string>> textos = {{"14:58.6", "23:59:59.9", "Total: 5", "-5", "Sí"},
                                                          {"14:52.8", "288:14:58.6", "Total: 12.5", "3", "No"},
                                                          {"00:00.9", "12:00:00.0", "Total: (8.5)", "-2.5", "3"}};
    auto lo = prueba::LeeConLibreOffice({libro});
    const char* nombres[] = {"dur", "vuelta", "total", "signo", "cond"};
    for (int32_t c = 1; c <= 3; ++c) {
        LeeRegistro(s, c);
        for (size_t k = 0; k < 5; ++k) {
            const std::string& esperado = textos[static_cast<size_t>(c - 1)][k];
            EXPECT_EQ(Campo(nombres[k]), esperado) << nombres[k] << " " << c;
            EXPECT_EQ(lo["duraciones/Sheet!" + std::string(1, static_cast<char>('A' + k)) + std::to_string(c + 4)],
                      esperado)
                << nombres[k] << " " << c;
        }
    }
}

// Which number formats show a date or a time.
// The longest run between the characters that part values (the fewest columns
// a case cell needs), wherever the run and its ends fall among the 16
// characters looked at at a time.
TEST(CorridaMayor, EntreLosSeparadoresDeValores) {
    const std::pair<std::string, size_t> casos[] = {
        {"", 0},
        {"abc", 3},
        {"a\"bc\x01" "d", 2},
        {"uno dos tres cuatro cinco seis siete ocho", 6},
        {"a bcdef g h i j k", 5},
        {std::string(20, 'x') + "-" + std::string(30, 'y'), 30},
        {"\xe1\xe9\xed\xf3\xfa\xf1\xc1\xc9\xe1\xe9\xed\xf3\xfa\xf1\xc1\xc9\xe1 a", 17},
        {"0123456789012345/0123456789012345678", 19},
        {std::string(15, 'a') + "\x7f" + std::string(3, 'b') + ";+*,", 15},
    };
    for (const auto& [celda, corrida] : casos) EXPECT_EQ(CorridaMayor(celda), corrida) << celda;
}

TEST(FormatoDeFecha, TokensFueraDeTextosYCorchetes) {
    const std::pair<const char*, bool> casos[] = {
        {"yyyy-mm-dd", true},       {"d-mmm-yy", true},          {"h:mm AM/PM", true},     {"[h]:mm:ss", true},
        {"mm:ss", true},            {"[$-409]d/m/yyyy", true},   {"[Red]dd/mm", true},     {"[mm]", true},
        {"h A/P", true},            {"0%", false},               {"#,##0", false},         {"0.00E+00", false},
        {"General", false},         {"0 \"días\"", false}, {"0\\h", false},          {"[Magenta]0", false},
        {"[>=100]0;[Red]0.0", false}, {"_(* #,##0_)", false},    {"#,##0 \"mm\";-0", false}, {"@", false},
    };
    for (const auto& [formato, fecha] : casos) EXPECT_EQ(FormatoDeFecha(formato), fecha) << formato;
}

// One value in the sheet's last cell: the sheet is read a row at a time, so the
// empty block up to it costs nothing; the cases end at the blank row 6 and the
// import says it left that value out.
TEST_F(ProyectoExcel, HojaConValorEnLaUltimaCeldaSeLee) {
    const fs::path libro = carpeta.Ruta() / "lejos.xlsx";
    prueba::CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                        "for f in [['a'], [], [], [], [1]]:\n    ws.append(f)\n"
                        "ws['XFD1048576'] = 7\nwb.save(sys.argv[1])\n",
                        {libro.native()});
    ui.archivosElegidos = {libro};
    MnuProyectoExcel(s);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Proyecto.NumCasos, 1);
    ASSERT_FALSE(ui.mensajes.empty());
    EXPECT_EQ(ui.mensajes.back().texto,
              "Se leyeron 1 variable y 1 caso de la hoja.\nLos casos terminan en la fila 5 porque la fila 6 está en "
              "blanco: no se leyó la fila con datos que sigue.");
}

} // namespace
} // namespace orva
