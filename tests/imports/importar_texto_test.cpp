// The direct text and card import over a copy of the fixture project ENCUE (30
// columns, three cases): replace and append, the whole-file checks before any
// write, and the assembly of card images.
#include "comun/falla_cada_llamada.h"
#include "comun/prueba.h"
#include "imports/importar_texto.h"
#include "imports/lineas.h"
#include "platform/fallas.h"
#include "platform/rutas.h"
#include "records/registros.h"

namespace orva {
namespace {

using prueba::EscribeArchivo;
using prueba::LeeTodo;

class ImportarTexto : public prueba::ConSesion {
protected:
    fs::path p;
    void SetUp() override {
        ASSERT_TRUE(prueba::AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
        p = s.Proyecto.CarpetaProyecto;
        ui.mensajes.clear();
    }
    std::string Datos() { return LeeTodo(p / "ENCUED.QDX"); }
    std::string Texto(const std::string& contenido, const char* nombre = "entrada.txt") {
        fs::path f = carpeta.Ruta() / nombre;
        EscribeArchivo(f, contenido);
        return TextoDeRuta(f);
    }
    std::string Registro(const std::string& columnas) {
        return "    " + columnas + std::string(static_cast<size_t>(NumColumnasEntero(s)) - columnas.size(), ' ');
    }
};

TEST_F(ImportarTexto, ReemplazarCortaElArchivoYAgregarSigue) {
    std::string arc = Texto("AB\r\nC");
    ImportarTextoDirecto(s, arc, 0);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.NumCasos, 2);
    // The third old case does not linger past the new count.
    EXPECT_EQ(Datos(), Registro("AB") + Registro("C"));
    arc = Texto("DEF\r\n");
    ImportarTextoDirecto(s, arc, 1);
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    EXPECT_EQ(Datos(), Registro("AB") + Registro("C") + Registro("DEF"));
    EXPECT_EQ(s.Datos.DatosSinExportar, 1);
    EXPECT_EQ(ui.paneles[3], "Preparado");

