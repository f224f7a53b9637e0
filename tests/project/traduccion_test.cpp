/*
 * Checks label translation against a dictionary held in the session. Diccionario fills the phrase
 * lists, TraduceTexto looks a label up and returns it translated or unchanged, and Faltantes
 * exposes the unknown labels gathered on the way. That list grows from call to call, so the order
 * of the calls within a test matters.
 */
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "project/traduccion.h"

namespace orva::prueba {
namespace {

class Traduccion : public ConSesion {
protected:
    void Diccionario(std::initializer_list<std::pair<const char*, const char*>> filas,
                     std::initializer_list<const char*> sinTraduccion = {}) {
        auto& d = s.Ventana.Diccionario;
        // Slot 0 is a placeholder in both columns; a phrase and its translation share one index
        // from 1 up, so the two must grow together.
        d[0] = {""};
        d[1] = {""};
        for (auto [frase, traduccion] : filas) {
            d[0].push_back(frase);
            d[1].push_back(traduccion);
        }
        s.Ventana.FrasesSinTraduccion = {""};
        for (const char* f : sinTraduccion) s.Ventana.FrasesSinTraduccion.push_back(f);
        s.Ventana.FrasesFaltantes = {""};
    }
    const std::vector<std::string>& Faltantes() const { return s.Ventana.FrasesFaltantes; }
};

TEST_F(Traduccion, NoDictionaryLeavesEverything) {
    EXPECT_EQ(TraduceTexto(s, "  Total"), "  Total");
    EXPECT_EQ(Faltantes(), (std::vector<std::string>{""}));
}

TEST_F(Traduccion, LooksUpLabels) {
    Diccionario({{"TOTAL", "Total general"}, {"marca", "Brand"}, {"Hombres 18 a 24", "Men 18 to 24"}},
                {"Sin traducir"});
    // Case is ignored in the lookup and leading blanks are kept; two lines down, trailing blanks
    // are dropped.
    EXPECT_EQ(TraduceTexto(s, "  Total"), "  Total general");
    // The @neto mark is set aside for the lookup and put back after the translation.
    EXPECT_EQ(TraduceTexto(s, "Marca @neto"), "Brand @neto");
    EXPECT_EQ(TraduceTexto(s, "hombres 18 a 24  "), "Men 18 to 24");
    for (const char* igual : {"P12", "1998", "3ro", "", "   "}) EXPECT_EQ(TraduceTexto(s, igual), igual);
    // A phrase listed as having no translation comes back unchanged and is not reported as
    // missing.
    EXPECT_EQ(TraduceTexto(s, "sin traducir"), "sin traducir");
    EXPECT_EQ(Faltantes(), (std::vector<std::string>{""}));

    // A missing text is collected once, in the form met first.
    EXPECT_EQ(TraduceTexto(s, " Otra marca @neto"), " Otra marca @neto");
    TraduceTexto(s, "OTRA MARCA");
    TraduceTexto(s, "  otra marca  ");
    TraduceTexto(s, "Nueva");
    EXPECT_EQ(Faltantes(), (std::vector<std::string>{"", "Otra marca", "Nueva"}));
}

} // namespace
} // namespace orva::prueba
