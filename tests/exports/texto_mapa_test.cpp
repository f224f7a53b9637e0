// SALIDA DATOS over the project EXPOR: the data file against bytes written by hand,
// the map read back by openpyxl (rows, code sheets and their links), PSPP reading
// the data at the map's positions, and the refusals that leave nothing written.
#include <gtest/gtest.h>

#include "exports/texto_mapa.h"
#include "platform/estadistica_pspp.h"
#include "libro/libro_archivos.h"
#include "platform/rutas.h"
#include "../platform/openpyxl.h"
#include "proyecto_exportacion.h"
#include "pspp_csv.h"

namespace orva::prueba {
namespace texto_mapa_prueba {

class ExportacionMapa : public ConProyectoExportacion {
protected:
    std::vector<fs::path> libros;
    std::vector<std::string> textos;
    void SetUp() override {
        ConProyectoExportacion::SetUp();
        s.Hooks.MuestraLibro = [this](Sesion&, const fs::path& ruta) { libros.push_back(ruta); };
        s.Hooks.AbreEnEditorExterno = [this](Sesion&, const std::string& t) { textos.push_back(t); };
    }
    // PSPP's listing of the data file, read at the map's names and positions alone.
    std::vector<std::string> ListaSegunElMapa() {
        EXPECT_EQ(libros.size(), 1u);
        Libro mapa;
        EXPECT_EQ(AbreLibro(libros.at(0), mapa), "");
        std::string campos;
        const Hoja& h = mapa.HojaN(0);
        for (int f = 2; f <= h.UltimaFila(); ++f)
            campos += " " + Reemplaza(h.Texto(f, 1), ".", "_") + " " + h.Texto(f, 3) + "-" + h.Texto(f, 4);
        const fs::path sps = carpeta.Ruta() / "mapa.sps";
        EscribeArchivo(sps, "DATA LIST FILE='" + textos.at(0) + "' FIXED /" + campos + ".\nLIST.\n");
        const ResultadoPspp r = EjecutaSintaxisPspp(sps, carpeta.Ruta() / "mapa.csv");
        EXPECT_EQ(r.error, "") << r.salida;
        return Unidas(TablaCsv(LeeTodo(carpeta.Ruta() / "mapa.csv"), "Data List"));
    }
    size_t ArchivosTrabajo() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(s.Proyecto.Carpetas.CarpetaTrabajo)) ++n;
        return n;
    }
};

const char* kLeeMapa = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print("hojas=" + "|".join(wb.sheetnames))
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                print("%s!%s=%s" % (ws.title, c.coordinate, c.value))
            if c.hyperlink is not None:
                print("%s!%s.link=%s" % (ws.title, c.coordinate, c.hyperlink.location))
print("congelado=%s" % wb["MAPA"].freeze_panes)
)PY";

// Fields in the order of the statements, overlapping where a later one covers an
// earlier one: ENVASE (7), EDAD (2-3), the multiple USA (4 5 6) and column 5 again,
// then PUNTOS (20-22).
const std::string kSintaxis = "SALIDA DATOS\nY ENVASE\nY 2\nYS \"USA,NOM Mis marcas\nY 5,NOM otra\nY 20";

