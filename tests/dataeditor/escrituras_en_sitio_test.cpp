// Every writer that changes the data file in place (the appends after the count,
// the data editor's new case and record saves, the edition, the insert by
// identifier) killed at each of its disk calls, and inside each of its writes
// that crosses a page boundary of the file (cut there, as the system may stop a
// write between two pages, then killed; a write within one page reaches the
// file whole or not at all): the next open finds the old cases or the new ones, never a mix
// and never a project it refuses, and what lay past the count before the
// change is still there, byte for byte.
#include <gtest/gtest.h>

#include <cstring>

#include "../platform/openpyxl.h"
#include "comun/fallas_prueba.h"
#include "dataeditor/grabacion.h"
#include "dataeditor/insercion_excel.h"
#include "edition/edicion.h"
#include "imports/importar_sintaxis.h"
#include "imports/importar_texto.h"
#include "platform/rutas.h"
#include "project/proyecto_comun.h"
#include "records/registros.h"

namespace orva::prueba {
namespace {

// 10 columns: ID (1-4, the identifier), A (5, codes 1 and 2), B (6), C (7), D (8-10).
const char* const kEstructura =
    "-0 Escrituras en su lugar\r\n"
    "-1 Identificador\r\nnom ID\r\nlon 4\r\n"
    "-5 Filtro\r\nnom A\r\n1 Si\r\n2 No\r\n"
    "-6 Destino\r\nnom B\r\n"
    "-7 Origen\r\nnom C\r\n"
    "-8 Texto\r\nnom D\r\nlon 3\r\n";
constexpr size_t kLargo = 14;   // 10 columns and the weight

// Case i: its identifier, A 1 in the odd cases, B blank, C 5, D "abc".
std::string Registro(int i) {
    char id[8];
    std::snprintf(id, sizeof id, "%04d", i);
    return std::string("    ") + id + (i % 2 ? "1" : "2") + " 5abc";
}

// What tells the old project from the new one: the counted records and the
// count; and what lies past them.
struct Estado {
    std::string casos, cola;
};

Estado EstadoDe(const fs::path& q) {
    const std::string cabecera = LeeTodo(q / "SITIOT.QDX"), datos = LeeTodo(q / "SITIOD.QDX");
    float cuenta = 0;
    std::memcpy(&cuenta, cabecera.data() + 129, 4);
    const size_t fin = std::min(datos.size(), static_cast<size_t>(cuenta) * kLargo);
    return {datos.substr(0, fin) + "|" + std::to_string(cuenta), datos.substr(fin)};
}

struct Escritor {
    const char* nombre;
    bool cola;   // a cut record past the count (else the data file ends at it)
    // 290 cases of 14 bytes end 36 bytes short of the second page: the records
    // appended cross its boundary two records in; with 292 a new case crosses
    // it, with 293 the last case does.
    int casos;
    std::function<void(Sesion&, const fs::path& carpeta)> escribe;
};

struct Recuento {
    int viejos = 0, nuevos = 0, mezclas = 0, inabribles = 0;
    std::string fallas;
};

class EscriturasEnSitio : public ConVentana {
protected:
    // A fresh project of `casos` cases (with a cut record past them when asked), opened.
    fs::path Nueva(int casos, bool cola) {
        const fs::path q = carpeta.Ruta() / ("p" + std::to_string(++copias_)) / "SITIO";
        fs::create_directories(q);
        std::string datos;
        for (int i = 1; i <= casos; ++i) datos += Registro(i);
        if (cola) datos += "COLA!!!";
        EscribeArchivo(q / "SITIOD.QDX", datos);
        std::string cabecera = CabeceraNueva("6.12.48");
        const float cuenta[2] = {static_cast<float>(casos), 10};
        std::memcpy(&cabecera[129], cuenta, sizeof cuenta);
        EscribeArchivo(q / "SITIOT.QDX", cabecera);
        EscribeArchivo(q / "SITIOR.QDX", kEstructura);
        Abre(q, "SITIO");
        EXPECT_EQ(s.MensajeError, "");
        return q;
    }

    // The old and new states of an uninterrupted run, its calls, and the writes
    // among them: (call, offset in the file, length).
    struct Medida {
        Estado antes, despues;
        size_t llamadas = 0;
        std::vector<std::tuple<size_t, int64_t, size_t>> escrituras;
    };

