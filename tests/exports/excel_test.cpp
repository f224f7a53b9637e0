// SALIDA EXCEL over the project EXPOR: the refusals of the syntax, the matrix of
// texts (multiples joined or split, labels, recodes, rotations) and the workbook
// read back by openpyxl, with its typed cells and its sheets cut at the limits.
#include <gtest/gtest.h>

#include "exports/excel.h"
#include "exports/frente_exportacion.h"
#include "libro/libro_archivos.h"
#include "records/registros.h"
#include "../platform/openpyxl.h"
#include "proyecto_exportacion.h"

namespace orva::prueba {
namespace {

class ExportacionExcel : public ConProyectoExportacion {
protected:
    std::vector<fs::path> mostrados;
    void SetUp() override {
        ConProyectoExportacion::SetUp();
        s.Hooks.MuestraLibro = [this](Sesion&, const fs::path& ruta) { mostrados.push_back(ruta); };
    }
    // The plan and the matrix of a syntax; the cells row by row, "|" between cells.
    std::vector<std::string> Matriz(const std::string& sintaxis, std::vector<ColumnaSalida>* cols = nullptr) {
        Cajas(sintaxis);
        PlanExcel plan;
        std::vector<ColumnaSalida> columnas;
        MatrizDatos m;
        std::vector<std::string> filas;
        if (!LeePlanExcel(s, plan) || !ConstruyeMatrizExcel(s, plan, columnas, m)) return {"ERROR"};
        for (size_t r = 0; r < m.Filas; ++r) {
            std::string f;
            for (size_t c = 0; c < m.Columnas; ++c) f += (c ? "|" : "") + m.Celda(r, c);
            filas.push_back(f);
        }
        if (cols) *cols = columnas;
        return filas;
    }
};

TEST_F(ExportacionExcel, RechazosDeLaSintaxis) {
    struct Caso {
        const char* sintaxis;
        std::string mensaje;
    } casos[] = {
        {"XYZ 1\nY SEXO", "XYZ 1\nXYZ  no es un comando válido"},
        {"Y SEXO\nZ 2", "Z 2\nZ  no es un comando válido"},
        {"Y SEXO,T Sexo", "Y SEXO,T Sexo\nT no es un subcomando válido\nLa nueva versión del comando T es TIT"},
        {"Y SEXO,E 1=2", "Y SEXO,E 1=2\nE no es un subcomando válido\nLa nueva versión del comando E es REC"},
        {"Y SEXO,,ETI", "Y SEXO,,ETI\n no es un subcomando válido"},
        {"Y SEXO,TIT Edad, en años", "Y SEXO,TIT Edad,en años\nen no es un subcomando válido"},
        {"ROTAR A (16 17) B (18)\nY 16", "La rotación 2 (18) tiene 1 columnas\nLa rotación 1 tiene 2 columnas"},
        {"ROTAR A\nY 16", "FALTA UNA LISTA DE COLUMNAS ENTRE PARÉNTESIS EN LA ROTACION\nA"},
        {"FORMATO uno\nY SEXO", "FORMATO uno\nEl parámetro de FORMATO debe ser un número entero"},
        {"BLANCOS no\nY SEXO", "BLANCOS no\nEl parámetro de BLANCOS debe ser un número entero"},
        {"MUL x\nY SEXO", "MUL x\nEl parámetro de MUL debe ser un número entero"},
        {"Y SEXO,MUL", "Y SEXO,MUL\nEl subcomando MUL debe tener un número entero"},
        {"YA \"USA", "YA \"USA\nLas variables múltiples no pueden ser YA"},
        {"YA @N", "YA @N\nLas variables YA tienen que estar en la estructura"},
        {"Y SEXO,ETI,REC 1=2", "Y SEXO,ETI,REC 1=2\nETI y REC son incompatibles"},
        {"Y SEXO,REC =2", "Y SEXO,REC =2\nEn REC el primer elemento de cada par debe numérico"},
        {"Y SEXO,REC 1=2=3", "Y SEXO,REC 1=2=3\nREC debe tener una cantidad par de elementos separados por ="},
        {"FORMATO 1\nY SEXO", "El parámetro de FORMATO debe ser menor que la cantidad de variables a exportar"},
        {"Y SEXO,NOM IDENT", "El nombre de la primera variable no puede comenzar con ID (en mayúscula)"},
        {"Y PUNTOS", "En el registro 3, la variable PUNTOS no es numérica"},
        {"Y EDAD,ETI", "La variable EDAD no tiene etiquetas"},
        {"Y SEXO\nY EDAD,ETI", "El valor  25 de la variable EDAD no tiene etiqueta"},
        {"FILTRO SEXO=3", "No hay variables para exportar (comandos Y o YA)"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Matriz(c.sintaxis), std::vector<std::string>{"ERROR"}) << c.sintaxis;
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje) << c.sintaxis;
    }
    // Two variables in one statement: shown, and MensajeError stays empty.
    Matriz("Y SEXO EDAD");
    EXPECT_EQ(ui.UltimoMensaje(), "Y SEXO EDAD\nDebe definirse una sola variable en cada comando local");
    EXPECT_EQ(s.MensajeError, "");
    // Words that end a listed word pass, and so does FORMATO one less than the columns.
    EXPECT_EQ(Matriz("E 1\nMD 0\nFORMATO 1\nY SEXO ! el sexo\nY SEXO,NOM Ident").size(), 4u) << ui.UltimoMensaje();
}

TEST_F(ExportacionExcel, ValoresDeLaMatriz) {
    std::vector<ColumnaSalida> cols;
    // Multiples joined and split, labels, recodes, a text with accents, the case number.
    EXPECT_EQ(Matriz("Y \"USA\nY \"USA,MUL 1,NOM U\nEXT .\nY ENVASE,ETI\nY CONA,REC 1=Sí 2=No\nYA CIUDAD\nY @N",
                     &cols),
              (std::vector<std::string>{"1 ; 2|1|2||Sí, mucho|Sí|Córdoba|1", "2 ; 9|2|9||No l'aprecia|No |Ñuñoa|2",
                                        "||||Ns/Nc|Sí|Lima|3", "1|1|||Sí, mucho|No |San José|4"}));
    ASSERT_EQ(cols.size(), 8u);
    EXPECT_EQ(cols[0].Nombre, "USA");
    EXPECT_EQ(cols[0].Titulo, "Marcas que usa");
    EXPECT_EQ(cols[0].Categorias, "1 = Coca\x01" "2 = Pepsi\x01" "9 = Ns/Nc\x01");
    EXPECT_EQ(cols[1].Nombre, "U.1");
    EXPECT_EQ(cols[3].Nombre, "U.3");
    EXPECT_EQ(cols[2].Titulo, "");
    EXPECT_EQ(cols[4].Categorias, "");   // ETI
    EXPECT_EQ(cols[5].Categorias, "");   // each target equals its label
    EXPECT_EQ(cols[7].Nombre, "Caso");
    EXPECT_FALSE(cols[6].Numerica);

    EXPECT_EQ(Matriz("Y CONA,REC 1=5 2=No", &cols), (std::vector<std::string>{"5", "No ", "5", "No "}));
    EXPECT_EQ(cols[0].Categorias, "5 = Sí\x01");

    // Two rotations of two slots; the filter keeps the case and rotation pairs whose
    // rotated column 16 holds 1, rotation 1 first within a case.
    EXPECT_EQ(Matriz("ROTAR A (16 17) B (18 19)\nFILTRO 16=1\nY @ROT\nY 16\nY 17,NOM op"),
              (std::vector<std::string>{"1|1|1", "2|1|2", "1|1|2", "2|1|1"}));
    EXPECT_EQ(Matriz("NOMBRE VCOL\nY SEXO\nY 7"), (std::vector<std::string>{"1|1", "2|2", "1|9", "2|1"}));

    // A field of zeros must be recoded, to itself at least.
    LeeRegistro(s, 1);
    s.Proyecto.RegistroActual[4] = '0';
    GrabaRegistro(s, 1);
    EXPECT_EQ(Matriz("Y SEXO"), std::vector<std::string>{"ERROR"});
    EXPECT_EQ(ui.UltimoMensaje(), "El valor 10 de la variable SEXO tiene que estar recodificado (puede ser a si "
                                  "mismo)\nPor ejemplo: REC 10=10");
    EXPECT_EQ(Matriz("Y SEXO,REC 10=10"), (std::vector<std::string>{"10 ", "2", "1", "2"}));
}

// The workbook read back: sheet names, typed cells, code lists on lines, label sheets.
const char* kLeeLibro = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print("hojas=" + "|".join(wb.sheetnames))
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for c in row:
            if c.value is None: continue
            v = c.value
            t = type(v).__name__
            if t == "float" and v == int(v): v = int(v)
            print("%s!%s=%s:%s" % (ws.title, c.coordinate, t, str(v).replace("\n", "/")))
m = wb["Matriz"]
print("negrita=%s" % m["A1"].font.b)
print("tamano=%s" % m["A5"].font.sz)
)PY";

