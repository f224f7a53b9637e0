// The workbook readers: the first byte chooses the parser, the rest is its
// input: a number format, an R1C1 formula, a delimited text file, or the XML
// of a sheet inside an otherwise sound .xlsx package.
#include "driver.h"
#include "libro/libro_archivos.h"
#include "libro/libro_formato.h"
#include "libro/libro_paquete.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    if (largo == 0) return 0;
    const std::string texto = fuzz::Texto(datos + 1, largo - 1);
    const auto& carpeta = fuzz::CarpetaFuzz();
    switch (datos[0] % 4) {
    case 0:
        for (double v : {0.0, 1.0, -2.5, 12.0, 45366.75, 1e20, -1e-9}) (void)TextoConFormato(v, texto);
        break;
    case 1: {
        (void)FormulaR1C1AA1(texto, 3, 3);
        (void)FormulaR1C1AA1(texto, 1, 1);
        (void)LeeRango(texto);
        break;
    }
    case 2: {
        fuzz::EscribeArchivo(carpeta / "texto.txt", texto);
        Libro l;
        if (!AbreTexto(carpeta / "texto.txt", l).empty()) fuzz::Falla("un texto siempre se abre");
        (void)GrabaTexto(l, carpeta / "salida.txt");
        break;
    }
    default: {
        static const fs::path base = [&] {
            Libro l;
            l.AgregaHoja("Hoja1").PonTexto(1, 1, "a");
            const fs::path p = carpeta / "base.xlsx";
            if (!GrabaLibro(l, p).empty()) fuzz::Falla("no se pudo grabar el libro base");
            return p;
        }();
        const fs::path p = carpeta / "prueba.xlsx";
        fs::copy_file(base, p, fs::copy_options::overwrite_existing);
        Paquete paquete;
        if (!paquete.Abre(p, true).empty() || !paquete.Pon("xl/worksheets/sheet1.xml", texto) ||
            !paquete.Cierra().empty())
            fuzz::Falla("no se pudo preparar el paquete");
        Libro l;
        if (AbreLibro(p, l).empty()) (void)GrabaTexto(l, carpeta / "salida.txt");
        break;
    }
    }
    return 0;
}
