// The axis fixture project with the table state reset, the navigation list
// holding a few variables, and the edited variable's hooks as the window sets
// them: what the tests of the interactive table builder start from.
#pragma once

#include <string>
#include <vector>

#include "builder/variable_editada.h"
#include "tables/proyecto_ejes.h"
#include "tables/reinicio.h"

namespace orva::prueba {

class ConConstructor : public ConEjes {
protected:
    void SetUp() override {
        ConEjes::SetUp();
        s.Hooks.MuestraVariableEditada = [](Sesion& x) { MuestraVariableEditada(x); };
        s.Hooks.MuestraCuadro = [this](Sesion&) { ++mostradas; };
        ReiniciaCasos(s);
        ASSERT_EQ(s.MensajeError, "");
        s.Tablas.Navegacion = {FilaNavegacion{" Datos", "T"}, FilaNavegacion{"Sexo", "YN 1"},
                               FilaNavegacion{"Sexo X", "xN 1"}, FilaNavegacion{"Conoce A", "YN 3"},
                               FilaNavegacion{"", "xfin"}, FilaNavegacion{"Hombres", "F Hombres (1=1)"}};
        s.Ventana.PosicionDivisorHorizontal = 300;
        mostradas = 0;
    }
    // Edits the variable of navigation row `fila` (3 new, 4 appended).
    void Edita(int fila, int modo = 3) {
        s.Tablas.FilaNavegacionActual = fila;
        EditarVariable(s, modo);
    }
    // Marks the rows of Fg4.
    void Marca(std::initializer_list<int> filas) {
        for (int r : filas) s.Constructor.FilasElementos[static_cast<size_t>(r)].Marcada = true;
    }
    // A hand-made edited variable: labels, kinds and masks of elements 1..n.
    void PonF(const std::vector<std::string>& etiquetas, const std::vector<std::string>& tipos,
              const std::vector<std::string>& mascaras) {
        DatosEje& F = s.Constructor.EjeF;
        F.Neje = {""};
        F.Feje = {""};
        F.Meje = orva::Mascaras{};
        for (size_t i = 0; i < etiquetas.size(); ++i) {
            F.Neje.push_back(etiquetas[i]);
            F.Feje.push_back(tipos[i]);
            F.Meje.push_back(mascaras[i]);
        }
        F.Weje = Matriz<float>{};
        MuestraVariableEditada(s);
    }
    // Numeric rows of EjeF: each its owner then its values.
    void PonFilas(const std::vector<std::vector<float>>& filas) {
        Matriz<float>& w = s.Constructor.EjeF.Weje;
        w.Redimensiona(static_cast<int32_t>(filas.size()), static_cast<int32_t>(filas[0].size()) - 1);
        for (size_t r = 0; r < filas.size(); ++r)
            for (size_t p = 0; p < filas[r].size(); ++p) w(static_cast<int32_t>(r) + 1, static_cast<int32_t>(p)) = filas[r][p];
        MuestraVariableEditada(s);
    }
    static std::vector<std::vector<float>> Filas(const DatosEje& e) {
        std::vector<std::vector<float>> f;
        for (int32_t r = 1; r <= e.Weje.Alto; ++r) f.emplace_back(e.Weje.Fila(r), e.Weje.Fila(r) + e.Weje.Ancho + 1);
        return f;
    }
    using Textos = std::vector<std::string>;
    // The count of cell (x, y) of the last table.
    double N(int x, int y) const { return s.Tablas.Cuadro.Casilleros(1, x, y); }

    int mostradas = 0;
};

} // namespace orva::prueba
