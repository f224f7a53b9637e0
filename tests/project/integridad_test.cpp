// What the open checks before it trusts a project: the header's counts against
// each other and the data file, the project code as a file name, the lock on
// the header against a second window of any user, the hidden files that an
// interrupted replacement left; and the case count's limit where cases are added.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "comun/copias_ajenas.h"
#include "platform/rutas.h"
#include "records/codificacion.h"
#include "records/registros.h"
#include "project/version.h"
#include "proyecto_comun.h"

using namespace orva;
using namespace orva::prueba;

namespace {

class Integridad : public ConVentana {
protected:
    fs::path p;
    void SetUp() override {
        ConVentana::SetUp();
        p = CopiaFixture("ENCUE");
    }
    std::string Refusal(const std::string& linea) {
        return "El proyecto ENCUE no se puede abrir porque:\n" + linea + "\n";
    }
    std::string DeCabecera(const std::string& resto) {
        return "La cabecera " + TextoDeRuta(p / "ENCUET.QDX") + " da como " + resto;
    }
    std::string DeDatos(const std::string& resto) {
        return "El archivo de datos " + TextoDeRuta(p / "ENCUED.QDX") + " tiene " + resto;
    }
};

TEST_F(Integridad, UnaCabeceraDanadaSeRechazaSinTocarNada) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string columnas = ": debe ser un número entero de 1 a 32000";
    const std::string casos = ": debe ser un número entero de 0 a 2147483647";
    struct Caso {
        size_t posicion;   // 1-based header position
        std::string bytes;
        std::string mensaje;
    };
    const std::string cuentaNoCabe = " bytes, que no corresponden a los ";
    const Caso casosPrueba[] = {
        {134, BytesReal(nan), DeCabecera("número de columnas un valor que no es un número" + columnas)},
        {134, BytesReal(0), DeCabecera("número de columnas 0" + columnas)},
        {134, BytesReal(1e7f), DeCabecera("número de columnas 10000000" + columnas)},
        {134, BytesReal(30.5f), DeCabecera("número de columnas 30.5" + columnas)},
        {134, BytesReal(INFINITY), DeCabecera("número de columnas un valor infinito" + columnas)},
        {138, BytesReal(-1), DeCabecera("longitud extra -1: debe ser un número entero de 0 a 32767")},
        {130, BytesReal(-1), DeCabecera("número de casos -1" + casos)},
        {130, BytesReal(nan), DeCabecera("número de casos un valor que no es un número" + casos)},
        {130, BytesReal(3e9f), DeCabecera("número de casos 3000000000" + casos)},
        {130, BytesReal(2.5f), DeCabecera("número de casos 2.5" + casos)},
        // Counts that are sound alone but not for this data file (3 records of 34 bytes).
        {130, BytesReal(1e8f), DeDatos("102" + cuentaNoCabe + "100000000 casos de 34 bytes (3400000000 bytes) que da la cabecera")},
        {130, BytesReal(4), DeDatos("102" + cuentaNoCabe + "4 casos de 34 bytes (136 bytes) que da la cabecera")},
        // The records written for another column count: 3 × 34 is neither 3 × 44 nor 3 × 24 and whole records.
        {134, BytesReal(40), DeDatos("102" + cuentaNoCabe + "3 casos de 44 bytes (132 bytes) que da la cabecera")},
        {134, BytesReal(20), DeDatos("102" + cuentaNoCabe + "3 casos de 24 bytes (72 bytes) que da la cabecera")},
    };
    const std::string original = LeeTodo(p / "ENCUET.QDX");
    for (const Caso& c : casosPrueba) {
        EscribeArchivo(p / "ENCUET.QDX", original);
        Parcha(p / "ENCUET.QDX", c.posicion, c.bytes);
        const std::string danada = LeeTodo(p / "ENCUET.QDX");
        Abre(p);
        EXPECT_EQ(s.MensajeError, Refusal(c.mensaje)) << c.mensaje;
        // Not even the version stamp: a damaged project is left as it was.
        EXPECT_EQ(LeeTodo(p / "ENCUET.QDX"), danada) << c.mensaje;
        EXPECT_FALSE(fs::exists(s.Proyecto.Carpetas.CarpetaAbierta / "ENCUE")) << c.mensaje;
    }

