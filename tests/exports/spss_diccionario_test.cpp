// The SPSS exports over the project EXPOR as another program meets them: the
// .sav that SALIDA SPSS saves is read back whole, names with "ÿ" included, and
// refused when PSPP did not keep the dictionary as defined; texts with bytes
// that PSPP cannot read as characters; the syntax in PSPP's batch mode; a work
// folder whose name holds a line break.
#include <gtest/gtest.h>

#include "exportacion_spss.h"
#include "exports/proyecto_spss.h"
#include "imports/proyecto_sav.h"
#include "platform/estadistica_pspp.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "pspp_csv.h"
#include "syntax/archivo_sintaxis.h"

namespace orva::prueba {
namespace spss_diccionario {

class DiccionarioSpss : public ExportacionSpss {
protected:
    // The structure text with each `antes` replaced by its `despues`, the project opened again.
    void CambiaEstructura(const std::vector<std::pair<std::string, std::string>>& cambios, int32_t casos = 4,
                          const std::vector<std::tuple<int32_t, int, std::string>>& bytes = {}) {
        std::string qdx = LeeTodo(Proyecto() / "EXPORR.QDX");
        for (const auto& [antes, despues] : cambios) {
            ASSERT_NE(qdx.find(antes), std::string::npos) << antes;
            qdx = Reemplaza(qdx, antes, despues);
        }
        EscribeArchivo(Proyecto() / "EXPORR.QDX", qdx);
        Casos(casos, bytes);
    }
    // PSPP runs `sintaxis` (written to `archivo` in the folder `salida`) as a user
    // runs it, in its default mode or with `argumentos` before the file; its CSV output.
    std::string CorrePspp(const std::string& archivo, const std::string& sintaxis,
                          std::vector<std::string> argumentos = {}) {
        EscribeArchivo(salida() / archivo, sintaxis);
        Programa p;
        p.ejecutable = "pspp";
        p.argumentos = std::move(argumentos);
        for (const char* a : {"-o", "salida.csv", "-O", "format=csv", "--syntax-encoding=windows-1252"})
            p.argumentos.push_back(a);
        p.argumentos.push_back(archivo);
        p.carpeta = salida();
        const ResultadoPrograma r = EjecutaPrograma(p, true);
        EXPECT_EQ(r.codigo, 0) << archivo << "\n" << r.salida;
        EXPECT_EQ(r.salida.find("error"), std::string::npos) << archivo << "\n" << r.salida;
        return LeeTodo(salida() / "salida.csv");
    }
    // The project export of `variables` into `estudio.sps` of the folder `salida`.
    void ExportaProyecto(const std::string& variables) {
        fs::create_directories(salida());
        ASSERT_EQ(GrabaArchivoSintaxis(TextoDeRuta(Proyecto() / "EXPORexport_sps.exp"), Reemplaza(variables, "\n", "\r\n")),
                  "");
        ui.archivosElegidos = {salida() / "estudio.sps"};
        ui.mensajes.clear();
        MnuProyectoExportar(s);
    }
};

// Names with "ÿ", which PSPP writes as the byte 0xFF in a Windows-1252 file: the
// .sav is read back, and a new project is made of it.
TEST_F(DiccionarioSpss, LosNombresConYSeGuardanYElArchivoSeLee) {
    CambiaEstructura({{"NOM SEXO", "NOM ÿa"}, {"NOM EDAD", "NOM xÿ"}});
    Cajas("SALIDA SPSS\nARCHIVO datos.sav\nY ÿa\nY xÿ");
    ExportarSPSS(s);
    const fs::path sav = Proyecto() / "datos.sav";
    ASSERT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(sav));
    DiccionarioSav d;
    EXPECT_EQ(CasosSav(sav, d), (std::vector<std::string>{"1|25", "2|40", "1|.", "2|33"}));
    ASSERT_EQ(d.variables.size(), 2u);
    EXPECT_EQ(d.variables[0].nombre, "ÿa");
    EXPECT_EQ(d.variables[1].nombre, "xÿ");

