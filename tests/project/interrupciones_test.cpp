// The column shift and the record-length change interrupted at every step (the
// process ended there, as a kill would) and by a full disk at chosen bytes: the
// next open finds the old project or the new one, never a mix, says so when it
// completed the change, and leaves no hidden file behind.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "comun/falla_cada_llamada.h"
#include "comun/fallas_prueba.h"
#include "imports/importar_sintaxis.h"
#include "imports/importar_texto.h"
#include "platform/rutas.h"
#include "project/desplazamiento.h"
#include "records/registros.h"
#include "proyecto_comun.h"

using namespace orva;
using namespace orva::prueba;

namespace {

// What decides whether a project is old or new: data, structure text and the
// header's counts (the rest of the header is stamped at every open), and the
// files a shift writes beside the structure: its canonical copy and the text it
// replaced.
struct Estado {
    std::string datos, estructura, cuentas, copias;
    bool operator==(const Estado&) const = default;
};

Estado EstadoDe(const fs::path& carpeta) {
    return {LeeTodo(carpeta / "ENCUED.QDX"), LeeTodo(carpeta / "ENCUER.QDX"),
            LeeTodo(carpeta / "ENCUET.QDX").substr(129, 16),
            LeeTodo(carpeta / "ENCUES.QDX") + "|" + LeeTodo(carpeta / "ENCUER_ANTERIOR.QDX")};
}

std::vector<std::string> Ocultos(const fs::path& carpeta) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta))
        if (e.path().filename().string()[0] == '.') r.push_back(e.path().filename().string());
    return r;
}

class Interrupciones : public ConVentana {
protected:
    // The changes of the cases through the journal, and the append after the
    // count, as the user makes them.
    struct CambioNombrado {
        const char* nombre;
        std::function<void()> cambia;
        std::string nadaCambio, completado;
        bool sinDiario = false;
    };
    std::vector<CambioNombrado> Cambios() {
        std::string lineas, fijas;
        for (int i = 0; i < 40; ++i) {
            lineas += std::string(1 + i % 30, static_cast<char>('A' + i % 26)) + "\r\n";
            fijas += std::string(30, static_cast<char>('A' + i % 26)) + "\r\n";
        }
        const fs::path texto = carpeta.Ruta() / "nuevos.txt", claves = carpeta.Ruta() / "claves.txt",
                       fijos = carpeta.Ruta() / "fijos.txt";
        EscribeArchivo(texto, lineas);
        EscribeArchivo(fijos, fijas);
        EscribeArchivo(claves, "  1AAA\r\n002BBB\r\n003CCC\r\n001DDD\r\n");
        auto caja = [this](const std::string& texto) {
            s.Ventana.Cajas[5] = {texto, 0, 0};
            Importar(s);
        };
        const std::string nada = "Los casos del proyecto no cambiaron";
        return {
            {"replace-all import",
             [this, texto] {
                 std::string arc = TextoDeRuta(texto);
                 ImportarTextoDirecto(s, arc, 0);
             },
             nada, "reemplazo de los casos por una importación"},
            {"key update",
             [caja, claves] {
                 caja("ENTRADA texto\r\nARCHIVO " + TextoDeRuta(claves) + "\r\nINSERTAR 20/22=1/3\r\nY 23/25=4/6");
             },
             nada, "reemplazo de los casos actualizados por clave"},
            {"column shift",
             [this] {
                 ui.textos = {"5", "D"};
                 DesplazaColumnas(s);
             },
             "No se desplazó ninguna columna", "desplazamiento de columnas en 5"},
            {"append through the Importacion box",
             [caja, fijos] { caja("ENTRADA texto\r\nARCHIVO " + TextoDeRuta(fijos) + "\r\nY 1/30=1/30"); }, nada,
             "agregado de casos", true},
        };
    }

    // A change on a fresh copy of ENCUE, told apart by its counted records, its
    // structure and its counts (whole records an append left past the count
    // are no case).
    CambioBajoFallas BajoFallas(const CambioNombrado& c) {
        CambioBajoFallas cambio;
        cambio.nueva = [this] { return Nueva(); };
        cambio.cambia = c.cambia;
        cambio.estado = [](const fs::path& q) {
            const Estado e = EstadoDe(q);
            float cuenta = 0, columnas = 0;
            std::memcpy(&cuenta, e.cuentas.data(), 4);
            std::memcpy(&columnas, e.cuentas.data() + 4, 4);
            const size_t fin = static_cast<size_t>(cuenta) * (static_cast<size_t>(columnas) + 4);
            return e.datos.substr(0, fin) + "|" + e.estructura + "|" + e.cuentas + "|" + e.copias;
        };
        cambio.reabre = [this](const fs::path& q) { Abre(q); };
        cambio.nadaCambio = c.nadaCambio;
        cambio.completado = c.completado;
        cambio.sinDiario = c.sinDiario;
        return cambio;
    }

