// Shared set-up of the cleaning tests: a small project on disk with codes in its
// structure, the natural entry sequence, and a scripted interaction whose yield
// can stand for the user (Esc, a command given in the middle of a run).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../dataeditor/datos_prueba.h"
#include "cleaning/limpieza.h"
#include "cleaning/limpieza_lectura.h"
#include "records/registros.h"

namespace orva::prueba {

class InteraccionLimpieza : public InteraccionGuion {
public:
    std::function<bool(int)> alCeder;   // gets the yield's number; true = Esc
    bool Cede() override {
        ++cesiones;
        return alCeder ? alCeder(cesiones) : false;
    }
};

// 12 columns: ID 1-3 (the identifier), P1 at 4 (codes 1 2), P2 at 5-6 (range 1 to
// 20), the mentions of M at 7, 8 and 9 (codes 1 to 5, mother 7), Q at 10 (codes 1
// to 3), T1 at 11 and T2 at 12 (codes 1 to 9).
class ConLimpieza : public ConDatos {
protected:
    InteraccionLimpieza uiLimpieza;

    static std::string Codigos(const std::vector<std::string>& c) {
        std::string r;
        for (const auto& x : c) r += "\x01" + x;
        return r;
    }

    void Proyecto(const std::vector<std::string>& casos) {
        s.UI = &uiLimpieza;
        s.Proyecto.Carpetas.CarpetaTrabajo = carpeta.Ruta() / "trabajo";
        fs::create_directories(s.Proyecto.Carpetas.CarpetaTrabajo);
        AbreDatos(12, casos);
        DefineVariable(s, 1, "ID", 3);
        DefineVariable(s, 4, "P1", 1);
        DefineVariable(s, 5, "P2", 2);
        DefineVariable(s, 7, "M", 1);
        DefineVariable(s, 10, "Q", 1);
        DefineVariable(s, 11, "T1", 1);
        DefineVariable(s, 12, "T2", 1);
        auto& e = s.Proyecto.Estructura;
        e.TituloColumna[4] = "Primera pregunta";
        e.CodigosColumna[4] = Codigos({"1", "2"});
        e.RangoColumna[5] = Codigos({"/", "1", "20"});
        e.CodigosColumna[7] = Codigos({"1", "2", "3", "4", "5"});
        e.ColumnaMadre[8] = 7;
        e.ColumnaMadre[9] = 7;
        e.CodigosColumna[10] = Codigos({"1", "2", "3"});
        e.RangoColumna[11] = Codigos({"/", "1", "9"});
        e.RangoColumna[12] = Codigos({"/", "1", "9"});
        s.Sintaxis.Temp.CasoCalculado.assign(casos.size() + 1, true);
        s.Proyecto.LimpiezaDesactualizada = -1;
        Secuencia(SecuenciaNatural);
        ASSERT_EQ(s.MensajeError, "");
        InstalaLimpieza(s);
        s.Datos.CasoEditor = 1;
        s.Datos.ColumnaActual = 1;
        s.Datos.BufferEdicion.clear();
    }

    void Sintaxis(const std::string& limpieza, const std::string& inicio = "") {
        s.Ventana.Cajas[6] = {limpieza, 0, 0};
        s.Ventana.Cajas[2] = {inicio, 0, 0};
    }

    // Replaces the columns of stored case n.
    void Graba(int n, const std::string& columnas) {
        std::string c = columnas;
        c.resize(12, ' ');
        s.Proyecto.RegistroActual = "    " + c;
        GrabaRegistro(s, n);
    }

    // The first line of the editor's messages.
    std::string Mensaje() const {
        const std::string& m = s.Datos.MensajesEditor;
        return m.substr(0, m.find('\n'));
    }
};

} // namespace orva::prueba
