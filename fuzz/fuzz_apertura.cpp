// The open of a project over any header and data file: the first 188 bytes of the
// input are the header, the rest the data file, beside a small structure text.
// Opened or refused, an open project's counts are sound and every case reads.
#include <cmath>

#include "driver.h"
#include "platform/interaccion_guion.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "records/registros.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::string entrada = fuzz::Texto(datos, largo);
    const size_t corte = std::min<size_t>(entrada.size(), 188);
    const auto carpeta = fuzz::CarpetaFuzz() / "proyecto";
    std::filesystem::create_directories(carpeta);
    fuzz::EscribeArchivo(carpeta / "PRUEBT.QDX", entrada.substr(0, corte));
    fuzz::EscribeArchivo(carpeta / "PRUEBD.QDX", entrada.substr(corte));
    fuzz::EscribeArchivo(carpeta / "PRUEBR.QDX", "-0 Prueba\r\n-1 Sexo\r\n1 Hombre\r\n2 Mujer\r\n");

    InteraccionGuion ui;
    Sesion s(ui);
    s.Ventana.VersionPrograma = "6.12.48";
    if (!IniciaCarpetasSesion(s)) fuzz::Falla("no se crean las carpetas de la ventana");
    s.Proyecto.CarpetaProyecto = carpeta;
    s.Proyecto.CodigoProyecto = "PRUEB";
    AbreProyecto(s, 0);
    if (!s.MensajeError.empty()) return 0;

    const EstadoProyecto& p = s.Proyecto;
    if (!(p.NumColumnas >= 1 && p.NumColumnas <= 32000 && p.NumColumnas == std::floor(p.NumColumnas)))
        fuzz::Falla("abierto con un número de columnas imposible");
    if (!(p.NumCasos >= 0 && p.NumCasos == std::floor(p.NumCasos))) fuzz::Falla("abierto con un número de casos imposible");
    const uint64_t registro = static_cast<uint64_t>(LongitudRegistro(s));
    if (entrada.size() - corte < static_cast<uint64_t>(p.NumCasos) * registro)
        fuzz::Falla("abierto con menos datos que casos");
    const int32_t casos = static_cast<int32_t>(std::min(p.NumCasos, 1000.0f));
    for (int32_t c = 1; c <= casos; ++c) {
        LeeRegistro(s, c);
        if (s.Proyecto.RegistroActual.size() != registro) fuzz::Falla("un caso leído no tiene el largo del registro");
    }
    return 0;
}
