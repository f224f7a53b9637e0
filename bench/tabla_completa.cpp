// The whole table as the user gets it: the project opened, a 10 by 20 table
// line run from the Tablas box (F1), counted, and its text built, unweighted and
// weighted by the record weight. The project is generated once into a folder of
// its own (bench/tabla_contra_pspp.sh reads the same data file with PSPP):
//   ORVA_BENCH_CASOS      cases (default 1,000,000)
//   ORVA_BENCH_COLUMNAS   columns per record (default 300; at least 10)
//   ORVA_BENCH_CARPETA    the project's folder (default under the temporary folder)
// Record layout (columns): 1 a code 1..9 or 0 (10 categories), 2-3 a number
// 01..20 (20 categories), 4-7 a weight 0.50..1.49 written "d.dd", then digits;
// the record's own weight (its first four bytes) is that same weight.
// BM_BucleSimple is the limit: a plain loop that reads the same file and
// counts the same table. Each run reports its peak memory in bytes per case.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "builder/lineas_tabla.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "tables/reinicio.h"

namespace orva {
namespace {

int64_t Entorno(const char* nombre, int64_t defecto) {
    const char* v = std::getenv(nombre);
    return v && *v ? std::atoll(v) : defecto;
}

struct Datos {
    int64_t casos = Entorno("ORVA_BENCH_CASOS", 1'000'000);
    int64_t columnas = std::max<int64_t>(10, Entorno("ORVA_BENCH_COLUMNAS", 300));
    fs::path carpeta;
    fs::path archivo;

    Datos() {
        const char* c = std::getenv("ORVA_BENCH_CARPETA");
        carpeta = c && *c ? fs::path(c)
                          : CarpetaTemporal() / ("orva-bench-tabla-" + std::to_string(casos) + "-" +
                                                 std::to_string(columnas));
        archivo = carpeta / "BENCHD.QDX";
        if (!fs::exists(carpeta / "BENCHT.QDX")) Genera();
    }

    size_t Largo() const { return static_cast<size_t>(columnas) + 4; }

    // Header, structure and records, written a block at a time.
    void Genera() const {
        fs::create_directories(carpeta);
        std::string cabecera = CabeceraNueva("6.12.48");
        auto real = [&cabecera](int32_t posicion, float v) {
            uint32_t b;
            std::memcpy(&b, &v, 4);
            for (int i = 0; i < 4; ++i) cabecera[static_cast<size_t>(posicion - 1 + i)] = static_cast<char>(b >> (8 * i));
        };
        real(PosNumCasos, static_cast<float>(casos));
        real(PosNumColumnas, static_cast<float>(columnas));
        std::string estructura = "-0 Tabla de prueba\r\n-1 Diez categorías\r\n";
        for (int k = 1; k <= 10; ++k) estructura += std::to_string(k % 10) + " Categoría " + std::to_string(k) + "\r\n";
        estructura += "-2 Veinte categorías\r\nLON 2\r\n";
        for (int k = 1; k <= 20; ++k) estructura += std::to_string(k) + " Grupo " + std::to_string(k) + "\r\n";
        estructura += "-4 Peso\r\nLON 4\r\n";
        auto escribe = [](const fs::path& r, const std::string& t) {
            ArchivoBinario f;
            f.Abre(r);
            f.Trunca(0);
            f.Escribe(0, t.data(), t.size());
        };
        escribe(carpeta / "BENCHT.QDX", cabecera);
        escribe(carpeta / "BENCHR.QDX", estructura);

        ArchivoBinario f;
        f.Abre(archivo);
        f.Trunca(0);
        uint32_t x = 12345;
        auto azar = [&x] {
            x = x * 1664525u + 1013904223u;
            return x >> 8;
        };
        // The columns past the table's are digits repeated from one random row.
        std::string relleno(static_cast<size_t>(columnas) * 2, ' ');
        for (char& ch : relleno) ch = static_cast<char>('0' + azar() % 10);
        std::string bloque;
        const size_t porBloque = std::max<size_t>(1, (4u << 20) / Largo());
        uint64_t escritos = 0;
        for (int64_t c = 0; c < casos; ++c) {
            std::string r(Largo(), ' ');
            r.replace(4, static_cast<size_t>(columnas), relleno, static_cast<size_t>(c % columnas),
                      static_cast<size_t>(columnas));
            r[4] = static_cast<char>('0' + azar() % 10);
            const unsigned g = 1 + azar() % 20;
            r[5] = static_cast<char>('0' + g / 10);
            r[6] = static_cast<char>('0' + g % 10);
            const unsigned w = 50 + azar() % 100;
            r[7] = static_cast<char>('0' + w / 100);
            r[8] = '.';
            r[9] = static_cast<char>('0' + w / 10 % 10);
            r[10] = static_cast<char>('0' + w % 10);
            // The same weight as the record's own 4-byte weight.
            const float peso = static_cast<float>(w) / 100.0f;
            std::memcpy(r.data(), &peso, 4);
            bloque += r;
            if (static_cast<size_t>(c + 1) % porBloque == 0 || c + 1 == casos) {
                f.Escribe(escritos, bloque.data(), bloque.size());
                escritos += bloque.size();
                bloque.clear();
            }
        }
    }
};

const Datos& LosDatos() {
    static const Datos d;
    return d;
}

double BytesPorCaso() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) * 1024.0 / static_cast<double>(LosDatos().casos);
}

