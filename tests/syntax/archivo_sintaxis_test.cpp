// Stored syntax files: the layout, the reader's rules and the core of the Archivo commands.
#include <gtest/gtest.h>

#include "comun/fallas_prueba.h"
#include "comun/prueba.h"
#include "platform/rutas.h"
#include "syntax/archivo_sintaxis.h"

using namespace orva;
using prueba::EscribeArchivo;
using prueba::FallaCarpetaTrasRenombrar;
using prueba::LeeTodo;

namespace {

const std::string kAviso = " fue modificado con un editor externo, guárdelo antes de salir de ORVA";

class ArchivosSintaxis : public prueba::ConSesion {
protected:
    std::string Ruta(const std::string& nombre) const { return (carpeta.Ruta() / nombre).string(); }
};

TEST_F(ArchivosSintaxis, FormaGuardadaEscritaAMano) {
    // CRC-32 of "123456789" is the classic check value CBF43926.
    const std::string digitos("\t\x26\x39\xF4\xCB" "123456789", 14);
    EXPECT_EQ(FormatoSintaxis("123456789"), digitos);
    // "Edición: T, X 5" CR LF in Windows-1252 ("ó" is byte F3).
    const std::string texto = "Edici\xF3n: T, X 5\r\n";
    const std::string bytes = std::string("\t\x7B\xB0\x27\x0D", 5) + texto;
    EXPECT_EQ(ControlSintaxis(""), 0);
    EXPECT_EQ(ControlSintaxis("123456789"), static_cast<int32_t>(0xCBF43926u));

    const std::string ruta = Ruta("PRUEBA.tab");
    ASSERT_EQ(GrabaArchivoSintaxis(ruta, texto), "");
    EXPECT_EQ(LeeTodo(ruta), bytes);

    EscribeArchivo(ruta, bytes);
    std::string leido = "previo";
    LeeArchivoSintaxis(s, ruta, leido, false);
    EXPECT_EQ(leido, texto);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(ArchivosSintaxis, AvisoDeIntegridad) {
    struct Caso {
        std::string bytes, texto;
        bool aviso;
    } casos[] = {
        {"T, X 5\r\n", "T, X 5\r\n", true},                      // plain text, no header
        {"", "", false},                                         // plain and empty: its value is 0
        {std::string("\t\x26\x39\xF4\xCB" "123456780", 14), "123456780", true},  // changed outside
        {"\tab", "\tab", true},                                  // TAB but too short for a header
        {std::string("\t\0\0\0\0", 5), "", false},               // stored form of the empty text
    };
    for (const auto& k : casos) {
        ui.mensajes.clear();
        const std::string ruta = Ruta("S.edo");
        EscribeArchivo(ruta, k.bytes);
        std::string leido;
        LeeArchivoSintaxis(s, ruta, leido, false);
        EXPECT_EQ(leido, k.texto);
        EXPECT_EQ(s.MensajeError, "");
        if (k.aviso) {
            ASSERT_EQ(ui.mensajes.size(), 1u);
            EXPECT_EQ(ui.UltimoMensaje(), ruta + kAviso);
        } else {
            EXPECT_TRUE(ui.mensajes.empty());
        }
    }
}

TEST_F(ArchivosSintaxis, LimiteDe32000Bytes) {
    const std::string ruta = Ruta("G.tab");
    EscribeArchivo(ruta, FormatoSintaxis(std::string(31995, 'x')));
    std::string leido;
    LeeArchivoSintaxis(s, ruta, leido, false);
    EXPECT_EQ(leido.size(), 31995u);
    EXPECT_EQ(s.MensajeError, "");

    EscribeArchivo(ruta, FormatoSintaxis(std::string(31996, 'x')));
    leido = "queda";
    LeeArchivoSintaxis(s, ruta, leido, false);
    EXPECT_EQ(s.MensajeError, "ARCHIVO MAYOR DE 32K");
    // The box names the file (a project's open reads nine of them).
    EXPECT_EQ(ui.UltimoMensaje(), "ARCHIVO MAYOR DE 32K\n" + ruta);
    EXPECT_EQ(leido, "queda");
    // The reader never clears the error text; the Inicio box takes large files.
    LeeArchivoSintaxis(s, ruta, leido, true);
    EXPECT_EQ(leido.size(), 31996u);
    EXPECT_EQ(s.MensajeError, "ARCHIVO MAYOR DE 32K");
}

TEST_F(ArchivosSintaxis, GuardarYAbrirUnaCaja) {
    int avisos = 0, disposiciones = 0;
    s.Hooks.CajaCambiada = [&](Sesion&, int caja) { avisos += caja; };
    s.Hooks.FormResize = [&](Sesion&) { ++disposiciones; };
    const std::string ruta = Ruta("P.tab");
    EscribeArchivo(ruta, std::string(100, 'v'));

    s.Ventana.Cajas[1].Text = "   ";
    GrabaCajaEnArchivo(s, 1, ruta);
    EXPECT_EQ(ui.UltimoMensaje(), "El archivo está vacío");
    EXPECT_EQ(LeeTodo(ruta), std::string(100, 'v'));

    // Saving over a longer file leaves exactly the new one; a line break is text.
    s.Ventana.Cajas[1].Text = "\r\n";
    s.Ventana.SintaxisModificada[1] = true;
    EXPECT_TRUE(ConfirmaSobreescribir(s, ruta));
    EXPECT_EQ(ui.mensajes.back().texto, "¿ Desea sobreescribir \r" + ruta + " ?");
    EXPECT_EQ(ui.mensajes.back().defecto, 1);
    GrabaCajaEnArchivo(s, 1, ruta);
    EXPECT_EQ(LeeTodo(ruta).size(), 7u);
    EXPECT_FALSE(s.Ventana.SintaxisModificada[1]);
    EXPECT_EQ(s.Ventana.ArchivoSintaxis[1], ruta);
    EXPECT_EQ(disposiciones, 1);
    EXPECT_TRUE(ConfirmaSobreescribir(s, Ruta("nuevo.tab")));

    // Abrir on a changed box asks; the default answer keeps the box.
    const std::string otra = Ruta("O.tab");
    ASSERT_EQ(GrabaArchivoSintaxis(otra, "T, 1"), "");
    s.Ventana.Cajas[1].Text = "cambiado";
    s.Ventana.SintaxisModificada[1] = true;
    ui.respuestas.push_back(Respuesta::No);
    AbreArchivoEnCaja(s, 1, otra);
    EXPECT_EQ(ui.mensajes.back().texto, "¿ Desea perder los cambios de \r" + ruta + " ?");
    EXPECT_EQ(ui.mensajes.back().defecto, 1);
    EXPECT_EQ(s.Ventana.Cajas[1].Text, "cambiado");
    AbreArchivoEnCaja(s, 1, otra);
    EXPECT_EQ(s.Ventana.Cajas[1].Text, "T, 1");
    EXPECT_FALSE(s.Ventana.SintaxisModificada[1]);
    EXPECT_EQ(s.Ventana.ArchivoSintaxis[1], otra);
    EXPECT_EQ(avisos, 1);

    // A refused file is shown and the box keeps its text.
    const std::string grande = Ruta("G.tab");
    EscribeArchivo(grande, std::string(32001, 'g'));
    AbreArchivoEnCaja(s, 1, grande);
    EXPECT_EQ(s.Ventana.Cajas[1].Text, "T, 1");
    EXPECT_EQ(ui.UltimoMensaje(), "ARCHIVO MAYOR DE 32K");
    AbreArchivoEnCaja(s, 2, grande);
    EXPECT_EQ(s.Ventana.Cajas[2].Text.size(), 32001u);
}

TEST_F(ArchivosSintaxis, GrabarQueFallaLoDice) {
    // A folder stands where the file should go: the save cannot replace it.
    const std::string ruta = Ruta("carpeta.tab");
    std::filesystem::create_directory(ruta);
    s.Ventana.Cajas[4].Text = "X = 1";
    s.Ventana.SintaxisModificada[4] = true;
    GrabaCajaEnArchivo(s, 4, ruta);
    EXPECT_NE(s.MensajeError, "");
    EXPECT_EQ(ui.UltimoMensaje(), s.MensajeError);
    EXPECT_TRUE(s.Ventana.SintaxisModificada[4]);
    EXPECT_TRUE(std::filesystem::is_directory(ruta));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta.Ruta()), {}), 1);
}