    ui.mensajes.clear();
    ImportaProyectoSav(s, sav, false);
    ASSERT_EQ(s.Proyecto.NumCasos, 4) << ui.UltimoMensaje();
    const auto& e = s.Proyecto.Estructura;
    ASSERT_EQ(e.ColumnasConNombre.size(), 3u);
    EXPECT_EQ(e.NombreColumna[static_cast<size_t>(e.ColumnasConNombre[1])], "ÿa");
    EXPECT_EQ(e.NombreColumna[static_cast<size_t>(e.ColumnasConNombre[2])], "xÿ");
}

// A stand-in PSPP that runs the syntax with a change PSPP could make on its
// own: the .sav it saves does not hold the dictionary the syntax defines (a
// value label more or fewer among them, a variable fewer), and the run refuses
// it, naming the variable, as it refuses a file of other cases; it tells of the
// file that was there before only when there was one.
TEST_F(DiccionarioSpss, UnDiccionarioQuePsppNoGuardoComoSeDefinioNoReemplazaElArchivo) {
    const std::string pspp = "pspp";
    const std::string fin = ": no se guardaron los datos en " + TextoDeRuta(Proyecto() / "datos.sav");
    const std::string anterior = "; el archivo anterior quedó como estaba";
    const struct {
        std::string sed;        // the change to the syntax (a sed expression)
        std::string mensaje;
        bool hayAnterior = true;
    } casos[] = {
        {"s/^SAVE OUTFILE/RENAME VARIABLES (SEXO=VAR001).\\r\\n&/",
         "PSPP guardó la variable SEXO con el nombre VAR001"},
        {"/^variable labels  EDAD/d", "PSPP no guardó la etiqueta de la variable EDAD"},
        {"s/^variable labels  EDAD 'Edad'/variable labels  EDAD 'Otra'/", "PSPP guardó otra etiqueta de la variable EDAD"},
        {"/^   2  'Mujer'/d; s/^   1  'Hombre'/&./", "PSPP no guardó la etiqueta del valor 2 de la variable SEXO"},
        {"/^missing value EDAD/d", "PSPP no guardó los valores perdidos de la variable EDAD como se declararon"},
        {"s/^   2  'Mujer'/&\\r\\n   3  'Otro'/", "PSPP guardó una etiqueta del valor 3 de la variable SEXO que no se definió"},
        {"s/^SAVE OUTFILE/DELETE VARIABLES EDAD.\\r\\n&/",
         "PSPP guardó 1 variables de las 2 que se exportaron (no guardó EDAD)", false},
    };
    const ProgramasDePrueba programas(carpeta.Ruta());
    for (const auto& c : casos) {
        // The syntax is its last argument.
        programas.Pon("pspp", "for a; do sps=\"$a\"; done\nsed -i \"" + c.sed + "\" \"$sps\"\nPATH='" +
                                  programas.PathAnterior() + "' exec " + pspp + " \"$@\"");
        fs::remove(Proyecto() / "datos.sav");
        if (c.hayAnterior) EscribeArchivo(Proyecto() / "datos.sav", "anterior");
        Cajas("SALIDA SPSS\nARCHIVO datos.sav\nY SEXO\nY EDAD,VP 99");
        ExportarSPSS(s);
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje + fin + (c.hayAnterior ? anterior : "")) << c.sed;
        if (c.hayAnterior) EXPECT_EQ(LeeTodo(Proyecto() / "datos.sav"), "anterior") << c.sed;
        else EXPECT_FALSE(fs::exists(Proyecto() / "datos.sav")) << c.sed;
    }
    // Unchanged, the same run saves the file.
    programas.Pon("pspp", "PATH='" + programas.PathAnterior() + "' exec pspp \"$@\"");
    Cajas("SALIDA SPSS\nARCHIVO datos.sav\nY SEXO\nY EDAD,VP 99");
    ExportarSPSS(s);
    EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(Proyecto() / "datos.sav"));
}

