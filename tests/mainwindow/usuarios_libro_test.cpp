// Every user of a workbook on the hostile workbooks of
// tests/fixtures/libros/hostiles.py: the plain read, PROYECTO > Excel, the
// tablet-survey update, the translation dictionary, the data editor's Excel
// insert (by identifier and new columns) and the history append of the table
// output. Each runs in a child whose address space is capped at 250 MB over
// what the child holds when it starts: each must read the workbook or refuse
// it with a message that names the file, never end the program, whatever the
// few bytes on disk ask for and whichever path through the program they take.
// Memory run out is injected at the allocation that passes a mark
// (tests/comun/memoria_prueba.h).
#include <gtest/gtest.h>


#include "comun/libros_hostiles.h"
#include "comun/exportador_stg.h"
#include "comun/memoria_prueba.h"
#include "comun/prueba.h"
#include "comun/usuarios_libro.h"
#include "mainwindow/diccionario.h"
#include "platform/interaccion_guion.h"
#include "platform/rutas.h"
#include "sesion/sesion.h"

namespace orva {
namespace {

using prueba::ConTope;
using prueba::Hostil;
using prueba::kUsuarios;
using prueba::Nombre;
using prueba::Usa;
using prueba::Usuario;

constexpr size_t kTopeMB = 250;

class UsuariosLibro : public prueba::ConSesion {
protected:
    // What each user says of `libro`, under the cap, each in a folder of its own.
    std::vector<std::string> Usos(const fs::path& libro) {
        std::vector<std::string> r;
        for (Usuario u : kUsuarios) {
            const fs::path trabajo = carpeta.Ruta() / ("uso" + std::to_string(n_++));
            fs::create_directories(trabajo);
            r.push_back(ConTope(kTopeMB, [&] { return Usa(u, libro, trabajo); }, true));
        }
        return r;
    }
    // Every user read it or refused it naming the file (or, PROYECTO > Excel,
    // found no case in the sheet it read); none ended.
    void LeidoORehusado(const fs::path& libro) {
        const std::vector<std::string> usos = Usos(libro);
        for (size_t i = 0; i < usos.size(); ++i)
            EXPECT_TRUE(usos[i].empty() || usos[i].find(TextoDeRuta(libro)) != std::string::npos ||
                        (kUsuarios[i] == Usuario::ProyectoExcel && usos[i] == " No hay casos grabados"))
                << Nombre(kUsuarios[i]) << " con " << libro.filename() << ": " << usos[i];
    }

private:
    int n_ = 0;
};

std::string Demasiado(const fs::path& libro, const std::string& motivo) {
    return "El libro " + TextoDeRuta(libro) + " es demasiado grande para leerlo: " + motivo;
}

// One 32,767-character shared string in 300,000 cells, two to a row (1.2 MB):
// the reader keeps it once, and each user takes the sheet a row at a time,
// keeping no copy of it beyond a row: the plain read, the tablet update and
// the insert read it; PROYECTO > Excel refuses the first case cell, which no
// record can hold, naming that limit; the dictionary, which keeps its phrases,
// refuses them past what it may keep.
TEST_F(UsuariosLibro, UnTextoCompartidoNoSeCopiaSinLimite) {
    const fs::path libro = Hostil(carpeta.Ruta(), "compartida_dos", 300000);
    const std::vector<std::string> usos = Usos(libro);
    EXPECT_EQ(usos[0], "");
    EXPECT_EQ(usos[1], "La hoja \"Datos\" del libro " + TextoDeRuta(libro) +
                           " tiene en la celda A5 un valor de 32767 caracteres, con el que sus variables necesitan más "
                           "de 32000 columnas: un proyecto tiene a lo sumo 32000 columnas.");
    EXPECT_EQ(usos[2], "");
    EXPECT_EQ(usos[3], Demasiado(libro, "lo que hay que guardar de él para usarlo ocupa más de 128 MB (al leer la hoja Datos)"));
    EXPECT_EQ(usos[4], "");
    EXPECT_EQ(usos[5], "");
    EXPECT_EQ(usos[6], "");
    // The same in .xls, one text in 20,000 cells.
    LeidoORehusado(Hostil(carpeta.Ruta(), "compartida_xls", 20000, ".xls"));
}

// A 6 KB workbook of one number format whose code is 1 MB, named by 20,000
// cell formats: refused by every user that reads cells, as the spreadsheet
// admits no such code; the history append, which copies each code once, appends.
TEST_F(UsuariosLibro, UnFormatoDesmedidoSeRehusa) {
    const fs::path libro = Hostil(carpeta.Ruta(), "formato", 1 << 20);
    const std::string rehusado = "No se pudo leer el libro " + TextoDeRuta(libro) +
                                 ": la parte xl/styles.xml tiene un formato de número (el 164) de más de 255 "
                                 "caracteres, más de lo que la planilla admite";
    const std::vector<std::string> usos = Usos(libro);
    for (size_t i = 0; i + 1 < usos.size(); ++i) EXPECT_EQ(usos[i], rehusado) << Nombre(kUsuarios[i]);
    EXPECT_EQ(usos.back(), "");
}

// What the bounds did not count: merge blocks whose elements were counted
// afresh in each, attributes, texts kept in cells and links, shared strings
// of two characters filling the part, rich-text runs nested deep.
TEST_F(UsuariosLibro, LoQueLosLimitesNoContaban) {
    const fs::path bloques = Hostil(carpeta.Ruta(), "bloques_combinadas", 40);
    EXPECT_EQ(Usos(bloques)[0], "La hoja \"Datos\" del libro " + TextoDeRuta(bloques) +
                                    " tiene fuera de sus filas más de 1000000 elementos y atributos XML: es más de lo "
                                    "que el programa puede leer (xl/worksheets/sheet1.xml).");
    const fs::path atributos = Hostil(carpeta.Ruta(), "atributos", 240);
    EXPECT_EQ(Usos(atributos)[0], "La hoja \"Datos\" del libro " + TextoDeRuta(atributos) +
                                      " tiene en la fila 1 más de 1000000 elementos y atributos XML: es más de lo que "
                                      "el programa puede leer (xl/worksheets/sheet1.xml).");
    for (const fs::path& libro : {bloques, atributos, Hostil(carpeta.Ruta(), "en_linea", 5000),
                                  Hostil(carpeta.Ruta(), "distintas", 3900), Hostil(carpeta.Ruta(), "vinculos_largos", 240),
                                  Hostil(carpeta.Ruta(), "cadenas_cortas", 128), Hostil(carpeta.Ruta(), "ricas", 100000)})
        LeidoORehusado(libro);
}

// What a package may inflate is bounded for the whole workbook: a sheet of
// 300 MiB of empty styled cells (under 1 MB on disk) is refused where it passes
// the bound, naming the sheet and the row.
TEST_F(UsuariosLibro, LoQueElPaqueteInflaTieneLimite) {
    const fs::path libro = Hostil(carpeta.Ruta(), "celdas_vacias_mb", 300);
    const std::vector<std::string> usos = Usos(libro);
    const std::string inicio = "La hoja \"Datos\" del libro " + TextoDeRuta(libro) + " es demasiado grande para leerla (hasta la fila ";
    const std::string fin = "): sus partes se descomprimen a más de 256 MB y da 0 celdas con valor (se leen a lo sumo "
                            "256 MB y 2 KB por cada celda) (al leer xl/worksheets/sheet1.xml).";
    for (size_t i = 0; i + 1 < usos.size(); ++i) {
        EXPECT_EQ(usos[i].substr(0, inicio.size()), inicio) << Nombre(kUsuarios[i]) << ": " << usos[i];
        EXPECT_TRUE(usos[i].ends_with(fin)) << Nombre(kUsuarios[i]) << ": " << usos[i];
    }
    EXPECT_EQ(usos.back(), "");
}

// The package's entries: 200 names of one local entry of a 100 MB sheet are
// refused as the overlap they are, not inflated 200 times.
TEST_F(UsuariosLibro, EntradasQueSeSolapanSeRehusan) {
    const fs::path libro = Hostil(carpeta.Ruta(), "misma_entrada", 200);
    const std::vector<std::string> usos = Usos(libro);
    for (size_t i = 0; i < usos.size(); ++i) {
        EXPECT_NE(usos[i].find(TextoDeRuta(libro)), std::string::npos) << Nombre(kUsuarios[i]) << ": " << usos[i];
        EXPECT_NE(usos[i].find("ocupan los mismos bytes del archivo"), std::string::npos)
            << Nombre(kUsuarios[i]) << ": " << usos[i];
    }
}

// Memory run out on the way, at any of several points of the use (the one
// allocation that passes the mark fails, as the system's would): every user
// tells it as a refusal naming the file, and the dictionary in use stays.
TEST_F(UsuariosLibro, SinMemoriaSeRehusaNombrandoElLibro) {
    const fs::path libro = Hostil(carpeta.Ruta(), "distintas", 3900);
    for (long long mb : {1, 8, 48})
        for (Usuario u : kUsuarios) {
            if (u == Usuario::Historial) continue;  // reads no sheet
            const fs::path trabajo = carpeta.Ruta() / ("memoria" + std::to_string(mb) + Nombre(u));
            fs::create_directories(trabajo);
            const prueba::SalidaHijo r = prueba::EnHijo([mb] { prueba::FallaTrasBytes(mb << 20); },
                                                        [&] { return Usa(u, libro, trabajo); });
            EXPECT_TRUE(r.respondio) << Nombre(u) << " " << mb << " MB: " << r.como;
            EXPECT_NE(r.texto.find(TextoDeRuta(libro)), std::string::npos) << Nombre(u) << " " << mb << " MB: " << r.texto;
            EXPECT_NE(r.texto.find("memoria"), std::string::npos) << Nombre(u) << " " << mb << " MB: " << r.texto;
        }
    const prueba::SalidaHijo r = prueba::EnHijo([] {}, [&] {
        InteraccionGuion ui;
        Sesion s(ui);
        s.Ventana.Diccionario[0] = {"", "hola"};
        s.Ventana.Diccionario[1] = {"", "hello"};
        prueba::FallaTrasBytes(8 << 20);
        const bool cargado = CargaDiccionario(s, libro);
        return std::string(cargado ? "cargado" : "") + (s.Ventana.Diccionario[1].back() == "hello" ? "" : " cambiado");
    });
    EXPECT_TRUE(r.respondio) << r.como;
    EXPECT_EQ(r.texto, "");
}

// What a use holds at once beyond what the program held before it (operator
// new's count, tests/comun/memoria_prueba.h), run in a child after `prepara`;
// and what it said (a refusal, or "" when it took the sheet).
std::pair<size_t, std::string> LoQueGuarda(const std::function<void()>& prepara, const std::function<std::string()>& uso) {
    const prueba::SalidaHijo r = prueba::EnHijo([] {}, [&] {
        prepara();
        const size_t antes = prueba::Vivo();
        prueba::ReiniciaPicoVivo();
        const std::string dicho = uso();
        return std::to_string(prueba::PicoVivo() - antes) + " " + dicho;
    });
    if (!r.respondio) return {0, "terminó: " + r.como};
    const size_t blanco = r.texto.find(' ');
    return {std::stoul(r.texto.substr(0, blanco)), r.texto.substr(blanco + 1)};
}

// The survey sheets of 1,000 and of 4,000 cases (10 columns, written by
// openpyxl) that the tests of what a use keeps share: made once a run.
const std::pair<fs::path, fs::path>& Encuestas() {
    static const prueba::CarpetaPrueba carpeta;
    static const std::pair<fs::path, fs::path> libros{prueba::Encuesta(carpeta.Ruta() / "chica.xlsx", 1000, 10),
                                                      prueba::Encuesta(carpeta.Ruta() / "grande.xlsx", 4000, 10)};
    return libros;
}

// A sheet of 1,000 cases and one of 4,000 (survey-shaped, 10 columns, written
// by openpyxl), taken by PROYECTO > Excel, the insert by identifier (its
// headers name no column: the report) and the insert of new columns (matched
// by ID in a project of 4,000 cases): what each keeps does not grow with the
// rows (what it keeps for the project's cases is the same for both). Each used
// to keep every cell, and more copies of them: 3,000 rows more took megabytes more.
TEST_F(UsuariosLibro, LoQueGuardaCadaUsoNoCreceConLasFilas) {
    const auto& [chica, grande] = Encuestas();
    ASSERT_FALSE(chica.empty());
    ASSERT_FALSE(grande.empty());
    InteraccionGuion ui;
    Sesion s(ui);
    auto insercion = [&](int16_t modo, const fs::path& libro, long casos) {
        return LoQueGuarda([&] { ASSERT_EQ(prueba::ProyectoInsercion(s, carpeta.Ruta() / "insercion", casos), ""); },
                           [&] {
                               DialogoInsercion d;
                               d.Modo = modo;
                               d.Texto_archivo = TextoDeRuta(libro);
                               d.Texto_IDs = "ID";
                               if (std::string e = LeeHojasLibro(d.Texto_archivo, d.Lista_hojas); !e.empty()) return e;
                               d.Seleccionadas = {true};
                               ui.mensajes.clear();
                               EjecutaInsercion(s, d, 1);
                               if (!ui.mensajes.empty()) return ui.UltimoMensaje();
                               return d.Texto_mensajes.find(modo == 1 ? "HOJA NO INSERTABLE" : "HOJA INSERTADA") ==
                                              std::string::npos
                                          ? "sin informe: " + d.Texto_mensajes.substr(0, 300)
                                          : std::string();
                           });
    };
    auto proyecto = [&](const fs::path& libro) {
        return LoQueGuarda([] {}, [&] { return Usa(Usuario::ProyectoExcel, libro, carpeta.Ruta()); });
    };
    const std::pair<size_t, std::string> usos[][2] = {
        {proyecto(chica), proyecto(grande)},
        {insercion(1, chica, 4000), insercion(1, grande, 4000)},
        {insercion(3, chica, 4000), insercion(3, grande, 4000)},
    };
    const char* nombres[] = {"proyecto_excel", "insercion_id", "insercion_columnas"};
    for (size_t i = 0; i < std::size(usos); ++i) {
        EXPECT_EQ(usos[i][0].second, "") << nombres[i];
        EXPECT_EQ(usos[i][1].second, "") << nombres[i];
        EXPECT_LT(usos[i][1].first, usos[i][0].first + (size_t{512} << 10))
            << nombres[i] << ": " << usos[i][0].first << " bytes con 1000 filas, " << usos[i][1].first << " con 4000";
    }
}

// PROYECTO > Actualizar Datos de Tablets, through its menu command with a
// stand-in exporter, on a project of 2,000 columns: the records go to the data
// file as the rows are read (every row after row 1 is an interview: the
// sheet's three blank rows too). It used to hold every row's cells and every
// record twice (as records and as the text written): 3,000 rows more took
// megabytes more.
TEST_F(UsuariosLibro, LaActualizacionDeTabletasNoGuardaLasFilas) {
    const auto& [chica, grande] = Encuestas();
    ASSERT_FALSE(chica.empty());
    ASSERT_FALSE(grande.empty());
    std::vector<std::pair<std::string, int>> variables;
    for (int k = 2; k <= 10; ++k) variables.emplace_back("P" + std::to_string(k), 6);
    auto tabletas = [&](const fs::path& libro, long filas) {
        prueba::GuionExportador ui;
        Sesion s(ui);
        prueba::ExportadorStg stg(carpeta.Ruta() / "stg");
        return LoQueGuarda(
            [&] {
                ASSERT_EQ(prueba::ProyectoDePrueba(s, carpeta.Ruta() / "tabletas", 2000, prueba::EstructuraDe(variables)), "");
                stg.Libros("[[\"a.xlsx\", \"" + libro.native() + "\"]]");
                ui.listo = stg.Listo();
                ui.archivosElegidos = {stg.Programa()};
                s.Ventana.MeSTGbase = ",user ana";
            },
            [&] {
                MnuProyectoActualizarDatosSTG(s);
                if (!s.MensajeError.empty()) return s.MensajeError;
                return s.Proyecto.NumCasos == static_cast<float>(filas + 3) ? std::string()
                                                                        : "casos: " + std::to_string(s.Proyecto.NumCasos);
            });
    };
    const auto uno = tabletas(chica, 1000), otro = tabletas(grande, 4000);
    EXPECT_EQ(uno.second, "");
    EXPECT_EQ(otro.second, "");
    EXPECT_LT(otro.first, uno.first + (size_t{512} << 10)) << uno.first << " bytes con 1000 filas, " << otro.first << " con 4000";
}

} // namespace
} // namespace orva
