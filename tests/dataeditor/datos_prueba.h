// Shared set-up of the data editor tests: a small project written by hand (its
// header and records), a structure built in the session, and the entry sequence
// made from a sequencer text.
#pragma once

#include <string>
#include <vector>

#include "../project/proyecto_prueba.h"
#include "comun/proyecto_memoria.h"
#include "dataeditor/secuencia.h"

namespace orva::prueba {

class ConDatos : public ConProyecto {
protected:
    // Records of `columnas` columns: a blank weight and each text padded with blanks.
    static std::string Registros(int columnas, const std::vector<std::string>& casos) {
        std::string r;
        for (const std::string& c : casos) {
            std::string columnasCaso = c;
            columnasCaso.resize(static_cast<size_t>(columnas), ' ');
            r += "    " + columnasCaso;
        }
        return r;
    }

    // The project on disk and an empty structure of its width (variables are added by the test).
    void AbreDatos(int columnas, const std::vector<std::string>& casos, int identificador = 1) {
        Abre(columnas, static_cast<int>(casos.size()), Registros(columnas, casos), 0, identificador);
        s.Ventana.ProcesoActual = 11;
    }

    // Builds the sequence from a sequencer text (the whole box, or a selection of it).
    int16_t Secuencia(const std::string& secuenciador, const std::string& inicio = "", long selInicio = 0,
                      long selLargo = 0) {
        s.Ventana.Cajas[8] = {secuenciador, selInicio, selLargo};
        s.Ventana.Cajas[2] = {inicio, 0, 0};
        int16_t tipo = SecuenciaSecuenciador;
        GeneraSecuencia(s, tipo);
        return tipo;
    }
    int16_t Secuencia(int16_t tipo) {
        GeneraSecuencia(s, tipo);
        return tipo;
    }

    std::vector<int32_t> Entradas() const {
        const auto& e = s.Datos.Secuencia.SecuenciaDatos;
        return std::vector<int32_t>(e.begin() + 1, e.end());
    }
    // The indices that start a group.
    std::vector<int32_t> Marcas() const {
        std::vector<int32_t> m;
        const auto& v = s.Datos.Secuencia.MarcaSecuencia;
        for (size_t i = 1; i < v.size(); ++i)
            if (v[i]) m.push_back(static_cast<int32_t>(i));
        return m;
    }

    // The column characters of record n as they stand in the data file.
    std::string ColumnasEnArchivo(int n, int columnas) const {
        return LeeTodo(datos).substr(static_cast<size_t>((n - 1) * (columnas + 4) + 4), static_cast<size_t>(columnas));
    }
    // The case count of the header as a 4-byte real.
    float CuentaCabecera() const {
        const std::string h = LeeTodo(cabecera);
        float v = 0;
        std::memcpy(&v, h.data() + 129, 4);
        return v;
    }
};

} // namespace orva::prueba
