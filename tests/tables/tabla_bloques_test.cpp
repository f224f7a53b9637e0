// A table over a project whose records span several read windows (over 3 MB of
// records): the plain category axes and the record weight are read a run of
// records at a time, and each cell must hold what a case-by-case count gives,
// worked out here from the generated records. The records include a blank and a
// stray field, and record weights that are zero, negative and not a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "builder/lineas_tabla.h"
#include "comun/prueba.h"
#include "platform/archivos.h"
#include "platform/fallas.h"
#include "tables/mascara_prueba.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "records/registros.h"

namespace orva::prueba {
namespace tabla_bloques_prueba {

constexpr int kCasos = 11'111;
constexpr int kColumnas = 300;

class TablaEnBloques : public ConSesion {
protected:
    // What each case holds: column 1's category (0 none), the group (0 none),
    // its weight as counted and whether that weight was not a number.
    struct Caso {
        int codigo = 0, grupo = 0;
        double peso = 0;
        bool invalido = false;
    };
    std::vector<Caso> casos;

    void SetUp() override {
        ASSERT_TRUE(IniciaCarpetasSesion(s));
        const fs::path p = carpeta.Ruta() / "proyectos" / "BLOQ";
        fs::create_directories(p);
        std::string cabecera = CabeceraNueva("6.12.48");
        auto real = [&cabecera](int32_t posicion, float v) { std::memcpy(&cabecera[static_cast<size_t>(posicion - 1)], &v, 4); };
        real(PosNumCasos, kCasos);
        real(PosNumColumnas, kColumnas);
        std::string estructura = "-0 Bloques\r\n-1 Diez\r\n";
        for (int k = 1; k <= 10; ++k) estructura += std::to_string(k % 10) + " Cat " + std::to_string(k) + "\r\n";
        estructura += "-2 Veinte\r\nLON 2\r\n";
        for (int k = 1; k <= 20; ++k) estructura += std::to_string(k) + " Grupo " + std::to_string(k) + "\r\n";
        EscribeArchivo(p / "BLOQT.QDX", cabecera);
        EscribeArchivo(p / "BLOQR.QDX", estructura);

        uint32_t x = 777;
        auto azar = [&x] {
            x = x * 1664525u + 1013904223u;
            return x >> 8;
        };
        std::string datos;
        datos.reserve(static_cast<size_t>(kCasos) * (kColumnas + 4));
        for (int c = 1; c <= kCasos; ++c) {
            std::string r(kColumnas + 4, '5');
            // Column 1: a code 0..9, a blank now and then, or a letter no label holds.
            const unsigned u = azar() % 23;
            r[4] = u < 20 ? static_cast<char>('0' + u % 10) : u == 20 ? ' ' : 'X';
            const unsigned g = 1 + azar() % 21;   // 21: no group
            r[5] = static_cast<char>('0' + g / 10);
            r[6] = static_cast<char>('0' + g % 10);
            float peso = static_cast<float>(azar() % 300) / 100.0f;
            if (c % 1000 == 7) peso = std::numeric_limits<float>::quiet_NaN();
            if (c % 1000 == 8) peso = -1.5f;
            std::memcpy(r.data(), &peso, 4);
            datos += r;
            casos.push_back({r[4] == '0' ? 10 : r[4] >= '1' && r[4] <= '9' ? r[4] - '0' : 0,
                             g <= 20 ? static_cast<int>(g) : 0, std::isnan(peso) ? 0.0 : peso, std::isnan(peso)});
        }
        EscribeArchivo(p / "BLOQD.QDX", datos);
        ASSERT_GT(datos.size(), 3 * ArchivoBinario::CapacidadVentana());
        ASSERT_TRUE(AbreProyectoDe(s, p, "BLOQ")) << s.MensajeError;
        ASSERT_EQ(s.Proyecto.NumCasos, kCasos);
    }

