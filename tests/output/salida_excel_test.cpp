// The Excel output of the current table and of the marked lines of the
// navigation list over the table fixture project, read back with openpyxl.
#include "output/salida_excel.h"

#include "output/comandos_salida.h"
#include "output/reglas_salida.h"
#include "output/salida_prueba.h"
#include "comun/hijo.h"
#include "tables/navegacion.h"

namespace orva::prueba {
namespace {

using Volcado = std::map<std::string, std::string>;

class Excel : public ConSalida {
protected:
    // The merges of a sheet as the reader gives them; the test fails when two overlap.
    static std::string Uniones(const Volcado& v, const std::string& hoja) {
        const std::string u = v.count(hoja + ".merges") ? v.at(hoja + ".merges") : "";
        std::vector<Rango> rangos;
        for (const auto& t : Divide(u, " "))
            if (!t.empty()) rangos.push_back(*LeeRango(t));
        for (size_t i = 0; i < rangos.size(); ++i)
            for (size_t j = i + 1; j < rangos.size(); ++j) EXPECT_FALSE(rangos[i].Cruza(rangos[j])) << u;
        return u;
    }
    static std::string En(const Volcado& v, const std::string& clave) { return v.count(clave) ? v.at(clave) : "<nada>"; }
    bool Escrito() const { return fs::exists(RutaSalida(s, 1)); }
};

TEST_F(Excel, CodigoConLetraFueraDeAsciiNombraElLibroEnUtf8) {
    s.Proyecto.CodigoProyecto = "A\xD1O24";
    Tabla("T,XN 1,YN 2");
    const ResultadoSalida r = MnuTablaExcel_Click(s);
    ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
    EXPECT_EQ(r.archivo.filename(), fs::path(u8"A\u00d1O24_salida_temporaria1.xlsx"));
    EXPECT_TRUE(fs::exists(r.archivo));
}

TEST_F(Excel, UnLibroRetenidoPorLaPlanillaNoSeReescribe) {
    for (const std::string candado : {".~lock.TABLA_salida_temporaria1.xlsx#", "~$TABLA_salida_temporaria1.xlsx"}) {
        const fs::path retenido = RutaSalida(s, 1);
        EscribeArchivo(retenido, "abierto");
        EscribeArchivo(retenido.parent_path() / candado, "x");
        Tabla("T,XN 1,YN 2");
        const ResultadoSalida r = MnuTablaExcel_Click(s);
        ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
        EXPECT_EQ(r.archivo, RutaSalida(s, 2)) << candado;
        EXPECT_EQ(LeeTodo(retenido), "abierto");
        EXPECT_EQ(VuelcaLibro(r.archivo).at("hojas"), "1");
        fs::remove(retenido.parent_path() / candado);
        fs::remove(r.archivo);
    }
}

// A grid inside nested filters: each column is headed by the titles of all
// the filters around it, lines each head shares with the one before it. The
// workbook gets every head whole.
TEST_F(Excel, LasCabezasDeUnaGrillaEntreFiltrosAnidadosSalenEnteras) {
    s.Ventana.Cajas[1].Text = "CG G,TX m\r\n{F SEXO=1;Y 3;'1/30'}\r\nFG";
    GeneraMenuNavegacion(s);
    const auto& f = s.Tablas.Navegacion;
    const auto g = std::find_if(f.begin(), f.end(), [](const FilaNavegacion& r) { return r.Comando.starts_with("G,"); });
    ASSERT_NE(g, f.end());
    CargaGrilla(s, ComandoDeFila(*g));
    ProcesaTabla(s);
    ConstruyeTabla(s);
    ASSERT_EQ(s.MensajeError, "");
    const Celdas& t = s.Tablas.Cuadro.CeldasCuadro;
    ASSERT_TRUE(t(1, 2, 32).Compartido());
    const ResultadoSalida r = MnuTablaExcel_Click(s);
    ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
    const Volcado v = VuelcaLibro(r.archivo);
    for (const auto& [columna, item] : {std::pair{"D", 1}, {"E", 2}, {"AG", 30}}) {
        const std::string cabeza = t(1, 2, item + 2).Copia();
        EXPECT_EQ(CuentaSaltos(cabeza), static_cast<size_t>(item)) << cabeza;   // a line for each filter
        EXPECT_EQ(En(v, std::string("1!") + columna + "2"), "str:" + Reemplaza(cabeza, "\n", "\\n")) << item;
    }
}

TEST_F(Excel, TablaActualConFormatoImpresionYApertura) {
    s.Tablas.OpcionesGenerales += ",COLORF 65535(NOMY=Joven)255(NUM=0/45),COLORL 16711680(NOMX=Mujer)";
    s.Proyecto.TituloEstudio = "Marcas & Co";
    Tabla("T,XN 1,YN 2");
    const ResultadoSalida r = MnuTablaExcel_Click(s);
    ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(r.archivo, s.Proyecto.Carpetas.CarpetaSalidas / "TABLA_salida_temporaria1.xlsx");
    EXPECT_EQ(ui.paneles[3], "Preparado. Libro grabado en " + r.archivo.native());
    EXPECT_EQ(ui.paneles[4], "");
    EXPECT_EQ(Abiertos(), r.archivo.native() + "\n");

    const Volcado v = VuelcaLibro(r.archivo);
    EXPECT_EQ(En(v, "hojas"), "1");
    // Numbers as numbers, several lines and labels as texts; the dots of column A white.
    EXPECT_EQ(En(v, "1!B3"), "str:TOTAL");
    EXPECT_EQ(En(v, "1!C3"), "str:12\\n100.0");
    EXPECT_EQ(En(v, "1!C5"), "float:41.7");
    EXPECT_EQ(En(v, "1!D7"), "int:20");
    EXPECT_EQ(En(v, "1!D1"), "str:Sexo");
    EXPECT_EQ(En(v, "1!E2"), "str:Mujer");
    EXPECT_EQ(En(v, "1!A5"), "str:.\\n.\\n.");
    EXPECT_EQ(En(v, "1!A5.letra"), "FFFFFFFF");
    EXPECT_EQ(Uniones(v, "1"), "B1:C1 B4:C4 D1:E1 D4:E4");
    // Fills: the first rule that matches wins (Joven's 40 stays yellow), the label cell too.
    EXPECT_EQ(En(v, "1!B5.fondo"), "FFFFFF00");
    EXPECT_EQ(En(v, "1!D5.fondo"), "FFFFFF00");
    EXPECT_EQ(En(v, "1!C6.fondo"), "FFFF0000");
    EXPECT_EQ(En(v, "1!D7.fondo"), "FFFF0000");
    EXPECT_EQ(En(v, "1!C3.fondo"), "<nada>");   // count and percentage: never a number
    EXPECT_EQ(En(v, "1!D6.borde_top"), "thin");
    // Letters: the column of Mujer from row 2 down, never row 1.
    EXPECT_EQ(En(v, "1!E2.letra"), "FF0000FF");
    EXPECT_EQ(En(v, "1!E7.letra"), "FF0000FF");
    EXPECT_EQ(En(v, "1!E1.letra"), "<nada>");
    EXPECT_EQ(En(v, "1!D1.negrita"), "1");
    EXPECT_EQ(En(v, "1!B4.negrita"), "1");
    EXPECT_EQ(En(v, "1!B5.negrita"), "<nada>");
    EXPECT_EQ(En(v, "1!C3.borde_right"), "thin");
    EXPECT_EQ(En(v, "1!D4.borde_left"), "thin/FFFFFFFF");
    EXPECT_EQ(En(v, "1.alto1"), "55.0");
    EXPECT_EQ(En(v, "1.alto4"), "40.0");
    EXPECT_EQ(En(v, "1.alto5"), "38.25");
    // Printing.
    EXPECT_EQ(En(v, "1.papel"), "5");
    EXPECT_EQ(En(v, "1.orientacion"), "portrait");
    EXPECT_EQ(En(v, "1.escala"), "75");
    EXPECT_EQ(En(v, "1.orden"), "overThenDown");
    EXPECT_EQ(En(v, "1.margenes"), "2.50,1.00,2.00,2.00,1.00,0.50");
    EXPECT_EQ(En(v, "1.titulos"), "$1:$2;$A:$C");
    EXPECT_EQ(En(v, "1.cuadricula"), "True");
    EXPECT_EQ(En(v, "1.encabezado"), "&UMarcas && Co&U");
    EXPECT_EQ(En(v, "1.pie"), "&D - (&P)");
    EXPECT_EQ(En(v, "1.zoom"), "80");
    EXPECT_EQ(En(v, "1.saltos"), "");
}

TEST_F(Excel, UnaComillaDeUnaEtiquetaSeVeUnaVez) {
    // The labels of column 1 (Hombre, Mujer) with quotes in them.
    std::string& etiquetas = s.Proyecto.Estructura.EtiquetasCodigos[1];
    ASSERT_NE(etiquetas.find("Mujer"), std::string::npos) << etiquetas;
    etiquetas = Reemplaza(Reemplaza(etiquetas, "Mujer", "Mu\"jer\""), "Hombre", "\"\"Hombre");
    Tabla("T,XN 1,YN 2");
    const ResultadoSalida r = MnuTablaExcel_Click(s);
    ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
    const Volcado v = VuelcaLibro(r.archivo);
    EXPECT_EQ(En(v, "1!E2"), "str:Mu\"jer\"");
    EXPECT_EQ(En(v, "1!D2"), "str:\"\"Hombre");
}

TEST_F(Excel, UnaEtiquetaLargaNoSeCortaALasLineasDeLaFila) {
    // The row of Joven has three lines (its dots); a label that wraps to more in
    // column B keeps no height, so the spreadsheet program fits the row to it.
    std::string& etiquetas = s.Proyecto.Estructura.EtiquetasCodigos[2];
    ASSERT_NE(etiquetas.find("Joven"), std::string::npos) << etiquetas;
    const std::string larga =
        "Joven que vive en una ciudad de mas de cien mil habitantes y que trabaja fuera de su casa";
    etiquetas = Reemplaza(etiquetas, "Joven", larga);
    Tabla("T,XN 1,YN 2");
    const ResultadoSalida r = MnuTablaExcel_Click(s);
    ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
    const Volcado v = VuelcaLibro(r.archivo);
    EXPECT_EQ(En(v, "1!B5"), "str:" + larga);
    EXPECT_EQ(En(v, "1.alto5"), "<nada>");
    // The rows that fit keep the height of their lines.
    EXPECT_EQ(En(v, "1.alto6"), "38.25");
    EXPECT_EQ(En(v, "1.alto1"), "55.0");
}

TEST_F(Excel, PapelYOrientacionDeLasOpcionesGenerales) {
    struct Caso {
        std::string opciones, papel, orientacion;
    } casos[] = {{",PAPEL 2,ORIENTACION 2", "9", "landscape"}, {",PAPEL 3,ORIENTACION 1", "1", "portrait"},
                 {",PAPEL 7,ORIENTACION 0", "5", "portrait"},
                 // Past every choice, past an int: none of them.
                 {",PAPEL 1e30,ORIENTACION -4294967298", "5", "portrait"}};
    for (const Caso& c : casos) {
        s.Tablas.OpcionesGenerales = c.opciones + OpcionesGeneralesIniciales;
        Tabla("T,XN 1,YN 2");
        const ResultadoSalida r = MnuTablaExcel_Click(s);
        ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
        const Volcado v = VuelcaLibro(r.archivo);
        EXPECT_EQ(En(v, "1.papel"), c.papel) << c.opciones;
        EXPECT_EQ(En(v, "1.orientacion"), c.orientacion) << c.opciones;
    }
}

TEST_F(Excel, PropiedadesNoPredeterminadasPreguntanAntes) {
    Tabla("T,XN 1,YN 2");
    struct Caso {
        std::string propiedades, pregunta;
    } casos[] = {{",pondera 0", "\nLa ponderación está desactivada\n¿ Continúa ?"},
                 {",AVH 2,PONDERA 0",
                  "Las propiedades de la tabla no son las predeterminadas\nLa ponderación está desactivada\n¿ Continúa ?"},
                 {",AVH 2", "Las propiedades de la tabla no son las predeterminadas\n¿ Continúa ?"}};
    for (const Caso& c : casos) {
        s.Tablas.PropiedadesTabla = c.propiedades;
        ui.mensajes.clear();
        ui.respuestas = {Respuesta::No};
        EXPECT_FALSE(MnuTablaExcel_Click(s).completa);
        ASSERT_EQ(ui.mensajes.size(), 1u);
        EXPECT_EQ(ui.mensajes[0].texto, c.pregunta);
        EXPECT_EQ(ui.mensajes[0].botones, Botones::SiNo);
        EXPECT_FALSE(Escrito());
    }
    s.Tablas.PropiedadesTabla.clear();
    ui.mensajes.clear();
    // A refusal an earlier command left behind does not stop the output.
    s.MensajeError = "Esto no es una variable";
    EXPECT_TRUE(MnuTablaExcel_Click(s).completa);
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(Excel, UnaReglaMalaSeRechazaAntesDeEscribirNada) {
    struct Caso {
        std::string opcion, mensaje;
    } casos[] = {
        {",COLORF 255(NUM=a/10)", "Regla no válida en COLORF: 255(NUM=a/10)"},
        {",COLORF 255(NUM=5)", "Regla no válida en COLORF: 255(NUM=5)"},
        {",COLORF rojo(NOMY=Total)", "Regla no válida en COLORF: rojo(NOMY=Total)"},
        {",COLORF 255(NUMERO=1/2)", "Regla no válida en COLORF: 255(NUMERO=1/2)"},
        {",COLORL 255(NOMY=Total)255(NOMX=Hombre", "Regla no válida en COLORL: 255(NOMX=Hombre"},
        {",FORMU SUMA2/4(NOMY=Edad)", "Regla no válida en FORMU: SUMA2/4(NOMY=Edad)"},
        {",FORMU PROMEDIO(NOMY=Edad)", "Regla no válida en FORMU: PROMEDIO(NOMY=Edad)"},
        {",FORMU PROMEDIO2/4(NUM=Edad)", "Regla no válida en FORMU: PROMEDIO2/4(NUM=Edad)"},
    };
    for (const Caso& c : casos) {
        s.Tablas.OpcionesGenerales = c.opcion + OpcionesGeneralesIniciales;
        Tabla("T,XN 1,YN 2");
        ui.mensajes.clear();
        const ResultadoSalida r = MnuTablaExcel_Click(s);
        EXPECT_FALSE(r.completa);
        EXPECT_EQ(ui.UltimoMensaje().rfind(c.mensaje, 0), 0u) << ui.UltimoMensaje();
        EXPECT_EQ(ui.paneles[3].rfind("Preparado", 0), std::string::npos);
        EXPECT_FALSE(Escrito()) << c.opcion;
        EXPECT_EQ(Abiertos(false), "");
        s.MensajeError.clear();
    }
}

TEST_F(Excel, UnResultadoQueNoSePuedeGrabarEsUnError) {
    // A folder in the place of the result: the rename onto it fails.
    fs::create_directories(RutaSalida(s, 1) / "ocupado");
    Tabla("T,XN 1,YN 2");
    EXPECT_FALSE(MnuTablaExcel_Click(s).completa);
    EXPECT_EQ(ui.UltimoMensaje().rfind("No fue posible completar el proceso de exportación\n", 0), 0u) << ui.UltimoMensaje();
    // The status bar ends with the reason too.
    EXPECT_EQ(ui.paneles[3], ui.UltimoMensaje());
    EXPECT_EQ(ui.paneles[4], "");
    EXPECT_EQ(Abiertos(false), "");
}

// A workbook that the file-size limit cuts short is told in Spanish, naming
// the file and the cause the system gave, not with the library's own text.
TEST_F(Excel, UnLibroQueNoCabeDiceLaCausa) {
    Tabla("T,XN 1,YN 2");
    const SalidaHijo r = EnHijo([] {}, [&] {
        LimiteArchivos limite(2000);
        const bool completa = MnuTablaExcel_Click(s).completa;
        return (completa ? "completa\n" : "") + ui.UltimoMensaje();
    });
    ASSERT_TRUE(r.respondio) << r.como;
    EXPECT_EQ(r.texto, "No fue posible completar el proceso de exportación\nNo se pudo grabar el libro " +
                           TextoExactoDeRuta(RutaSalida(s, 1)) + ": El archivo superaría el tamaño máximo permitido");
    EXPECT_FALSE(Escrito());
}

TEST_F(Excel, FormulasDePromedio) {
    std::vector<ReglaFormula> f;
    struct Caso {
        std::string valor, formula;
        TipoRegla tipo;
    } casos[] = {{"PROMEDIO2/4(NOMY=Media) ", "=AVERAGE(R[2]C:R[4]C)", TipoRegla::NomY},
                 {"PROMEDIO1/3(NOMX=Media) ", "=AVERAGE(RC[1]:RC[3])", TipoRegla::NomX},
                 {"PROMEDIO1 3(NOMY=Media) ", "=AVERAGE(R[1]C,R[3]C)", TipoRegla::NomY}};
    for (const Caso& c : casos) {
        ASSERT_EQ(LeeReglasFormula(s, c.valor, f), "") << c.valor;
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].formula, c.formula);
        EXPECT_EQ(f[0].tipo, c.tipo);
        EXPECT_EQ(f[0].texto, "Media");
    }
    // In the sheet: the figures of the rows of Joven from column C on; the label stays.
    s.Tablas.OpcionesGenerales += ",FORMU PROMEDIO1/2(NOMY=Joven)";
    Tabla("T,XN 1,YN 2");
    const ResultadoSalida r = MnuTablaExcel_Click(s);
    ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
    const Volcado v = VuelcaLibro(r.archivo);
    EXPECT_EQ(En(v, "1!B5"), "str:Joven");
    EXPECT_EQ(En(v, "1!C5"), "str:=AVERAGE(C6:C7)");
    EXPECT_EQ(En(v, "1!E5"), "str:=AVERAGE(E6:E7)");
    EXPECT_EQ(En(v, "1!E5.formula"), "1");
    EXPECT_EQ(En(v, "1!C6"), "float:33.3");
}

TEST_F(Excel, DiferenciasSignificativasSegunMD) {
    // Knowing brand A by age, each column tested against the rest: one cell differs (D5).
    struct Caso {
        std::string md, borde, fondo;
    } casos[] = {{"0", "<nada>", "<nada>"}, {"1", "double", "<nada>"}, {"13434879", "thin", "FFFFFFCC"},
                 {"1e30", "<nada>", "<nada>"}};   // past every colour: no mark
    for (const Caso& c : casos) {
        s.Tablas.OpcionesGenerales = ",MD " + c.md + ",TEST 1,BASETEST 1" + OpcionesGeneralesIniciales;
        Tabla("T,XN 2,YN 3");
        ASSERT_NE(s.Tablas.Cuadro.CeldasCuadro(0, 5, 3).find("*DF"), std::string::npos);
        const ResultadoSalida r = MnuTablaExcel_Click(s);
        ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
        const Volcado v = VuelcaLibro(r.archivo);
        EXPECT_EQ(En(v, "1!D5.borde_left"), c.borde) << c.md;
        EXPECT_EQ(En(v, "1!D5.borde_bottom"), c.borde) << c.md;
        EXPECT_EQ(En(v, "1!D5.fondo"), c.fondo) << c.md;
        EXPECT_EQ(En(v, "1!C5.fondo"), "<nada>") << c.md;
    }
}

TEST_F(Excel, LinealLibroConIndiceYBaseMinima) {
    // A text that looks like a formula stays a text.
    s.Proyecto.TituloEstudio = "=1+1 Estudio";
    Tabla("T,XN 1,YN 2");
    Navegacion({"YN 2", "XN 1", "YN 3", "XFIN", "YN 3", "T,XN 1,YN 2", "YN 4"}, {0, 1, 2, 3, 4, 5});
    ui.textos = {"0"};
    const ResultadoSalida r = MnuVariablesProcesoLinealLibro_Click(s);
    ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
    EXPECT_EQ(ui.preguntasTexto, (std::vector<std::string>{"Exportar tablas con base mayor o igual que"}));
    EXPECT_EQ(ui.defectosTexto, (std::vector<std::string>{"0"}));
    const Volcado v = VuelcaLibro(r.archivo);
    EXPECT_EQ(En(v, "hojas"), "Índice,1,2");
    EXPECT_EQ(En(v, "Índice!A1"), "str:=1+1 Estudio");
    EXPECT_EQ(En(v, "Índice!A1.formula"), "<nada>");
    EXPECT_EQ(En(v, "Índice!A1.negrita"), "1");
    EXPECT_EQ(En(v, "Índice.alto1"), "20.0");
    EXPECT_EQ(En(v, "Índice.alto2"), "5.0");   // no filter: the separator follows the title
    EXPECT_EQ(En(v, "Índice!A2.borde_top"), "thin");
    EXPECT_EQ(En(v, "Índice!A3"), "str:TOTAL");
    EXPECT_EQ(En(v, "Índice!A3.letra"), "FFFF0000");
    EXPECT_EQ(En(v, "Índice!A4"), "str:Edad");
    EXPECT_EQ(En(v, "Índice!A4.vinculo"), "'1'!B2");
    EXPECT_EQ(En(v, "Índice!A4.sangria"), "2");
    EXPECT_EQ(En(v, "Índice!A5"), "str:Conoce marca A");
    EXPECT_EQ(En(v, "Índice!A5.vinculo"), "'2'!B2");
    EXPECT_EQ(En(v, "Índice!A6"), "<nada>");
    EXPECT_EQ(En(v, "1!B4"), "str:Edad");
    EXPECT_EQ(En(v, "2!B4"), "str:Conoce marca A");
    EXPECT_EQ(En(v, "2.orden"), "None");   // down, then over: the files' default
    Uniones(v, "1");
    Uniones(v, "2");

    // A base above every table's: no sheet, and a message of its own; a bad answer asks again.
    fs::remove(RutaSalida(s, 1));
    ui.mensajes.clear();
    ui.textos = {"-1", "13"};
    EXPECT_FALSE(MnuVariablesProcesoLinealLibro_Click(s).completa);
    ASSERT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(ui.mensajes[0].texto, "La base mínima debe ser positiva y menor que 9999");
    EXPECT_EQ(ui.mensajes[1].texto.rfind("NO HAY TABLAS PARA EXPORTAR", 0), 0u);
    EXPECT_FALSE(Escrito());
    // An empty answer ends the command.
    ui.mensajes.clear();
    ui.textos = {""};
    EXPECT_FALSE(MnuVariablesProcesoLinealLibro_Click(s).completa);
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(Excel, BaseMinimaTecleada) {
    struct Caso {
        std::string texto;
        bool valida;
        int16_t base;
    } casos[] = {{"0", true, 0},     {"9999", true, 9999}, {"12.5", true, 12}, {"13.5", true, 14},
                 {"10000", false, 0}, {"-1", false, 0},    {"diez", false, 0}, {"1e3", true, 1000}};
    for (const Caso& c : casos) {
        int16_t b = -5;
        EXPECT_EQ(LeeBaseMinima(c.texto, b), c.valida) << c.texto;
        if (c.valida) {
            EXPECT_EQ(b, c.base) << c.texto;
        }
    }
}

TEST_F(Excel, LinealHojaUnicaPoneLasTablasUnaBajoOtra) {
    Tabla("T,XN 1,YN 2");
    Navegacion({"YN 2", "YN 3"}, {0, 1});
    const ResultadoSalida r = MnuVariablesProcesoLinealHoja_Click(s);
    ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
    const Volcado v = VuelcaLibro(r.archivo);
    EXPECT_EQ(En(v, "hojas"), "1");
    // The second table starts at its base row: the header rows are written once.
    EXPECT_EQ(En(v, "1!B7"), "str:Mayor");
    EXPECT_EQ(En(v, "1!B8"), "str:TOTAL");
    EXPECT_EQ(En(v, "1!B9"), "str:Conoce marca A");
    EXPECT_EQ(En(v, "1!D10"), "int:60");
    EXPECT_EQ(En(v, "1.saltos"), "7");
    EXPECT_EQ(En(v, "1!A8.borde_top"), "thick/FF0000FF");
    EXPECT_EQ(En(v, "1!E8.borde_top"), "thick/FF0000FF");
    EXPECT_EQ(En(v, "1!A3.borde_top"), "<nada>");
    EXPECT_EQ(En(v, "1.orden"), "None");   // down, then over: the files' default
    Uniones(v, "1");

    // Nothing to count: the run says so and writes nothing.
    fs::remove(r.archivo);
    ui.mensajes.clear();
    Navegacion({"XN 1", "YN 2", "XFIN", "T,XN 1,YN 2"}, {0, 1, 2, 3});
    EXPECT_FALSE(MnuVariablesProcesoLinealHoja_Click(s).completa);
    EXPECT_EQ(ui.UltimoMensaje(), "NO HAY EJES PARA CALCULAR\nCONTROLE QUE EL COMIENZO DE LA SELECCIÓN SEA UN EJE Y");
    EXPECT_FALSE(Escrito());

    // A minimum column base cannot hold for tables of one sheet.
    s.Tablas.OpcionesGenerales = ",LIMCAB 0" + OpcionesGeneralesIniciales;
    Tabla("T,XN 1,YN 2");
    ASSERT_EQ(s.Tablas.Cuadro.LimiteCabeceraActivo, 1);
    ui.mensajes.clear();
    Navegacion({"YN 3"}, {0});
    EXPECT_FALSE(MnuVariablesProcesoLinealHoja_Click(s).completa);
    EXPECT_EQ(ui.UltimoMensaje(), "YN 3\nNO SE PUEDE PONER LIMCAB EN UN PROCESO LINEAL DE HOJA ÚNICA");
    EXPECT_FALSE(Escrito());
}

TEST_F(Excel, EspecialJuntaLosBloquesXYLasTablas) {
    Navegacion({"XN 1", "YN 2", "YN 3", "XFIN", "YN 2", "T,XN 2,YN 1", "G,TX Marcas,TY Conoce,YN 3,YN 5,YN 7"},
               {0, 1, 2, 3, 4, 5, 6});
    const ResultadoSalida r = MnuVariablesProcesoEspecial_Click(s);
    ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
    const Volcado v = VuelcaLibro(r.archivo);
    EXPECT_EQ(En(v, "hojas"), "1,2,3");
    EXPECT_EQ(En(v, "3!D1"), "str:Marcas ");   // the grid's X title as the grid loader writes it
    EXPECT_EQ(En(v, "1!D2"), "str:Hombre");
    EXPECT_EQ(En(v, "1!B4"), "str:Edad");
    EXPECT_EQ(En(v, "1!B9"), "str:Conoce marca A");
    EXPECT_EQ(En(v, "2!B4"), "str:Sexo");
    EXPECT_EQ(En(v, "2!D2"), "str:Joven");

    // A second X line before XFIN stops the run with that line.
    fs::remove(r.archivo);
    ui.mensajes.clear();
    Navegacion({"XN 1", "YN 2", "XN 2", "YN 3"}, {0, 1, 2, 3});
    EXPECT_FALSE(MnuVariablesProcesoEspecial_Click(s).completa);
    EXPECT_EQ(ui.UltimoMensaje(), "XN 2\nX NO CERRADA CON XFIN");
    EXPECT_FALSE(Escrito());
    // XFIN first ends the run: nothing was gathered.
    ui.mensajes.clear();
    s.MensajeError.clear();
    Navegacion({"XFIN", "T,XN 1,YN 2"}, {0, 1});
    EXPECT_FALSE(MnuVariablesProcesoEspecial_Click(s).completa);
    EXPECT_EQ(ui.UltimoMensaje().rfind("NO HAY TABLAS PARA EXPORTAR", 0), 0u);
    EXPECT_FALSE(Escrito());
}

} // namespace
} // namespace orva::prueba
