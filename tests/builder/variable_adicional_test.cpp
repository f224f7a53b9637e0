// Additional-variable files: the format against bytes written by hand, round
// trips of numeric rows, damaged files, the folder listing and its block of
// navigation rows, and a saved variable tabled again through its row.
#include "builder/variable_adicional.h"

#include <fstream>

#include "builder/carga_eje.h"
#include "builder/lineas_tabla.h"
#include "constructor_prueba.h"
#include "platform/archivos.h"
#include "platform/rutas.h"
#include "records/valores.h"

namespace orva::prueba {
namespace {

namespace fs = std::filesystem;

class Adicional : public ConConstructor {
protected:
    void SetUp() override {
        ConConstructor::SetUp();
        carpeta = CarpetaTemporal() / "adicionales";
        fs::create_directories(carpeta);
    }
    void Escribe(const std::string& nombre, const std::string& bytes) {
        std::ofstream(carpeta / nombre, std::ios::binary) << bytes;
    }
    fs::path carpeta;
};

TEST(ArchivoVariableAdicional, LeeLosBytesEscritosAMano) {
    // CR LF line ends, a lone LF inside a label, blanks around the numbers, the
    // empty value as older files rounded it, and no line end after the last value.
    const std::string bytes =
        ",o 1,im 0\r\n 3 \r\nTOTAL\r\n+\r\n111\r\nMarca\nBase\r\nT\r\n000\r\nSí\r\n(1=1)\r\n101\r\n"
        "1\r\n-1\r\n 2.5\r\n-10000000\r\n16777215";
    DatosEje e;
    std::string error;
    ASSERT_TRUE(LeeVariableAdicional(bytes, e, error)) << error;
    EXPECT_EQ(e.Peje, ",o 1,im 0");
    EXPECT_EQ(e.Neje, (std::vector<TextoCompartido>{"", "TOTAL", "Marca\nBase", "Sí"}));
    EXPECT_EQ(e.Feje, (std::vector<std::string>{"", "+", "T", "(1=1)"}));
    EXPECT_EQ(e.Meje, (std::vector<std::string>{"", "111", "000", "101"}));
    ASSERT_EQ(e.Weje.Alto, 1);
    ASSERT_EQ(e.Weje.Ancho, 3);
    EXPECT_EQ(e.Weje(1, 0), -1.0f);
    EXPECT_EQ(e.Weje(1, 1), 2.5f);
    EXPECT_EQ(e.Weje(1, 2), static_cast<float>(ValorVacio));
    EXPECT_EQ(e.Weje(1, 3), 16777215.0f);
}

TEST(ArchivoVariableAdicional, EscribeElFormatoYVuelveIgual) {
    DatosEje e;
    e.Peje = ",o 0,im 0";
    e.Neje = {"", "TOTAL", "Uno\nDos", "Otro\r\nCon retorno"};
    e.Feje = {"", "+", "", "N"};
    e.Meje = std::vector<std::string>{"", "1111", "1001", "0110"};
    e.Weje.Redimensiona(2, 4);
    const float vacio = static_cast<float>(ValorVacio);
    const float filas[2][5] = {{-1, 1.5f, 16777215, 0.1f, vacio}, {3, vacio, vacio, vacio, vacio}};
    for (int r = 0; r < 2; ++r)
        for (int j = 0; j <= 4; ++j) e.Weje(r + 1, j) = filas[r][j];
    const std::string texto = TextoVariableAdicional(e);
    EXPECT_EQ(texto,
              ",o 0,im 0\r\n3\r\nTOTAL\r\n+\r\n1111\r\nUno\nDos\r\n\r\n1001\r\nOtro\nCon retorno\r\nN\r\n0110\r\n"
              "2\r\n-1\r\n1.5\r\n16777215\r\n0.1\r\n-10000001\r\n3\r\n-10000001\r\n-10000001\r\n-10000001\r\n"
              "-10000001\r\n");
    DatosEje leida;
    std::string error;
    ASSERT_TRUE(LeeVariableAdicional(texto, leida, error)) << error;
    e.Neje[3] = "Otro\nCon retorno";
    EXPECT_EQ(leida, e);

    // Without numeric rows the count is 0 and nothing follows.
    e.Weje = Matriz<float>{};
    ASSERT_TRUE(LeeVariableAdicional(TextoVariableAdicional(e), leida, error));
    EXPECT_EQ(leida.Weje.Alto, 0);
    EXPECT_EQ(leida.Weje.Ancho, 4);
}

TEST(ArchivoVariableAdicional, UnArchivoDanadoSeRechazaSinTocarLaLista) {
    const std::string cabeza = "P\r\n2\r\nA\r\n+\r\n11\r\nB\r\n\r\n01\r\n";
    const char* casos[] = {
        "",                                      // nothing at all
        "P\r\n",                                 // no count
        "P\r\ndos\r\nA\r\n+\r\n1\r\n",           // a count that is not a number
        "P\r\n0\r\n0\r\n",                       // no element
        "P\r\n-3\r\n",                           // a negative count
        "P\r\n2\r\nA\r\n+\r\n11\r\nB\r\n",       // fewer element lines than announced
        "P\r\n99999999999999999999\r\n",         // a count past any number
        "P\r\n2\r\nA\r\n+\r\n11\r\nB\r\n\r\n0\r\n0\r\n",   // a mask shorter than the base
        "P\r\n2\r\nA\r\n+\r\n11\r\nB\r\n\r\n011\r\n0\r\n", // a mask longer than the base
        "P\r\n2\r\nA\r\n+\r\n11\r\nB\r\n\r\n0x\r\n0\r\n",  // a mask of other characters
        "P\r\n2\r\nA\r\n+\r\n1x\r\nB\r\n\r\n01\r\n0\r\n",  // a base mask of other characters
    };
    for (const char* c : casos) {
        DatosEje e;
        e.Peje = "antes";
        const DatosEje antes = e;
        std::string error;
        EXPECT_FALSE(LeeVariableAdicional(c, e, error)) << c;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(e, antes);
    }
    for (const std::string& c : {cabeza, cabeza + "x\r\n", cabeza + "-1\r\n", cabeza + "2\r\n1\r\n2\r\n3\r\n4\r\n5\r\n",
                                cabeza + "1\r\n1\r\nuno\r\n2\r\n", cabeza + "1\r\n1\r\n1e39\r\n2\r\n"}) {
        DatosEje e;
        std::string error;
        EXPECT_FALSE(LeeVariableAdicional(c, e, error)) << c;
        EXPECT_EQ(e, DatosEje{});
    }
}

TEST_F(Adicional, CargarUnArchivoDanadoAvisaYDejaElPortapapeles) {
    Escribe("EJES_Rota.VAR", "P\r\n5\r\nA\r\n");
    const DatosEje antes = s.Constructor.EjeE;
    CargaVariableAdicional(s, TextoDeRuta(carpeta / "EJES_Rota.VAR"));
    EXPECT_EQ(s.MensajeError, ui.UltimoMensaje());
    EXPECT_NE(ui.UltimoMensaje().find("dañado"), std::string::npos) << ui.UltimoMensaje();
    EXPECT_EQ(s.Constructor.EjeE, antes);
}

TEST_F(Adicional, ListaLasDelProyectoYArmaElBloqueUnaVez) {
    for (const char* n : {"EJES_Marcas.VAR", "ejes_edad.var", "OTRO_Otra.VAR", "EJES_sin.txt", "EJES_.VARX"})
        Escribe(n, "");
    s.Tablas.Navegacion = {FilaNavegacion{" Datos", "T"}, FilaNavegacion{"Sexo", "YN 1"}};
    for (int vez = 0; vez < 2; ++vez) {
        AgregaVariablesAdicionales(s, TextoDeRuta(carpeta));
        const auto& f = s.Tablas.Navegacion;
        ASSERT_EQ(f.size(), 7u);
        EXPECT_EQ(f[2].Etiqueta, " Variables Adicionales");
        EXPECT_EQ(f[2].Comando, "VARADI");
        EXPECT_EQ(f[2].ColorFondo, s.Ventana.ColorTitulo);
        EXPECT_TRUE(f[2].Negrita);
        EXPECT_EQ(f[3].Comando, "");
        EXPECT_EQ(f[4].Etiqueta, " edad");
        EXPECT_EQ(f[4].Comando, "Y@VAR" + TextoDeRuta(carpeta / "ejes_edad.var"));
        EXPECT_EQ(f[5].Etiqueta, " Marcas");
        EXPECT_EQ(f[6].Etiqueta, "");
        EXPECT_EQ(s.Tablas.FilaNavegacionActual, 6);
    }
    // A folder without them takes the block away and adds only a closing row.
    AgregaVariablesAdicionales(s, TextoDeRuta(carpeta / "no"));
    EXPECT_EQ(s.Tablas.Navegacion.size(), 3u);
    AgregaVariablesAdicionales(s, TextoDeRuta(carpeta / "no"));
    EXPECT_EQ(s.Tablas.Navegacion.size(), 4u);
}

TEST_F(Adicional, UnaVariableGuardadaSeTabulaDesdeSuFila) {
    // The edited variable: Sexo with its men grouped with case 5 as a net.
    Edita(1);
    DatosEje& F = s.Constructor.EjeF;
    ASSERT_EQ(Etiquetas(F), (Textos{"TOTAL", "Sexo", "", "Hombre", "Mujer"}));
    F.Neje.push_back("Hombre o caso 5");
    F.Feje.push_back("+");
    ASSERT_EQ(F.Meje[4].Texto(), "10100");
    F.Meje.push_back(Union(F.Meje[4], "00001"));
    ASSERT_EQ(GrabaVariableAdicional(carpeta / "EJES_Sexo neto.VAR", F), "");
    const DatosEje guardada = F;

    // A later session: another edited variable, the folder listed, the row chosen.
    Edita(3);
    AgregaVariablesAdicionales(s, TextoDeRuta(carpeta));
    const auto& filas = s.Tablas.Navegacion;
    ASSERT_EQ(filas[filas.size() - 2].Etiqueta, " Sexo neto");
    s.Tablas.FilaNavegacionActual = static_cast<int32_t>(filas.size()) - 2;
    Text1_DblClick(s);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Etiquetas(s.Constructor.EjeY), Etiquetas(guardada));
    EXPECT_EQ(s.Constructor.EjeF.Neje, guardada.Neje) << "the file's list becomes the edited variable";
    EXPECT_EQ(s.Constructor.EjeE.Meje, guardada.Meje);
    // Cases 1 and 3 are men: counted by hand, the net adds case 5.
    EXPECT_EQ(N(1, 1), 5);
    EXPECT_EQ(N(1, 4), 2);
    EXPECT_EQ(N(1, 6), 3);

    // Deleted since it was listed: "Ya no existe esa variable", the table stays.
    fs::remove(carpeta / "EJES_Sexo neto.VAR");
    const DatosEje y = s.Constructor.EjeY;
    Text1_DblClick(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Ya no existe esa variable");
    EXPECT_EQ(s.Constructor.EjeY, y);
}

} // namespace
} // namespace orva::prueba