void BM_TablaCompleta(benchmark::State& estado) {
    const Datos& d = LosDatos();
    const bool ponderada = estado.range(0) != 0;
    InteraccionGuion ui;
    Sesion s(ui);
    if (!IniciaCarpetasSesion(s)) estado.SkipWithError("sin carpetas de sesión");
    s.Hooks.ReiniciaCasos = ReiniciaCasos;
    double base = 0;
    for (auto _ : estado) {
        s.MensajeError.clear();
        s.Proyecto.CarpetaProyecto = d.carpeta;
        s.Proyecto.CodigoProyecto = "BENCH";
        AbreProyecto(s, 0);
        if (!s.MensajeError.empty()) {
            estado.SkipWithError(s.MensajeError.c_str());
            break;
        }
        s.Ventana.ProcesoActual = 1;
        CajaSintaxis& caja = s.Ventana.Cajas[1];
        caja.Text = ponderada ? "T,XN 1,YN 2,PONDERA @W\r\n" : "T,XN 1,YN 2\r\n";
        caja.SelStart = 0;
        caja.SelLength = 0;
        Text1_DblClick(s);
        if (!s.MensajeError.empty()) {
            estado.SkipWithError(s.MensajeError.c_str());
            break;
        }
        base = s.Tablas.Cuadro.Casilleros(2, 1, 1);
        benchmark::DoNotOptimize(s.Tablas.Cuadro.CeldasCuadro(1, 3, 2));
    }
    estado.counters["base"] = base;
    estado.counters["celdas"] = s.Tablas.Cuadro.CeldasCuadro(1, 3, 2).empty() ? 0 : 1;
    estado.counters["bytes_por_caso"] = BytesPorCaso();
}
BENCHMARK(BM_TablaCompleta)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The limit: read the file a megabyte at a time and count the table.
void BM_BucleSimple(benchmark::State& estado) {
    const Datos& d = LosDatos();
    const bool ponderada = estado.range(0) != 0;
    const size_t largo = d.Largo();
    std::vector<char> buffer((1u << 20) / largo * largo);
    double total = 0;
    for (auto _ : estado) {
        double celdas[11][21] = {};
        const int fd = ::open(d.archivo.c_str(), O_RDONLY | O_CLOEXEC);
        uint64_t offset = 0;
        for (;;) {
            const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset));
            if (n <= 0) break;
            offset += static_cast<uint64_t>(n);
            for (const char* r = buffer.data(); r + largo <= buffer.data() + n; r += largo) {
                const int x = r[4] == '0' ? 10 : r[4] - '0';
                const int y = (r[5] - '0') * 10 + (r[6] - '0');
                float w = 1.0f;
                if (ponderada) std::memcpy(&w, r, 4);
                celdas[x][y] += w;
            }
        }
        ::close(fd);
        total = 0;
        for (auto& fila : celdas)
            for (double v : fila) total += v;
        benchmark::DoNotOptimize(total);
    }
    estado.counters["base"] = total;
    estado.counters["bytes_por_caso"] = BytesPorCaso();
}
BENCHMARK(BM_BucleSimple)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orva
