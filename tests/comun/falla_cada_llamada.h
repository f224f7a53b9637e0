// A change of a project run once for every system call of it that changes the
// disk, that one call failing with an I/O error (EIO), each time on a fresh
// project (up to the journal's removal, when the change has a journal); and once
// more for every rename and removal among them carried out and then reported
// failed, as a network file system may. Then the project is opened again as the
// program does. Whatever call fails, the next open finds the old project or the
// new one, whole, and what the run told the user was true:
//   - a message that says the change's "nothing changed": the old project, and
//     the next open says nothing;
//   - a message saying that the change completes at the next open: the next open
//     completes it and says so, once;
//   - no message, or one saying that the change was made "aunque el disco no
//     confirmó que quedara grabado" (the last flush failed) or that it "se
//     completó" and the project is to be opened again (its files could not be
//     opened again after it): the new project, and the next open says nothing.
// No message names a hidden file, and no journal or hidden copy is left.
//
// With `persiste`, the failure stays on from that call to the end of the run
// (every call, or those of the kinds in `persistentes`, failing with
// `errorPersistente`): a disk that stops answering, or that is full. A message
// may then also say that the project may hold the old cases or the new ones
// ("puede tener"): the next open finds one of them, whole.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "platform/fallas.h"
#include "platform/interaccion_guion.h"
#include "platform/rutas.h"

namespace orva::prueba {

struct CambioBajoFallas {
    // A fresh project, open as the user has it before the change; returns its folder.
    std::function<fs::path()> nueva;
    // The change as the user makes it.
    std::function<void()> cambia;
    // What tells the old project from the new one (data, structure, counts).
    std::function<std::string(const fs::path&)> estado;
    // The next open of the project, as the program does it.
    std::function<void(const fs::path&)> reabre;
    std::string codigo = "ENCUE";
    // What the message of a run that changed nothing says (at its end, as a rule).
    std::string nadaCambio;
    // The change's name in the open's "tenía sin terminar un …" message.
    std::string completado;
    // Optional: what the first call of the change names (the first call whose
    // line in PlanFallas::llamadas holds it), when the command makes others
    // before it (a download, a file of its own).
    std::string primeraLlamada;
    // Optional: checks the session right after the run, told whether the run said
    // that the change was made (true) or not.
    std::function<void(bool hecho, const std::string& donde)> enSesion;
    // A change that has no journal (an append after the count): a single failure
    // always leaves the old project.
    bool sinDiario = false;
    bool persiste = false;
    int errorPersistente = EIO;
    std::vector<Llamada> persistentes;
};

// The messages shown since the last clear, one after another.
inline std::string Mensajes(const InteraccionGuion& ui) {
    std::string t;
    for (const MensajeMostrado& m : ui.mensajes) t += m.texto + "\n---\n";
    return t;
}

inline std::vector<std::string> ArchivosOcultos(const fs::path& carpeta) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta))
        if (e.path().filename().string()[0] == '.') r.push_back(e.path().filename().string());
    return r;
}

// A fresh copy of the fixture project ENCUE in `carpeta`/ENCUE.
inline fs::path CopiaEncue(const fs::path& carpeta) {
    const fs::path q = carpeta / "ENCUE";
    fs::create_directories(q);
    fs::copy(Fixtures() / "proyectos" / "ENCUE", q, fs::copy_options::recursive);
    return q;
}

// A command that replaces the cases of ENCUE through the direct text import:
// each run on a fresh copy under `temporal` (which `prepara` may adjust before
// it opens), opened and opened again as the user does.
inline CambioBajoFallas ReemplazoDeCasosDeEncue(Sesion& s, const fs::path& temporal,
                                                const std::function<void(const fs::path&)>& prepara,
                                                const std::function<void()>& cambia) {
    CambioBajoFallas c;
    c.nueva = [&s, temporal, prepara, copias = std::make_shared<int>(0)] {
        const fs::path q = CopiaEncue(temporal / ("copia" + std::to_string(++*copias)));
        if (prepara) prepara(q);
        EXPECT_TRUE(AbreProyectoDe(s, q, "ENCUE")) << s.MensajeError;
        return q;
    };
    c.cambia = cambia;
    c.estado = [](const fs::path& q) { return LeeTodo(q / "ENCUED.QDX") + "|" + LeeTodo(q / "ENCUET.QDX").substr(129, 16); };
    c.reabre = [&s](const fs::path& q) { AbreProyectoDe(s, q, "ENCUE"); };
    c.nadaCambio = "Los casos del proyecto no cambiaron";
    c.completado = "reemplazo de los casos por una importación";
    // What comes before (a download, the file to import) is not the change.
    c.primeraLlamada = "ENCUED.QDX";
    return c;
}

