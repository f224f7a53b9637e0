// PSPP reads the data file that the weighting wrote, weighted by the stored
// weight bytes (a 4-byte IEEE real in front of each record), and its weighted
// frequencies must be the targets of the weighting syntax.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "platform/numeros.h"
#include "platform/programas.h"
#include "platform/texto.h"
#include "proyecto_ponderacion.h"

namespace orva::prueba {
namespace {

class PonderacionPspp : public ConProyectoPonderacion {};

// The weighted frequency of each code of a variable in PSPP's CSV output, and its total under the code 0.
std::map<int, double> Frecuencias(const std::string& csv, const std::string& variable) {
    std::map<int, double> f;
    std::istringstream lineas(csv);
    std::string linea;
    bool dentro = false;
    while (std::getline(lineas, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.rfind("Table: ", 0) == 0) {
            dentro = linea == "Table: " + variable;
            continue;
        }
        if (!dentro) continue;
        const std::vector<std::string> campos = Divide(linea, ",");
        if (campos.size() < 3) continue;
        if (campos[0] == "Total") f[0] = Val(campos[2]);
        else if (const auto codigo = LeeNumero(campos[1])) f[static_cast<int>(*codigo)] = Val(campos[2]);
    }
    return f;
}

TEST_F(PonderacionPspp, LasFrecuenciasPonderadasSonLasMetas) {
    // 400 cases: sex (1-2), age group (1-4) and zone (1-5), drawn unevenly.
    std::mt19937 azar(7);
    std::vector<std::pair<std::string, std::string>> casos;
    for (int c = 0; c < 400; ++c) {
        std::string columnas;
        columnas += static_cast<char>('1' + (azar() % 3 == 0));
        columnas += static_cast<char>('1' + std::min<unsigned>(azar() % 6, 3));
        columnas += static_cast<char>('1' + (azar() % 2 ? azar() % 5 : (columnas[0] == '1' ? 0 : 4)));
        casos.emplace_back("    ", columnas);
    }
    Crea(5, casos, {{"SEXO", 1, 1}, {"EDAD", 2, 1}, {"ZONA", 3, 1}});
    Corre("POBLACION 1000\r\n"
          "Y (SEXO=1)(SEXO=2),E 48 52\r\n"
          "Y (EDAD=1)(EDAD=2)(EDAD=3)(EDAD=4),E 20 30 25 25\r\n"
          "Y (ZONA=1)(ZONA=2)(ZONA=3)(ZONA=4)(ZONA=5),E 10 20 30 25 15");
    ASSERT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();

    EscribeArchivo(carpeta.Ruta() / "job.sps",
                   "SET RRB=ISL.\n"
                   "FILE HANDLE datos /NAME='PRUEBD.QDX' /MODE=IMAGE /LRECL=9.\n"
                   "DATA LIST FILE=datos FIXED /peso 1-4 (RB) sexo 5 edad 6 zona 7.\n"
                   "FORMATS peso (F16.6).\n"
                   "WEIGHT BY peso.\n"
                   "FREQUENCIES /VARIABLES=sexo edad zona.\n");
    const ResultadoPrograma r = EjecutaPrograma(
        {"pspp", {"-o", "out.csv", "-O", "format=csv", "--syntax-encoding=windows-1252", "job.sps"}, carpeta.Ruta(), ""},
        true);
    ASSERT_EQ(r.error, "") << "PSPP no se pudo ejecutar (scripts/dependencias.sh lo instala)";
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string csv = LeeTodo(carpeta.Ruta() / "out.csv");

    const std::map<std::string, std::vector<double>> metas = {
        {"sexo", {48, 52}}, {"edad", {20, 30, 25, 25}}, {"zona", {10, 20, 30, 25, 15}}};
    for (const auto& [variable, porcentajes] : metas) {
        const std::map<int, double> f = Frecuencias(csv, variable);
        ASSERT_EQ(f.size(), porcentajes.size() + 1) << variable << "\n" << csv;
        EXPECT_NEAR(f.at(0), 1000, 1e-3) << variable;
        for (size_t j = 0; j < porcentajes.size(); ++j) {
            // Frequencies against the targets in percentage points of the weighted total.
            EXPECT_NEAR(f.at(static_cast<int>(j + 1)) * 100 / f.at(0), porcentajes[j], 1e-3) << variable << " " << j + 1;
            EXPECT_NEAR(f.at(static_cast<int>(j + 1)), porcentajes[j] * 10, 1e-2) << variable << " " << j + 1;
        }
    }
}

} // namespace
} // namespace orva::prueba
