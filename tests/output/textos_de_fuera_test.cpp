// Titles and labels from outside that hold a literal "@" (a .sav PSPP writes)
// leave the program as the tables show them: the table grid, the table workbook
// and the cleaning error report, the workbooks read back with openpyxl, hold
// neither the structure's escape code ("@a64 ") nor a blank at the end for each
// "@", and cuts of such a title count the characters shown, never leaving the
// mark of a literal "@" alone. A title the user writes with an "@A" macro keeps
// the blank the macro leaves.
#include <optional>
#include <set>

#include "cleaning/limpieza.h"
#include "comun/prueba.h"
#include "dataeditor/pantalla.h"
#include "dataeditor/secuencia.h"
#include "imports/proyecto_sav.h"
#include "output/comandos_salida.h"
#include "output/volcado_libro.h"
#include "platform/estadistica_pspp.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "tables/conteo.h"
#include "tables/muestra_tabla.h"
#include "tables/reinicio.h"
#include "tables/tabla_texto.h"

namespace orva::prueba {
namespace {

// a: column 1, b: column 3. Case 3 has a code of b without a label. A label
// holds the label macros written out, which stay text.
const char* kSavConArrobas =
    "DATA LIST LIST /a (F1.0) b (F1.0).\nBEGIN DATA\n1 1\n2 2\n3 3\nEND DATA.\n"
    "VARIABLE LABELS a 'Título @BMD' /b 'Correo juan@neto.com @NETO'.\n"
    "VALUE LABELS a 1 'juan@neto.com' 2 '@@' 3 '@A65 @t1-1' /b 1 'Sí' 2 'No'.\n"
    "SAVE OUTFILE='encuesta.sav'.\n";

class TextosDeFuera : public ConSesion {
protected:
    void SetUp() override {
        ASSERT_TRUE(IniciaCarpetasSesion(s)) << s.MensajeError;
        s.Hooks.ReiniciaCasos = ReiniciaCasos;
        const fs::path job = carpeta.Ruta() / "job.sps";
        EscribeArchivo(job, kSavConArrobas);
        const ResultadoPspp r = EjecutaSintaxisPspp(job, carpeta.Ruta() / "out.csv", carpeta.Ruta());
        ASSERT_EQ(r.error, "") << r.salida;
        ImportaProyectoSav(s, carpeta.Ruta() / "encuesta.sav", false);
        ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        programas_.emplace(carpeta.Ruta());
        programas_->PonQueAnota("xdg-open", programas_->Carpeta() / "abiertos.txt");
    }
    void TearDown() override { programas_.reset(); }

    // The texts of the table grid and of the table's workbook (its string cells).
    void Textos(const std::string& linea, std::set<std::string>& grilla, std::set<std::string>& libro) {
        s.Tablas.OpcionesGenerales = OpcionesGeneralesIniciales;
        CargaTabla(s, linea);
        ProcesaTabla(s);
        ConstruyeTabla(s);
        ASSERT_EQ(s.MensajeError, "");
        for (const CeldaPlan& c : PlanificaCuadro(s).Celdas)
            if (!c.Texto.empty()) grilla.insert(c.Texto);
        const ResultadoSalida r = MnuTablaExcel_Click(s);
        ASSERT_TRUE(r.completa) << ui.UltimoMensaje();
        for (const auto& [clave, valor] : VuelcaLibro(r.archivo))
            if (clave.find('!') != std::string::npos && valor.rfind("str:", 0) == 0) libro.insert(valor.substr(4));
    }

    static std::string Lista(const std::set<std::string>& textos) {
        std::string r;
        for (const std::string& t : textos) r += "[" + Reemplaza(t, "\n", "|") + "] ";
        return r;
    }