TEST_F(ExportacionExcel, LibroLeidoConOpenpyxl) {
    Cajas("FORMATO 1\nY @N\nY EDAD\nY \"USA,MUL 1\nY ENVASE,ETI\nYA PUNTOS\nY SEXO");
    Exportar(s);
    ASSERT_EQ(ui.mensajes.size(), 0u) << ui.UltimoMensaje();
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_EQ(mostrados[0].parent_path(), s.Proyecto.Carpetas.CarpetaTrabajo);
    auto m = CorrePython(kLeeLibro, {mostrados[0].native()});
    EXPECT_EQ(m["hojas"], "Matriz|Etiquetas1|Etiquetas2|Lista");
    // Numbers only in Y columns; the YA field "100" and "-12" stay texts.
    EXPECT_EQ(m["Matriz!A1"], "str:Caso");
    EXPECT_EQ(m["Matriz!B4"], "int:25");
    EXPECT_EQ(m["Matriz!B6"], "");
    EXPECT_EQ(m["Matriz!C2"], "str:Marcas que usa");
    EXPECT_EQ(m["Matriz!C3"], "str:1 = Coca/2 = Pepsi/9 = Ns/Nc/");
    EXPECT_EQ(m["Matriz!D1"], "str:USA_2");
    EXPECT_EQ(m["Matriz!F5"], "str:No l'aprecia");
    EXPECT_EQ(m["Matriz!G4"], "str:.5");
    EXPECT_EQ(m["Matriz!G5"], "str:-12");
    EXPECT_EQ(m["Matriz!G7"], "str:100");
    EXPECT_EQ(m["Matriz!H7"], "int:2");
    EXPECT_EQ(m["negrita"], "True");
    EXPECT_EQ(m["tamano"], "8.0");
    // The split multiple stands once, by its own name.
    EXPECT_EQ(m["Etiquetas1!A1"], "str:Nombre");
    EXPECT_EQ(m["Etiquetas1!A4"], "str:USA");
    EXPECT_EQ(m["Etiquetas1!A5"], "str:ENVASE");
    EXPECT_EQ(m["Etiquetas1!A7"], "str:SEXO");
    EXPECT_EQ(m["Etiquetas1!A8"], "");
    EXPECT_EQ(m["Etiquetas2!C4"], "str:1 ");
    EXPECT_EQ(m["Etiquetas2!D4"], "str: Coca");
    EXPECT_EQ(m["Etiquetas2!A6"], "str:USA");
    EXPECT_EQ(m["Etiquetas2!D6"], "str: Ns/Nc");
    EXPECT_EQ(m["Etiquetas2!A7"], "str:ENVASE");
    // Lista: the key column, then one row per value (blanks listed by default).
    EXPECT_EQ(m["Lista!A1"], "str:Caso");
    EXPECT_EQ(m["Lista!B1"], "str:VARIABLE");
    EXPECT_EQ(m["Lista!A2"], "int:1");
    EXPECT_EQ(m["Lista!B2"], "str:EDAD");
    EXPECT_EQ(m["Lista!C2"], "int:25");
    EXPECT_EQ(m["Lista!B7"], "str:PUNTOS");
    EXPECT_EQ(m["Lista!C7"], "str:.5");
    EXPECT_EQ(m["Lista!C5"], "");   // USA_3 of case 1: blank, listed
    EXPECT_EQ(m["Lista!B5"], "str:USA_3");
    EXPECT_EQ(m["Lista!A29"], "int:4");
    EXPECT_EQ(m["Lista!A30"], "");
}