    arc = Texto("");
    ImportarTextoDirecto(s, arc, 0);
    EXPECT_EQ(s.Proyecto.NumCasos, 0);
    EXPECT_EQ(Datos(), "");
}

// Appended cases go after the counted ones; what the file holds past its count
// (whole records a crash left uncounted, or the start of one) stays after them,
// byte for byte, as every rewrite keeps it. Each call of the append failing in
// turn gives the old project or the new one, whole, as the message says.
TEST_F(ImportarTexto, AgregarConservaLoQueHabiaMasAllaDeLaCuenta) {
    const std::string casos = Datos();
    for (const std::string& cola : {Registro("cola1") + Registro("cola2"), Registro("cola1").substr(0, 20)}) {
        SCOPED_TRACE(cola.size());
        const fs::path q = prueba::CopiaEncue(carpeta.Ruta() / ("unica" + std::to_string(cola.size())));
        EscribeArchivo(q / "ENCUED.QDX", casos + cola);
        ASSERT_TRUE(prueba::AbreProyectoDe(s, q, "ENCUE")) << s.MensajeError;
        std::string arc = Texto("NUEVO\r\n");
        ImportarTextoDirecto(s, arc, 1);
        ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        EXPECT_EQ(s.Proyecto.NumCasos, 4);
        EXPECT_EQ(LeeTodo(q / "ENCUED.QDX"), casos + Registro("NUEVO") + cola);

        prueba::CambioBajoFallas c = prueba::ReemplazoDeCasosDeEncue(
            s, carpeta.Ruta() / ("fallas" + std::to_string(cola.size())),
            [&](const fs::path& copia) { EscribeArchivo(copia / "ENCUED.QDX", casos + cola); },
            [&] { ImportarTextoDirecto(s, arc, 1); });
        c.completado = "agregado de casos";
        prueba::FallaCadaLlamada(s, ui, c);
    }
}

// A data file that holds more records than its header counts (cases appended
// before a crash could count them, or the start of one): replacing the cases
// keeps those bytes, as they were, after the new cases.
TEST_F(ImportarTexto, ReemplazarConservaLoQueHayMasAllaDeLaCuenta) {
    const std::string casos = Datos();
    for (const std::string& cola : {casos.substr(34), casos.substr(0, 30)}) {
        s.Proyecto.Datos.Cierra();
        EscribeArchivo(p / "ENCUED.QDX", casos + cola);
        ASSERT_EQ(s.Proyecto.Datos.Abre(p / "ENCUED.QDX", true), "");
        s.Proyecto.NumCasos = 3;
        std::string arc = Texto("AB\r\nC");
        ImportarTextoDirecto(s, arc, 0);
        ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        EXPECT_EQ(s.Proyecto.NumCasos, 2);
        EXPECT_EQ(Datos(), Registro("AB") + Registro("C") + cola) << cola.size();
    }
}

TEST_F(ImportarTexto, CadaFinDeLineaTerminaUnCaso) {
    // CR alone (old Macintosh files), LF, CR LF, mixed, and a last line without an end.
    for (const char* contenido : {"AB\rC\rDEF\r", "AB\nC\nDEF\n", "AB\r\nC\r\nDEF", "AB\rC\nDEF\r\n"}) {
        std::string arc = Texto(contenido);
        ImportarTextoDirecto(s, arc, 0);
        ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        EXPECT_EQ(s.Proyecto.NumCasos, 3) << contenido;
        EXPECT_EQ(Datos(), Registro("AB") + Registro("C") + Registro("DEF")) << contenido;
    }
    // An empty line between two ends is a blank case.
    std::string arc = Texto("A\r\rB\r");
    ImportarTextoDirecto(s, arc, 0);
    EXPECT_EQ(Datos(), Registro("A") + Registro("") + Registro("B"));
}

// A line is the same read as a view (not copied when it lies inside the block
// read) or as a text: a CR LF split by the end of a 64 KB block, a line
// longer than a block, a CR alone, a LF alone (a line end, or a character of
// a line that ends at CR only), an empty line and a last line without its end.
TEST(LectorLineas, IgualComoVistaQueComoTexto) {
    prueba::CarpetaPrueba carpeta;
    const fs::path ruta = carpeta.Ruta() / "lineas.txt";
    const std::string a(65535, 'a'), d(70000, 'd');
    prueba::EscribeArchivo(ruta, a + "\r\nb\rc\n" + d + "\r\n\r\ne");
    const std::vector<std::string> todas = {a, "b", "c", d, "", "e"}, soloRetorno = {a, "b", "c\n" + d, "", "e"};
    for (const bool retorno : {false, true}) {
        LectorLineas texto, vista;
        texto.soloRetorno = vista.soloRetorno = retorno;
        ASSERT_TRUE(texto.Abre(ruta));
        ASSERT_TRUE(vista.Abre(ruta));
        std::vector<std::string> comoTexto, comoVista;
        std::string t;
        std::string_view v;
        while (texto.Lee(t)) comoTexto.push_back(t);
        while (vista.Lee(v)) comoVista.emplace_back(v);
        EXPECT_EQ(comoTexto, retorno ? soloRetorno : todas);
        EXPECT_EQ(comoVista, comoTexto);
    }
}

TEST_F(ImportarTexto, UnCaracterDeControlRehusaElArchivo) {
    const std::string antes = Datos();
    struct Caso {
        std::string contenido;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"AB\r\nC\tD\r\n", "EL REGISTRO 2 TIENE UN CARÁCTER DE CONTROL (CÓDIGO 9) EN LA POSICIÓN 2"},
        {std::string("X\x01\r\n"), "EL REGISTRO 1 TIENE UN CARÁCTER DE CONTROL (CÓDIGO 1) EN LA POSICIÓN 2"},
        {std::string("ABC\x7f"), "EL REGISTRO 1 TIENE UN CARÁCTER DE CONTROL (CÓDIGO 127) EN LA POSICIÓN 4"},
        // Among 16 characters checked at a time, and after them past letters above 127.
        {std::string("ABCDEFGHIJ\x7fKLMNOPQRS"), "EL REGISTRO 1 TIENE UN CARÁCTER DE CONTROL (CÓDIGO 127) EN LA POSICIÓN 11"},
        {std::string("ABCDEFGHIJKLMNO\x1exyz"), "EL REGISTRO 1 TIENE UN CARÁCTER DE CONTROL (CÓDIGO 30) EN LA POSICIÓN 16"},
        {std::string("\xe1\xe9\xed\xf3\xfa\xf1\xc1\xc9\xff\x80\xe1\xe9\xed\xf3\xfa\xf1\x1f"),
         "EL REGISTRO 1 TIENE UN CARÁCTER DE CONTROL (CÓDIGO 31) EN LA POSICIÓN 17"},
    };
    for (const Caso& c : casos) {
        ui.mensajes.clear();
        std::string arc = Texto(c.contenido);
        ImportarTextoDirecto(s, arc, 0);
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje);
        EXPECT_EQ(Datos(), antes);
        EXPECT_EQ(s.Proyecto.NumCasos, 3);
    }
}

TEST_F(ImportarTexto, UnaLineaDeMasNoEscribeNada) {
    const std::string antes = Datos();
    std::string arc = Texto(std::string(30, 'x') + "\r\n" + std::string(31, 'y') + "\r\n");
    ImportarTextoDirecto(s, arc, 0);
    EXPECT_EQ(ui.UltimoMensaje(), "EL REGISTRO 2 DEL ARCHIVO A IMPORTAR TIENE 31 POSICIONES\r\n"
                                  "Y LA ENCUESTA ACTUAL TIENE  30 POSICIONES");
    EXPECT_EQ(s.MensajeError, ui.UltimoMensaje());
    EXPECT_EQ(Datos(), antes);
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    EXPECT_EQ(ui.paneles[3], s.MensajeError);
    EXPECT_EQ(ui.paneles[4], "");
}