    // Expected counts and weighted sums by (column 1 category, group), 0 for an
    // axis base: each case is in the base of each axis and in its category, if
    // any. With `soloUno`, only the cases of group 1.
    std::map<std::pair<int, int>, std::pair<double, double>> Esperado(bool soloUno) const {
        std::map<std::pair<int, int>, std::pair<double, double>> r;
        for (const Caso& k : casos) {
            if (soloUno && k.grupo != 1) continue;
            for (int cx : {0, k.codigo}) {
                for (int gy : {0, k.grupo}) {
                    auto& e = r[{cx, gy}];
                    e.first += 1;
                    e.second += k.peso;
                    if (gy == k.grupo) break;
                }
                if (cx == k.codigo) break;
            }
        }
        return r;
    }

    void Ejecuta(const std::string& linea) {
        s.Ventana.ProcesoActual = 1;
        CajaSintaxis& caja = s.Ventana.Cajas[1];
        caja.Text = linea + "\r\n";
        caja.SelStart = 0;
        caja.SelLength = 0;
        Text1_DblClick(s);
        ASSERT_EQ(s.MensajeError, "");
    }

    // The element of an axis with that label (its base for "").
    static int32_t Elemento(const DatosEje& eje, const std::string& etiqueta) {
        if (etiqueta.empty()) return 1;
        for (int32_t i = 1; i <= eje.Elementos(); ++i)
            if (eje.Neje[static_cast<size_t>(i)] == etiqueta) return i;
        ADD_FAILURE() << "sin elemento " << etiqueta;
        return 1;
    }

    void Compara(bool ponderada, bool soloUno = false) {
        const Acumuladores& C = s.Tablas.Cuadro.Casilleros;
        auto esperado = Esperado(soloUno);
        for (int cx = 0; cx <= 10; ++cx) {
            for (int gy = 0; gy <= 20; ++gy) {
                const int32_t i = Elemento(s.Constructor.EjeX, cx ? "Cat " + std::to_string(cx) : "");
                const int32_t j = Elemento(s.Constructor.EjeY, gy ? "Grupo " + std::to_string(gy) : "");
                const auto e = esperado[{cx, gy}];
                EXPECT_EQ(C(1, i, j), e.first) << cx << " x " << gy;
                EXPECT_NEAR(C(2, i, j), ponderada ? e.second : e.first, 1e-6 * (1 + e.first)) << cx << " x " << gy;
            }
        }
    }
};

TEST_F(TablaEnBloques, CadaCeldaComoCasoPorCaso) {
    Ejecuta("T,XN 1,YN 2");
    Compara(false);
    Ejecuta("T,XN 1,YN 2,PONDERA @W");
    EXPECT_EQ(s.Tablas.Universo.PesosNoValidos, std::count_if(casos.begin(), casos.end(), [](const Caso& k) { return k.invalido; }));
    Compara(true);
    // An axis filter is asked case by case.
    Ejecuta("T,XN 1,F Uno (2=1),YN 2,F Uno (2=1),PONDERA @W");
    Compara(true, true);
}

// The readers that read ahead are half the processors the process may use (one
// under a mask of one); a reader that cannot be started (memory run out) leaves
// the blocks to those that started, or to the walks themselves.
TEST_F(TablaEnBloques, LectoresSegunLosProcesadoresYLosQueArrancan) {
    {
        MascaraReducida mascara(1);
        PlanFallas plan;
        InyeccionFallas inyeccion(plan);
        Ejecuta("T,XN 1,YN 2");
        EXPECT_EQ(plan.hilosArrancados, 1);
        Compara(false);
    }
    for (int falla : {0, 1}) {
        PlanFallas plan;
        plan.hilosHastaFalla = falla;
        InyeccionFallas inyeccion(plan);
        Ejecuta("T,XN 1,YN 2");
        Compara(false);
    }
}

} // namespace tabla_bloques_prueba
} // namespace orva::prueba
