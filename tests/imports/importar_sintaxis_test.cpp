// The import process over a copy of the fixture project ENCUE (30 columns, three
// cases whose identifier 001..003 lies at columns 20-22, sex 1, 2, 1 at column 1,
// columns 7-9 blank in every case): appending, updating by keys, the report of
// lines not placed, and the refusals that leave the data untouched.
#include <cstring>

#include "comun/falla_cada_llamada.h"
#include "comun/prueba.h"
#include "imports/importar_sintaxis.h"
#include "platform/fallas.h"
#include "platform/rutas.h"
#include "records/registros.h"
#include "syntax/archivo_sintaxis.h"

namespace orva {
namespace {

using prueba::EscribeArchivo;
using prueba::LeeTodo;

class ImportarSintaxis : public prueba::ConSesion {
protected:
    fs::path p;
    int irADatos = 0;
    std::vector<std::string> informes;

    void SetUp() override {
        ASSERT_TRUE(prueba::AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
        p = s.Proyecto.CarpetaProyecto;
        s.Hooks.IrADatos = [this](Sesion&) { ++irADatos; };
        s.Hooks.AbreEnEditorExterno = [this](Sesion&, const std::string& a) { informes.push_back(a); };
        ui.mensajes.clear();
    }
    std::string Datos() { return LeeTodo(p / "ENCUED.QDX"); }
    // Columns `desde`.. of case n as stored.
    std::string Columnas(int n, int desde, int largo) {
        return Datos().substr(static_cast<size_t>((n - 1) * 34 + 3 + desde), static_cast<size_t>(largo));
    }
    fs::path Texto(const std::string& contenido, const char* nombre = "entrada.txt") {
        fs::path f = carpeta.Ruta() / nombre;
        EscribeArchivo(f, contenido);
        return f;
    }
    void Caja(const std::string& texto, long inicio = 0, long largo = 0) {
        s.Ventana.Cajas[5] = {texto, inicio, largo};
    }
    void Corre(const std::string& sintaxis) {
        Caja("ENTRADA texto\r\n" + sintaxis);
        Importar(s);
    }
    std::string Archivo(const fs::path& f) { return "ARCHIVO " + TextoDeRuta(f) + "\r\n"; }
};

TEST_F(ImportarSintaxis, AgregaCasosConMapas) {
    fs::path f = Texto("ABCxy\r\nDEFzw\r\n");
    Corre(Archivo(f) + "Y 10/12=1/3\r\nY 15=5");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.NumCasos, 5);
    // A new case is blank but for its maps; the header counts it.
    EXPECT_EQ(Datos().substr(3 * 34), std::string(4, ' ') + std::string(9, ' ') + "ABC  y" + std::string(15, ' ') +
                                          std::string(4, ' ') + std::string(9, ' ') + "DEF  w" + std::string(15, ' '));
    float casos = 0;
    std::memcpy(&casos, LeeTodo(p / "ENCUET.QDX").data() + 129, 4);
    EXPECT_EQ(casos, 5.0f);
    EXPECT_EQ(irADatos, 1);
    EXPECT_EQ(s.Datos.CasoEditor, 1);
    EXPECT_EQ(s.Datos.DatosSinExportar, 1);
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);
    EXPECT_EQ(ui.paneles[3], "Preparado");
    EXPECT_TRUE(informes.empty());
}

TEST_F(ImportarSintaxis, SinMapasCopiaLaLineaYRehusaLaMasLarga) {
    fs::path f = Texto(std::string(30, '7') + "\r\n");
    Corre(Archivo(f));
    EXPECT_EQ(Columnas(4, 1, 30), std::string(30, '7'));
    const std::string antes = Datos();
    f = Texto(std::string(31, '7') + "\r\n");
    Corre(Archivo(f));
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "El archivo TEXTO tiene registros de longitud 31\r\ny el archivo ORVA tiene 30 columnas");
    EXPECT_EQ(Datos(), antes);
    EXPECT_EQ(s.Proyecto.NumCasos, 4);
}

