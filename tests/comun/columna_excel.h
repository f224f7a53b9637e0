// What an import's names reach: the column SALIDA EXCEL writes for "Y <name>".
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/excel.h"
#include "platform/interaccion_guion.h"
#include "sesion/sesion.h"

namespace orva::prueba {

// The values SALIDA EXCEL writes for "Y nombre", case by case; a refusal fails
// the test, naming the variable and the last message shown.
inline std::vector<std::string> ColumnaExcel(Sesion& s, const InteraccionGuion& ui, const std::string& nombre) {
    s.Ventana.Cajas[3].Text = "Y " + nombre;
    PlanExcel plan;
    std::vector<ColumnaSalida> columnas;
    MatrizDatos m;
    EXPECT_TRUE(LeePlanExcel(s, plan) && ConstruyeMatrizExcel(s, plan, columnas, m)) << nombre << ": " << ui.UltimoMensaje();
    std::vector<std::string> celdas;
    for (size_t r = 0; r < m.Filas; ++r) celdas.push_back(m.Celda(r, 0));
    return celdas;
}

} // namespace orva::prueba
