// A project in the test's folder: its header and data files written by hand and
// opened as handles 1 and 2, with the header values in the session.
#pragma once

#include <cstring>
#include <string>

#include "comun/prueba.h"
#include "records/estructura.h"

namespace orva::prueba {

// Little-endian bytes of a 4-byte real and of a 32-bit integer.
inline std::string BytesReal(float v) {
    uint32_t b;
    std::memcpy(&b, &v, 4);
    return {static_cast<char>(b & 0xFF), static_cast<char>((b >> 8) & 0xFF), static_cast<char>((b >> 16) & 0xFF),
            static_cast<char>(b >> 24)};
}

class ConProyecto : public ConSesion {
protected:
    fs::path cabecera, datos;

    // Writes the data file and a 188-byte header for these counts, opens both, loads the empty structure.
    void Abre(int columnas, int casos, const std::string& registros, int extra = 0, int identificador = 1) {
        cabecera = carpeta.Ruta() / "PRUEBT.QDX";
        datos = carpeta.Ruta() / "PRUEBD.QDX";
        std::string h(188, '\0');
        h.replace(129, 4, BytesReal(static_cast<float>(casos)));
        h.replace(133, 4, BytesReal(static_cast<float>(columnas)));
        h.replace(137, 4, BytesReal(static_cast<float>(extra)));
        EscribeArchivo(cabecera, h);
        EscribeArchivo(datos, registros);
        ASSERT_EQ(s.Proyecto.Cabecera.Abre(cabecera, true), "");
        ASSERT_EQ(s.Proyecto.Datos.Abre(datos, true), "");
        s.Proyecto.NumColumnas = static_cast<float>(columnas);
        s.Proyecto.NumCasos = static_cast<float>(casos);
        s.Proyecto.LongitudExtra = static_cast<float>(extra);
        s.Proyecto.ColumnaIdentificador = identificador;
        EstructuraVacia(s);
    }
};

} // namespace orva::prueba
