// The files of the text viewer: a shown text in the work folder under its title,
// replaced by the next text of that title; the caption of a shown file; rich
// text read as plain text; a work folder that is gone.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "project/visor.h"

namespace orva::prueba {
namespace {

class Visor : public ConSesion {
protected:
    void SetUp() override {
        s.Proyecto.Carpetas.CarpetaTrabajo = carpeta.Ruta() / "Trabajo";
        fs::create_directories(s.Proyecto.Carpetas.CarpetaTrabajo);
    }
};

TEST_F(Visor, ElTextoVaAlArchivoDeSuTitulo) {
    EXPECT_EQ(GrabaTextoVisor(s, "uno\r\nEdición", "Precompilado "), "");
    const fs::path archivo = s.Proyecto.Carpetas.CarpetaTrabajo / "Precompilado .txt";
    EXPECT_EQ(ArchivoVisor(s, "Precompilado "), archivo);
    EXPECT_EQ(LeeTodo(archivo), std::string("uno\r\nEdici\xF3n\r\n"));   // Windows-1252, one CR LF added
    EXPECT_EQ(GrabaTextoVisor(s, "dos", "Precompilado "), "");
    EXPECT_EQ(LeeTodo(archivo), "dos\r\n");
    // A title names one file of the work folder.
    EXPECT_EQ(ArchivoVisor(s, "1/2").filename(), "1_2.txt");
    // Without the work folder nothing is written and the caller is told.
    fs::remove_all(s.Proyecto.Carpetas.CarpetaTrabajo);
    EXPECT_EQ(GrabaTextoVisor(s, "x", "TURF").rfind("No se pudo grabar ", 0), 0u);
}

TEST_F(Visor, ArchivosMostrados) {
    EXPECT_EQ(TituloDeArchivoVisor("/a/informe.ims"), "informe");
    EXPECT_EQ(TituloDeArchivoVisor("/a/informes"), "info");
    EXPECT_EQ(TituloDeArchivoVisor("/a/abc"), "");
    const fs::path rtf = carpeta.Ruta() / "ayuda.rtf";
    EscribeArchivo(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Ayuda de la \\'e1rea\\par Fin}");
    std::string texto;
    ASSERT_TRUE(LeeTextoVisor(rtf, texto));
    EXPECT_EQ(texto, "Ayuda de la \xE1rea\r\nFin");
    EscribeArchivo(rtf, "{rtf plano}\r\n");
    ASSERT_TRUE(LeeTextoVisor(rtf, texto));
    EXPECT_EQ(texto, "{rtf plano}\r\n");
    EXPECT_FALSE(LeeTextoVisor(carpeta.Ruta() / "no.txt", texto));
}

} // namespace
} // namespace orva::prueba