    // A fresh copy of ENCUE, opened, with the file an earlier UTILITARIOS >
    // Archivo S.QDX para Quantum wrote and the text an earlier edit replaced;
    // with `enlazada`, its header is a symbolic link to a file in another folder
    // (a project the user keeps that way).
    fs::path Nueva() {
        if (!enlazada) {
            const fs::path q = CopiaEncueAbierta();
            EscribeArchivo(q / "ENCUES.QDX", "-0 Encuesta de abril\r\n\r\n-1 Sexo\r\n\r\n");
            EscribeArchivo(q / "ENCUER_ANTERIOR.QDX", "-0 Encuesta de marzo\r\n-1 Sexo\r\n");
            return q;
        }
        const fs::path q = CopiaFixture("ENCUE", carpeta.Ruta() / ("enlazada" + std::to_string(++enlazadas)) / "ENCUE");
        const fs::path real = q.parent_path() / "real" / "ENCUET.QDX";
        fs::create_directories(real.parent_path());
        fs::rename(q / "ENCUET.QDX", real);
        fs::create_symlink(real, q / "ENCUET.QDX");
        Abre(q);
        EXPECT_EQ(s.MensajeError, "");
        ui.mensajes.clear();
        return q;
    }
    bool enlazada = false;
    int enlazadas = 0;

    // The project before and after an uninterrupted run of `operacion`.
    std::pair<Estado, Estado> Referencia(const std::function<void()>& operacion) {
        fs::path q = Nueva();
        Estado antes = EstadoDe(q);
        operacion();
        EXPECT_EQ(s.MensajeError, "");
        return {antes, EstadoDe(q)};
    }

    // The next open after an interruption: old or new, the message that goes with
    // it, no hidden file left. Returns true when it found the new project.
    bool CompruebaReapertura(const fs::path& q, const std::pair<Estado, Estado>& ref, const std::string& completado,
                             const std::string& donde) {
        ui.mensajes.clear();
        Abre(q);
        EXPECT_EQ(s.MensajeError, "") << donde;
        Estado e = EstadoDe(q);
        const bool nuevo = e == ref.second;
        EXPECT_TRUE(nuevo || e == ref.first) << donde << ": neither the old project nor the new one";
        EXPECT_TRUE(Ocultos(q).empty()) << donde << ": " << (Ocultos(q).empty() ? "" : Ocultos(q)[0]);
        EXPECT_FALSE(fs::exists(q / "ENCUECAMBIO.QDX")) << donde;
        // The completion is told only when this open carried it out.
        for (const MensajeMostrado& m : ui.mensajes)
            EXPECT_EQ(m.texto, "El proyecto ENCUE tenía sin terminar un " + completado + ", que se completó al abrirlo")
                << donde;
        return nuevo;
    }

    // The operation killed at each of its steps in turn (or, with `enLlamadas`,
    // before each of its system calls that change the disk), until it runs to its end.
    void MataEnCadaPaso(const std::function<void()>& operacion, const std::pair<Estado, Estado>& ref,
                        const std::string& completado, int pasosEsperados, bool enLlamadas = false) {
        int viejos = 0, nuevos = 0, pasos = 0;
        for (int n = 1; n < 1000; ++n) {
            fs::path q = Nueva();
            const bool muerto = CorreEnHijo(enLlamadas ? MuereEnLlamada(n) : MuereEnPaso(n), operacion);
            const bool nuevo = CompruebaReapertura(q, ref, completado,
                                                   (enLlamadas ? "killed at call " : "killed at step ") + std::to_string(n));
            if (!muerto) {
                EXPECT_TRUE(nuevo && ui.mensajes.empty()) << "uninterrupted";
                break;
            }
            ++pasos;
            // Killed before the journal: the old project, silently; after it: the new
            // one, told, unless only the journal's removal was left to do.
            if (!nuevo) {
                EXPECT_TRUE(ui.mensajes.empty()) << "step " << n;
            }
            (nuevo ? nuevos : viejos)++;
        }
        EXPECT_EQ(pasos, pasosEsperados);
        EXPECT_GT(viejos, 0);
        EXPECT_GT(nuevos, 0);
    }

    // The bytes that an uninterrupted run of the operation writes on a fresh copy.
    int64_t BytesEscritos(const std::function<void()>& operacion) {
        PlanFallas medida;
        Nueva();
        InyeccionFallas inyeccion(medida);
        operacion();
        return medida.bytesEscritos;
    }

    // The operation killed in the middle of a write, every `paso` bytes.
    void MataEnCadaByte(const std::function<void()>& operacion, const std::pair<Estado, Estado>& ref,
                        const std::string& completado, int64_t paso) {
        const int64_t total = BytesEscritos(operacion);
        for (int64_t b = 0; b < total; b += paso) {
            fs::path q = Nueva();
            ASSERT_TRUE(CorreEnHijo(MuereEnByte(b), operacion)) << b;
            CompruebaReapertura(q, ref, completado, "killed at byte " + std::to_string(b));
        }
    }

