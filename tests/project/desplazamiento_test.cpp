#include <gtest/gtest.h>

#include "comun/fallas_prueba.h"
#include "platform/texto.h"
#include "platform/fallas.h"
#include "project/desplazamiento.h"
#include "records/registros.h"
#include "proyecto_comun.h"

using namespace orva;
using namespace orva::prueba;

namespace {

class Desplazamiento : public ConEncue {
protected:
    std::string Datos() { return LeeTodo(p / "ENCUED.QDX"); }
};

TEST_F(Desplazamiento, DesplazaDatosYEstructura) {
    const std::string antes = Datos(), textoAnterior = LeeTodo(p / "ENCUER.QDX");
    ui.textos = {"5", " D "};
    DesplazaColumnas(s);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.MensajeError, "");

    // Every record: its weight, five blanks, then its old columns.
    std::string despues = Datos();
    ASSERT_EQ(despues.size(), 3u * 39);
    for (size_t r = 0; r < 3; ++r) {
        std::string viejo = antes.substr(r * 34, 34), nuevo = despues.substr(r * 39, 39);
        EXPECT_EQ(nuevo, viejo.substr(0, 4) + "     " + viejo.substr(4)) << r;
    }
    std::string cabecera = LeeTodo(p / "ENCUET.QDX");
    EXPECT_EQ(cabecera.substr(133, 4), BytesReal(35));
    EXPECT_EQ(s.Proyecto.NumColumnas, 35);
    // The identifier moved with its data.
    EXPECT_EQ(s.Proyecto.ColumnaIdentificador, 25);
    EXPECT_EQ(cabecera.substr(141, 4), Entero(25));

    // The structure: renamed, renumbered, rewritten and loaded again; the old text kept.
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    EXPECT_EQ(e.ColumnasConNombre, (std::vector<int16_t>{0, 6, 7, 9, 15}));
    EXPECT_EQ(e.NombreColumna[6], "DSEXO");
    EXPECT_EQ(e.NombreColumna[7], "DEDAD");
    EXPECT_EQ(e.LongitudColumna[7], 2);
    EXPECT_EQ(e.NombreColumna[9], "DP5");
    EXPECT_EQ(e.NombreColumna[10], "DP5-2");
    EXPECT_EQ(e.NombreColumna[15], "D10");
    EXPECT_EQ(e.TituloColumna[9], "Marcas conocidas");
    EXPECT_EQ(e.GrupoMultiple[11], 9);
    EXPECT_EQ(e.ListaMenciones[9], "9 10 11");
    EXPECT_EQ(LeeTodo(p / "ENCUER.QDX"), LeeTodo(p / "ENCUES.QDX"));
    EXPECT_EQ(LeeTodo(p / "ENCUER_ANTERIOR.QDX"), textoAnterior);
}

TEST_F(Desplazamiento, SinPrefijoUnaVariableSinNombreTomaSuColumna) {
    ui.textos = {"2", ""};
    DesplazaColumnas(s);
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    EXPECT_EQ(e.NombreColumna[3], "SEXO");
    EXPECT_EQ(e.NombreColumna[12], "10");
}

TEST_F(Desplazamiento, Rechazos) {
    const std::string tope = "El desplazmiento debe ser mayor que 0 y menor que 31970";
    struct Caso {
        std::vector<std::string> respuestas;
        std::string mensaje;
    };
    const Caso casos[] = {
        {{"0"}, tope},
        {{"-3"}, tope},
        {{"cinco"}, tope},
        {{"31971"}, tope},
        {{"3", "A B"}, "El prefijo no puede contener blancos"},
        {{""}, ""},
    };
    const std::string datos = Datos(), estructura = LeeTodo(p / "ENCUER.QDX");
    for (const Caso& c : casos) {
        ui.mensajes.clear();
        ui.textos.assign(c.respuestas.begin(), c.respuestas.end());
        DesplazaColumnas(s);
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje) << c.respuestas[0];
        EXPECT_EQ(Datos(), datos);
        EXPECT_EQ(LeeTodo(p / "ENCUER.QDX"), estructura);
        EXPECT_EQ(s.Proyecto.NumColumnas, 30);
    }
    EXPECT_EQ(ui.preguntasTexto[0], "Desplazamiento hacia la derecha (cantidad de columnas):");
    EXPECT_EQ(ui.preguntasTexto[5], "Agregar el siguiente prefijo a las columnas desplazadas:");
}

TEST_F(Desplazamiento, ElDesplazamientoMayorLlegaA32000Columnas) {
    ui.textos = {"31970", ""};
    DesplazaColumnas(s);
    EXPECT_EQ(s.Proyecto.NumColumnas, 32000);
    EXPECT_EQ(Datos().size(), 3u * 32004);
    EXPECT_EQ(s.Proyecto.Estructura.ColumnasConNombre.back(), 31980);
}