TEST_F(ExportacionExcel, UnDestinoDeRecNumericoEsUnNumero) {
    // The last REC target keeps its trailing blank; in a numeric column it is still a number.
    Cajas("FORMATO 0\nY SEXO,REC 1=10 2=20\nY CONA,REC 1=Sí 2=No");
    Exportar(s);
    ASSERT_EQ(ui.mensajes.size(), 0u) << ui.UltimoMensaje();
    ASSERT_EQ(mostrados.size(), 1u);
    auto m = CorrePython(kLeeLibro, {mostrados[0].native()});
    EXPECT_EQ(m["Matriz!A4"], "int:10");
    EXPECT_EQ(m["Matriz!A5"], "int:20");
    EXPECT_EQ(m["Matriz!B4"], "str:Sí");
    EXPECT_EQ(m["Matriz!B5"], "str:No ");
    EXPECT_EQ(m["Lista!A2"], "str:SEXO");
    EXPECT_EQ(m["Lista!B2"], "int:10");
    EXPECT_EQ(m["Lista!B4"], "int:20");
}

TEST_F(ExportacionExcel, NumerosEnterosYFueraDeRango) {
    // A whole number is one for the reader, not a fraction written "1e+05"; a
    // target past any number a cell can hold stays the text it is, never 0.
    Cajas("Y SEXO,REC 1=1e999 2=100000");
    Exportar(s);
    ASSERT_EQ(ui.mensajes.size(), 0u) << ui.UltimoMensaje();
    ASSERT_EQ(mostrados.size(), 1u);
    auto m = CorrePython(kLeeLibro, {mostrados[0].native()});
    EXPECT_EQ(m["Matriz!A4"], "str:1e999");
    EXPECT_EQ(m["Matriz!A5"], "int:100000");
}