    // The disk full at several bytes: the message says so, and either the old
    // project stands (the message ends with `nadaCambio`) or the change completes
    // at the next open. Both outcomes must be met.
    void DiscoLlenoEnVariosBytes(const std::function<void()>& operacion, const std::pair<Estado, Estado>& ref,
                                 const std::string& completado, const std::string& nadaCambio) {
        const int64_t total = BytesEscritos(operacion);
        int viejos = 0, pendientes = 0;
        for (int64_t b = 0; b < total; b += std::max<int64_t>(1, std::min<int64_t>(97, (total - b) / 4))) {
            const std::string donde = "disk full at byte " + std::to_string(b);
            fs::path q = Nueva();
            {
                PlanFallas plan;
                plan.bytesHastaFalla = b;
                InyeccionFallas inyeccion(plan);
                operacion();
            }
            ASSERT_FALSE(ui.mensajes.empty()) << donde;
            const std::string& m = ui.mensajes.back().texto;
            EXPECT_NE(m.find("No queda espacio en el disco"), std::string::npos) << donde << ": " << m;
            if (m.find("se completará al abrir el proyecto de nuevo") != std::string::npos) {
                ++pendientes;
                EXPECT_TRUE(CompruebaReapertura(q, ref, completado, donde)) << donde;
            } else {
                ++viejos;
                EXPECT_TRUE(m.ends_with(nadaCambio)) << donde << ": " << m;
                EXPECT_EQ(EstadoDe(q), ref.first) << donde;
                EXPECT_TRUE(Ocultos(q).empty()) << donde;
            }
        }
        EXPECT_GT(viejos, 0);
        EXPECT_GT(pendientes, 0);
    }
};

TEST_F(Interrupciones, DesplazamientoMuertoEnCadaPaso) {
    auto desplaza = [this] {
        ui.textos = {"5", "D"};
        DesplazaColumnas(s);
    };
    const auto ref = Referencia(desplaza);
    ASSERT_NE(ref.first, ref.second);
    // One block of records, the old structure, its canonical copy and the new one
    // aside, the journal, four renames, the header, the journal's removal.
    MataEnCadaPaso(desplaza, ref, "desplazamiento de columnas en 5", 11);
    // The project opened last was shifted exactly once, and its structure loads.
    EXPECT_EQ(s.Proyecto.NumColumnas, 35);
    EXPECT_EQ(s.Proyecto.Estructura.NombreColumna[6], "DSEXO");
}

// Killed before any call that changes the disk: a shift not done leaves the
// canonical copy and the kept structure as they were; one done, the shifted
// structure in both places and the text it replaced.
TEST_F(Interrupciones, DesplazamientoMuertoEnCadaLlamadaDejaSusCopiasComoEstaban) {
    auto desplaza = [this] {
        ui.textos = {"5", "D"};
        DesplazaColumnas(s);
    };
    const auto ref = Referencia(desplaza);
    ASSERT_EQ(ref.second.copias, ref.second.estructura + "|" + ref.first.estructura);
    const int64_t llamadas = [&] {
        PlanFallas medida;
        Nueva();
        InyeccionFallas inyeccion(medida);
        desplaza();
        return static_cast<int64_t>(medida.llamadas.size());
    }();
    MataEnCadaPaso(desplaza, ref, "desplazamiento de columnas en 5", static_cast<int>(llamadas), true);
}

TEST_F(Interrupciones, CambioDeLongitudMuertoEnCadaPasoYEnMedioDeUnaEscritura) {
    auto cambia = [this] { CambiaLongitudRegistro(s, 40); };
    const auto ref = Referencia(cambia);
    // One block of records, the journal, the rename, the header, the journal's removal.
    MataEnCadaPaso(cambia, ref, "cambio del número de columnas de 30 a 40", 5);

    // Killed in the middle of a write: the records aside, the journal, the header.
    for (int64_t b = 0, total = BytesEscritos(cambia); b < total; b += 3) {
        fs::path q = Nueva();
        ASSERT_TRUE(CorreEnHijo(MuereEnByte(b), cambia)) << b;
        CompruebaReapertura(q, ref, "cambio del número de columnas de 30 a 40", "killed at byte " + std::to_string(b));
    }
}