    Medida Mide(const Escritor& e, int casos) {
        const fs::path q = Nueva(casos, e.cola);
        Medida m;
        m.antes = EstadoDe(q);
        PlanFallas plan;
        plan.alEscribir = [&](std::string_view, int64_t offset, size_t largo) {
            m.escrituras.emplace_back(plan.llamadas.size(), offset, largo);
            return largo;
        };
        {
            InyeccionFallas inyeccion(plan);
            e.escribe(s, carpeta.Ruta());
        }
        m.llamadas = plan.llamadas.size();
        m.despues = EstadoDe(q);
        EXPECT_NE(m.despues.casos, m.antes.casos) << e.nombre << ": the change changed nothing\n" << ui.UltimoMensaje();
        return m;
    }

    // The next open after a run that `prepara` ended.
    void Clasifica(const Medida& m, const fs::path& q, const std::string& donde, Recuento& r) {
        Abre(q, "SITIO");
        if (!s.MensajeError.empty()) {
            ++r.inabribles;
            r.fallas += donde + ": " + s.MensajeError + "\n";
            return;
        }
        const Estado e = EstadoDe(q);
        if (e.casos == m.antes.casos) {
            ++r.viejos;
        } else if (e.casos == m.despues.casos) {
            ++r.nuevos;
        } else {
            ++r.mezclas;
            r.fallas += donde + ": neither the old cases nor the new ones\n";
        }
        if (e.cola.compare(0, m.antes.cola.size(), m.antes.cola) != 0)
            r.fallas += donde + ": what lay past the count is lost\n";
    }

    // Killed before each call, and inside each write at every page boundary it crosses.
    Recuento Barre(const Escritor& e, int casos) {
        const Medida m = Mide(e, casos);
        Recuento r;
        for (size_t i = 1; i <= m.llamadas; ++i) {
            const fs::path q = Nueva(casos, e.cola);
            CorreEnHijo([i](PlanFallas& plan) {
                plan.alLlamar = [i, &plan](Llamada, std::string_view) {
                    if (plan.llamadas.size() == i) MuereHijo();
                };
            }, [&] { e.escribe(s, carpeta.Ruta()); });
            Clasifica(m, q, "killed at call " + std::to_string(i), r);
        }
        for (const auto& [llamada, offset, largo] : m.escrituras) {
            std::vector<size_t> cortes;
            for (int64_t p = (offset / 4096 + 1) * 4096; p < offset + static_cast<int64_t>(largo); p += 4096)
                cortes.push_back(static_cast<size_t>(p - offset));
            for (size_t corte : cortes) {
                const fs::path q = Nueva(casos, e.cola);
                CorreEnHijo([llamada, corte](PlanFallas& plan) {
                    auto cortado = std::make_shared<bool>(false);
                    plan.alEscribir = [llamada, corte, cortado, &plan](std::string_view, int64_t, size_t l) {
                        if (plan.llamadas.size() != llamada || *cortado) return l;
                        *cortado = true;
                        return corte;
                    };
                    plan.alLlamar = [cortado](Llamada, std::string_view) {
                        if (*cortado) MuereHijo();
                    };
                }, [&] { e.escribe(s, carpeta.Ruta()); });
                Clasifica(m, q, "killed inside write " + std::to_string(llamada) + " after " + std::to_string(corte) +
                                    " of its " + std::to_string(largo) + " bytes", r);
            }
        }
        return r;
    }

