// What each user of a workbook does with one, as the program does it: the
// plain read, PROYECTO > Excel, the tablet-survey update, the translation
// dictionary, the data editor's Excel insert (by identifier and new columns)
// and the history append of the table output. For the tests and the benchmark
// of hostile workbooks.
#pragma once

#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "dataeditor/insercion_excel.h"
#include "imports/actualiza_tablets.h"
#include "imports/importar_texto.h"
#include "imports/proyecto_excel.h"
#include "libro/libro_archivos.h"
#include "libro/libro_filas.h"
#include "mainwindow/diccionario.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "platform/programas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "records/registros.h"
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
        LibroPorFilas l;
        if (std::string e = AbreLibroInsercion(d, l); !e.empty()) return e;
        MatrizHoja m;
        return RecorreHojaInsercion(l, 0, u == Usuario::InsercionColumnas, m,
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

// A survey-shaped workbook made by tests/fixtures/libros/encuesta.py (openpyxl;
// an .xls path, xlwt): `filas` cases, `columnas` columns (the identifier "id"
// first). "" when it could not be made.
inline fs::path Encuesta(const fs::path& ruta, long filas, int columnas, const std::string& forma = "encuesta") {
    const ResultadoPrograma r = EjecutaPrograma(
        {"/usr/bin/python3",
         {ORVA_FIXTURES "/libros/encuesta.py", ruta.native(), std::to_string(filas), std::to_string(columnas), forma},
         {},
         {}},
        true);
    return r.codigo == 0 ? ruta : fs::path();
}

// The project ENCUE copied into `carpeta` and opened in `s` as the project of
// `columnas` columns, structure text `estructura` and, when given, the cases of
// the text file `casos` (one record a line): "" or why not.
inline std::string ProyectoDePrueba(Sesion& s, const fs::path& carpeta, int32_t columnas, const std::string& estructura,
                                    const fs::path& casos = {}) {
    std::error_code ec;
    fs::remove_all(carpeta, ec);
    fs::create_directories(carpeta, ec);
    fs::copy(fs::path(ORVA_FIXTURES) / "proyectos" / "ENCUE", carpeta, fs::copy_options::recursive, ec);
    if (ec) return "no se pudo copiar ENCUE";
    if (!IniciaCarpetasSesion(s)) return "sin carpetas: " + s.MensajeError;
    s.Hooks.ReiniciaCasos = ReiniciaCasos;
    s.Proyecto.CarpetaProyecto = carpeta;
    s.Proyecto.CodigoProyecto = "ENCUE";
    AbreProyecto(s, 0);
    if (!s.MensajeError.empty()) return s.MensajeError;
    try {
        CambiaLongitudRegistro(s, static_cast<int16_t>(columnas));
    } catch (const std::exception& e) {
        return e.what();
    }
    if (std::string e = GrabaArchivoSeguro(carpeta / "ENCUER.QDX", estructura); !e.empty()) return e;
    if (!casos.empty()) {
        std::string arc = TextoDeRuta(casos);
        ImportarTextoDirecto(s, arc, 0);
        if (!s.MensajeError.empty()) return s.MensajeError;
    }
    s.MensajeError.clear();
    AbreProyecto(s, 0);
    return s.MensajeError;
}

// The structure text of a variable of `ancho` columns for each name, one after another.
inline std::string EstructuraDe(const std::vector<std::pair<std::string, int>>& variables, int32_t* columnas = nullptr) {
    std::string t = "-0 Prueba\r\n";
    int32_t columna = 1;
    for (const auto& [v, ancho] : variables) {
        t += "-" + std::to_string(columna) + " " + v + "\r\nNOM " + v + "\r\nLON " + std::to_string(ancho) + "\r\n";
        columna += ancho;
    }
    if (columnas) *columnas = columna - 1;
    return t;
}

// The Excel insert's project for a sheet of `casos` rows: as many cases, the
// identifier ID (columns 1 to 6, the project's identifier) holding 1 to `casos`.
inline std::string ProyectoInsercion(Sesion& s, const fs::path& carpeta, long casos) {
    std::string t;
    for (long i = 1; i <= casos; ++i) t += std::string(6 - std::to_string(i).size(), ' ') + std::to_string(i) + "\r\n";
    const fs::path archivo = carpeta.parent_path() / (carpeta.filename().native() + "_casos.txt");
    if (std::string e = GrabaArchivoSeguro(archivo, t); !e.empty()) return e;
    std::string e = ProyectoDePrueba(s, carpeta, 6, EstructuraDe({{"ID", 6}}), archivo);
    s.Proyecto.ColumnaIdentificador = 1;
    return e;
}

} // namespace orva::prueba