    // A header cut short.
    EscribeArchivo(p / "ENCUET.QDX", original.substr(0, 100));
    Abre(p);
    EXPECT_EQ(s.MensajeError,
              Refusal("La cabecera " + TextoDeRuta(p / "ENCUET.QDX") + " está incompleta: tiene 100 bytes"));
}

TEST_F(Integridad, LoQueQuedaMasAllaDeLosCasosSeAdmite) {
    const std::string datos = LeeTodo(p / "ENCUED.QDX");
    struct Caso {
        float casos;
        std::string datos;
    };
    const Caso casos[] = {
        {2, datos},                                   // a lowered count leaves whole records
        {0, datos},                                   // every case deleted, the file keeps its length
        {3, datos + std::string(10, ' ')},            // an added case cut off before it was counted
    };
    for (const Caso& c : casos) {
        Parcha(p / "ENCUET.QDX", 130, BytesReal(c.casos));
        EscribeArchivo(p / "ENCUED.QDX", c.datos);
        Abre(p);
        EXPECT_EQ(s.MensajeError, "") << c.casos;
        EXPECT_EQ(s.Proyecto.NumCasos, c.casos);
    }
}

TEST_F(Integridad, ElCodigoDelProyectoEsUnNombreDeArchivo) {
    const std::string codigos[] = {"../proyectos/ENCUE", "..", "A/B", std::string("EN\x01UE", 5), ""};
    for (const std::string& codigo : codigos) {
        std::string visible = codigo;
        for (char& c : visible)
            if (c == 1) c = '?';
        Abre(s, p, codigo);
        EXPECT_EQ(s.MensajeError, "El código de proyecto \"" + visible + "\" no es un nombre de archivo válido");
        std::error_code ec;
        EXPECT_TRUE(!fs::exists(s.Proyecto.Carpetas.CarpetaAbierta, ec) ||
                    fs::is_empty(s.Proyecto.Carpetas.CarpetaAbierta, ec))
            << visible;
    }
}

TEST_F(Integridad, UnProyectoAbiertoNoSeAbreEnOtraSesionDeOtroUsuario) {
    Abre(p);
    ASSERT_EQ(s.MensajeError, "");
    // Another user: another temporary folder, so none of this window's markers.
    CarpetaPrueba otroTemporal;
    InteraccionGuion ui2;
    Sesion otra{ui2};
    ASSERT_TRUE(IniciaCarpetasSesion(otra));
    ASSERT_NE(otra.Proyecto.Carpetas.CarpetaTemporal, s.Proyecto.Carpetas.CarpetaTemporal);
    Abre(otra, p, "ENCUE");
    EXPECT_EQ(otra.MensajeError, "El proyecto ENCUE no se puede abrir porque ya está abierto en otra ventana de ORVAwin");

    // The holder opens it again, and the other can have it once the holder leaves it.
    Abre(p);
    EXPECT_EQ(s.MensajeError, "");
    AbreProyecto(s, 1);
    Abre(otra, p, "ENCUE");
    EXPECT_EQ(otra.MensajeError, "");
    Abre(p);
    EXPECT_EQ(s.MensajeError, "El proyecto ENCUE no se puede abrir porque ya está abierto en otra ventana de ORVAwin");
}