// A data file that holds more records than its header counts (cases appended
// before a crash could count them): whole records past the count are shifted as
// the cases are, the start of one cut off stays as it is; and the project opens.
TEST_F(Desplazamiento, LosRegistrosMasAllaDeLaCuentaTambienSeDesplazan) {
    const std::string casos = Datos();
    auto desplazado = [](const std::string& r) { return r.substr(0, 4) + "     " + r.substr(4); };
    const std::string extra1 = "wwww" + std::string(30, '7'), extra2 = "    " + std::string(29, '8') + "9";
    struct Caso {
        std::string cola, esperada;
    };
    const Caso colas[] = {
        {extra1 + extra2, desplazado(extra1) + desplazado(extra2)},
        {extra1.substr(0, 20), extra1.substr(0, 20)},
    };
    for (const Caso& c : colas) {
        for (const char* archivo : {"ENCUET.QDX", "ENCUER.QDX"})
            EscribeArchivo(p / archivo, LeeTodo(Fixtures() / "proyectos" / "ENCUE" / archivo));
        EscribeArchivo(p / "ENCUED.QDX", casos + c.cola);
        Abre(p);
        ASSERT_EQ(s.MensajeError, "");
        ui.mensajes.clear();
        ui.textos = {"5", "D"};
        DesplazaColumnas(s);
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        std::string esperado;
        for (size_t r = 0; r < 3; ++r) esperado += desplazado(casos.substr(r * 34, 34));
        EXPECT_EQ(Datos(), esperado + c.esperada) << c.cola.size();
        Abre(p);
        EXPECT_EQ(s.MensajeError, "");
        EXPECT_EQ(s.Proyecto.NumCasos, 3);
    }
}

// The copy of the structure kept before the shift, or its canonical text, is in
// place and only the flush of its folder failed: they are renamed with the
// shifted data and structure, so the shift is decided and completes at the next
// open, which finds both files as the shift wrote them.
TEST_F(Desplazamiento, UnTextoQueElDiscoNoConfirmoSeCompletaAlAbrir) {
    const std::string textoAnterior = LeeTodo(p / "ENCUER.QDX");
    for (const std::string nombre : {"ENCUER_ANTERIOR.QDX", "ENCUES.QDX"}) {
        for (const char* archivo : {"ENCUET.QDX", "ENCUER.QDX", "ENCUED.QDX"})
            EscribeArchivo(p / archivo, LeeTodo(Fixtures() / "proyectos" / "ENCUE" / archivo));
        Abre(p);
        ASSERT_EQ(s.MensajeError, "");
        ui.mensajes.clear();
        PlanFallas plan;
        FallaCarpetaTrasRenombrar(plan, nombre);
        ui.textos = {"5", "D"};
        {
            InyeccionFallas inyeccion(plan);
            DesplazaColumnas(s);
        }
        ASSERT_EQ(ui.mensajes.size(), 1u) << nombre;
        EXPECT_EQ(ui.UltimoMensaje().rfind("Sincronización de ", 0), 0u) << ui.UltimoMensaje();
        EXPECT_TRUE(ui.UltimoMensaje().ends_with(
            "El cambio (desplazamiento de columnas en 5) se completará al abrir el proyecto de nuevo"))
            << ui.UltimoMensaje();
        ui.mensajes.clear();
        Abre(p);
        ASSERT_EQ(s.MensajeError, "");
        EXPECT_EQ(s.Proyecto.NumColumnas, 35) << nombre;
        EXPECT_EQ(Datos().size(), 3u * 39) << nombre;
        EXPECT_EQ(LeeTodo(p / "ENCUER_ANTERIOR.QDX"), textoAnterior);
        EXPECT_EQ(LeeTodo(p / "ENCUES.QDX"), LeeTodo(p / "ENCUER.QDX"));
        EXPECT_EQ(s.Proyecto.Estructura.NombreColumna[6], "DSEXO");
    }
}

TEST_F(Desplazamiento, SinEstructuraNoSeDesplaza) {
    EscribeArchivo(p / "ENCUER.QDX", "-0 Sin variables\r\n");
    Abre(p);
    ui.mensajes.clear();
    DesplazaColumnas(s);
    EXPECT_EQ(ui.UltimoMensaje(), "No se puede desplazar: la estructura no está cargada o no define variables");
    EXPECT_TRUE(ui.preguntasTexto.empty());
    EXPECT_EQ(Datos().size(), 3u * 34);
}

