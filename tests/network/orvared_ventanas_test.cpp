// Two windows of one user that update the shared network cache at once: window
// A is held at each point of its PROYECTO > ORVAred (each call that changes the
// disk, each download), window B runs the whole command there, a new version of
// one project published on the server just before when the case asks for it,
// and A then ends. Whatever the point, every project of the cache stays one
// whole version, none older than what B left, the data B left go only with a
// newer version, and the offline list opens that version whole.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "comun/fallas_prueba.h"
#include "comun/prueba.h"
#include "comun/servicio_orvared.h"
#include "network/descarga_archivo.h"
#include "network/orvared.h"
#include "platform/fallas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/parametros.h"
#include "project/proyecto.h"
#include "tables/reinicio.h"
#include "records/registros.h"

using namespace orva;
using namespace orva::prueba;

namespace {

// A version of a project: header, structure and data, with 2 + n cases.
struct VersionRed {
    std::array<std::string, 3> archivos;
    float casos = 0;
};

VersionRed HazVersion(int n) {
    const fs::path f = Fixtures() / "proyectos" / "ENCUE";
    VersionRed v;
    v.casos = static_cast<float>(2 + n);
    std::string cabecera = CabeceraConSellos(10 + n, 20 + n);
    std::memcpy(cabecera.data() + PosNumCasos - 1, &v.casos, sizeof v.casos);
    std::string datos = LeeTodo(f / "ENCUED.QDX");
    const std::string primero = datos.substr(0, datos.size() / 3);
    while (datos.size() < primero.size() * static_cast<size_t>(2 + n)) datos += primero;
    v.archivos = {cabecera, Reemplaza(LeeTodo(f / "ENCUER.QDX"), "de prueba", "v" + std::to_string(n)), datos};
    return v;
}

class OrvaredDosVentanas : public ConSesion {
protected:
    struct Caso {
        std::string elegidoA, elegidoB;
        bool publica = false;   // BETA2's version 3 is published just before B runs
    };
    // What the cache holds of a project: the version of its header (0: none
    // or another), and whether its structure and data are there and of it.
    struct Copia {
        int version = 0;
        bool estructura = false, datos = false, mezcla = false;
    };

