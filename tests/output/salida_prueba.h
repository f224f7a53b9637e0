// The table fixture project opened for the Excel output, with a stand-in for the
// desktop's opener (xdg-open) that records what it was asked to show.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "builder/lineas_tabla.h"
#include "comun/prueba.h"
#include "output/volcado_libro.h"
#include "platform/texto.h"
#include "tables/conteo.h"
#include "tables/tabla_texto.h"

namespace orva::prueba {

class ConSalida : public ConSesion {
protected:
    void SetUp() override {
        ASSERT_TRUE(AbreCopiaFixture(s, carpeta.Ruta(), "tablas", "TABLA")) << s.MensajeError;
        s.Tablas.OpcionesGenerales = OpcionesGeneralesIniciales;
        s.Proyecto.TituloEstudio = "Estudio de marcas";
        programas_.emplace(carpeta.Ruta());
        programas_->PonQueAnota("xdg-open", programas_->Carpeta() / "abiertos.txt");
        ui.mensajes.clear();
    }
    void TearDown() override { programas_.reset(); }

    // The table of a line counted as the main window holds it.
    void Tabla(const std::string& linea) {
        CargaTabla(s, linea);
        ProcesaTabla(s);
        ConstruyeTabla(s);
        ASSERT_EQ(s.MensajeError, "");
    }
    // The navigation list of the lines, with the given rows marked.
    void Navegacion(const std::vector<std::string>& lineas, const std::vector<int>& marcadas) {
        s.Tablas.Navegacion.clear();
        for (const auto& l : lineas) s.Tablas.Navegacion.push_back({l, l});
        for (int i : marcadas) s.Tablas.Navegacion[static_cast<size_t>(i)].Marcada = true;
    }
    // What the stand-in opener was asked to show, one path per line. It runs
    // detached: when a run showed something, wait until it has written.
    std::string Abiertos(bool esperado = true) {
        const fs::path f = programas_->Carpeta() / "abiertos.txt";
        for (int i = 0; esperado && i < 600 && !fs::exists(f); ++i) ::usleep(100000);
        return LeeTodo(f);
    }

    std::optional<ProgramasDePrueba> programas_;
};

} // namespace orva::prueba
