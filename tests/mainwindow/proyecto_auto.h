// The structure of the syntax-aid tests (tests/fixtures/autosintaxis) compiled
// into a fresh session, in mode Tablas.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comun/prueba.h"
#include "mainwindow/procesos.h"
#include "project/compilador_estructura.h"
#include "tables/navegacion.h"

namespace orva::prueba {

class ConProyectoAuto : public ConSesion {
protected:
    void SetUp() override {
        s.Proyecto.NumColumnas = 20;
        s.Proyecto.CarpetaProyecto = Fixtures() / "autosintaxis";
        s.Proyecto.CodigoProyecto = "AUTO";
        CargaEstructura(s);
        ASSERT_EQ(s.MensajeError, "");
        s.Ventana.ProcesoActual = ProcesoTablas;
    }

    // The commands of the navigation list built from the text as the Tablas box;
    // the build must succeed without a message.
    std::vector<std::string> Navegacion(const std::string& texto) {
        s.Ventana.Cajas[1] = CajaSintaxis{texto, 0, 0};
        ui.mensajes.clear();
        GeneraMenuNavegacion(s);
        EXPECT_EQ(s.MensajeError, "");
        EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        std::vector<std::string> r;
        for (const FilaNavegacion& f : s.Tablas.Navegacion)
            if (!f.Comando.empty()) r.push_back(f.Comando);
        return r;
    }
};

} // namespace orva::prueba
