// Opening a workbook of either format, and showing a finished one to the user.
#include "libro/libro_archivos.h"

#include "libro/libro_lectura.h"
#include "platform/archivos.h"
#include "platform/programas.h"
#include "platform/rutas.h"

#include <fstream>
#include <new>
#include <stdexcept>

namespace orva {

namespace {

// The format check's refusal becomes the reading's own error text, so a file of neither format
// never reaches a reader and the caller sees why.
std::string LeeSegunFirma(const fs::path& ruta, Libro& libro, const LecturaLibro& lectura) {
    std::string rehuso;
    switch (FormatoDeLibro(ruta, rehuso)) {
    case FormatoLibro::Xlsx: return LeeXlsx(ruta, libro, lectura);
    case FormatoLibro::Xls: return LeeXls(ruta, libro, lectura);
    default: return rehuso;
    }
}

} // namespace

// `rehuso` is written only when the answer is Ninguno; for a known format it keeps whatever the
// caller had in it.
FormatoLibro FormatoDeLibro(const fs::path& ruta, std::string& rehuso) {
    // A pipe or a device in the file's place would hold every read below.
    if (std::string que_es = RevisaArchivoComun(ruta); !que_es.empty()) {
        rehuso = "El archivo " + TextoExactoDeRuta(ruta) + " " + que_es;
        return FormatoLibro::Ninguno;
    }
    std::ifstream f(ruta, std::ios::binary);
    if (!f) {
        rehuso = "No existe " + TextoExactoDeRuta(ruta);
        return FormatoLibro::Ninguno;
    }
    // All four bytes must arrive: an empty file or one of three bytes leaves gcount() below 4 and
    // is refused as no Excel workbook.
    char firma[4] = {};
    f.read(firma, sizeof firma);
    // A zip package (.xlsx) starts with "PK", a compound document (.xls) with D0 CF 11 E0.
    if (f.gcount() == 4 && firma[0] == 'P' && firma[1] == 'K') return FormatoLibro::Xlsx;
    // Where char is signed, the byte 0xD0 reads as -48 and would never equal 208, hence the casts.
    if (f.gcount() == 4 && static_cast<unsigned char>(firma[0]) == 0xD0 && static_cast<unsigned char>(firma[1]) == 0xCF &&
        static_cast<unsigned char>(firma[2]) == 0x11 && static_cast<unsigned char>(firma[3]) == 0xE0)
        return FormatoLibro::Xls;
    rehuso = "El archivo " + TextoExactoDeRuta(ruta) + " no es un libro de Excel (.xlsx o .xls)";
    return FormatoLibro::Ninguno;
}

std::string AbreLibro(const fs::path& ruta, Libro& libro, const LecturaLibro& lectura) {
    return UsaLibro(SinMemoriaLibro(TextoExactoDeRuta(ruta)), [&] {
        // A caller's budget is used as it is. Otherwise one is made for this reading alone and put
        // in a copy of the options, since the caller's are const; it lives on the stack until the
        // reader returns.
        if (lectura.presupuesto) return LeeSegunFirma(ruta, libro, lectura);
        PresupuestoLibro propio(ruta);
        LecturaLibro conPresupuesto = lectura;
        conPresupuesto.presupuesto = &propio;
        return LeeSegunFirma(ruta, libro, conPresupuesto);
    });
}

bool LibroAbiertoEnOtroPrograma(const fs::path& ruta) {
    const fs::path carpeta = ruta.parent_path();
    const std::string nombre = ruta.filename().native();
    // With an error_code, exists() reports a folder that cannot be looked into as false instead of
    // throwing, so such a failure counts as "not open".
    std::error_code ec;
    return fs::exists(carpeta / (".~lock." + nombre + "#"), ec) || fs::exists(carpeta / ("~$" + nombre), ec);
}

std::string MuestraLibro(const fs::path& ruta) {
    const ResultadoPrograma r = EjecutaPrograma(AbridorDelEscritorio(ruta), false);
    if (!r.error.empty()) return "No se pudo mostrar el libro " + TextoExactoDeRuta(ruta) + ": " + r.error;
    return "";
}

} // namespace orva
