// What PSPP reads of the SPSS exports, read back from PSPP itself: every record
// whole whatever its text fields hold, the syntax in PSPP's default mode as well,
// the files at paths that Windows-1252 cannot name, the special variables beside
// variables named with their letters, and the labels the .sav cannot keep whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include "exportacion_spss.h"
#include "exports/proyecto_spss.h"
#include "platform/estadistica_pspp.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "pspp_csv.h"
#include "syntax/archivo_sintaxis.h"

namespace orva::prueba {
namespace {

// The fixture's four cases as SEXO|CIUDAD|EDAD.
const std::string kCasos[] = {"1|Córdoba|25", "2|Ñuñoa|40", "1|Lima|.", "2|San José|33"};

// What the notice of the exports says of the line feed and the NUL.
const std::string kBlanqueados = "\n\nTextos con caracteres de control o sin carácter en Windows-1252, escritos con un "
                                 "blanco en su lugar:\nCIUDAD, caso 5\nCIUDAD, caso 8";

// What case c (from 1) of a project made by Casos() holds, the line feed of case 5
// and the NUL of case 8 (CIUDAD) read as blanks.
std::string CasoEsperado(int32_t c) {
    if (c == 5) return "1|Có doba|25";
    if (c == 8) return "2|S n José|33";
    return kCasos[(c - 1) % 4];
}

class LecturaPspp : public ExportacionSpss {
protected:
    // 3,000 cases; a line feed in CIUDAD of case 5 and a NUL in that of case 8.
    void CasosConControles() { Casos(3000, {{5, 10, "\n"}, {8, 9, std::string(1, '\0')}}); }
    // Every case of the .sav as read back, against CasoEsperado.
    void CompruebaCasos(const fs::path& sav) {
        DiccionarioSav d;
        const std::vector<std::string> filas = CasosSav(sav, d);
        ASSERT_EQ(filas.size(), 3000u) << sav;
        for (int32_t c = 1; c <= 3000; ++c)
            ASSERT_EQ(filas[static_cast<size_t>(c - 1)], CasoEsperado(c)) << "caso " << c;
    }
    // The structure text with `nombre` in place of the name `antes`, the project opened again.
    void Renombra(const std::vector<std::pair<std::string, std::string>>& cambios) {
        std::string qdx = LeeTodo(Proyecto() / "EXPORR.QDX");
        for (const auto& [antes, nombre] : cambios) qdx = Reemplaza(qdx, antes, nombre);
        EscribeArchivo(Proyecto() / "EXPORR.QDX", qdx);
        Casos(4);
    }
};

TEST_F(LecturaPspp, UnSaltoDeLineaOUnNulEnUnCampoDeTextoNoPartenElCaso) {
    CasosConControles();
    EscribeArchivo(Proyecto() / "datos.sav", "anterior");
    Cajas("SALIDA SPSS\nARCHIVO datos.sav\nY SEXO\nYA CIUDAD\nY EDAD");
    ExportarSPSS(s);
    ASSERT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(Proyecto() / "datos.sav") + kBlanqueados);
    CompruebaCasos(Proyecto() / "datos.sav");
}

// A .sav that does not hold the cases written is not taken for the data, whatever
// made PSPP read them otherwise: here a stand-in PSPP that saves a file of one case.
TEST_F(LecturaPspp, UnArchivoConOtrosCasosNoReemplazaElAnterior) {
    DiccionarioSav d;
    d.variables.resize(1);
    d.variables[0].nombre = "SEXO";
    ASSERT_EQ(GrabaSav(carpeta.Ruta() / "uno.sav", d, 1,
                       [](long, std::vector<ValorSav>& v) { v = {ValorSav::Numero(1)}; }),
              "");
    EscribeArchivo(Proyecto() / "datos.sav", "anterior");
    // The syntax is its last argument; the file to save, what its SAVE names.
    ExportaConPspp("for a; do sps=\"$a\"; done\n"
                   "destino=$(sed -n \"s/^SAVE OUTFILE='\\(.*\\)'\\/COMPRESSED\\.$/\\1/p\" \"$sps\")\n"
                   "cp '" + (carpeta.Ruta() / "uno.sav").native() + "' \"$destino\"");
    EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó 1 casos de los 4 que se exportaron: no se guardaron los datos en " +
                                      TextoDeRuta(Proyecto() / "datos.sav") + "; el archivo anterior quedó como estaba");
    EXPECT_NE(ui.paneles[3], "Preparado");
    EXPECT_EQ(LeeTodo(Proyecto() / "datos.sav"), "anterior");
}

