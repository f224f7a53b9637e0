// The import process over any Importación box and any text file: the input up to
// the first "#####" is appended to "ENTRADA texto" and the ARCHIVO statement, the
// rest is the text file. The project is a new one of 20 columns with three cases.
// Refused, the data file is as it was; imported, the header counts every record.
#include <cstring>

#include "driver.h"
#include "imports/importar_sintaxis.h"
#include "imports/importar_texto.h"
#include "platform/interaccion_guion.h"
#include "platform/rutas.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "records/registros.h"

using namespace orva;

namespace {

std::string Lee(const std::filesystem::path& ruta) {
    std::string t;
    LeeArchivo(ruta, t);
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::string entrada = fuzz::Texto(datos, largo);
    const size_t corte = std::min(entrada.find("#####"), entrada.size());
    const auto texto = fuzz::CarpetaFuzz() / "texto.txt";
    const auto casos = fuzz::CarpetaFuzz() / "casos.txt";
    fuzz::EscribeArchivo(texto, entrada.substr(std::min(corte + 5, entrada.size())));

    // One project for the whole run; its three cases are written back before each input.
    static InteraccionGuion ui;
    static Sesion s(ui);
    static int editor = 0;
    static std::string inicial;
    if (inicial.empty()) {
        fuzz::EscribeArchivo(casos, "0001 1\r\n0002 2\r\n   3 \r\n");
        if (!IniciaCarpetasSesion(s)) fuzz::Falla("no se crean las carpetas de la ventana");
        AbreProyecto(s, 1);
        CambiaLongitudRegistro(s, 20);
        std::string arc = TextoDeRuta(casos);
        ImportarTextoDirecto(s, arc, 0);
        if (s.Proyecto.NumCasos != 3) fuzz::Falla("el proyecto de prueba no tiene sus tres casos");
        s.Hooks.IrADatos = [](Sesion&) { ++editor; };
        s.Hooks.AbreEnEditorExterno = [](Sesion&, const std::string&) {};
        inicial = Lee(s.Proyecto.Datos.Ruta());
    }
    s.Proyecto.Datos.Trunca(0);
    s.Proyecto.Datos.Escribe(0, inicial.data(), inicial.size());
    FijaNumCasos(s, 3);
    editor = 0;

    const auto datos_ = s.Proyecto.Datos.Ruta();
    const std::string antes = inicial;
    s.Ventana.Cajas[5].Text = "ENTRADA texto\r\nARCHIVO " + TextoDeRuta(texto) + "\r\n" + entrada.substr(0, corte);
    ui.mensajes.clear();
    Importar(s);
    const std::string despues = Lee(datos_);
    if (editor == 0) {
        if (despues != antes) fuzz::Falla("una importación rehusada cambió los datos");
        return 0;
    }
    const uint64_t registro = static_cast<uint64_t>(LongitudRegistro(s));
    if (s.Proyecto.NumCasos < 3 || despues.size() != static_cast<uint64_t>(s.Proyecto.NumCasos) * registro)
        fuzz::Falla("los casos de la cabecera no son los registros del archivo");
    if (despues.compare(0, 4, antes, 0, 4) != 0) fuzz::Falla("una importación tocó el peso de un caso");
    return 0;
}