TEST_F(Interrupciones, DesplazamientoConElDiscoLlenoDejaElProyectoViejoOLoCompletaAlAbrir) {
    auto desplaza = [this] {
        ui.textos = {"5", "D"};
        DesplazaColumnas(s);
    };
    const auto ref = Referencia(desplaza);
    const int64_t total = BytesEscritos(desplaza);
    int viejos = 0, pendientes = 0;
    for (int64_t b = 0; b < total; b += (b < total - 200 ? 29 : 5)) {
        const std::string donde = "disk full at byte " + std::to_string(b);
        fs::path q = Nueva();
        const std::string cabecera = LeeTodo(q / "ENCUET.QDX");
        PlanFallas plan;
        plan.bytesHastaFalla = b;
        {
            InyeccionFallas inyeccion(plan);
            desplaza();
        }
        ASSERT_EQ(ui.mensajes.size(), 1u) << donde;
        const std::string& m = ui.mensajes[0].texto;
        EXPECT_NE(m.find("No queda espacio en el disco"), std::string::npos) << donde << ": " << m;
        if (m.find("se completará al abrir el proyecto de nuevo") != std::string::npos) {
            // Failed after the change was decided: nothing reads the files until the next open.
            ++pendientes;
            EXPECT_EQ(s.Proyecto.NumCasos, 0) << donde;
            EXPECT_TRUE(CompruebaReapertura(q, ref, "desplazamiento de columnas en 5", donde)) << donde;
        } else {
            // Failed before: the old files byte for byte, the session on them.
            ++viejos;
            EXPECT_TRUE(m.ends_with("No se desplazó ninguna columna")) << donde << ": " << m;
            EXPECT_EQ(EstadoDe(q), ref.first) << donde;
            EXPECT_EQ(LeeTodo(q / "ENCUET.QDX"), cabecera) << donde;
            EXPECT_EQ(s.Proyecto.NumColumnas, 30) << donde;
            EXPECT_EQ(s.Proyecto.Estructura.NombreColumna[1], "SEXO") << donde;
            EXPECT_TRUE(Ocultos(q).empty()) << donde;
            EXPECT_FALSE(CompruebaReapertura(q, ref, "", donde)) << donde;
        }
    }
    EXPECT_GT(viejos, 0);
    EXPECT_GT(pendientes, 0);
}

TEST_F(Interrupciones, ImportacionQueReemplazaLosCasosEsEnteraONada) {
    // More lines than the project has cases, and longer records than the old ones hold.
    std::string lineas;
    for (int i = 0; i < 40; ++i) lineas += std::string(1 + i % 30, static_cast<char>('A' + i % 26)) + "\r\n";
    const fs::path texto = carpeta.Ruta() / "nuevos.txt";
    EscribeArchivo(texto, lineas);
    auto importa = [this, &texto] {
        std::string arc = TextoDeRuta(texto);
        ImportarTextoDirecto(s, arc, 0);
    };
    const auto ref = Referencia(importa);
    ASSERT_EQ(s.Proyecto.NumCasos, 40);
    const std::string completado = "reemplazo de los casos por una importación";
    // One block of records, the journal, the rename, the header, the journal's removal.
    MataEnCadaPaso(importa, ref, completado, 5);
    MataEnCadaByte(importa, ref, completado, 37);
    DiscoLlenoEnVariosBytes(importa, ref, completado, "Los casos del proyecto no cambiaron");
}

TEST_F(Interrupciones, ActualizacionPorClaveEsEnteraONada) {
    const fs::path texto = carpeta.Ruta() / "claves.txt";
    EscribeArchivo(texto, "  1AAA\r\n002BBB\r\n003CCC\r\n001DDD\r\n");
    auto actualiza = [this, &texto] {
        s.Ventana.Cajas[5] = {"ENTRADA texto\r\nARCHIVO " + TextoDeRuta(texto) + "\r\nINSERTAR 20/22=1/3\r\nY 23/25=4/6",
                              0, 0};
        Importar(s);
    };
    const auto ref = Referencia(actualiza);
    ASSERT_NE(ref.first, ref.second);
    ASSERT_EQ(ref.second.datos.substr(4 + 19, 6), "001DDD");   // the later line for a key wins
    const std::string completado = "reemplazo de los casos actualizados por clave";
    MataEnCadaPaso(actualiza, ref, completado, 5);
    MataEnCadaByte(actualiza, ref, completado, 11);
    DiscoLlenoEnVariosBytes(actualiza, ref, completado, "Los casos del proyecto no cambiaron");
}

// Each system call of the change failing in turn (comun/falla_cada_llamada.h).
TEST_F(Interrupciones, CadaLlamadaQueFallaDejaElProyectoViejoOElNuevoYLoDice) {
    for (const CambioNombrado& c : Cambios()) {
        if (c.sinDiario) continue;
        SCOPED_TRACE(c.nombre);
        const std::vector<std::string> llamadas = FallaCadaLlamada(s, ui, BajoFallas(c));
        // The journal's rename, every flush and the journal's removal were among the calls failed.
        for (const char* llamada : {"renombra ENCUECAMBIO.QDX", "renombra ENCUED.QDX", "sincroniza carpeta ENCUE",
                                    "sincroniza archivo ENCUET.QDX", "borra ENCUECAMBIO.QDX"})
            EXPECT_NE(std::find(llamadas.begin(), llamadas.end(), llamada), llamadas.end()) << llamada;
    }
}

// A failure that stays on from one call to the end of the run (a disk that stops
// answering; a full disk, writes and flushes refused), from each call of the
// change in turn: whatever the undo could do, the message is true (the old
// cases, the change completed at the next open, or either of them, said so)
// and the project opens. The append after the count, which has no journal,
// with a single failure too.
TEST_F(Interrupciones, UnaFallaQuePersisteDejaUnProyectoQueAbreYLoQueSeDijo) {
    for (const CambioNombrado& c : Cambios()) {
        // Of the journaled changes, one that renames and writes the header.
        if (!c.sinDiario && c.nombre != std::string("column shift")) continue;
        for (const int modo : {0, 1, 2}) {
            // The journaled change with the disk not answering; the append in every way.
            if (!c.sinDiario && modo != 1) continue;
            SCOPED_TRACE(std::string(c.nombre) + (modo == 0 ? "" : modo == 1 ? ", disk not answering" : ", disk full"));
            CambioBajoFallas cambio = BajoFallas(c);
            cambio.persiste = modo > 0;
            if (modo == 2) {
                cambio.errorPersistente = ENOSPC;
                cambio.persistentes = {Llamada::Escritura, Llamada::SincronizaArchivo, Llamada::SincronizaCarpeta};
            }
            FallaCadaLlamada(s, ui, cambio);
        }
    }
}

