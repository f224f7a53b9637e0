// The data editor's changes of the whole data file (new columns from a sheet,
// the sort of the cases, the record length) with each of their system calls
// failing in turn, then the project opened again as the program does: the old
// project or the new one, whole, as the message said (comun/falla_cada_llamada.h).
#include <gtest/gtest.h>

#include <cstring>

#include "../platform/openpyxl.h"
#include "comun/falla_cada_llamada.h"
#include "dataeditor/grabacion.h"
#include "dataeditor/insercion_excel.h"
#include "dataeditor/orden_casos.h"
#include "dataeditor/texto_casos.h"
#include "platform/rutas.h"
#include "project/proyecto_comun.h"

namespace orva::prueba {
namespace {

class CambiosBajoFallas : public ConVentana {
protected:
    // Data, structure text and the header's counts of the fixture ENCUE.
    static std::string Estado(const fs::path& q) {
        return LeeTodo(q / "ENCUED.QDX") + "|" + LeeTodo(q / "ENCUER.QDX") + "|" + LeeTodo(q / "ENCUET.QDX").substr(129, 16);
    }

    void Prueba(const std::function<void()>& cambia, const std::string& nadaCambio, const std::string& completado,
                bool persiste = false, int error = EIO, std::vector<Llamada> persistentes = {}, bool sinDiario = false) {
        CambioBajoFallas c;
        c.sinDiario = sinDiario && !persiste;
        c.persiste = persiste;
        c.errorPersistente = error;
        c.persistentes = std::move(persistentes);
        c.nueva = [this] {
            // The data editor shows the fresh project, with nothing typed.
            s.Datos.BufferEdicion.clear();
            return CopiaEncueAbierta();
        };
        c.cambia = cambia;
        c.estado = [](const fs::path& q) {
            // The counted records only: whole records an append left past the count are no case.
            const std::string cabecera = LeeTodo(q / "ENCUET.QDX");
            float cuenta = 0;
            std::memcpy(&cuenta, cabecera.data() + 129, 4);
            const std::string e = Estado(q);
            return e.substr(0, static_cast<size_t>(cuenta) * 34) + e.substr(LeeTodo(q / "ENCUED.QDX").size());
        };
        c.reabre = [this](const fs::path& q) { Abre(q); };
        c.nadaCambio = nadaCambio;
        c.completado = completado;
        FallaCadaLlamada(s, ui, c);
    }
};

TEST_F(CambiosBajoFallas, ColumnasNuevasDeUnaHoja) {
    // EDAD (columns 2 and 3) tells the three cases of ENCUE apart.
    const fs::path libro = carpeta.Ruta() / "libro.xlsx";
    CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                "ws.append(['EDAD', 'A'])\nws.append([25, 'xy'])\nws.append([33, 'q'])\nwb.save(sys.argv[1])\n",
                {libro.native()});
    Prueba(
        [&] {
            DialogoInsercion d;
            d.Texto_archivo = TextoDeRuta(libro);
            ASSERT_EQ(LeeHojasLibro(d.Texto_archivo, d.Lista_hojas), "");
            d.Seleccionadas.assign(d.Lista_hojas.size(), true);
            d.Texto_IDs = "EDAD";
            Importar3(s, d, 1);
        },
        "La hoja no se insertó", "agregado de las columnas de la hoja Sheet");
}

TEST_F(CambiosBajoFallas, OrdenDeLosCasos) {
    Prueba(
        [&] {
            ui.textos = {"-2"};   // EDAD, from the oldest
            MnuDatosOrdenar(s);
        },
        "No se ordenó ningún cuestionario", "orden de los cuestionarios");
}

// A case saved in the data editor, new or over an old one, with one call
// failing, and with every call failing from one on (the disk stops answering,
// or is full).
TEST_F(CambiosBajoFallas, CuestionarioNuevoYCuestionarioGrabado) {
    for (const int32_t caso : {4, 2}) {
        auto graba = [this, caso] {
            s.Datos.CasoEditor = caso;
            s.Datos.BufferEdicion = "    2 45 1 2" + std::string(22, ' ');
            GrabaCasoEditor(s);
        };
        const std::string completado = caso == 4 ? "agregado de casos" : "cambio del cuestionario 2";
        SCOPED_TRACE(completado);
        Prueba(graba, "No se pudo grabar el cuestionario", completado, false, EIO, {}, caso == 4);
        Prueba(graba, "No se pudo grabar el cuestionario", completado, true);
        Prueba(graba, "No se pudo grabar el cuestionario", completado, true, ENOSPC,
               {Llamada::Escritura, Llamada::SincronizaArchivo, Llamada::SincronizaCarpeta});
    }
}

TEST_F(CambiosBajoFallas, LongitudDelCuestionario) {
    Prueba(
        [&] {
            ui.textos = {"40"};
            ui.respuestas = {Respuesta::Aceptar};
            MnuEstructuraLongitud(s);
        },
        "La longitud del cuestionario no cambió", "cambio del número de columnas de 30 a 40");
}

} // namespace
} // namespace orva::prueba
