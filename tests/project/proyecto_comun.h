// Shared set-up of the project tests: a window with its folders, fixture
// projects copied into the test folder, and header bytes read back.
#pragma once

#include <cstdint>
#include <string>

#include "comun/prueba.h"
#include "project/carpetas.h"
#include "platform/texto.h"
#include "project/proyecto.h"
#include "proyecto_prueba.h"

namespace orva::prueba {

class ConVentana : public ConSesion {
protected:
    void SetUp() override { ASSERT_TRUE(IniciaCarpetasSesion(s)) << s.MensajeError; }

    // Copies the fixture project folder `nombre` to `destino` (default: the test folder).
    fs::path CopiaFixture(const std::string& nombre, fs::path destino = {}) {
        if (destino.empty()) destino = carpeta.Ruta() / "proyectos" / nombre;
        fs::create_directories(destino);
        fs::copy(Fixtures() / "proyectos" / nombre, destino, fs::copy_options::recursive);
        return destino;
    }

    // A fresh copy of ENCUE in a folder of its own, opened, with nothing shown yet.
    fs::path CopiaEncueAbierta() {
        fs::path q = CopiaFixture("ENCUE", carpeta.Ruta() / ("copia" + std::to_string(++copias_)) / "ENCUE");
        Abre(q);
        EXPECT_EQ(s.MensajeError, "");
        ui.mensajes.clear();
        return q;
    }

    // Opens a project the way the opening roads do.
    void Abre(Sesion& ses, const fs::path& carpetaProyecto, const std::string& codigo) {
        ses.Proyecto.CarpetaProyecto = carpetaProyecto;
        ses.Proyecto.CodigoProyecto = codigo;
        ses.MensajeError.clear();
        AbreProyecto(ses, 0);
    }
    void Abre(const fs::path& carpetaProyecto, const std::string& codigo = "ENCUE") {
        Abre(s, carpetaProyecto, codigo);
    }

    // Overwrites bytes of a file at a 1-based position.
    static void Parcha(const fs::path& ruta, size_t posicion, const std::string& bytes) {
        std::string t = LeeTodo(ruta);
        if (t.size() < posicion - 1 + bytes.size()) t.resize(posicion - 1 + bytes.size(), '\0');
        t.replace(posicion - 1, bytes.size(), bytes);
        EscribeArchivo(ruta, t);
    }
    static std::string Entero(int32_t v) {
        std::string b(4, '\0');
        for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        return b;
    }
    // The version field as written by hand: "Versión " and the version, 30 wide.
    static std::string CampoHecho(const std::string& version) {
        std::string c = "Versión " + version;
        c.resize(30, ' ');
        return c;
    }

private:
    int copias_ = 0;
};

// The fixture project ENCUE copied into the test folder and opened.
class ConEncue : public ConVentana {
protected:
    fs::path p;
    void SetUp() override {
        ConVentana::SetUp();
        p = CopiaFixture("ENCUE");
        Abre(p);
        ASSERT_EQ(s.MensajeError, "");
        ASSERT_EQ(s.Proyecto.Estructura.ColumnasConNombre.size(), 5u) << "the fixture's structure did not load";
        ui.mensajes.clear();
    }

    // ENCUE widened to `columnas` columns (its cases blank past their 30), with
    // `texto` as its structure, opened.
    void AbreConColumnas(int columnas, const std::string& texto) {
        const fs::path original = Fixtures() / "proyectos" / "ENCUE";
        const std::string casos = LeeTodo(original / "ENCUED.QDX");
        std::string datos;
        for (size_t r = 0; r < 3; ++r)
            datos += casos.substr(r * 34, 34) + std::string(static_cast<size_t>(columnas - 30), ' ');
        EscribeArchivo(p / "ENCUED.QDX", datos);
        EscribeArchivo(p / "ENCUET.QDX", LeeTodo(original / "ENCUET.QDX"));
        Parcha(p / "ENCUET.QDX", 134, BytesReal(static_cast<float>(columnas)));
        EscribeArchivo(p / "ENCUER.QDX", texto);
        Abre(p);
        ASSERT_EQ(s.MensajeError, "");
        ASSERT_EQ(s.Proyecto.NumColumnas, columnas);
        ui.mensajes.clear();
    }
};

} // namespace orva::prueba