    void SetUp() override {
        ASSERT_TRUE(AbreCopiaFixture(s, carpeta.Ruta() / "a", "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
        // B starts on the new empty project: ENCUE is open in A.
        ASSERT_TRUE(IniciaCarpetasSesion(sB)) << sB.MensajeError;
        sB.Hooks.ReiniciaCasos = ReiniciaCasos;
        AbreProyecto(sB, 1);
        ASSERT_EQ(sB.MensajeError, "");
        ASSERT_EQ(GrabaParametro(s, "Orvawin_ServidorPrincipal", sv.Anfitrion()), "");
        ASSERT_EQ(GrabaParametro(s, "Orvawin_UsuarioRed", "pepe"), "");
        cache = s.Proyecto.Carpetas.CarpetaTempo;
        ASSERT_EQ(cache, sB.Proyecto.Carpetas.CarpetaTempo);
        ASSERT_NE(s.Proyecto.Carpetas.CarpetaAuxiliar, sB.Proyecto.Carpetas.CarpetaAuxiliar);
        for (int n = 1; n <= 3; ++n) versiones[static_cast<size_t>(n)] = HazVersion(n);
        std::string catalogo;
        for (const char* codigo : {"ALFA1", "BETA2"})
            for (const char* fin : {"T", "R", "D"}) catalogo += std::string(" p/") + codigo + fin + ".QDX";
        sv.Publica("usuarios/pepe.TXT", catalogo);
    }

    void Publica(const std::string& codigo, int n) {
        for (size_t i = 0; i < 3; ++i)
            sv.Publica("p/" + codigo + "TRD"[i] + ".QDX.TXT", versiones[static_cast<size_t>(n)].archivos[i]);
    }
    // Both projects cached whole in their version 1; on the server ALFA1 has not
    // changed and BETA2 has its version 2.
    void Prepara() {
        for (const auto& e : fs::directory_iterator(cache)) fs::remove_all(e.path());
        // The download folders that the runs leave in each window's folder.
        for (Sesion* v : {&s, &sB})
            for (const auto& e : fs::directory_iterator(v->Proyecto.Carpetas.CarpetaAuxiliar))
                if (e.is_directory()) fs::remove_all(e.path());
        for (const char* codigo : {"ALFA1", "BETA2"})
            for (size_t i = 0; i < 3; ++i)
                EscribeArchivo(cache / (std::string(codigo) + "TRD"[i] + ".QDX"), versiones[1].archivos[i]);
        Publica("ALFA1", 1);
        Publica("BETA2", 2);
    }

    Copia EnCache(const std::string& codigo) {
        Copia c;
        const std::string cabecera = LeeTodo(cache / (codigo + "T.QDX"));
        for (int n = 1; n <= 3; ++n)
            if (cabecera == versiones[static_cast<size_t>(n)].archivos[0]) c.version = n;
        const VersionRed& v = versiones[static_cast<size_t>(c.version ? c.version : 1)];
        for (size_t i = 1; i < 3; ++i) {
            const fs::path a = cache / (codigo + "TRD"[i] + ".QDX");
            if (!fs::exists(a)) continue;
            (i == 1 ? c.estructura : c.datos) = true;
            if (!c.version || LeeTodo(a) != v.archivos[i]) c.mezcla = true;
        }
        return c;
    }

    static MuestraListaRed Elige(const std::string& codigo) {
        return [codigo](Sesion& ss, const std::string&, const std::vector<std::string>&) {
            ss.Red.ProyectoRedElegido = codigo;
        };
    }

    // Every file of the cache, hidden ones too, with its content.
    std::string Visto() {
        std::map<std::string, std::string> r;
        for (const auto& e : fs::directory_iterator(cache)) r[e.path().filename().string()] = LeeTodo(e.path());
        std::string t;
        for (const auto& [n, contenido] : r) t += n + "\n" + contenido + "\n";
        return t;
    }

    // Window A's network command, held at its point `k` (1-based; 0: never)
    // while `pausa` runs: its points are its calls that change the disk and the
    // start and end of each download, up to the copy of the picked project out of
    // the cache. Returns them, each with what another window finds there then:
    // the cache and the number of downloads made.
    std::vector<std::pair<std::string, std::string>> CorreA(const std::string& elegido, size_t k,
                                                            const std::function<void()>& pausa) {
        std::vector<std::pair<std::string, std::string>> puntos;
        bool copia = false, fin = false;
        int descargas = 0;
        auto punto = [&](std::string que) {
            if (fin) return;
            puntos.emplace_back(std::move(que), k ? "" : Visto() + std::to_string(descargas));
            if (puntos.size() != k) return;
            PlanFallas propio;   // B's calls are B's own
            InyeccionFallas inyeccion(propio);
            pausa();
        };
        s.Hooks.MuestraDescarga = [&](Sesion& ss, const std::string&) {
            const std::string url = ss.Red.UrlDescarga;
            punto("descarga de " + url);
            TransfiereDescarga(ss, *ss.UI, {});
            ++descargas;
            punto("descargado " + url);
        };
        PlanFallas plan;
        plan.alLlamar = [&](Llamada l, std::string_view n) { punto(NombreLlamada(l) + std::string(" ") + std::string(n)); };
        plan.alPaso = [&](std::string_view paso) {
            if (paso == "copia") copia = true;
            else if (copia && paso == "diario grabado") fin = true;
        };
        ui.mensajes.clear();
        {
            InyeccionFallas inyeccion(plan);
            MnuProyectoInternet_Click(s, Elige(elegido));
        }
        s.Hooks.MuestraDescarga = nullptr;
        return puntos;
    }

    // The project a window opened from the network is one whole version of it:
    // returns which (its structure tells it; the open gives the header new
    // stamps), 0 when the window has another project open.
    int AbiertoEntero(Sesion& v, const std::string& codigo, const std::string& donde) {
        if (v.Proyecto.CodigoProyecto != codigo || !v.Proyecto.Datos.Abierto()) return 0;
        const fs::path aux = v.Proyecto.Carpetas.CarpetaAuxiliar;
        for (int n = 1; n <= 3; ++n) {
            const VersionRed& e = versiones[static_cast<size_t>(n)];
            if (LeeTodo(aux / (codigo + "R.QDX")) != e.archivos[1]) continue;
            EXPECT_EQ(LeeTodo(aux / (codigo + "D.QDX")), e.archivos[2]) << donde;
            EXPECT_EQ(v.Proyecto.NumCasos, e.casos) << donde;
            return n;
        }
        ADD_FAILURE() << donde << ": " << codigo << " opened with a structure of no version";
        return 0;
    }

    // Returns how many times A left BETA2's copy to the one B made.
    int Barre(const Caso& c);

    InteraccionGuion uiB;
    Sesion sB{uiB};
    ServicioOrvared sv;
    fs::path cache;
    std::array<VersionRed, 4> versiones;
};

int OrvaredDosVentanas::Barre(const Caso& c) {
    const std::string caso = "A picks " + c.elegidoA + ", B picks " + c.elegidoB + (c.publica ? ", v3 published" : "");
    Prepara();
    const auto puntos = CorreA(c.elegidoA, 0, {});
    EXPECT_GT(puntos.size(), 20u) << caso;
    int fallas = 0, cedidas = 0;
    std::set<std::string> abiertas;
    for (size_t k = 1; k <= puntos.size(); ++k) {
        // Where nothing that another window sees changed since the last point (a
        // flush, a file of A's own, the making of a download before its request),
        // a hold is the hold at that point.
        if (k > 1 && puntos[k - 1].second == puntos[k - 2].second) continue;
        const std::string donde = caso + ", A held at point " + std::to_string(k) + " (" + puntos[k - 1].first + ")";
        Prepara();
        // Both windows on the new empty project: neither holds a project of the cache open.
        for (Sesion* v : {&s, &sB}) {
            AbreProyecto(*v, 1);
            EXPECT_EQ(v->MensajeError, "");
        }
        Copia trasB;
        int abiertoB = 0;
        std::string dichoB;
        CorreA(c.elegidoA, k, [&] {
            if (c.publica) Publica("BETA2", 3);
            uiB.mensajes.clear();
            MnuProyectoInternet_Click(sB, Elige(c.elegidoB));
            abiertoB = AbiertoEntero(sB, c.elegidoB, donde + ", B's open");
            trasB = EnCache("BETA2");
            dichoB = uiB.UltimoMensaje();
        });
        const int abiertoA = AbiertoEntero(s, c.elegidoA, donde + ", A's open");
        std::string mal;
        if (!abiertoA && ui.mensajes.empty()) mal += " A opened nothing and said nothing;";
        if (ui.UltimoMensaje().find("Otra ventana de ORVAwin actualizó la copia del proyecto BETA2") != std::string::npos)
            ++cedidas;
        if (!abiertoB && dichoB.empty()) mal += " B opened nothing and said nothing;";
        const Copia alfa = EnCache("ALFA1"), beta = EnCache("BETA2");
        if (!(alfa.version == 1 && alfa.estructura && alfa.datos && !alfa.mezcla)) mal += " ALFA1 changed;";
        if (beta.mezcla) mal += " BETA2 mixes versions;";
        if (beta.version < trasB.version)
            mal += " BETA2's version " + std::to_string(beta.version) + " took the place of B's " +
                   std::to_string(trasB.version) + ";";
        if (beta.version == trasB.version && trasB.datos && !trasB.mezcla && !beta.datos)
            mal += " the data B cached were removed;";
        if (c.elegidoA == "BETA2" && abiertoA && abiertoA != beta.version) mal += " A opened another version;";
        for (const auto& e : fs::directory_iterator(cache)) {
            const std::string n = e.path().filename().string();
            if (n.size() != 10 || !n.ends_with(".QDX") || n.find("CAMBIO") != std::string::npos)
                mal += " " + n + " left in the cache;";
        }
        // The offline open gives that version whole (A has left it); a cache
        // that an earlier point left the same opens the same.
        AbreProyecto(s, 1);
        if (abiertas.insert(Visto()).second) {
            uiB.respuestas = {Respuesta::Si};
            const bool listado = beta.datos && beta.estructura;
            MnuProyectoOrvaredSinConexion_Click(sB, Elige(listado ? "BETA2" : "ALFA1"));
            if (AbiertoEntero(sB, listado ? "BETA2" : "ALFA1", donde + ", offline") != (listado ? beta.version : 1))
                mal += " the offline open gives another version (" + uiB.UltimoMensaje() + ");";
        }
        if (!mal.empty()) {
            ADD_FAILURE() << donde << ":" << mal << "\nA said: " << ui.UltimoMensaje() << "\nB said: " << dichoB;
            // A few points tell the fault; the rest would repeat it.
            if (++fallas == 3) break;
        }
    }
    return cedidas;
}

TEST_F(OrvaredDosVentanas, CadaPuntoDeUnaVentanaDejaEnteraLaVersionMasNueva) {
    int cedidas = 0;
    for (const char* a : {"ALFA1", "BETA2"})
        for (const char* b : {"BETA2", "ALFA1"})
            for (bool publica : {false, true}) cedidas += Barre({a, b, publica});
    // Where B cached a newer version after A fetched its header, A said that it left B's.
    EXPECT_GT(cedidas, 0);
}

// A run killed once its change of BETA2's copy is decided, and a newer version
// published before the next run: that run completes the change before it looks
// at the copy, so that it takes the completed copy for its own starting point,
// not for another window's; it updates the copy to the newer version and opens
// it, telling nothing.
TEST_F(OrvaredDosVentanas, UnCambioInterrumpidoNoPasaPorElDeOtraVentana) {
    Prepara();
    // The list seen once and left, which changes nothing: the server has answered
    // this process before its child asks (ThreadSanitizer orders the two by it).
    MnuProyectoInternet_Click(s, Elige(""));
    ASSERT_EQ(EnCache("BETA2").version, 1);
    const bool muerto = CorreEnHijo(
        [](PlanFallas& plan) {
            plan.alPaso = [](std::string_view paso) {
                if (paso == "diario grabado") MuereHijo();
            };
        },
        [&] { MnuProyectoInternet_Click(s, Elige("BETA2")); });
    ASSERT_TRUE(muerto);
    ASSERT_TRUE(fs::exists(cache / "BETA2CAMBIO.QDX"));
    Publica("BETA2", 3);
    ui.mensajes.clear();
    MnuProyectoInternet_Click(s, Elige("BETA2"));
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(AbiertoEntero(s, "BETA2", "after the kill"), 3);
    const Copia beta = EnCache("BETA2");
    EXPECT_TRUE(beta.version == 3 && beta.estructura && beta.datos && !beta.mezcla);
}

} // namespace