TEST_F(ImportarSintaxis, LineasTerminadasEnCRSonCasosYUnControlSeRehusa) {
    fs::path f = Texto("AB\rCD\r");
    Corre(Archivo(f) + "Y 10/11=1/2");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.NumCasos, 5);
    EXPECT_EQ(Columnas(4, 10, 2), "AB");
    EXPECT_EQ(Columnas(5, 10, 2), "CD");
    const std::string antes = Datos();
    f = Texto("AB\r\nC\x1a\r\n");
    Corre(Archivo(f) + "Y 10/11=1/2");
    EXPECT_EQ(ui.UltimoMensaje(), "Línea 2 Error en archivo TEXTO\r\nCarácter de control (código 26) en la posición 2");
    EXPECT_EQ(Datos(), antes);
    EXPECT_EQ(s.Proyecto.NumCasos, 5);
}

TEST_F(ImportarSintaxis, ActualizaPorClavesEInformaLoNoUbicado) {
    // Keys 001 and 002 written with blanks, a key of no case, a blank and a letter key.
    fs::path f = Texto("  1AAA\r\n002BBB\r\n  9CCC\r\n   DDD\r\nX1 EEE\r\n");
    Corre(Archivo(f) + "INSERTAR 20/22=1/3\r\nY 23/25=4/6");
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    EXPECT_EQ(Columnas(1, 20, 6), "001AAA");
    EXPECT_EQ(Columnas(2, 20, 6), "002BBB");
    EXPECT_EQ(Columnas(3, 20, 6), "003   ");
    EXPECT_EQ(Columnas(1, 1, 5), "12513");   // columns no map touches keep their values
    ASSERT_EQ(informes.size(), 1u);
    EXPECT_EQ(LeeTodo(RutaDeTexto(informes[0])), "\r\n  9CCC\r\n   DDD\r\nX1 EEE");
    EXPECT_EQ(RutaDeTexto(informes[0]).filename(), "Registros no ubicados");
    EXPECT_EQ(irADatos, 1);
}

// A data file that holds more records than its header counts (cases appended
// before a crash could count them, or the start of one): the update by keys
// changes the counted cases only, and what follows them stays byte for byte,
// though its keys match.
TEST_F(ImportarSintaxis, ActualizarPorClavesConservaLoQueHayMasAllaDeLaCuenta) {
    const std::string casos = Datos(), extra = casos.substr(0, 34);   // a copy of case 1: key 001
    for (const std::string& cola : {extra + extra, extra.substr(0, 30)}) {
        s.Proyecto.Datos.Cierra();
        EscribeArchivo(p / "ENCUED.QDX", casos + cola);
        ASSERT_EQ(s.Proyecto.Datos.Abre(p / "ENCUED.QDX", true), "");
        ui.mensajes.clear();
        Corre(Archivo(Texto("  1AAA\r\n")) + "INSERTAR 20/22=1/3\r\nY 23/25=4/6");
        ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        EXPECT_EQ(s.Proyecto.NumCasos, 3);
        EXPECT_EQ(Columnas(1, 20, 6), "001AAA");
        EXPECT_EQ(Datos().substr(34), casos.substr(34) + cola) << cola.size();
    }
}