// A project kept through a link (its header a symbolic link to a file in another
// folder): a journaled change killed at any step completes at the next open, or
// stays undone, as any other does, the header written through the link it was
// made with; the link stays a link. A journal of such a change whose link then
// leads elsewhere is refused, and the file it leads to keeps its bytes.
TEST_F(Interrupciones, UnProyectoConSuCabeceraEnlazadaCompletaSusCambios) {
    enlazada = true;
    auto cambia = [this] { CambiaLongitudRegistro(s, 40); };
    const auto ref = Referencia(cambia);
    MataEnCadaPaso(cambia, ref, "cambio del número de columnas de 30 a 40", 5);
    EXPECT_TRUE(fs::is_symlink(carpeta.Ruta() / ("enlazada" + std::to_string(enlazadas)) / "ENCUE" / "ENCUET.QDX"));

    // Killed once the journal is in place; the link then leads to another file.
    const fs::path q = Nueva();
    ASSERT_TRUE(CorreEnHijo(MuereEnPaso(2), cambia));
    ASSERT_TRUE(fs::exists(q / "ENCUECAMBIO.QDX"));
    const fs::path otra = q.parent_path() / "otra.QDX";
    const std::string cabecera = LeeTodo(q / "ENCUET.QDX");
    EscribeArchivo(otra, cabecera);
    fs::remove(q / "ENCUET.QDX");
    fs::create_symlink(otra, q / "ENCUET.QDX");
    Abre(q);
    EXPECT_EQ(s.MensajeError, "El proyecto ENCUE no se puede abrir porque su registro de cambio " +
                                  TextoDeRuta(q / "ENCUECAMBIO.QDX") +
                                  " graba la cabecera ENCUET.QDX, que es un enlace simbólico a otro archivo.\nNo se "
                                  "aplicó y no se cambió ningún archivo: revise ese registro y bórrelo si no corresponde "
                                  "a un cambio de este proyecto");
    EXPECT_EQ(LeeTodo(otra), cabecera);
    EXPECT_TRUE(fs::exists(q / "ENCUECAMBIO.QDX"));
}