// The five bytes that Windows-1252 leaves without a character, and DEL, in a text
// field of a project of 3,000 cases and in a label: PSPP would read each as "?"
// (or a control): every export writes a blank instead, and says where.
TEST_F(DiccionarioSpss, LosBytesSinCaracterSeEscribenComoBlancosYSeDice) {
    CambiaEstructura({{"1 Hombre", "1 Hom\x81" "bre"}}, 3000,
                     {{5, 9, "\x81\x8D"}, {8, 10, "\x8F\x90"}, {2999, 11, "\x9D\x7F"}});
    // What PSPP keeps of CIUDAD in cases 5, 8 and 2999 (the others as in the fixture).
    const std::map<int32_t, std::string> cambiadas = {{5, "C  doba"}, {8, "Sa  José"}, {2999, "Lim"}};
    const std::string lugares = "\n\nTextos con caracteres de control o sin carácter en Windows-1252, escritos con un "
                                "blanco en su lugar:\nSEXO, valor 1\nCIUDAD, caso 5\nCIUDAD, caso 8\nCIUDAD, caso 2999";
    const auto compruebaSav = [&](const fs::path& sav) {
        DiccionarioSav d;
        const std::vector<std::string> filas = CasosSav(sav, d);
        ASSERT_EQ(filas.size(), 3000u) << sav;
        for (int32_t c = 1; c <= 3000; ++c) {
            const std::string ciudad = Divide(filas[static_cast<size_t>(c - 1)], "|").at(1);
            const auto it = cambiadas.find(c);
            if (it != cambiadas.end()) ASSERT_EQ(RecortaDerecha(ciudad), it->second) << sav << " caso " << c;
            else ASSERT_EQ(ciudad.find('?'), std::string::npos) << sav << " caso " << c;
        }
        ASSERT_FALSE(d.variables[0].etiquetasValor.empty()) << sav;
        EXPECT_EQ(d.variables[0].etiquetasValor[0].etiqueta, "Hom bre") << sav;
    };
    const std::string variables = "Y SEXO\nYA CIUDAD";

    Cajas("SALIDA SPSS\nARCHIVO datos.sav\n" + variables);
    ExportarSPSS(s);
    EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(Proyecto() / "datos.sav") + lugares);
    compruebaSav(Proyecto() / "datos.sav");

    ExportaSps(variables);
    EXPECT_EQ(ui.UltimoMensaje(), "Se grabaron " + TextoDeRuta(salida() / "orva.sps") + " y " +
                                      TextoDeRuta(salida() / "orva.dat") + lugares);
    CorrePspp("guarda.sps", LeeTodo(salida() / "orva.sps") + "SAVE OUTFILE='sps.sav'.\r\n");
    compruebaSav(salida() / "sps.sav");

    ExportaProyecto(variables);
    EXPECT_EQ(ui.UltimoMensaje(), "Se generaron dos archivos: \r\n" + TextoDeRuta(salida() / "estudio.sps") +
                                      ": que contiene la sintaxis de exportación\r\n" +
                                      TextoDeRuta(salida() / "estudio.DAT") + ": que contiene los datos de DATA LIST\r\n" +
                                      Reemplaza(lugares, "\n", "\r\n").substr(2));
    CorrePspp("guarda.sps", LeeTodo(salida() / "estudio.sps") + "SAVE OUTFILE='proyecto.sav'.\r\n");
    compruebaSav(salida() / "proyecto.sav");
}

// The syntax of SALIDA SPS and of the project export, dichotomies (YB) with their
// labels included, runs in PSPP's batch mode (pspp -b, and INSERT with
// SYNTAX=BATCH), where a line that begins in column 1 starts a command.
TEST_F(DiccionarioSpss, LaSintaxisCorreEnElModoPorLotes) {
    const std::string variables = "Y SEXO\nYB \"USA,NOM marca\nY EDAD,VP 99";
    ExportaSps(variables);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    ExportaProyecto(variables);
    ASSERT_EQ(ui.UltimoMensaje().rfind("Se generaron dos archivos", 0), 0u) << ui.UltimoMensaje();
    const std::vector<std::string> etiquetas = {"Variable Value||Label", "Sexo del entrevistado|1|Hombre",
                                                "|2|Mujer",              "Marcas que usa|1|Coca",
                                                "Marcas que usa|1|Pepsi", "Marcas que usa|1|Ns/Nc"};
    for (const char* sps : {"orva.sps", "estudio.sps"}) {
        const std::string sintaxis = LeeTodo(salida() / sps);
        EXPECT_EQ(Unidas(TablaCsv(CorrePspp("lotes.sps", sintaxis + "DISPLAY DICTIONARY.\r\n", {"-b"}), "Value Labels")),
                  etiquetas)
            << sps;
        EXPECT_EQ(Unidas(TablaCsv(CorrePspp("inserta.sps", "INSERT FILE='" + std::string(sps) +
                                                                "' SYNTAX=BATCH.\r\nDISPLAY DICTIONARY.\r\n"),
                                  "Value Labels")),
                  etiquetas)
            << sps;
    }
}

// A work folder whose name holds a line break: PSPP gets the exact path of its
// data file all the same.
TEST_F(DiccionarioSpss, UnaCarpetaDeTrabajoConUnSaltoDeLinea) {
    const fs::path trabajo = carpeta.Ruta() / "tra\nbajo";
    fs::create_directories(trabajo);
    s.Proyecto.Carpetas.CarpetaTrabajo = trabajo;
    Cajas("SALIDA SPSS\nARCHIVO datos.sav\nY SEXO\nYA CIUDAD");
    ExportarSPSS(s);
    ASSERT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(Proyecto() / "datos.sav"));
    DiccionarioSav d;
    EXPECT_EQ(CasosSav(Proyecto() / "datos.sav", d),
              (std::vector<std::string>{"1|Córdoba", "2|Ñuñoa", "1|Lima", "2|San José"}));
}

} // namespace spss_diccionario
} // namespace orva::prueba