    std::optional<ProgramasDePrueba> programas_;
};

TEST_F(TextosDeFuera, LaGrillaYElLibroDeLaTablaMuestranLosTextosComoSeEscribieron) {
    std::set<std::string> grilla, libro;
    Textos("T,XN 3,YN 1", grilla, libro);
    for (const auto* textos : {&grilla, &libro}) {
        for (const std::string t : {"Título @BMD", "juan@neto.com", "@@", "@A65 @t1-1", "Correo juan@neto.com @NETO", "Sí"})
            EXPECT_EQ(textos->count(t), 1u) << (textos == &grilla ? "grilla: " : "libro: ") << t << "\n" << Lista(*textos);
        for (const std::string& t : *textos) {
            EXPECT_NE(t.back(), ' ') << "[" << t << "]";
            EXPECT_EQ(t.find("@a"), std::string::npos) << t;
            EXPECT_EQ(t.find('\x7F'), std::string::npos) << t;
        }
    }

    // The user's own title with an "@A" macro: the blank that the macro leaves stays.
    grilla.clear();
    libro.clear();
    Textos("T,XN 3,YN 1,T Ni@A241 o", grilla, libro);
    EXPECT_EQ(grilla.count("Niño "), 1u);
    EXPECT_EQ(libro.count("Niño "), 1u);
    EXPECT_EQ(grilla.count("@@"), 1u);
}

// A cut of a title with a literal "@" counts the characters the user sees: the
// column-list axis, the CAT cuts of a metric axis and an "@T" piece that the
// user's own label takes from it ("Correo juan@neto.com": "@" is character 12).
TEST_F(TextosDeFuera, LosCortesDeUnTituloCuentanLosCaracteresQueSeVen) {
    std::string& etiquetas = s.Proyecto.Estructura.EtiquetasCodigos[1];
    const std::string arrobas = "\x01@a64 @a64\x01";   // "@@" as the structure holds it
    ASSERT_NE(etiquetas.find(arrobas), std::string::npos) << etiquetas;
    etiquetas.replace(etiquetas.find(arrobas), arrobas.size(), "\x01@T3-0-13-16\x01");
    struct Caso {
        std::string linea, etiqueta;
    } casos[] = {
        {"T,XN 1,YP 3(1)12 16", "@neto"},
        {"T,XN 1,YP 3(1)13 16", "neto"},
        {"T,XN 1,YM 3,E 1 1,CAT 12 16", "@neto"},
        {"T,XN 1,YM 3,E 1 1,CAT 1 1 13 16", "Cneto"},
        {"T,XN 3,YN 1", "neto"},
    };
    for (const Caso& c : casos) {
        std::set<std::string> grilla, libro;
        Textos(c.linea, grilla, libro);
        EXPECT_EQ(grilla.count(c.etiqueta), 1u) << c.linea << "\n" << Lista(grilla);
        EXPECT_EQ(libro.count(c.etiqueta), 1u) << c.linea << "\n" << Lista(libro);
        for (const auto* textos : {&grilla, &libro})
            for (const std::string& t : *textos) EXPECT_EQ(t.find('\x7F'), std::string::npos) << c.linea << ": " << t;
    }
}

TEST_F(TextosDeFuera, ElInformeDeErroresMuestraElTituloComoLasTablas) {
    fs::path informe;
    s.Limpieza.MuestraInforme = [&informe](const fs::path& ruta) {
        informe = ruta;
        return std::string();
    };
    InstalaLimpieza(s);
    int16_t natural = SecuenciaNatural;
    GeneraSecuencia(s, natural);
    ASSERT_EQ(s.MensajeError, "");
    s.Ventana.ProcesoActual = 11;
    s.Ventana.Cajas[6] = {"Y 3", 0, 0};
    s.Datos.CasoEditor = 1;
    MuestraDatos(s);
    ui.textos.push_back("");
    MnuInformeErrores(s);
    ASSERT_FALSE(informe.empty()) << ui.UltimoMensaje();
    const auto m = VuelcaLibro(informe);
    EXPECT_EQ(m.at("Observaciones!D1"), "str:Título");
    EXPECT_EQ(m.at("Observaciones!B2"), "int:3");
    EXPECT_EQ(m.at("Observaciones!D2"), "str:Correo juan@neto.com @NETO");
    EXPECT_EQ(m.count("Observaciones!A3"), 0u);   // the one failure: case 3's code 3
}

} // namespace
} // namespace orva::prueba