TEST_F(ExportacionMapa, DatosYMapa) {
    Cajas(kSintaxis);
    ExportarTextoMapa(s);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    ASSERT_EQ(libros.size(), 1u);
    ASSERT_EQ(textos.size(), 1u);
    const fs::path datos = RutaDeTexto(textos[0]);
    EXPECT_EQ(datos.parent_path(), s.Proyecto.Carpetas.CarpetaTrabajo);
    EXPECT_EQ(datos.stem(), libros[0].stem());
    EXPECT_EQ(LeeTodo(datos), std::string(" 2512 1") + std::string(12, ' ') + " .5\r\n" +
                                  " 4029 2" + std::string(12, ' ') + "-12\r\n" +
                                  "      9" + std::string(12, ' ') + "...\r\n" +
                                  " 331  1" + std::string(12, ' ') + "100\r\n");
    EXPECT_EQ(ui.paneles[3], "Preparado");

    auto m = CorrePython(kLeeMapa, {libros[0].native()});
    EXPECT_EQ(m["hojas"], "MAPA|ENVASE|Mis marcas");
    EXPECT_EQ(m["MAPA!A1"], "Variable");
    EXPECT_EQ(m["MAPA!I1"], "Registro directo");
    EXPECT_EQ(m["MAPA!A2"], "ENVASE");
    EXPECT_EQ(m["MAPA!B2"], "¿Le gustó l'envase?");
    EXPECT_EQ(m["MAPA!C2"], "7");
    EXPECT_EQ(m["MAPA!D2"], "7");
    EXPECT_EQ(m["MAPA!F2"], "1");
    EXPECT_EQ(m["MAPA!G2"], "9");
    EXPECT_EQ(m["MAPA!H2"], "ENVASE");
    EXPECT_EQ(m["MAPA!H2.link"], "'ENVASE'!B1");
    EXPECT_EQ(m["MAPA!A3"], "EDAD");
    EXPECT_EQ(m["MAPA!D3"], "3");
    EXPECT_EQ(m["MAPA!E3"], "2");
    EXPECT_EQ(m["MAPA!H3"], "");
    // YS: numbered with "_", the title on the first row only; one code sheet for the set.
    EXPECT_EQ(m["MAPA!A4"], "Mis marcas_1");
    EXPECT_EQ(m["MAPA!B4"], "Marcas que usa");
    EXPECT_EQ(m["MAPA!A6"], "Mis marcas_3");
    EXPECT_EQ(m["MAPA!B6"], "");
    EXPECT_EQ(m["MAPA!H6"], "Mis marcas");
    EXPECT_EQ(m["MAPA!H6.link"], "'Mis marcas'!B1");
    EXPECT_EQ(m["MAPA!A7"], "otra");
    EXPECT_EQ(m["MAPA!H7"], "Mis marcas");
    EXPECT_EQ(m["MAPA!A8"], "PUNTOS");
    EXPECT_EQ(m["MAPA!C8"], "20");
    EXPECT_EQ(m["MAPA!D8"], "22");
    EXPECT_EQ(m["congelado"], "B2");
    // The code sheet: its name linked back to MAPA, the codes as texts of the field's width.
    EXPECT_EQ(m["Mis marcas!B1"], "Mis marcas");
    EXPECT_EQ(m["Mis marcas!B1.link"], "'MAPA'!A1");
    EXPECT_EQ(m["Mis marcas!A3"], "1");
    EXPECT_EQ(m["Mis marcas!B3"], "Coca");
    EXPECT_EQ(m["Mis marcas!A5"], "9");
    EXPECT_EQ(m["Mis marcas!B5"], "Ns/Nc");
    EXPECT_EQ(m["Mis marcas!A6"], "");
}

TEST_F(ExportacionMapa, PsppLeeLosDatosEnLasPosicionesDelMapa) {
    Cajas("FILTRO SEXO=2\nY SEXO\nY EDAD\nY \"USA\nY ENVASE");
    ExportarTextoMapa(s);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(ListaSegunElMapa(),
              (std::vector<std::string>{"SEXO|EDAD|USA_1|USA_2|USA_3|ENVASE", "2|40|2|9|.|2", "2|33|1|.|.|1"}));
}

// A line break stored in a field goes out as a blank: each case stays one line.
TEST_F(ExportacionMapa, UnControlDeUnCampoNoParteLaLinea) {
    Casos(4, {{2, 3, "\n"}});
    Cajas("Y SEXO\nY EDAD\nY ENVASE");
    ExportarTextoMapa(s);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(ListaSegunElMapa(), (std::vector<std::string>{"SEXO|EDAD|ENVASE", "1|25|1", "2|4|2", "1|.|9", "2|33|1"}));
}

TEST_F(ExportacionMapa, RechazosSinEscribirNada) {
    struct Caso {
        const char* sintaxis;
        std::string mensaje;
    } casos[] = {
        {"Y 1\nYX 2", "ERROR DE TIPO YX 2"},
        {"YS", "NO HAY COLUMNAS YS"},
        {"Y 0", "Columna no permitida Y 0"},
        {"Y 23", "Columna no permitida Y 23"},
        {"Y 1,NOM 1a", "1a\rUn nombre no puede comenzar con un número"},
        {"Y 1,NOM a.", "a.\rUn nombre no puede terminar con un punto"},
        {"FILTRO (SEXO=1\nY 1", ""},
    };
    for (const Caso& c : casos) {
        Cajas(c.sintaxis);
        ExportarTextoMapa(s);
        EXPECT_FALSE(ui.mensajes.empty()) << c.sintaxis;
        if (!c.mensaje.empty()) {
            EXPECT_EQ(ui.UltimoMensaje(), c.mensaje) << c.sintaxis;
        }
    }
    EXPECT_TRUE(libros.empty());
    EXPECT_EQ(ArchivosTrabajo(), 0u);

    // Names: NOMBRE VORD numbers the statements; no statement gives empty lines.
    Cajas("NOMBRE VORD\nY 1\nY 2\nFILTRO SEXO=1");
    ExportarTextoMapa(s);
    ASSERT_EQ(libros.size(), 1u);
    Libro mapa;
    ASSERT_EQ(AbreLibro(libros[0], mapa), "");
    EXPECT_EQ(mapa.HojaN(0).Texto(2, 1), "V1");
    EXPECT_EQ(mapa.HojaN(0).Texto(3, 1), "V2");
    Cajas("X 1");
    ExportarTextoMapa(s);
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_EQ(LeeTodo(RutaDeTexto(textos[1])), "\r\n\r\n\r\n\r\n");
}

} // namespace texto_mapa_prueba
} // namespace orva::prueba