// Appended cases go after the counted ones; what the file holds past its count
// (five whole records a crash left uncounted, or the start of one) stays after
// them, byte for byte. Each call of the import failing in turn gives the old
// project or the new one, whole, as the message says: "Los casos del proyecto
// no cambiaron" only over the file as it was.
TEST_F(ImportarSintaxis, AgregarConservaLoQueHayMasAllaDeLaCuenta) {
    const std::string casos = Datos();
    std::string cinco;
    for (int k = 0; k < 5; ++k) cinco += casos.substr(static_cast<size_t>(k % 3) * 34, 34);
    const fs::path f = Texto(std::string(30, 'A') + "\r\n" + std::string(30, 'B') + "\r\n" + std::string(30, 'C') + "\r\n");
    const std::string nuevos = "    " + std::string(30, 'A') + "    " + std::string(30, 'B') + "    " + std::string(30, 'C');
    auto importa = [&] { Corre(Archivo(f) + "Y 1/30=1/30"); };
    for (const std::string& cola : {std::string(), cinco, casos.substr(34, 17)}) {
        SCOPED_TRACE(cola.size());
        const fs::path q = prueba::CopiaEncue(carpeta.Ruta() / ("unica" + std::to_string(cola.size())));
        EscribeArchivo(q / "ENCUED.QDX", casos + cola);
        const std::string cabeceraVieja = LeeTodo(q / "ENCUET.QDX");
        ASSERT_TRUE(prueba::AbreProyectoDe(s, q, "ENCUE")) << s.MensajeError;
        ui.mensajes.clear();
        PlanFallas medida;
        {
            InyeccionFallas inyeccion(medida);
            importa();
        }
        ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        EXPECT_EQ(s.Proyecto.NumCasos, 6);
        EXPECT_EQ(LeeTodo(q / "ENCUED.QDX"), casos + nuevos + cola);
        if (!cola.empty()) {
            prueba::CambioBajoFallas c = prueba::ReemplazoDeCasosDeEncue(
                s, carpeta.Ruta() / ("fallas" + std::to_string(cola.size())),
                [&](const fs::path& copia) { EscribeArchivo(copia / "ENCUED.QDX", casos + cola); }, importa);
            c.completado = "agregado de casos";
            prueba::FallaCadaLlamada(s, ui, c);
            continue;
        }
        // Appended in place, with no change to complete at the next open: every
        // failure puts the file back and says so.
        for (size_t llamada = 1; llamada <= medida.llamadas.size(); ++llamada) {
            const std::string donde = medida.llamadas[llamada - 1] + " failing";
            EscribeArchivo(q / "ENCUED.QDX", casos);
            EscribeArchivo(q / "ENCUET.QDX", cabeceraVieja);
            ASSERT_TRUE(prueba::AbreProyectoDe(s, q, "ENCUE")) << s.MensajeError;
            const std::string cabecera = LeeTodo(q / "ENCUET.QDX");
            ui.mensajes.clear();
            PlanFallas plan;
            plan.fallaEnLlamada = static_cast<int64_t>(llamada);
            {
                InyeccionFallas inyeccion(plan);
                importa();
            }
            ASSERT_EQ(ui.mensajes.size(), 1u) << donde;
            EXPECT_TRUE(ui.UltimoMensaje().ends_with("Los casos del proyecto no cambiaron")) << donde << ": "
                                                                                           << ui.UltimoMensaje();
            EXPECT_EQ(LeeTodo(q / "ENCUED.QDX"), casos) << donde;
            EXPECT_EQ(LeeTodo(q / "ENCUET.QDX"), cabecera) << donde;
            EXPECT_EQ(s.Proyecto.NumCasos, 3) << donde;
        }
    }
}

TEST_F(ImportarSintaxis, UnaClaveDeVariosCasosLosActualizaTodos) {
    fs::path f = Texto("1Z\r\n");
    Corre(Archivo(f) + "INSERTAR 1=1\r\nY 30=2");
    EXPECT_EQ(Columnas(1, 30, 1), "Z");
    EXPECT_EQ(Columnas(2, 30, 1), " ");
    EXPECT_EQ(Columnas(3, 30, 1), "Z");
}

TEST_F(ImportarSintaxis, LasClavesEnBlancoNoSeLeenComoCero) {
    // Columns 7-9 are blank in every case: neither a blank key nor a key 0 may reach them.
    const std::string antes = Datos();
    fs::path f = Texto("   Q\r\n  0Q\r\n");
    Corre(Archivo(f) + "INSERTAR 7/9=1/3\r\nY 30=4");
    EXPECT_EQ(Datos(), antes);
    ASSERT_EQ(informes.size(), 1u);
    EXPECT_EQ(LeeTodo(RutaDeTexto(informes[0])), "\r\n   Q\r\n  0Q");
}

