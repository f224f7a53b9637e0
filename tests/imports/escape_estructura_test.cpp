// Any Windows-1252 title and label reloads as it was written (DEL as a blank), through every
// writer of structure text (the project from an SPSS dictionary, the project
// from a sheet, the insert of new columns, the canonical structure file) and
// then the structure compiler.
#include <algorithm>

#include "../project/estructura_prueba.h"
#include "dataeditor/insercion_excel.h"
#include "imports/proyecto_excel.h"
#include "imports/proyecto_sav.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "project/estructura_canonica.h"
#include "project/etiquetas.h"

namespace orva {
namespace {

using prueba::EscribeArchivo;
using prueba::LeeTodo;

class EscapeEstructura : public prueba::ConEstructura {
protected:
    // Every byte from 32 to 255, between two letters (titles and labels are trimmed).
    static std::string TodosLosBytes() {
        std::string t = "a";
        for (int c = 32; c <= 255; ++c) t += static_cast<char>(c);
        // A label macro written out, which must stay as text.
        return t + "@A65 @a66@T1-1 z";
    }
    // How such a text reloads: DEL, a control character, as a blank.
    static std::string Visto(std::string t) {
        std::replace(t.begin(), t.end(), '\x7F', ' ');
        return t;
    }
    // The title and the label of code 1 of column 1, as the user sees them (the
    // macros leave blanks at the end, which every display trims).
    std::pair<std::string, std::string> TituloYEtiqueta() {
        std::vector<std::string> e;
        EtiquetasColumna(s, 1, 1, e);
        return {e.empty() ? "" : RecortaDerecha(e[0]), e.size() > 1 ? RecortaDerecha(e[1]) : ""};
    }
};

TEST_F(EscapeEstructura, ControlesYEscapesDeLaHoja) {
    EXPECT_EQ(EscapaTextoEstructura("a\tb\r\nc", true), "a b  c");
    EXPECT_EQ(EscapaTextoEstructura("@A65 @a @T", true), "@a64 A@a54 5 @a64 a @a64 T");
    EXPECT_EQ(SinEscapesHoja("A \\& B\\; \\'c\\' d\\e"), "A & B; 'c' d\\e");
}

TEST_F(EscapeEstructura, DiccionarioSpss) {
    const std::string t = TodosLosBytes();
    std::vector<VariableImportada> v(1);
    v[0].nombre = "v";
    v[0].etiqueta = t;
    v[0].etiquetas = {{"1", t}};
    v[0].textoEtiquetas = "1 x\r\n";
    const long columnas = DisponeVariables(v, false);
    std::vector<std::string> avisos;
    FijaCodigosImportados(s, v, avisos);
    EXPECT_TRUE(avisos.empty());
    Carga(EstructuraImportada(s, v, t, avisos), static_cast<int>(columnas));
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(TituloYEtiqueta(), std::make_pair(Visto(t), Visto(t)));
    EXPECT_EQ(s.Proyecto.TituloEstudio, Visto(t));
}

TEST_F(EscapeEstructura, HojaDeProyecto) {
    // A sheet cell writes "&", "'" and (in categories) ";" after a backslash; it
    // holds no "_" and reads a double quote as a blank.
    std::string t;
    for (char c : TodosLosBytes())
        if (c != '_' && c != '"') t += c;
    auto enCelda = [](const std::string& x, bool categoria) {
        std::string r;
        for (char c : x) {
            if (c == '&' || c == '\'' || (categoria && c == ';')) r += '\\';
            r += c;
        }
        return r;
    };
    const fs::path ruta = carpeta.Ruta() / "hoja.txt";
    EscribeArchivo(ruta, "v\r" + enCelda(t, false) + "\r1 " + enCelda(t, true) + "\r\r1\r");
    HojaProyecto h;
    ASSERT_EQ(LeeHojaProyecto(s, ruta, h), "");
    h.libro = carpeta.Ruta() / "libro.xlsx";
    ASSERT_EQ(DisponeHoja(s, h), "");
    Carga(h.estructura, static_cast<int>(h.columnas));
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(TituloYEtiqueta(), std::make_pair(Visto(t), Visto(t)));
}

TEST_F(EscapeEstructura, InsercionDeColumnasYArchivoCanonico) {
    const std::string t = TodosLosBytes();
    MatrizHoja m;
    m.h = 1;
    m.Filas = {{"nuevo"}, {"1"}};
    m.Titulos = {t};
    Carga(BloqueEstructura(m, {"nuevo"}, 0, 1, 2, 2), 2);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(TituloYEtiqueta().first, Visto(t));

    // The canonical file written from what a structure with both loaded.
    std::vector<VariableImportada> v(1);
    v[0].nombre = "v";
    v[0].etiqueta = t;
    v[0].etiquetas = {{"1", t}};
    v[0].textoEtiquetas = "1 x\r\n";
    DisponeVariables(v, false);
    std::vector<std::string> avisos;
    FijaCodigosImportados(s, v, avisos);
    Carga(EstructuraImportada(s, v, t, avisos), 2);
    ASSERT_EQ(s.MensajeError, "");
    GrabaEstructuraS(s, TextoDeRuta(carpeta.Ruta() / "CANON"));
    ASSERT_EQ(s.MensajeError, "");
    Carga(LeeTodo(carpeta.Ruta() / "CANONS.QDX"), 2);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(TituloYEtiqueta(), std::make_pair(Visto(t), Visto(t)));
    EXPECT_EQ(s.Proyecto.TituloEstudio, Visto(t));
}

} // namespace
} // namespace orva