TEST_F(Desplazamiento, CompactarSoloVerificaYNoBorraNada) {
    const std::string datos = Datos(), estructura = LeeTodo(p / "ENCUER.QDX");
    struct Caso {
        std::string respuesta;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"1 4", "No se eliminó ninguna columna: la eliminación de columnas no está disponible"},
        {"1 5 9", "5 no es una columna de la estructura"},
        // Past a 4-byte real, past a double (read as 0): told as written.
        {"1 99999999999", "99999999999 no es una columna de la estructura"},
        {"1 1e400", "1e400 no es una columna de la estructura"},
        // A name of no variable, and what reads as no number, are told as written.
        {"ZZZ", "ZZZ no es una columna de la estructura"},
        {"1,2", "1,2 no es una columna de la estructura"},
        {"", ""},
    };
    for (const Caso& c : casos) {
        ui.mensajes.clear();
        ui.textos = {c.respuesta};
        PideColumnasAEliminar(s);
        EXPECT_EQ(ui.preguntasTexto.back(), "Eliminar columnas :");
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje) << c.respuesta;
    }
    EXPECT_EQ(Datos(), datos);
    EXPECT_EQ(LeeTodo(p / "ENCUER.QDX"), estructura);
}

} // namespace

namespace {

TEST_F(Desplazamiento, UnaListaEscritaConNombresPasaANumeros) {
    s.Proyecto.Estructura.ListaMenciones[4] = "P5 5/6";
    ui.textos = {"5", "D"};
    DesplazaColumnas(s);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_NE(LeeTodo(p / "ENCUER.QDX").find(" lis  9 10 11\r\n"), std::string::npos);
    EXPECT_EQ(s.Proyecto.Estructura.GrupoMultiple[10], 9);
}

} // namespace

namespace {

TEST_F(Desplazamiento, UnTituloConEscapesYTodosLosCodigosSiguenAbriendo) {
    // The shift rewrites the structure text in its canonical form: a title with
    // escaped characters and one-column codes of every character must load again.
    std::string texto = "-0 Don\\'t know\\; P\\&G\r\n-1 Todos\r\nLON 1\r\n";
    for (int k = 1; k <= 134; ++k) texto += std::to_string(k) + " Codigo " + std::to_string(k) + "\r\n";
    texto += "-10 Recomendaria\r\n1 Si\r\n2 No\r\n";
    EscribeArchivo(p / "ENCUER.QDX", texto);
    Abre(p);
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(s.Proyecto.TituloEstudio, "Don't know; P&G");
    const std::string codigos = s.Proyecto.Estructura.CodigosColumna[1];
    ui.mensajes.clear();
    ui.textos = {"5", "D"};
    DesplazaColumnas(s);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();

    Abre(p);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    EXPECT_EQ(s.Proyecto.TituloEstudio, "Don't know; P&G");
    EXPECT_EQ(e.ColumnasConNombre, (std::vector<int16_t>{0, 6, 15}));
    EXPECT_EQ(e.CodigosColumna[6], codigos);
    EXPECT_EQ(e.NombreColumna[6], "D1");
}

} // namespace

namespace {

// A NOMBRES structure of thousands of columns whose categories come from CAT.D
// would be tens of thousands of statements in the column dialect: the shift
// writes it in NOMBRES, and the project opens with it.
TEST_F(Desplazamiento, UnaEstructuraNombresDeMilesDeColumnasSeDesplaza) {
    std::string texto = "-0 Estudio grande\r\nCAT.D 1=a 2=b 3=c 4=d 5=e 6=f 7=g 8=h\r\n";
    for (int k = 1; k <= 4000; ++k) texto += "COL " + std::to_string(k) + "\r\nNOM V" + std::to_string(k) + "\r\n";
    AbreConColumnas(12000, texto);
    ASSERT_EQ(s.Proyecto.Estructura.ColumnasConNombre.size(), 4001u);
    const std::string codigos = s.Proyecto.Estructura.CodigosColumna[4000];
    ASSERT_EQ(Divide(codigos, "\x01").size(), 9u);

    ui.textos = {"5", "D"};
    DesplazaColumnas(s);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.NumColumnas, 12005);
    for (int pasada = 0; pasada < 2; ++pasada) {
        const EstructuraColumnas& e = s.Proyecto.Estructura;
        ASSERT_EQ(e.ColumnasConNombre.size(), 4001u) << pasada;
        EXPECT_EQ(e.ColumnasConNombre.back(), 4005);
        EXPECT_EQ(e.NombreColumna[4005], "DV4000");
        EXPECT_EQ(e.CodigosColumna[6], codigos);
        EXPECT_EQ(e.CodigosColumna[4005], codigos);
        EXPECT_EQ(s.Proyecto.TituloEstudio, "Estudio grande");
        // And so the project opens.
        Abre(p);
        ASSERT_EQ(s.MensajeError, "");
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    }
    EXPECT_EQ(LeeTodo(p / "ENCUER_ANTERIOR.QDX"), texto);
}

