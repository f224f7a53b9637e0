// A new project imported while the fixture project ENCUE is open, with the disk
// full at many bytes of the building and with each system call of the command
// failing in turn (the building, the journal that puts the new project in place
// and the open of the new project): the user ends with ENCUE open and untouched, told of the
// failure, or with the whole new project open; never with a new project that
// is half built or empty, nor told of a write protection there is not.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comun/falla_cada_llamada.h"
#include "comun/prueba.h"
#include "platform/fallas.h"
#include "records/registros.h"

namespace orva::prueba {

inline void ImportaBajoFallas(Sesion& s, InteraccionGuion& ui, const fs::path& temporal,
                              const std::function<void()>& importa, float casos, float columnas) {
    int copias = 0;
    auto abreVieja = [&] {
        const fs::path q = CopiaEncue(temporal / ("vieja" + std::to_string(++copias)));
        EXPECT_TRUE(AbreProyectoDe(s, q, "ENCUE")) << s.MensajeError;
        ui.mensajes.clear();
        return q;
    };
    const fs::path auxiliar = s.Proyecto.Carpetas.CarpetaAuxiliar;

    // An unfailed run, to measure what the building writes (a disk that stays
    // full past it leaves no project that could be opened) and what the command calls.
    abreVieja();
    PlanFallas medida;
    int64_t bytes = 0;
    medida.alPaso = [&](std::string_view paso) {
        if (paso == "diario borrado") bytes = medida.bytesEscritos;
    };
    {
        InyeccionFallas inyeccion(medida);
        importa();
    }
    const size_t llamadas = medida.llamadas.size();
    ASSERT_EQ(s.Proyecto.CodigoProyecto, "NUEVO");
    ASSERT_EQ(s.Proyecto.NumCasos, casos);
    const std::string datosNuevos = LeeTodo(auxiliar / "NUEVOD.QDX");
    const std::string estructuraNueva = LeeTodo(auxiliar / "NUEVOR.QDX");
    ASSERT_GT(bytes, 0);

    struct Falla {
        std::string donde;
        std::function<void(PlanFallas&)> fija;
    };
    std::vector<Falla> fallas;
    for (int64_t b = 0; b < bytes; b += std::max<int64_t>(1, bytes / 40))
        fallas.push_back({"disk full at byte " + std::to_string(b), [b](PlanFallas& p) { p.bytesHastaFalla = b; }});
    for (size_t i = 1; i <= llamadas; ++i)
        fallas.push_back({"call " + std::to_string(i) + " (" + medida.llamadas[i - 1] + ") failing",
                          [i](PlanFallas& p) { p.fallaEnLlamada = static_cast<int64_t>(i); }});
    int viejos = 0, nuevos = 0;
    for (const Falla& f : fallas) {
        const fs::path q = abreVieja();
        const std::string datosViejos = LeeTodo(q / "ENCUED.QDX");
        PlanFallas plan;
        f.fija(plan);
        {
            InyeccionFallas inyeccion(plan);
            importa();
        }
        const std::string dicho = Mensajes(ui);
        EXPECT_EQ(dicho.find("protegido contra escritura"), std::string::npos) << f.donde << "\n" << dicho;
        if (s.Proyecto.CodigoProyecto == "ENCUE") {
            // Left as it was, open, and the user told.
            ++viejos;
            EXPECT_FALSE(dicho.empty()) << f.donde;
            EXPECT_EQ(s.Proyecto.CarpetaProyecto, q) << f.donde;
            EXPECT_EQ(s.Proyecto.NumCasos, 3) << f.donde;
            EXPECT_TRUE(s.Proyecto.Datos.Abierto() && s.Proyecto.Cabecera.Abierto()) << f.donde;
            EXPECT_EQ(s.Proyecto.Estructura.NombreColumna[1], "SEXO") << f.donde;
            EXPECT_EQ(LeeTodo(q / "ENCUED.QDX"), datosViejos) << f.donde;
            EXPECT_EQ(ArchivosOcultos(auxiliar), std::vector<std::string>{}) << f.donde;
        } else {
            // The whole new project, whatever the run had to tell on the way.
            ++nuevos;
            EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVO") << f.donde << "\n" << dicho;
            EXPECT_EQ(s.Proyecto.NumCasos, casos) << f.donde << "\n" << dicho;
            EXPECT_EQ(s.Proyecto.NumColumnas, columnas) << f.donde;
            EXPECT_EQ(LeeTodo(auxiliar / "NUEVOD.QDX"), datosNuevos) << f.donde;
            EXPECT_EQ(LeeTodo(auxiliar / "NUEVOR.QDX"), estructuraNueva) << f.donde;
            EXPECT_FALSE(fs::exists(auxiliar / "NUEVOCAMBIO.QDX")) << f.donde;
        }
    }
    EXPECT_GT(viejos, 0);
    EXPECT_GT(nuevos, 0);
}

} // namespace orva::prueba