TEST_F(ExportacionExcel, UnTextoMasLargoQueUnaCeldaSeCortaYSeDice) {
    // A recode target of 40,000 characters: the code list of the heading and
    // each case of the code show the first 32,767 (all a cell holds), and the
    // run says so once the workbook is written, before it is shown.
    Cajas("Y SEXO,REC 1=" + std::string(40000, 'x') + " 2=b");
    Exportar(s);
    ASSERT_EQ(mostrados.size(), 1u);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "3 textos de más de 32767 caracteres se cortaron a 32767, lo más que puede tener "
                                  "una celda (el primero en Matriz!A3).");
    auto m = CorrePython(kLeeLibro, {mostrados[0].native()});
    EXPECT_EQ(m["Matriz!A4"], "str:" + std::string(32767, 'x'));
}

TEST_F(ExportacionExcel, HojasCortadasEnLosLimites) {
    // The workbook of a syntax written with small limits, read back.
    const auto escribe = [&](const std::string& sintaxis, const LimitesLibro& limites, Libro& libro) {
        Cajas(sintaxis);
        PlanExcel plan;
        MatrizExcel m;
        ASSERT_TRUE(LeePlanExcel(s, plan) && PreparaMatrizExcel(s, plan, m)) << ui.UltimoMensaje();
        EscritorLibroExcel escritor(s, m.Columnas, m.Filas, plan.Opciones, limites);
        ASSERT_TRUE(RecorreFilasExcel(s, plan, m, [&](const std::vector<std::string>& fila) {
            escritor.Fila(fila);
            return true;
        }));
        const fs::path ruta = carpeta.Ruta() / "limites.xlsx";
        ASSERT_EQ(escritor.Cierra(ruta), "");
        ASSERT_EQ(AbreLibro(ruta, libro), "");
    };
    Libro libro;
    // Five sheet columns cut at four, rows at six: three cases a "Matriz" sheet,
    // the fourth going on in a further pair, each with the three heading rows.
    escribe("Y @N\nY \"USA,MUL 1\nY SEXO", LimitesLibro{4, 6}, libro);
    EXPECT_EQ(libro.NombresHojas(), (std::vector<std::string>{"Matriz", "Matriz (2)", "Matriz (3)", "Matriz (4)"}));
    for (int h : {0, 2}) {
        EXPECT_EQ(libro.HojaN(h).Texto(1, 4), "USA_3") << h;
        EXPECT_EQ(libro.HojaN(h).Texto(2, 2), "Marcas que usa") << h;
    }
    for (int h : {1, 3}) EXPECT_EQ(libro.HojaN(h).Texto(1, 1), "SEXO") << h;
    EXPECT_EQ(libro.HojaN(0).UltimaFila(), 6);
    EXPECT_EQ(libro.HojaN(0).Texto(6, 1), "3");
    EXPECT_EQ(libro.HojaN(1).Texto(4, 1), "1");
    EXPECT_EQ(libro.HojaN(2).UltimaFila(), 4);
    EXPECT_EQ(libro.HojaN(2).Texto(4, 1), "4");
    EXPECT_EQ(libro.HojaN(3).Texto(4, 1), "2");

    // The label sheets come after every "Matriz" sheet. Blank values left out of
    // "Lista" (case 1: USA_1, USA_2, SEXO; case 2: three; case 3: SEXO only; case
    // 4: USA_1 and SEXO); a case starts a new sheet when its four value columns
    // might pass the limit, so its rows never split.
    Libro lista;
    escribe("FORMATO 1\nBLANCOS 0\nY @N\nY \"USA,MUL 1\nY SEXO", LimitesLibro{4, 8}, lista);
    EXPECT_EQ(lista.NombresHojas(), (std::vector<std::string>{"Matriz", "Matriz (2)", "Etiquetas1", "Etiquetas2",
                                                              "Lista", "Lista (2)"}));
    EXPECT_EQ(lista.HojaN(4).UltimaFila(), 7);
    EXPECT_EQ(lista.HojaN(5).UltimaFila(), 4);
    EXPECT_EQ(lista.HojaN(5).Texto(2, 1), "3");
    EXPECT_EQ(lista.HojaN(5).Texto(4, 1), "4");
    EXPECT_EQ(lista.HojaN(5).Texto(1, 2), "VARIABLE");

    // Without FORMATO only Matriz; a filter no case passes leaves the headings.
    Libro vacio;
    escribe("FILTRO SEXO=3\nFORMATO 0\nY SEXO", LimitesLibro{}, vacio);
    EXPECT_EQ(vacio.NombresHojas(), (std::vector<std::string>{"Matriz", "Etiquetas1", "Etiquetas2"}));
    EXPECT_EQ(vacio.HojaN(0).UltimaFila(), 3);
    Libro solo;
    escribe("Y SEXO", LimitesLibro{}, solo);
    EXPECT_EQ(solo.NombresHojas(), (std::vector<std::string>{"Matriz"}));
}

} // namespace
} // namespace orva::prueba