// What a journal renames onto, and what it writes in place, are looked at as
// the header it writes: a rename onto a link, a header field written after a
// rename it takes for made (its copy gone) through a header that is a link to
// another project's, a list of writes into a link, a link it claims to have
// found with the change: the journal is refused and kept, nothing is changed,
// and the other project keeps its bytes.
TEST_F(Interrupciones, LoQueUnRegistroRenombraOEscribeNoEsUnEnlaceAjeno) {
    const fs::path otro = carpeta.Ruta() / "otro";
    fs::create_directories(otro);
    const std::string noAplicado =
        ".\nNo se aplicó y no se cambió ningún archivo: revise ese registro y bórrelo si no corresponde a un cambio "
        "de este proyecto";
    // A list of writes: 4 bytes "XXXX" at offset 0.
    const std::string lista = std::string("\0\0\0\0\0\0\0\0\x04\0\0\0", 12) + "XXXX";
    struct Caso {
        const char* nombre;
        std::string enlace, aparte, contenidoAparte, diario, motivo;
    } casos[] = {
        {"header renamed, its copy gone, then written", "ENCUET.QDX", "", "",
         "renombra\t.ENCUET.QDX.a1b2c3\tENCUET.QDX\ncabecera\t130\t00002041\n",
         " graba la cabecera ENCUET.QDX, que es un enlace simbólico a otro archivo"},
        {"an identity that is not the file's", "ENCUET.QDX", "", "",
         "cabecera\t130\t00002041\nidentidad\tENCUET.QDX\t1\t2\n",
         " graba la cabecera ENCUET.QDX, que es un enlace simbólico a otro archivo"},
        {"rename onto a link", "ENCUED.QDX", ".ENCUED.QDX.a1b2c3", "datos nuevos",
         "renombra\t.ENCUED.QDX.a1b2c3\tENCUED.QDX\n",
         " reemplaza el archivo ENCUED.QDX, que es un enlace simbólico a otro archivo"},
        {"writes into a link", "ENCUED.QDX", ".ENCUED.QDX.a1b2c3", lista,
         "escribe\t.ENCUED.QDX.a1b2c3\tENCUED.QDX\n",
         " escribe en el archivo ENCUED.QDX, que es un enlace simbólico a otro archivo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const fs::path q = Nueva();
        AbreProyecto(s, 1);
        // The other project's file, a copy of this one's; this one's file a link to it.
        const fs::path ajeno = otro / ("OTROS" + c.enlace.substr(5));
        fs::copy_file(q / c.enlace, ajeno, fs::copy_options::overwrite_existing);
        const std::string bytesAjenos = LeeTodo(ajeno);
        fs::remove(q / c.enlace);
        fs::create_symlink(ajeno, q / c.enlace);
        if (!c.aparte.empty()) EscribeArchivo(q / c.aparte, c.contenidoAparte);
        const std::string diario = "ORVAwin: cambio de proyecto\ndescripcion\tx\n" + c.diario + "fin\n";
        EscribeArchivo(q / "ENCUECAMBIO.QDX", diario);
        Abre(q);
        EXPECT_EQ(s.MensajeError, "El proyecto ENCUE no se puede abrir porque su registro de cambio " +
                                      TextoDeRuta(q / "ENCUECAMBIO.QDX") + c.motivo + noAplicado);
        EXPECT_EQ(LeeTodo(ajeno), bytesAjenos);
        EXPECT_TRUE(fs::is_symlink(q / c.enlace));
        EXPECT_EQ(LeeTodo(q / "ENCUECAMBIO.QDX"), diario);
    }
}

// A project folder may come from anywhere: a journal that names a file which is
// not one of the project's (another project's whose code begins with its own, a
// document named after it, a path elsewhere) or the hidden copy of one is
// refused whole, naming it, and nothing is changed.
TEST_F(Interrupciones, UnRegistroQueNombraArchivosAjenosNoSeAplica) {
    const fs::path afuera = carpeta.Ruta() / "afuera.txt";
    EscribeArchivo(afuera, "de afuera");
    struct Caso {
        std::string linea, ajeno;
    } casos[] = {
        {"borra\tinforme_cliente.docx", "informe_cliente.docx"},
        {"renombra\tDESTIR.QDX\tENCUER.QDX", "DESTIR.QDX"},
        {"renombra\t.OTROSD.QDX.a1b2c3\tOTROSD.QDX", "OTROSD.QDX"},
        // A hidden copy of another of its files, or a name that only looks hidden.
        {"renombra\t.ENCUER.QDX.a1b2c3\tENCUED.QDX", ".ENCUER.QDX.a1b2c3"},
        {"renombra\t.ENCUED.QDX.a1b2c\tENCUED.QDX", ".ENCUED.QDX.a1b2c"},
        // Named after the code, yet not the project's.
        {"renombra\t.ENCUEXD.QDX.a1b2c3\tENCUEXD.QDX", "ENCUEXD.QDX"},
        {"borra\tENCUE informe.docx", "ENCUE informe.docx"},
        // Elsewhere: nothing damaged, only not this project's.
        {"borra\t../afuera.txt", "../afuera.txt"},
        {"borra\t" + afuera.string(), TextoDeRuta(afuera)},
        {"borra\t..", ".."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        const fs::path q = Nueva();
        AbreProyecto(s, 1);
        const std::vector<std::string> archivos = {"informe_cliente.docx", "DESTIR.QDX", "OTROSD.QDX", ".OTROSD.QDX.a1b2c3",
                                                   ".ENCUER.QDX.a1b2c3", ".ENCUED.QDX.a1b2c", ".ENCUED.QDX.zzzzzz",
                                                   "ENCUEXD.QDX", ".ENCUEXD.QDX.a1b2c3", "ENCUE informe.docx"};
        for (const std::string& a : archivos) EscribeArchivo(q / a, a);
        // A rename of its own comes first: nothing of a refused journal is carried out.
        const std::string diario = std::string("ORVAwin: cambio de proyecto\ndescripcion\tx\n") +
                                   "renombra\t.ENCUED.QDX.zzzzzz\tENCUED.QDX\n" + c.linea + "\nfin\n";
        EscribeArchivo(q / "ENCUECAMBIO.QDX", diario);
        std::map<std::string, std::string> antes;
        for (const auto& e : fs::directory_iterator(q)) antes[e.path().filename().string()] = LeeTodo(e.path());
        Abre(q);
        EXPECT_EQ(s.MensajeError, "El proyecto ENCUE no se puede abrir porque su registro de cambio " +
                                      TextoDeRuta(q / "ENCUECAMBIO.QDX") + " nombra el archivo " + c.ajeno +
                                      ", que no es de este proyecto.\nNo se aplicó y no se cambió ningún archivo: "
                                      "revise ese registro y bórrelo si no corresponde a un cambio de este proyecto");
        std::map<std::string, std::string> despues;
        for (const auto& e : fs::directory_iterator(q)) despues[e.path().filename().string()] = LeeTodo(e.path());
        EXPECT_EQ(despues, antes);
        EXPECT_EQ(LeeTodo(afuera), "de afuera");
    }
}

// Links made by hand in a project folder: a hidden copy that a journal renames
// into place is a file its change wrote, never a link (symbolic, leading
// nowhere, or hard) to a file elsewhere. Such a journal is refused whole and
// kept, saying why; the file the link leads to keeps its bytes.
TEST_F(Interrupciones, UnRegistroCuyaCopiaEsUnEnlaceNoSeAplica) {
    const fs::path afuera = carpeta.Ruta() / "documento.txt";
    const std::string documento = "documento de afuera";
    auto simbolico = [&](const fs::path& enlace) { fs::create_symlink(afuera, enlace); };
    auto duro = [&](const fs::path& enlace) { ASSERT_EQ(::link(afuera.c_str(), enlace.c_str()), 0); };
    auto roto = [&](const fs::path& enlace) { fs::create_symlink(carpeta.Ruta() / "no_existe", enlace); };
    const char* simbolicoMotivo = "es un enlace simbólico a otro archivo";
    struct Caso {
        std::string nombre, oculto, destino, motivo;
        std::function<void(const fs::path&)> enlaza;
        std::string cabecera;   // a header field the journal writes ("" none)
    } casos[] = {
        {"datos", ".ENCUED.QDX.zzzzzz", "ENCUED.QDX", simbolicoMotivo, simbolico, ""},
        {"cabecera", ".ENCUET.QDX.zzzzzz", "ENCUET.QDX", simbolicoMotivo, simbolico, ""},
        {"enlace duro", ".ENCUED.QDX.zzzzzz", "ENCUED.QDX",
         "es un enlace duro: el disco le da otros nombres además de ése", duro, ""},
        // A link that leads nowhere is no copy already renamed: its count is not applied.
        {"enlace roto", ".ENCUED.QDX.zzzzzz", "ENCUED.QDX", simbolicoMotivo, roto, "cabecera\t130\t00002041\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EscribeArchivo(afuera, documento);
        const fs::path q = Nueva();
        AbreProyecto(s, 1);
        const Estado antes = EstadoDe(q);
        const fs::path oculto = q / c.oculto;
        c.enlaza(oculto);
        const std::string diario = "ORVAwin: cambio de proyecto\ndescripcion\tx\nrenombra\t" + c.oculto + "\t" +
                                   c.destino + "\n" + c.cabecera + "fin\n";
        EscribeArchivo(q / "ENCUECAMBIO.QDX", diario);
        Abre(q);
        EXPECT_EQ(s.MensajeError, "El proyecto ENCUE no se puede abrir porque su registro de cambio " +
                                      TextoDeRuta(q / "ENCUECAMBIO.QDX") + " nombra el archivo " + c.oculto + ", que " +
                                      c.motivo + ".\nNo se aplicó y no se cambió ningún archivo: revise ese registro y "
                                      "bórrelo si no corresponde a un cambio de este proyecto");
        EXPECT_EQ(EstadoDe(q), antes);
        EXPECT_EQ(LeeTodo(q / "ENCUECAMBIO.QDX"), diario);
        EXPECT_TRUE(fs::is_symlink(oculto) || fs::exists(oculto));
        EXPECT_FALSE(fs::is_symlink(q / c.destino));
        EXPECT_EQ(LeeTodo(afuera), documento);
        fs::remove(afuera);
    }
}

// The journal itself, and the header its fields are written to, are looked at
// as the files it names are: a journal that is a link (to a file outside the
// project saying to remove the structure text, or a hard link to one), no plain
// file, or a header that is a link to a file elsewhere: the open refuses it,
// saying what is wrong, and changes nothing, neither here nor where a link leads.
TEST_F(Interrupciones, UnRegistroQueEsUnEnlaceNoSeAplica) {
    const fs::path afuera = carpeta.Ruta() / "afuera.txt", documento = carpeta.Ruta() / "documento.bin";
    const std::string borra = "ORVAwin: cambio de proyecto\ndescripcion\tx\nborra\tENCUER.QDX\nfin\n";
    const std::string cuenta = "ORVAwin: cambio de proyecto\ndescripcion\tx\ncabecera\t130\t00002041\nfin\n";
    const std::string contenidoDocumento(200, 'd');
    const std::string noAplicado =
        ".\nNo se aplicó y no se cambió ningún archivo: revise ese registro y bórrelo si no corresponde a un cambio "
        "de este proyecto";
    struct Caso {
        const char* nombre;
        std::function<void(const fs::path& q)> prepara;
        std::string motivo;   // what follows the journal's path in the message
    } casos[] = {
        {"journal linked outside",
         [&](const fs::path& q) { fs::create_symlink(afuera, q / "ENCUECAMBIO.QDX"); },
         " es un enlace simbólico a otro archivo"},
        {"journal hard-linked outside",
         [&](const fs::path& q) { ASSERT_EQ(::link(afuera.c_str(), (q / "ENCUECAMBIO.QDX").c_str()), 0); },
         " es un enlace duro: el disco le da otros nombres además de ése"},
        {"journal a pipe",
         [&](const fs::path& q) { ASSERT_EQ(::mkfifo((q / "ENCUECAMBIO.QDX").c_str(), 0600), 0); },
         " no es un archivo común"},
        {"header linked outside",
         [&](const fs::path& q) {
             EscribeArchivo(q / "ENCUECAMBIO.QDX", cuenta);
             EscribeArchivo(documento, contenidoDocumento);
             fs::remove(q / "ENCUET.QDX");
             fs::create_symlink(documento, q / "ENCUET.QDX");
         },
         " graba la cabecera ENCUET.QDX, que es un enlace simbólico a otro archivo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EscribeArchivo(afuera, borra);
        const fs::path q = Nueva();
        AbreProyecto(s, 1);
        const std::string estructura = LeeTodo(q / "ENCUER.QDX"), datos = LeeTodo(q / "ENCUED.QDX");
        c.prepara(q);
        Abre(q);
        EXPECT_EQ(s.MensajeError, "El proyecto ENCUE no se puede abrir porque su registro de cambio " +
                                      TextoDeRuta(q / "ENCUECAMBIO.QDX") + c.motivo + noAplicado);
        EXPECT_EQ(LeeTodo(q / "ENCUER.QDX"), estructura);
        EXPECT_EQ(LeeTodo(q / "ENCUED.QDX"), datos);
        EXPECT_EQ(LeeTodo(afuera), borra);
        std::error_code ec;
        EXPECT_TRUE(fs::exists(fs::symlink_status(q / "ENCUECAMBIO.QDX", ec)));
        if (fs::exists(documento)) EXPECT_EQ(LeeTodo(documento), contenidoDocumento);
        fs::remove(afuera);
        fs::remove(documento, ec);
    }
}

// A journal, or a hidden file it names, that cannot be read (here a link
// that leads to itself) is no file that is gone: the open refuses, nothing is
// applied, the journal stays.
TEST_F(Interrupciones, UnArchivoDelCambioQueNoSePuedeMirarNoSeTomaPorHecho) {
    struct Caso {
        const char* roto;
        std::string dicho;
    } casos[] = {
        {".ENCUED.QDX.zzzzzz", "nombra el archivo .ENCUED.QDX.zzzzzz, que es un enlace simbólico a otro archivo"},
        {"ENCUECAMBIO.QDX", "ENCUECAMBIO.QDX es un enlace simbólico a otro archivo.\nNo se aplicó"},
    };
    for (const auto& [roto, dicho] : casos) {
        SCOPED_TRACE(roto);
        fs::path q = Nueva();
        AbreProyecto(s, 1);
        const Estado antes = EstadoDe(q);
        EscribeArchivo(q / ".ENCUED.QDX.zzzzzz", "datos nuevos");
        EscribeArchivo(q / "ENCUECAMBIO.QDX", "ORVAwin: cambio de proyecto\ndescripcion\tx\n"
                                             "renombra\t.ENCUED.QDX.zzzzzz\tENCUED.QDX\nfin\n");
        fs::remove(q / roto);
        fs::create_symlink(roto, q / roto);
        Abre(q);
        EXPECT_NE(s.MensajeError.find(dicho), std::string::npos) << s.MensajeError;
        EXPECT_EQ(EstadoDe(q), antes);
        EXPECT_TRUE(fs::is_symlink(q / "ENCUECAMBIO.QDX") || fs::exists(q / "ENCUECAMBIO.QDX"));
    }
}

// A journal that an earlier version left names its hidden copies without the
// program's mark: the open still completes it, beside a copy named as now.
TEST_F(Interrupciones, UnRegistroDeLaVersionAnteriorSeCompleta) {
    fs::path q = Nueva();
    AbreProyecto(s, 1);
    EscribeArchivo(q / ".ENCUE.tab.a1b2c3", "T,XN 1,YN 2");
    EscribeArchivo(q / ".ENCUE.uno.~orvawin.b2c3d4", "Y SEXO");
    EscribeArchivo(q / "ENCUECAMBIO.QDX", "ORVAwin: cambio de proyecto\ndescripcion\tx\n"
                                         "renombra\t.ENCUE.tab.a1b2c3\tENCUE.tab\n"
                                         "renombra\t.ENCUE.uno.~orvawin.b2c3d4\tENCUE.uno\nfin\n");
    Abre(q);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(LeeTodo(q / "ENCUE.tab"), "T,XN 1,YN 2");
    EXPECT_EQ(LeeTodo(q / "ENCUE.uno"), "Y SEXO");
    EXPECT_EQ(Ocultos(q), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(q / "ENCUECAMBIO.QDX"));
}

TEST_F(Interrupciones, UnCambioConSuRegistroDanadoNoSeAbre) {
    fs::path q = Nueva();
    const Estado antes = EstadoDe(q);
    EscribeArchivo(q / "ENCUECAMBIO.QDX", "ORVAwin: cambio de proyecto\ndescripcion\tx\nrenombra\t.a\n");
    s.Proyecto.CandadoProyecto.Suelta();
    Abre(q);
    EXPECT_EQ(s.MensajeError, "El proyecto ENCUE no se puede abrir porque quedó sin terminar un cambio que no se "
                              "pudo completar:\nEl registro del cambio " +
                                  TextoDeRuta(q / "ENCUECAMBIO.QDX") +
                                  " está dañado\nRestaure una copia del proyecto");
    EXPECT_EQ(EstadoDe(q), antes);
    EXPECT_TRUE(fs::exists(q / "ENCUECAMBIO.QDX"));
}

} // namespace