// The syntax that SALIDA SPS and the project export write for the user runs in
// `pspp` as it comes, fields named like commands included, and saves every case.
TEST_F(LecturaPspp, LaSintaxisEscritaCorreEnElModoPorDefectoDePspp) {
    CasosConControles();
    const std::string variables = "Y SEXO,NOM weight\nYA CIUDAD,NOM title\nY EDAD,NOM n\nY 16,NOM filter\n"
                                  "Y 17,NOM validatedata\nY 18,NOM aggregate";
    ExportaSps(variables);
    // The text field is named title here.
    const std::string blanqueados = Reemplaza(kBlanqueados, "CIUDAD", "title");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "Se grabaron " + TextoDeRuta(salida() / "orva.sps") + " y " +
                                      TextoDeRuta(salida() / "orva.dat") + blanqueados);
    ASSERT_EQ(GrabaArchivoSintaxis(TextoDeRuta(Proyecto() / "EXPORexport_sps.exp"), Reemplaza(variables, "\n", "\r\n")), "");
    ui.archivosElegidos = {salida() / "estudio.sps"};
    MnuProyectoExportar(s);
    ASSERT_EQ(ui.UltimoMensaje().rfind("Se generaron dos archivos", 0), 0u) << ui.UltimoMensaje();
    const std::string lineas = Reemplaza(blanqueados, "\n", "\r\n").substr(2);
    EXPECT_EQ(ui.UltimoMensaje().substr(ui.UltimoMensaje().size() - lineas.size()), lineas);

    for (const char* sps : {"orva.sps", "estudio.sps"}) {
        const fs::path guion = salida() / (std::string("guarda_") + sps);
        EscribeArchivo(guion, LeeTodo(salida() / sps) + "SAVE OUTFILE='guardado.sav'.\r\n");
        const ResultadoPrograma r = CorrePsppComoUsuario(guion, salida() / "guardado.csv");
        ASSERT_EQ(r.codigo, 0) << sps << "\n" << r.salida;
        DiccionarioSav d;
        const std::vector<std::string> filas = CasosSav(salida() / "guardado.sav", d);
        ASSERT_EQ(filas.size(), 3000u) << sps;
        std::string nombres;
        for (const VariableSav& v : d.variables) nombres += v.nombre + "|";
        EXPECT_EQ(nombres, "weight|title|n|filter|validatedata|aggregate|") << sps;
        // weight, title and n hold SEXO, CIUDAD and EDAD.
        for (int32_t c = 1; c <= 3000; ++c) {
            const std::vector<std::string> valores = Divide(filas[static_cast<size_t>(c - 1)], "|");
            ASSERT_EQ(valores[0] + "|" + valores[1] + "|" + valores[2], CasoEsperado(c)) << sps << " caso " << c;
        }
        fs::remove(salida() / "guardado.sav");
    }
}

