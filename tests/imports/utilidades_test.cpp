// The file list of the open project and the Ci3 script stripper.
#include "comun/prueba.h"
#include "imports/utilidades.h"
#include "platform/rutas.h"

namespace orva {
namespace {

using prueba::EscribeArchivo;
using prueba::LeeTodo;

// Checks two file utilities against real files in a temporary folder. One test opens a copied
// project, adds files and compares the list shown through the session's interface. The other
// strips a script on disk and reads back the result beside it.
class Utilidades : public prueba::ConSesion {};

TEST_F(Utilidades, ListaSoloLosArchivosDelProyecto) {
    ASSERT_TRUE(prueba::AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
    // Written in lower case but expected as ENCUE.IMP; the next two must stay out, one for its
    // foreign name, the other although it starts with ENCU.
    EscribeArchivo(s.Proyecto.CarpetaProyecto / "encue.imp", "x");
    EscribeArchivo(s.Proyecto.CarpetaProyecto / "OTRO1R.QDX", "x");
    EscribeArchivo(s.Proyecto.CarpetaProyecto / "ENCUr.txt", "x");
    MnuOpcionesUtilListaArchivos(s);
    ASSERT_EQ(ui.titulosMostrados.size(), 1u);
    EXPECT_EQ(ui.titulosMostrados[0], "Lista de archivos");
    EXPECT_EQ(ui.textosMostrados[0], "EN/ENCUE/ENCUE.IMP\r\nEN/ENCUE/ENCUED.QDX\r\nEN/ENCUE/ENCUER.QDX\r\nEN/ENCUE/ENCUET.QDX\r\n");
}

TEST_F(Utilidades, PelaElGuion) {
    const fs::path guion = carpeta.Ruta() / "p01.txt";
    const std::string divisor(42, '_');
    // Loose text, the divider and "ab" vanish; "|Si|" becomes "Si " and "|fuera|", under the last
    // question, gives no line.
    EscribeArchivo(guion, "texto suelto\r\nQuestion Q12 Edad\r\n" + divisor + "\r\n|Si|\r\nab\r\n| No sabe |\r\n"
                          "question Q13\r\n" + divisor + "\r\n|fuera|\r\n");
    EXPECT_EQ(PelaScriptCi3(guion), "");
    EXPECT_EQ(ArchivoPelado(guion), carpeta.Ruta() / "p01_Pelado.txt");
    EXPECT_EQ(LeeTodo(carpeta.Ruta() / "p01_Pelado.txt"), "Q12 Edad-\r\n\r\nSi \r\nNo sabe \r\nQ13-\r\n\r\n");
    // A folder with a point and a name without extension.
    EXPECT_EQ(ArchivoPelado(carpeta.Ruta() / "v1.2" / "guion"), carpeta.Ruta() / "v1.2" / "guion_Pelado");
}

} // namespace
} // namespace orva
