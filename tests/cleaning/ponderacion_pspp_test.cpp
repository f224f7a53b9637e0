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

class PonderacionPspp : public ConProyectoPonderacion {
protected:
    // PSPP's weighted FREQUENCIES of the single-column variables at columns 1, 2, 3...
    // of the data file, weighted by the stored weight bytes; its CSV output.
    std::string FrecuenciasPspp(const std::vector<std::string>& variables) {
        std::string lista, campos;
        for (size_t i = 0; i < variables.size(); ++i) {
            lista += " " + variables[i];
            campos += " " + variables[i] + " " + std::to_string(i + 5);
        }
        EscribeArchivo(carpeta.Ruta() / "job.sps",
                       "SET RRB=ISL.\n"
                       "FILE HANDLE datos /NAME='PRUEBD.QDX' /MODE=IMAGE /LRECL=" +
                           std::to_string(columnas_ + 4) +
                           ".\n"
                           "DATA LIST FILE=datos FIXED /peso 1-4 (RB)" +
                           campos +
                           ".\n"
                           "FORMATS peso (F16.6).\n"
                           "WEIGHT BY peso.\n"
                           "FREQUENCIES /VARIABLES=" +
                           lista + ".\n");
        const ResultadoPrograma r = EjecutaPrograma(
            {"pspp", {"-o", "out.csv", "-O", "format=csv", "--syntax-encoding=windows-1252", "job.sps"}, carpeta.Ruta(), ""},
            true);
        EXPECT_EQ(r.error, "") << "PSPP no se pudo ejecutar (scripts/dependencias.sh lo instala)";
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeTodo(carpeta.Ruta() / "out.csv");
    }
};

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

    const std::string csv = FrecuenciasPspp({"sexo", "edad", "zona"});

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

// 200,000 cases of three variables (sex leaning on zone, age on sex): two sets of
// targets, the margins of the stored weights through PSPP within 0.001 points
// and their total within 0.5 of the population.
TEST_F(PonderacionPspp, DoscientosMilCasosLleganALasMetas) {
    std::mt19937 azar(45);
    std::vector<std::pair<std::string, std::string>> casos;
    casos.reserve(200000);
    for (int c = 0; c < 200000; ++c) {
        const auto zona = static_cast<char>('1' + azar() % 3);
        const auto sexo = static_cast<char>(azar() % 10 < (zona == '1' ? 7u : 4u) ? '1' : '2');
        const auto edad = static_cast<char>('1' + (azar() % 2 ? azar() % 4 : (sexo == '1' ? 0 : 3)));
        casos.emplace_back("    ", std::string{sexo, edad, zona});
    }
    Crea(3, casos, {{"SEXO", 1, 1}, {"EDAD", 2, 1}, {"ZONA", 3, 1}});
    const struct {
        std::vector<double> sexo, edad, zona;
    } metas[] = {{{48, 52}, {20, 30, 30, 20}, {25, 35, 40}}, {{60, 40}, {10, 20, 30, 40}, {30, 50, 20}}};
    for (const auto& m : metas) {
        auto e = [](const std::vector<double>& v) {
            std::string t = ",E";
            for (double x : v) t += " " + TextoEntero(static_cast<long long>(x));
            return t;
        };
        const std::string sintaxis = "Y (SEXO=1)(SEXO=2)" + e(m.sexo) + "\r\nY (EDAD=1)(EDAD=2)(EDAD=3)(EDAD=4)" +
                                     e(m.edad) + "\r\nY (ZONA=1)(ZONA=2)(ZONA=3)" + e(m.zona);
        Corre(sintaxis);
        ASSERT_TRUE(guion.mensajes.empty()) << sintaxis << "\n" << guion.UltimoMensaje();
        const std::string csv = FrecuenciasPspp({"sexo", "edad", "zona"});
        for (const auto& [variable, porcentajes] :
             {std::pair{"sexo", m.sexo}, std::pair{"edad", m.edad}, std::pair{"zona", m.zona}}) {
            const std::map<int, double> f = Frecuencias(csv, variable);
            ASSERT_EQ(f.size(), porcentajes.size() + 1) << variable << "\n" << csv.substr(0, 2000);
            EXPECT_NEAR(f.at(0), 200000, 0.5) << sintaxis << " " << variable;
            for (size_t j = 0; j < porcentajes.size(); ++j)
                EXPECT_NEAR(f.at(static_cast<int>(j + 1)) * 100 / f.at(0), porcentajes[j], 1e-3)
                    << sintaxis << " " << variable << " " << j + 1;
        }
    }
}

} // namespace
} // namespace orva::prueba
