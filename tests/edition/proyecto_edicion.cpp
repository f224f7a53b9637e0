/*
 * Writes a small project's data and header files into the test folder, opens them in the session
 * and runs edition texts over them. Crea must come first, since it sets the paths and column count
 * that Caso and Cabecera use. Caso and Cabecera reread the files, while Temporal looks in the
 * session's memory.
 */
#include "proyecto_edicion.h"

#include <cstring>

#include "records/estructura.h"

#include "edition/edicion.h"

namespace orva::prueba {

void ConProyectoEdicion::Crea(int columnas, const std::vector<std::string>& casos,
                              const std::vector<Campo>& campos) {
    columnas_ = columnas;
    datos_ = carpeta.Ruta() / "PRUEBD.QDX";
    cabecera_ = carpeta.Ruta() / "PRUEBT.QDX";
    std::string bytes;
    for (const std::string& caso : casos) {
        // Four blanks lead each record, and resize pads or cuts it to columnas + 4 bytes. Caso's
        // offsets depend on this fixed length.
        std::string registro = "    " + caso;
        registro.resize(static_cast<size_t>(columnas) + 4, ' ');
        bytes += registro;
    }
    EscribeArchivo(datos_, bytes);
    std::string cabecera(175, '\0');
    std::string titulo = "Proyecto Nuevo";
    // Padding to the exact field length keeps replace from shifting the fields at 126, 129, 141
    // and 145.
    titulo.resize(79, ' ');
    cabecera.replace(0, 79, titulo);
    cabecera.replace(126, 3, "WIN");
    float cuenta[3] = {static_cast<float>(casos.size()), static_cast<float>(columnas), 0};
    std::memcpy(&cabecera[129], cuenta, sizeof cuenta);
    int32_t id = 1;
    std::memcpy(&cabecera[141], &id, 4);
    std::string version = "versión 6.12.5";
    version.resize(30, ' ');
    cabecera.replace(145, 30, version);
    EscribeArchivo(cabecera_, cabecera);

    EstadoProyecto& p = s.Proyecto;
    p.CodigoProyecto = "PRUEB";
    p.CarpetaProyecto = carpeta.Ruta();
    p.NumCasos = static_cast<float>(casos.size());
    p.NumColumnas = static_cast<float>(columnas);
    p.LongitudExtra = 0;
    p.VersionProyecto = "6.12.5";
    // A failed ASSERT leaves Crea alone, so the calling test goes on without a structure.
    ASSERT_EQ(p.Datos.Abre(datos_, true), "");
    ASSERT_EQ(p.Cabecera.Abre(cabecera_, true), "");

    EstructuraVacia(s);
    EstructuraColumnas& e = p.Estructura;
    for (const Campo& f : campos) {
        const size_t c = static_cast<size_t>(f.columna);
        e.ColumnasConNombre.push_back(static_cast<int16_t>(c));
        e.NombreColumna[c] = f.nombre;
        e.TituloColumna[c] = f.titulo.empty() ? f.nombre : f.titulo;
        e.LongitudColumna[c] = static_cast<int16_t>(f.ancho);
    }
    s.Ventana.ProcesoActual = 4;
    s.Proyecto.EdicionDesactualizada = -1;
}

void ConProyectoEdicion::Corre(const std::string& edicion, const std::string& inicio) {
    s.Ventana.Cajas[2].Text = inicio;
    s.Ventana.Cajas[4].Text = edicion;
    s.Ventana.Cajas[4].SelLength = 0;
    // Otherwise a message from an earlier run could pass for this one's.
    s.MensajeError.clear();
    EjecutaEdicion(s, "");
}

std::string ConProyectoEdicion::Caso(int c) {
    std::string todo = LeeTodo(datos_);
    const size_t largo = static_cast<size_t>(columnas_) + 4;
    // Cases count from 1: with 30 columns, case 2 starts at 1 * 34 + 4 = 38.
    return todo.substr((static_cast<size_t>(c) - 1) * largo + 4, static_cast<size_t>(columnas_));
}

float ConProyectoEdicion::Temporal(int t, int c) {
    return s.Sintaxis.Temp.ValoresTemporarias[static_cast<size_t>(t)][static_cast<size_t>(c)];
}

std::string ConProyectoEdicion::Cabecera() { return LeeTodo(cabecera_); }

} // namespace orva::prueba
