// The project EXPOR of the export tests (tests/fixtures/exportacion), opened as the
// user opens it, in mode Exportación; the export syntax goes into the boxes with
// LF line ends, as a test writes it.
//
//  case  SEXO EDAD USA(4 5 6) ENVASE CIUDAD    CONA OPIA CONB OPIB PUNTOS  weight
//    1    1    25   1 2 -      1     Córdoba    1    1    2    -    " .5"     -
//    2    2    40   2 9 -      2     Ñuñoa      2    -    1    2    "-12"     2
//    3    1    -    - - -      9     Lima       1    2    1    1    "..."     -
//    4    2    33   1 - -      1     San José   2    -    2    -    "100"     -
//
// SEXO 1 Hombre, 2 Mujer; USA 1 Coca, 2 Pepsi, 9 Ns/Nc; ENVASE "¿Le gustó
// l'envase?" 1 "Sí, mucho", 2 "No l'aprecia", 9 Ns/Nc; CONA/CONB 1 Sí, 2 No;
// OPIA/OPIB 1 Buena, 2 Mala; EDAD, CIUDAD and PUNTOS without labels.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "comun/prueba.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva::prueba {

class ConProyectoExportacion : public ConSesion {
protected:
    void SetUp() override {
        ASSERT_TRUE(AbreCopiaFixture(s, carpeta.Ruta(), "exportacion", "EXPOR")) << s.MensajeError;
        ASSERT_EQ(s.Proyecto.NumCasos, 4);
        s.Ventana.ProcesoActual = 3;
        ui.mensajes.clear();
    }
    // The Exportación box (and the Inicio box), selecting `largo` characters from the
    // first occurrence of `marca` when it is given.
    void Cajas(const std::string& exportacion, const std::string& inicio = "", const std::string& marca = "",
               long largo = 0) {
        s.Ventana.Cajas[2].Text = Reemplaza(inicio, "\n", "\r\n");
        CajaSintaxis& c = s.Ventana.Cajas[3];
        c.Text = Reemplaza(exportacion, "\n", "\r\n");
        c.SelStart = marca.empty() ? 0 : static_cast<long>(c.Text.find(marca));
        c.SelLength = largo;
        ui.mensajes.clear();
    }
    const fs::path& Proyecto() const { return s.Proyecto.CarpetaProyecto; }
    // The project holds `casos` cases, case c (from 1) a copy of the fixture's case
    // (c - 1) % 4 + 1 with the bytes of `cambios` (case, column, bytes) over its
    // columns; it is opened again as the user opens it.
    void Casos(int32_t casos, const std::vector<std::tuple<int32_t, int, std::string>>& cambios = {}) {
        constexpr size_t kLargo = 26;   // the weight and 22 columns
        const std::string originales = LeeTodo(Fixtures() / "exportacion" / "EXPORD.QDX");
        ASSERT_EQ(originales.size(), 4 * kLargo);
        std::string datos;
        for (int32_t c = 0; c < casos; ++c) datos += originales.substr(static_cast<size_t>(c % 4) * kLargo, kLargo);
        for (const auto& [caso, columna, bytes] : cambios)
            datos.replace(static_cast<size_t>(caso - 1) * kLargo + 3 + static_cast<size_t>(columna), bytes.size(), bytes);
        std::string cabecera = LeeTodo(Proyecto() / "EXPORT.QDX");
        const auto cuenta = std::bit_cast<uint32_t>(static_cast<float>(casos));
        for (size_t i = 0; i < 4; ++i) cabecera[129 + i] = static_cast<char>(cuenta >> (8 * i) & 0xFF);
        // New files renamed in: the open project's files are never rewritten in place.
        EscribeArchivo(Proyecto() / "nuevo.dat", datos);
        EscribeArchivo(Proyecto() / "nuevo.cab", cabecera);
        fs::rename(Proyecto() / "nuevo.dat", Proyecto() / "EXPORD.QDX");
        fs::rename(Proyecto() / "nuevo.cab", Proyecto() / "EXPORT.QDX");
        const fs::path carpetaProyecto = Proyecto();
        ASSERT_TRUE(AbreProyectoDe(s, carpetaProyecto, "EXPOR")) << s.MensajeError;
        ASSERT_EQ(s.Proyecto.NumCasos, casos);
        s.Ventana.ProcesoActual = 3;
    }
};

} // namespace orva::prueba
