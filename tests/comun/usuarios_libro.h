// What each user of a workbook does with one, as the program does it: the
// plain read, PROYECTO > Excel, the tablet-survey update, the translation
// dictionary, the data editor's Excel insert (by identifier and new columns)
// and the history append of the table output. For the tests and the benchmark
// of hostile workbooks.
#pragma once

#include <string>
#include <vector>

#include "dataeditor/insercion_excel.h"
#include "imports/actualiza_tablets.h"
#include "imports/proyecto_excel.h"
#include "libro/libro_archivos.h"
#include "mainwindow/diccionario.h"
#include "platform/interaccion_guion.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "sesion/sesion.h"
#include "tables/reinicio.h"

namespace orva::prueba {

enum class Usuario { Lectura, ProyectoExcel, Tablets, Diccionario, InsercionId, InsercionColumnas, Historial };
inline constexpr Usuario kUsuarios[] = {Usuario::Lectura,     Usuario::ProyectoExcel,     Usuario::Tablets,  Usuario::Diccionario,
                                 Usuario::InsercionId, Usuario::InsercionColumnas, Usuario::Historial};

// Its name in the benchmark's table and the tests' messages.
inline const char* Nombre(Usuario u) {
    switch (u) {
    case Usuario::Lectura: return "lectura";
    case Usuario::ProyectoExcel: return "proyecto_excel";
    case Usuario::Tablets: return "tabletas";
    case Usuario::Diccionario: return "diccionario";
    case Usuario::InsercionId: return "insercion_id";
    case Usuario::InsercionColumnas: return "insercion_columnas";
    case Usuario::Historial: return "historial";
    }
    return "";
}

// What the user says of the workbook at `libro` ("" when it took it), working
// in `carpeta` (the user's folders, the exporter's output, the history's copy;
// a message names the copy as `libro`).
inline std::string Usa(Usuario u, const fs::path& libro, const fs::path& carpeta) {
    InteraccionGuion ui;
    Sesion s(ui);
    switch (u) {
    case Usuario::Lectura: {
        Libro l;
        return AbreLibro(libro, l);
    }
    case Usuario::ProyectoExcel: {
        if (!IniciaCarpetasSesion(s)) return "sin carpetas: " + s.MensajeError;
        s.Hooks.ReiniciaCasos = ReiniciaCasos;
        ui.archivosElegidos = {libro};
        MnuProyectoExcel(s);
        return s.MensajeError;
    }
    case Usuario::Tablets: {
        const fs::path salida = carpeta / "salida";
        fs::create_directories(salida);
        fs::copy_file(libro, salida / libro.filename(), fs::copy_options::overwrite_existing);
        std::vector<HojaExportada> hojas;
        return Reemplaza(LeeHojasExportadas(salida, hojas, s), TextoDeRuta(salida / libro.filename()), TextoDeRuta(libro));
    }
    case Usuario::Diccionario: return CargaDiccionario(s, libro) ? "" : ui.UltimoMensaje();
    case Usuario::InsercionId:
    case Usuario::InsercionColumnas: {
        // The sheet as the insert walks it, a row at a time (the procedures
        // keep no more of a row than its key and its widths).
        DialogoInsercion d;
        d.Texto_archivo = TextoDeRuta(libro);
        MatrizHoja m;
        return RecorreHojaInsercion(d, 0, u == Usuario::InsercionColumnas, m,
                                    [](int32_t, const std::vector<std::string_view>&) { return true; });
    }
    case Usuario::Historial: {
        const fs::path copia = carpeta / ("historial_" + libro.filename().native());
        fs::copy_file(libro, copia, fs::copy_options::overwrite_existing);
        Hoja h("Tabla");
        h.PonTexto(1, 1, "tabla");
        return Reemplaza(AnexaHojaALibro(copia, h, "@@@@@"), TextoDeRuta(copia), TextoDeRuta(libro));
    }
    }
    return "";
}

} // namespace orva::prueba