TEST_F(Integridad, LaAperturaBorraLosArchivosOcultosDeUnReemplazoInterrumpido) {
    const std::vector<std::string> delProyecto = {
        ".ENCUED.QDX.~orvawin.a1B2c3", ".ENCUER.QDX.~orvawin.XXXXXX",      ".encuet.qdx.~orvawin.000000",
        ".ENCUECAMBIO.QDX.~orvawin.zz9zz9", ".ENCUE.tab.~orvawin.abcdef", ".ENCUEZ.TAB.~orvawin.q1w2e3"};
    // Another project's, half names, and what only looks like a copy without the
    // program's mark: a user's backup, another program's temporary.
    const std::vector<std::string> ajenos = {".OTROSD.QDX.~orvawin.a1B2c3", ".ENCUED.QDX.~orvawin.corto",
                                             ".ENCUEXD.QDX.~orvawin.abcdef", "ENCUED.QDX.~orvawin.a1B2c3",
                                             ".notas.txt", ".ENCUED.QDX.a1B2c3", ".encuet.qdx.backup",
                                             ".ENCUE.tab.copia1"};
    for (const auto& n : delProyecto) EscribeArchivo(p / n, std::string(1000, 'x'));
    for (const auto& n : ajenos) EscribeArchivo(p / n, "y");
    CopiasAjenas datos(p / "ENCUED.QDX"), cabecera(p / "ENCUET.QDX");
    Abre(p);
    ASSERT_EQ(s.MensajeError, "");
    for (const auto& n : delProyecto) EXPECT_FALSE(fs::exists(p / n)) << n;
    for (const auto& n : ajenos) EXPECT_TRUE(fs::exists(p / n)) << n;
    EXPECT_EQ(datos.Revisa(), "");
    EXPECT_EQ(cabecera.Revisa(), "");
}

class CuentaDeCasos : public ConProyecto {};

TEST_F(CuentaDeCasos, UnaCuentaQueElRealDe4BytesNoGuardaSeRechaza) {
    Abre(5, 2, std::string(18, ' '));
    struct Caso {
        double casos;
        bool admitida;
        std::string mensaje;
    };
    const Caso casos[] = {
        {3, true, ""},
        {0, true, ""},
        {16777216, true, ""},
        {16777217, false,
         "No se pueden agregar casos: el proyecto tendría 16777217 casos y no puede tener más de 16777216"},
        {16777218, false,
         "No se pueden agregar casos: el proyecto tendría 16777218 casos y no puede tener más de 16777216"},
        {-1, false, "Número de casos incorrecto: -1"},
        {2.5, false, "Número de casos incorrecto: 2.5"},
    };
    for (const Caso& c : casos) {
        const std::string antes = LeeTodo(cabecera);
        const float enMemoria = s.Proyecto.NumCasos;
        s.MensajeError.clear();
        EXPECT_EQ(FijaNumCasos(s, c.casos), c.admitida) << c.casos;
        EXPECT_EQ(s.MensajeError, c.mensaje);
        if (c.admitida) {
            EXPECT_EQ(s.Proyecto.NumCasos, static_cast<float>(c.casos));
            EXPECT_EQ(LeeTodo(cabecera).substr(129, 4), BytesReal(static_cast<float>(c.casos)));
        } else {
            EXPECT_EQ(s.Proyecto.NumCasos, enMemoria);
            EXPECT_EQ(LeeTodo(cabecera), antes);
        }
    }
}

TEST_F(CuentaDeCasos, ValoresFueraDeTodoRangoNoSeConviertenSinMas) {
    // A version component of 20 digits (a damaged header) compares as the largest one.
    EXPECT_EQ(VersionRequerida("99999999999999999999.1.1", "6.12.48"), "1000000000000000000");
    EXPECT_TRUE(VersionAnterior("6.-99999999999999999999.1", "6.12.48"));
    // A column that is not a number is no column.
    Abre(5, 1, std::string(9, ' '));
    s.Ventana.ProcesoActual = 4;
    GrabaValorColumna(s, std::numeric_limits<float>::quiet_NaN(), 1, 0);
    EXPECT_EQ(s.MensajeError, "NaN Columna fuera de rango");
}

} // namespace