    int copias_ = 0;
};

// The writers, each as the user makes its change.
const Escritor kEscritores[] = {
    {"Importacion box append", false, 290,
     [](Sesion& s, const fs::path& c) {
         s.Ventana.Cajas[5] = {"ENTRADA texto\r\nARCHIVO " + TextoDeRuta(c / "nuevos.txt") + "\r\nY 1/10=1/10", 0, 0};
         Importar(s);
     }},
    {"Importacion box append over a cut record", true, 292,
     [](Sesion& s, const fs::path& c) {
         s.Ventana.Cajas[5] = {"ENTRADA texto\r\nARCHIVO " + TextoDeRuta(c / "nuevos.txt") + "\r\nY 1/10=1/10", 0, 0};
         Importar(s);
     }},
    {"Datos Importar append", false, 290,
     [](Sesion& s, const fs::path& c) {
         std::string arc = TextoDeRuta(c / "nuevos.txt");
         ImportarTextoDirecto(s, arc, 1);
     }},
    {"data editor new case", false, 292,
     [](Sesion& s, const fs::path&) {
         s.Datos.CasoEditor = static_cast<int32_t>(s.Proyecto.NumCasos) + 1;
         s.Datos.BufferEdicion = "    0999175edt";
         GrabaCasoEditor(s);
     }},
    {"data editor record save", true, 293,
     [](Sesion& s, const fs::path&) {
         s.Datos.CasoEditor = 293;
         // A weight of 1 in place of none: the record differs from its first byte on.
         s.Datos.BufferEdicion = std::string("\0\0\x80?", 4) + "0293275chg";
         GrabaCasoEditor(s);
     }},
    {"edition", true, 293,
     [](Sesion& s, const fs::path&) {
         s.Ventana.Cajas[4].Text = "6,AGR 7";
         s.Ventana.Cajas[4].SelLength = 0;
         s.Ventana.ProcesoActual = 4;
         s.Proyecto.EdicionDesactualizada = -1;
         s.MensajeError.clear();
         EjecutaEdicion(s, "");
     }},
    // Last: its workbook is written for it alone (Hoja).
    {"insert by identifier", true, 293,
     [](Sesion& s, const fs::path& c) {
         DialogoInsercion d;
         d.Texto_archivo = TextoDeRuta(c / "hoja.xlsx");
         ASSERT_EQ(LeeHojasLibro(d.Texto_archivo, d.Lista_hojas), "");
         d.Seleccionadas.assign(d.Lista_hojas.size(), true);
         Importar(s, d, 1);
     }},
};

class EscritorEnSitio : public EscriturasEnSitio, public ::testing::WithParamInterface<size_t> {
protected:
    void SetUp() override {
        EscriturasEnSitio::SetUp();
        std::string lineas;
        for (int i = 0; i < 5; ++i) lineas += "090" + std::to_string(i) + "2 5new\r\n";
        EscribeArchivo(carpeta.Ruta() / "nuevos.txt", lineas);
    }
    // The workbook of the insert by identifier (written by openpyxl), for that writer alone.
    void Hoja(const std::string& filas) {
        if (GetParam() + 1 != std::size(kEscritores)) return;
        CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nws.append(['C1', 'C8'])\n" + filas +
                        "wb.save(sys.argv[1])\n",
                    {(carpeta.Ruta() / "hoja.xlsx").native()});
    }
};

TEST_P(EscritorEnSitio, MuertoEnCadaLlamadaYDentroDeCadaEscrituraDejaLosCasosViejosOLosNuevos) {
    const Escritor& e = kEscritores[GetParam()];
    SCOPED_TRACE(e.nombre);
    Hoja("ws.append([2, 'x'])\nws.append([150, 'yy'])\nws.append([293, 'zzz'])\n");
    const Recuento r = Barre(e, e.casos);
    EXPECT_EQ(r.fallas, "");
    EXPECT_EQ(r.mezclas, 0);
    EXPECT_EQ(r.inabribles, 0);
    EXPECT_GT(r.viejos, 0);
    EXPECT_GT(r.nuevos, 0);
    std::printf("%s: %d old, %d new, %d mixed, %d unopenable\n", e.nombre, r.viejos, r.nuevos, r.mezclas, r.inabribles);
}

// The same over a larger project, 3,000 cases, 600 appended and 300 fields of a
// sheet: a one-off run for figures (--gtest_also_run_disabled_tests).
TEST_P(EscritorEnSitio, DISABLED_SobreTresMilCasos) {
    const Escritor& e = kEscritores[GetParam()];
    std::string lineas;
    for (int i = 0; i < 600; ++i) lineas += std::to_string(5000 + i) + "2 5new\r\n";
    EscribeArchivo(carpeta.Ruta() / "nuevos.txt", lineas);
    Hoja("for i in range(1, 3001, 10): ws.append([i, 'z%d' % (i % 100)])\n");
    const Recuento r = Barre(e, 3000);
    EXPECT_EQ(r.fallas, "");
    std::printf("%s over 3000 cases: %d old, %d new, %d mixed, %d unopenable\n", e.nombre, r.viejos, r.nuevos,
                r.mezclas, r.inabribles);
}

INSTANTIATE_TEST_SUITE_P(Escritores, EscritorEnSitio, ::testing::Range<size_t>(0, std::size(kEscritores)),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string n = kEscritores[i.param].nombre;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

} // namespace
} // namespace orva::prueba
