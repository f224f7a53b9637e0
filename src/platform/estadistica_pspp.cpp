#include "platform/estadistica_pspp.h"

#include <system_error>

#include "platform/programas.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

namespace {

// The lines of PSPP's report that name an error ("job.sps:3: error: ..."), or
// its last lines when none does.
std::string LineasDeError(const std::string& salida) {
    std::vector<std::string> lineas = Divide(Reemplaza(salida, "\r", ""), "\n");
    std::string r;
    for (const std::string& l : lineas)
        if (l.find("error:") != std::string::npos) r += l + "\n";
    if (!r.empty()) return r;
    const size_t desde = lineas.size() > 20 ? lineas.size() - 20 : 0;
    for (size_t i = desde; i < lineas.size(); ++i)
        if (!lineas[i].empty()) r += lineas[i] + "\n";
    return r;
}

} // namespace

ResultadoPspp EjecutaSintaxisPspp(const fs::path& sintaxis, const fs::path& salida, const fs::path& carpeta,
                                  const std::string& programa) {
    Programa p;
    p.ejecutable = programa;
    // Whole paths: PSPP starts in `carpeta`, where a relative one would name another file.
    const auto entera = [](const fs::path& r) {
        std::error_code ec;
        fs::path a = fs::absolute(r, ec);
        return ec ? r : a;
    };
    // Interactive syntax: a command ends only at its period or an empty line, so a
    // DATA LIST field line whose variable is named like a command (q, title, n,
    // weight ...) stays a field instead of starting that command.
    p.argumentos = {"-i", "-o", entera(salida).native(), "--syntax-encoding=windows-1252", entera(sintaxis).native()};
    p.carpeta = carpeta.empty() ? sintaxis.parent_path() : carpeta;
    // PSPP takes its decimal point from the user's locale: under a desktop that
    // writes "0,5" it would read none of the decimals the syntax and data give.
    p.entorno = EntornoConNumerosC();
    const ResultadoPrograma r = EjecutaPrograma(p, true);

    ResultadoPspp res;
    res.codigo = r.codigo;
    res.salida = Utf8ACp1252(r.salida);
    if (!r.error.empty()) {
        res.error = "No se pudo ejecutar PSPP (" + Utf8ACp1252(programa) + "): " + Utf8ACp1252(r.error);
    } else if (r.codigo != 0 || res.salida.find("error:") != std::string::npos) {
        // An error that PSPP went on after counts too: the syntax did not run whole.
        res.error = "PSPP encontró errores al ejecutar " + TextoExactoDeRuta(sintaxis);
        if (r.codigo < 0) res.error += " y terminó de forma anormal";
        const std::string lineas = LineasDeError(res.salida);
        if (!lineas.empty()) res.error += ":\n" + lineas;
    }
    return res;
}

} // namespace orva