TEST_F(ImportarSintaxis, MapasYClavesRehusados) {
    fs::path f = Texto("123456\r\n");
    const std::string antes = Datos();
    struct Caso {
        std::string sentencia, mensaje;
    };
    const std::vector<Caso> casos = {
        {"Y 10/12=1/4", "Error en comando\r\nY 10/12=1/4\r\nCampos de ORVA y TEXTO distintos"},
        {"Y 10/12 =1/3", "Error en comando\r\nY 10/12 =1/3\r\nBlancos no permitidos"},
        {"Y 12/10=1/3", "Error en comando\r\nY 12/10=1/3\r\nPrimera posición ORVA mayor que segunda"},
        {"Y 10", "Error en comando\r\nY 10\r\nFalta signo ="},
        {"Y 10/11/12=1", "Error en comando\r\nY 10/11/12=1\r\nSólo una barra permitida"},
        {"Y 29/31=1/3", "Error en comando\r\nY 29/31=1/3\r\nColumna ORVA fuera de rango"},
        // Column 0 would be the weight bytes.
        {"Y 0=1", "Error en comando\r\nY 0=1\r\nColumna ORVA fuera de rango"},
        {"Y 10=7", "Error en comando\r\nY 10=7\r\nColumna TEXTO fuera de rango"},
        {"Y A=1", "Error en comando\r\nY A=1\r\nPosición no numérica: A"},
        {"INSERTAR 1/2=1", "Error en comando INSERTAR\r\n 1/2=1\r\nCampos de ORVA y TEXTO distintos"},
        {"INSERTAR 1=1*2", "Error en comando INSERTAR\r\n 1=1*2\r\nFalta signo ="},
    };
    for (const Caso& c : casos) {
        ui.mensajes.clear();
        Corre(Archivo(f) + c.sentencia);
        ASSERT_EQ(ui.mensajes.size(), 1u) << c.sentencia;
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje);
        EXPECT_EQ(ui.paneles[3], c.mensaje);
    }
    EXPECT_EQ(Datos(), antes);
    EXPECT_EQ(irADatos, 0);
}

TEST_F(ImportarSintaxis, ArchivoLongitudesYFrente) {
    // ARCHIVO from the Inicio syntax; the later one wins.
    fs::path malo = Texto("1\r\n22\r\n", "malo.txt");
    fs::path bueno = Texto("AB\r\n", "bueno.txt");
    s.Ventana.Cajas[2].Text = Archivo(malo);
    Corre("Y 10/11=1/2");
    EXPECT_EQ(ui.UltimoMensaje(), " 1 2\r\nLínea \r\n2 Error en archivo TEXTO\r\nLa longitud de registro debe ser constante");
    ui.mensajes.clear();
    // A selection of one line still reads every statement.
    Caja("ENTRADA texto\r\n" + Archivo(malo) + Archivo(bueno) + "Y 10/11=1/2", 0, 5);
    Importar(s);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(Columnas(4, 10, 2), "AB");

    ui.mensajes.clear();
    Corre(Archivo(carpeta.Ruta() / "falta.txt"));
    EXPECT_EQ(ui.UltimoMensaje(), "No existe el archivo TEXTO de origen\r\n" + TextoDeRuta(carpeta.Ruta() / "falta.txt") +
                                      "\r\nRevise el comando ARCHIVO");

    struct Caso {
        std::string caja, primero;
    };
    const std::vector<Caso> frente = {
        {"ENTRADA EXCEL", "El parámetro del comando ENTRADA (EXCEL) es incorrecto"},
        {"ENTRADA texto\r\nENTRADA texto", "Comando ENTRADA repetido"},
        {"Y 1=1", "Falta el comado ENTRADA para definir el tipo de importación\r\n\r\n"
                  "ENTRADA texto > Importa desde TEXTO cadenas de caracteres\r\n"},
    };
    for (const Caso& c : frente) {
        ui.mensajes.clear();
        Caja(c.caja);
        Importar(s);
        ASSERT_EQ(ui.mensajes.size(), 2u) << c.caja;
        EXPECT_EQ(ui.mensajes[0].texto, c.primero);
        EXPECT_EQ(ui.mensajes[1].texto, "Importación no realizada");
    }
    ui.mensajes.clear();
    Caja("");
    Importar(s);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "Importación no realizada");
    EXPECT_EQ(s.MensajeError, "Archivo vacío");
}

TEST_F(ImportarSintaxis, ArchivoVacioAbreElEditorSinInforme) {
    fs::path f = Texto("");
    Corre(Archivo(f));
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    EXPECT_EQ(irADatos, 1);
    EXPECT_TRUE(informes.empty());
}

} // namespace
} // namespace orva