// Returns the calls of the unfailed run, for the caller's own checks.
inline std::vector<std::string> FallaCadaLlamada(Sesion& s, InteraccionGuion& ui, const CambioBajoFallas& c) {
    fs::path q = c.nueva();
    const std::string viejo = c.estado(q);
    PlanFallas medida;
    // The calls of the change end with the journal's removal; what the command does
    // with the changed project afterwards (opening it, a report) is not the change.
    size_t delCambio = 0;
    medida.alPaso = [&](std::string_view paso) {
        if (paso == "diario borrado") delCambio = medida.llamadas.size();
    };
    ui.mensajes.clear();
    {
        InyeccionFallas inyeccion(medida);
        c.cambia();
    }
    // What an uninterrupted run shows besides (a report, a notice).
    const std::string siempre = Mensajes(ui);
    const std::string nuevo = c.estado(q);
    EXPECT_NE(nuevo, viejo) << "the change changed nothing";
    EXPECT_FALSE(medida.llamadas.empty());

    const std::string completado =
        "El proyecto " + c.codigo + " tenía sin terminar un " + c.completado + ", que se completó al abrirlo";
    int viejos = 0, nuevos = 0;
    size_t primera = 1;
    if (!c.primeraLlamada.empty()) {
        const auto it = std::find_if(medida.llamadas.begin(), medida.llamadas.end(), [&](const std::string& l) {
            return l.find(c.primeraLlamada) != std::string::npos;
        });
        EXPECT_NE(it, medida.llamadas.end()) << c.primeraLlamada;
        primera = static_cast<size_t>(it - medida.llamadas.begin()) + 1;
    }
    const size_t ultima = delCambio ? delCambio : medida.llamadas.size();
    std::vector<std::pair<size_t, bool>> intentos;   // the call, and whether it is carried out before it fails
    for (size_t i = primera; i <= ultima; ++i) intentos.emplace_back(i, false);
    for (size_t i = primera; i <= ultima && !c.persiste; ++i)
        if (medida.llamadas[i - 1].starts_with("renombra ") || medida.llamadas[i - 1].starts_with("borra "))
            intentos.emplace_back(i, true);
    for (const auto& [i, hecha] : intentos) {
        const std::string donde = "call " + std::to_string(i) + " (" + medida.llamadas[i - 1] + ") " +
                                  (hecha ? "made, then reported failed" : "failing");
        q = c.nueva();
        ui.mensajes.clear();
        PlanFallas plan;
        plan.fallaEnLlamada = static_cast<int64_t>(i);
        plan.llamadaHecha = hecha;
        if (c.persiste) {
            plan.alLlamar = [&plan, i, &c](Llamada llamada, std::string_view) {
                const auto& k = c.persistentes;
                if (plan.llamadas.size() >= i && (k.empty() || std::find(k.begin(), k.end(), llamada) != k.end()))
                    plan.fallaEnLlamada = static_cast<int64_t>(plan.llamadas.size());
            };
            plan.errorLlamada = c.errorPersistente;
        }
        {
            InyeccionFallas inyeccion(plan);
            c.cambia();
        }
        const std::string dicho = Mensajes(ui);
        EXPECT_EQ(dicho.find(TextoDeRuta(q / ".")), std::string::npos) << donde << ": a message names a hidden file\n"
                                                                          << dicho;
        const bool pendiente = dicho.find("se completará al abrir") != std::string::npos;
        const bool incierto = dicho.find("puede tener") != std::string::npos;
        bool nada = false;
        for (const MensajeMostrado& m : ui.mensajes) nada = nada || m.texto.find(c.nadaCambio) != std::string::npos;
        EXPECT_FALSE(pendiente && nada) << donde << ": both said\n" << dicho;
        EXPECT_FALSE(incierto && (nada || pendiente)) << donde << ": both said\n" << dicho;
        if (!pendiente && !nada && !incierto && dicho != siempre) {
            EXPECT_TRUE(dicho.find("aunque el disco no confirmó que quedara grabado") != std::string::npos ||
                        dicho.find("se completó: abra el proyecto de nuevo") != std::string::npos)
                << donde << ": a failure that says neither\n" << dicho;
        }
        if (nada) {
            EXPECT_EQ(c.estado(q), viejo) << donde << ": said nothing changed\n" << dicho;
        }
        if (c.enSesion && !pendiente) c.enSesion(!nada, donde);

        ui.mensajes.clear();
        c.reabre(q);
        EXPECT_EQ(s.MensajeError, "") << donde << "\n" << dicho;
        const std::string e = c.estado(q);
        EXPECT_TRUE(e == viejo || e == nuevo) << donde << ": neither the old project nor the new one\n" << dicho;
        if (!incierto) {
            EXPECT_EQ(e, nada ? viejo : nuevo) << donde << ": the next open does not find what was said\n" << dicho;
        }
        EXPECT_EQ(Mensajes(ui), pendiente ? completado + "\n---\n" : "") << donde << "\n" << dicho;
        EXPECT_EQ(ArchivosOcultos(q), std::vector<std::string>{}) << donde;
        EXPECT_FALSE(fs::exists(BuscaSinMayusculas(q, c.codigo + "CAMBIO.QDX"))) << donde;
        (e == viejo ? viejos : nuevos)++;
    }
    EXPECT_GT(viejos, 0);
    if (!c.sinDiario) {
        EXPECT_GT(nuevos, 0);
    }
    return medida.llamadas;
}

} // namespace orva::prueba