// PSPP is handed the exact paths of its files: a work folder and a project folder
// named with a character that Windows-1252 lacks, and a work folder given relative
// to the program's folder (as a relative TMPDIR gives it).
TEST_F(LecturaPspp, PsppRecibeLasRutasExactas) {
    const fs::path lodz = carpeta.Ruta() / fs::path(u8"\u0141\u00f3d\u017a");
    fs::create_directories(lodz / "trabajo");
    fs::copy(Proyecto(), lodz / "EXPOR", fs::copy_options::recursive);
    ASSERT_TRUE(AbreProyectoDe(s, lodz / "EXPOR", "EXPOR")) << s.MensajeError;
    s.Ventana.ProcesoActual = 3;
    s.Proyecto.Carpetas.CarpetaTrabajo = lodz / "trabajo";
    Cajas("SALIDA SPSS\nARCHIVO datos.sav\nY SEXO\nYA CIUDAD");
    ExportarSPSS(s);
    EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoExactoDeRuta(lodz / "EXPOR" / "datos.sav"));
    DiccionarioSav d;
    if (fs::exists(lodz / "EXPOR" / "datos.sav"))
        EXPECT_EQ(CasosSav(lodz / "EXPOR" / "datos.sav", d),
                  (std::vector<std::string>{"1|Córdoba", "2|Ñuñoa", "1|Lima", "2|San José"}));

    const fs::path antes = fs::current_path();
    fs::current_path(carpeta.Ruta());
    fs::create_directories("relativa");
    s.Proyecto.Carpetas.CarpetaTrabajo = "relativa";
    Cajas("SALIDA SPSS\nARCHIVO otros.sav\nY SEXO");
    ExportarSPSS(s);
    fs::current_path(antes);
    EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoExactoDeRuta(lodz / "EXPOR" / "otros.sav"));
    if (fs::exists(lodz / "EXPOR" / "otros.sav"))
        EXPECT_EQ(CasosSav(lodz / "EXPOR" / "otros.sav", d), (std::vector<std::string>{"1", "2", "1", "2"}));
}

// "Y @N" and "Y @W" name the case number and the weight, also in a project whose
// variables are named n and w.
TEST_F(LecturaPspp, LasVariablesEspecialesJuntoAVariablesConSusLetras) {
    Renombra({{"NOM EDAD", "NOM n"}, {"NOM CONA", "NOM w"}});
    ExportaSps("Y @N\nY @W\nY n\nY w");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EscribeArchivo(salida() / "lista.sps", LeeTodo(salida() / "orva.sps") + "LIST.\r\n");
    const ResultadoPspp r = EjecutaSintaxisPspp(salida() / "lista.sps", salida() / "lista.csv");
    ASSERT_EQ(r.error, "") << r.salida;
    EXPECT_EQ(Unidas(TablaCsv(LeeTodo(salida() / "lista.csv"), "Data List")),
              (std::vector<std::string>{"Caso|Peso|n|w", "1|0|25|1", "2|2|40|2", "3|0|.|1", "4|0|33|2"}));
}

// The .sav keeps 255 characters of a label: the longer ones are cut there, and
// the notice of the run says which.
TEST_F(LecturaPspp, LasEtiquetasLargasSeRecortanYSeDice) {
    const std::string larga = "Opinión " + std::string(300, 'x');
    Renombra({{"1 Hombre", "1 " + larga}});
    Cajas("SALIDA SPSS\nARCHIVO datos.sav\nY SEXO,T Título " + std::string(300, 'y') + "\nY EDAD");
    ExportarSPSS(s);
    EXPECT_EQ(ui.UltimoMensaje(), "PSPP guardó los datos en " + TextoDeRuta(Proyecto() / "datos.sav") +
                                      "\n\nEtiquetas de más de 255 caracteres, recortadas a 255 en el archivo:"
                                      "\nSEXO\nSEXO, valor 1");
    DiccionarioSav d;
    ASSERT_EQ(CasosSav(Proyecto() / "datos.sav", d).size(), 4u);
    EXPECT_EQ(d.variables[0].etiqueta, ("Título " + std::string(300, 'y')).substr(0, 255));
    ASSERT_EQ(d.variables[0].etiquetasValor.size(), 2u);
    EXPECT_EQ(d.variables[0].etiquetasValor[0].etiqueta, larga.substr(0, 255));
    EXPECT_EQ(d.variables[1].etiqueta, "Edad");
}

} // namespace
} // namespace orva::prueba