// What a load keeps that the column dialect cannot write (codes without a
// label, TABs, the blanks of a PPD text), widths of columns that no definition
// opens, the general title's control characters: all of it is there after the
// shift and after the project opens again.
TEST_F(Desplazamiento, LoQueLaEstructuraGuardaSigueTrasElDesplazamiento) {
    const char* textos[] = {
        "-0 Estudio\tuno\r\nCOL 1\r\nNOM A\r\nCAT 1= 2=No 3=\r\nCOL 5(2)\r\nNOM V\t1\r\nTIT Gasto\tmensual\r\n"
        "PPD 1, 2\r\n",
        "-0 Estudio@a9 uno@a13 @a10 dos\r\n-1 A\r\n1 Si\r\n-LON\r\n20 3\r\n-LIS\r\n24 25 26\r\n",
    };
    for (const char* texto : textos) {
        AbreConColumnas(30, texto);
        const EstructuraColumnas antes = s.Proyecto.Estructura;
        const std::string titulo = s.Proyecto.TituloEstudio;
        ui.textos = {"5", "D"};
        DesplazaColumnas(s);
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        for (int pasada = 0; pasada < 2; ++pasada) {
            const EstructuraColumnas& e = s.Proyecto.Estructura;
            EXPECT_EQ(s.Proyecto.TituloEstudio, titulo) << texto;
            for (int c = 1; c <= 30; ++c) {
                EXPECT_EQ(e.CodigosColumna[c + 5], antes.CodigosColumna[c]) << texto << c;
                EXPECT_EQ(e.EtiquetasCodigos[c + 5], antes.EtiquetasCodigos[c]) << texto << c;
                EXPECT_EQ(e.TituloColumna[c + 5], antes.TituloColumna[c]) << texto << c;
                EXPECT_EQ(e.PpdColumna[c + 5], antes.PpdColumna[c]) << texto << c;
                EXPECT_EQ(e.LongitudColumna[c + 5], antes.LongitudColumna[c]) << texto << c;
                EXPECT_EQ(e.ColumnaMadre[c + 5], antes.ColumnaMadre[c] + 5) << texto << c;
                EXPECT_EQ(e.GrupoMultiple[c + 5], antes.GrupoMultiple[c] ? antes.GrupoMultiple[c] + 5 : 0) << c;
                if (!antes.NombreColumna[c].empty()) EXPECT_EQ(e.NombreColumna[c + 5], "D" + antes.NombreColumna[c]);
            }
            Abre(p);
            ASSERT_EQ(s.MensajeError, "");
        }
    }
}

// A structure that its rewritten text would not give back whole: the shift is
// refused with what would be lost, before any file changes.
TEST_F(Desplazamiento, UnaEstructuraQueNoVolveriaEnteraNoSeDesplaza) {
    struct Caso {
        const char* texto;
        const char* prefijo;
        const char* causa;
    } casos[] = {
        // Column 6, defined but without a width, is taken as a mention of 5's list.
        {"-5 A\r\nLIS 5 6 7\r\n1 x\r\n-6 B\r\n", "D",
         "Columna 12 (antes 7): el título sería \"A-2\" en lugar de \"A-3\""},
        // A prefix that the structure text reads as two statements: "nom D" and a
        // category line "SEXO" without a label, whose code gives the width.
        {"-1 Sexo\r\nNOM SEXO\r\n1 Hombre\r\n", "D;", "Columna 6 (antes 1): la longitud sería 4 en lugar de 1"},
    };
    for (const Caso& c : casos) {
        AbreConColumnas(30, c.texto);
        fs::remove(p / "ENCUER_ANTERIOR.QDX");
        const std::string datos = Datos(), cabecera = LeeTodo(p / "ENCUET.QDX");
        ui.textos = {"5", c.prefijo};
        DesplazaColumnas(s);
        EXPECT_EQ(ui.UltimoMensaje(), std::string("La estructura desplazada no se cargaría como la de ahora:\n") +
                                          c.causa + "\nNo se desplazó ninguna columna");
        EXPECT_EQ(Datos(), datos);
        EXPECT_EQ(LeeTodo(p / "ENCUET.QDX"), cabecera);
        EXPECT_EQ(LeeTodo(p / "ENCUER.QDX"), c.texto);
        EXPECT_FALSE(fs::exists(p / "ENCUER_ANTERIOR.QDX"));
        EXPECT_FALSE(fs::exists(p / "ENCUES.QDX"));
        EXPECT_EQ(s.Proyecto.NumColumnas, 30);
        EXPECT_EQ(s.Proyecto.Estructura.ColumnasConNombre.size(), 2u + (c.texto[1] == '5'));
    }
}

} // namespace