TEST_F(ArchivosSintaxis, NuevoYCambios) {
    s.Ventana.ArchivoSintaxis[9] = "x.mul";
    PoneTextoCaja(s, 9, "M");
    EXPECT_TRUE(s.Ventana.SintaxisModificada[9]);
    ui.respuestas.push_back(Respuesta::No);
    VaciaCaja(s, 9);
    EXPECT_EQ(s.MensajeError, "Cancelar");
    EXPECT_EQ(s.Ventana.Cajas[9].Text, "M");
    VaciaCaja(s, 9);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Ventana.Cajas[9].Text, "");
    EXPECT_EQ(s.Ventana.ArchivoSintaxis[9], "");
    EXPECT_FALSE(s.Ventana.SintaxisModificada[9]);
    // Unchanged: no question.
    ui.mensajes.clear();
    VaciaCaja(s, 9);
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST(TeclasSintaxis, Remapeo) {
    const char ordinal = static_cast<char>(170), cedilla = static_cast<char>(231), Cedilla = static_cast<char>(199);
    for (int caja = 1; caja <= 7; ++caja) {
        EXPECT_EQ(RemapeaTecla(ordinal, caja), '~');
        EXPECT_EQ(RemapeaTecla(cedilla, caja), '@');
        EXPECT_EQ(RemapeaTecla(Cedilla, caja), '@');
        EXPECT_EQ(RemapeaTecla('a', caja), 'a');
    }
    for (int caja : {8, 9}) {
        EXPECT_EQ(RemapeaTecla(cedilla, caja), cedilla);
        EXPECT_EQ(RemapeaTecla(ordinal, caja), ordinal);
    }
    EXPECT_EQ(ExtensionCaja(1), "tab");
    EXPECT_EQ(ExtensionCaja(9), "mul");
    EXPECT_EQ(ExtensionCaja(0), "");
}

