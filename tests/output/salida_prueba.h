// The table fixture project opened for the Excel output, with a stand-in for the
// desktop's opener (xdg-open) that records what it was asked to show.
#pragma once

#include <unistd.h>

#include <cstdlib>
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
        const fs::path bin = carpeta.Ruta() / "bin";
        fs::create_directories(bin);
        // Its record is written aside and renamed into place: the test, which waits
        // for the file, never reads it half written.
        const std::string f = (bin / "abiertos.txt").native();
        EscribeArchivo(bin / "xdg-open", "#!/bin/sh\n{ cat \"" + f + "\" 2>/dev/null; printf '%s\\n' \"$@\"; } > \"" + f +
                                             ".tmp\" && mv \"" + f + ".tmp\" \"" + f + "\"\n");
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        const char* p = std::getenv("PATH");
        path_ = p ? p : "";
        ::setenv("PATH", (bin.native() + ":" + path_).c_str(), 1);
        ui.mensajes.clear();
    }
    void TearDown() override { ::setenv("PATH", path_.c_str(), 1); }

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
        const fs::path f = carpeta.Ruta() / "bin" / "abiertos.txt";
        for (int i = 0; esperado && i < 600 && !fs::exists(f); ++i) ::usleep(100000);
        return LeeTodo(f);
    }

    std::string path_;
};

} // namespace orva::prueba