TEST_F(ImportarTexto, TarjetasArmadasPorCuestionario) {
    CambiaLongitudRegistro(s, 300);
    auto tarjeta = [](const std::string& cues, const std::string& t, char relleno) {
        return cues + t + std::string(95, relleno);
    };
    // Questionnaire 5: cards 1, 2 and 1 again (the later wins); 6; then 5 again.
    std::string contenido = tarjeta("005", "01", 'a') + "\r\n" + tarjeta("  5", "02", 'b') + "\r\n" +
                            tarjeta("005", "01", 'c') + "\r\n" + tarjeta("006", " 3", 'd') + "\r\n" +
                            tarjeta("5  ", "1 ", 'e') + "\r\n";
    std::string arc = Texto(contenido);
    const std::string elegido = arc;
    ImportarTextoDirecto(s, arc, 0, 1, 3, 4, 5);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_NE(arc, elegido);
    EXPECT_EQ(RutaDeTexto(arc).parent_path(), s.Proyecto.Carpetas.CarpetaTrabajo);
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    const std::string vacia(100, ' ');
    EXPECT_EQ(Datos(), Registro(tarjeta("005", "01", 'c') + tarjeta("  5", "02", 'b') + vacia) +
                           Registro(vacia + vacia + tarjeta("006", " 3", 'd')) +
                           Registro(tarjeta("5  ", "1 ", 'e') + vacia + vacia));
}

TEST_F(ImportarTexto, TarjetasRehusadas) {
    CambiaLongitudRegistro(s, 250);
    const std::string antes = Datos();
    struct Caso {
        std::string linea, mensaje;
    };
    const std::vector<Caso> casos = {
        {"00101" + std::string(96, 'x'), "EL REGISTRO 1 TIENE 101 POSICIONES"},
        {"0A101", "EL REGISTRO 1 TIENE UN NÚMERO DE CUESTIONARIO (0A1) NO NUMÉRICO"},
        {"001x1", "EL REGISTRO 1 TIENE UN NÚMERO DE TARJETA (x1) NO NUMÉRICO"},
        {"00100", "EL REGISTRO 1 TIENE UNA TARJETA (00) NO PERMITIDA (1 A 300)"},
        {"001301", "EL REGISTRO 1 TIENE UNA TARJETA (301) NO PERMITIDA (1 A 300)"},
        {"00103", "Expanda la longitud del cuestionario a 300 posiciones"},
    };
    for (const Caso& c : casos) {
        ui.mensajes.clear();
        std::string arc = Texto(c.linea + "\r\n");
        ImportarTextoDirecto(s, arc, 0, 1, 3, 4, c.linea.size() == 6 ? 6 : 5);
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje);
    }
    // A card of exactly 100 characters and the card numbers 1 and 2 pass.
    ui.mensajes.clear();
    std::string arc = Texto("00101" + std::string(95, 'x') + "\r\n00102\r\n");
    ImportarTextoDirecto(s, arc, 1, 1, 3, 4, 5);
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(Datos().substr(0, antes.size()), antes);
    EXPECT_EQ(s.Proyecto.NumCasos, 4);
}

TEST_F(ImportarTexto, DialogoVistaPreviaYCancelar) {
    std::string lineas;
    for (int i = 1; i <= 45; ++i) lineas += "L" + std::to_string(i) + "\r\n";
    const std::string archivo = Texto(lineas);
    // Cancel in the preview opens the dialog again; then OK.
    ui.archivosElegidos = {carpeta.Ruta() / "no_existe.txt", RutaDeTexto(archivo), RutaDeTexto(archivo)};
    ui.respuestas = {Respuesta::Aceptar, Respuesta::Cancelar, Respuesta::Aceptar};
    std::string arc;
    ImportarTextoDirecto(s, arc, 1);
    EXPECT_EQ(arc, archivo);
    ASSERT_EQ(ui.mensajes.size(), 3u);
    EXPECT_EQ(ui.mensajes[0].texto, "NO EXISTE " + TextoDeRuta(carpeta.Ruta() / "no_existe.txt"));
    std::string primeras;
    for (int i = 1; i <= 30; ++i) primeras += "L" + std::to_string(i) + "\r\n";
    EXPECT_EQ(ui.mensajes[1].texto, "Se importará el archivo " + archivo + "\r\n\r\n( 45 registros )\r\n\r\n" + primeras +
                                        std::string(20, '.'));
    EXPECT_EQ(ui.mensajes[1].botones, Botones::AceptarCancelar);
    EXPECT_EQ(s.Proyecto.NumCasos, 48);
    ASSERT_FALSE(ui.selectores.empty());
    EXPECT_EQ(ui.selectores[0].titulo, "Importación de archivos de texto");
    EXPECT_EQ(ui.selectores[0].filtro, "*.txt |*.txt|*.dat |*.dat|*.asc |*.asc|ENCUE*.txt |ENCUE*.txt|ENCUE*.dat |"
                                       "ENCUE*.dat|ENCUE*.asc |ENCUE*.asc|*.* |*.*");

    ui.mensajes.clear();
    arc.clear();
    ImportarTextoDirecto(s, arc, 1);
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_EQ(s.MensajeError, "Cancela");
}

} // namespace
} // namespace orva