// Only the flush of the folder after the rename fails: the file holds the
// text, so the box counts as saved, and the message says that it was saved
// although the disk did not confirm it.
TEST_F(ArchivosSintaxis, UnGuardadoQueElDiscoNoConfirmoQuedaGuardado) {
    const std::string ruta = Ruta("P.tab");
    EscribeArchivo(ruta, FormatoSintaxis("viejo"));
    s.Ventana.Cajas[1].Text = "T, 1\r\n";
    s.Ventana.SintaxisModificada[1] = true;
    PlanFallas plan;
    FallaCarpetaTrasRenombrar(plan, "P.tab");
    {
        InyeccionFallas inyeccion(plan);
        GrabaCajaEnArchivo(s, 1, ruta);
    }
    EXPECT_EQ(LeeTodo(ruta), FormatoSintaxis("T, 1\r\n"));
    EXPECT_FALSE(s.Ventana.SintaxisModificada[1]);
    EXPECT_EQ(s.Ventana.ArchivoSintaxis[1], ruta);
    EXPECT_EQ(s.MensajeError, "");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.UltimoMensaje(), "Sincronización de " + TextoDeRuta(carpeta.Ruta()) +
                                      ": Error de entrada/salida del disco\n" + ruta +
                                      " se grabó, aunque el disco no confirmó que quedara grabado");
}

} // namespace
