// A project for the weighting tests: cases written by hand (their columns and
// their weight bytes) and a header with their counts, named variables, the session in mode Ponderación, and
// the weights read back from the bytes of the data file.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "comun/prueba.h"
#include "comun/proyecto_memoria.h"
#include "cleaning/ponderacion.h"
#include "platform/interaccion_guion.h"

namespace orva::prueba {

// The interaction of the weighting tests: Cede answers Esc from its n-th call on
// (0: never), and every text of status panels 3 and 4 is kept in order.
class GuionPonderacion : public InteraccionGuion {
public:
    int escEnCesion = 0;
    std::vector<std::string> estados;   // "<panel>:<text>" of panels 3 and 4, in order
    std::function<void()> alCeder;
    bool Cede() override {
        InteraccionGuion::Cede();
        if (alCeder) alCeder();
        return escEnCesion > 0 && cesiones >= escEnCesion;
    }
    void PanelEstado(int panel, const std::string& texto) override {
        InteraccionGuion::PanelEstado(panel, texto);
        if (panel == 3 || panel == 4) estados.push_back(std::to_string(panel) + ":" + texto);
    }
};

// The four bytes of a 4-byte real as stored (little-endian).
inline std::string BytesPeso(float peso) {
    const auto v = std::bit_cast<uint32_t>(peso);
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
}

class ConProyectoPonderacion : public ConSesion {
protected:
    // The data file: each case its weight bytes and then its columns (padded with
    // blanks to `columnas`); `variables` are (name, column, width).
    void Crea(int columnas, const std::vector<std::pair<std::string, std::string>>& casos,
              const std::vector<std::tuple<std::string, int, int>>& variables) {
        Estructura(s, columnas);
        for (const auto& [nombre, columna, ancho] : variables) DefineVariable(s, columna, nombre, ancho);
        columnas_ = columnas;
        std::string bytes;
        for (const auto& [peso, columnasCaso] : casos) {
            std::string r = peso + columnasCaso;
            r.resize(static_cast<size_t>(columnas) + 4, ' ');
            bytes += r;
        }
        ruta_ = carpeta.Ruta() / "PRUEBD.QDX";
        EscribeArchivo(ruta_, bytes);
        // The header with the counts: the weights are committed with it.
        std::string cabecera(188, '\0');
        cabecera.replace(129, 4, BytesPeso(static_cast<float>(casos.size())));
        cabecera.replace(133, 4, BytesPeso(static_cast<float>(columnas)));
        EscribeArchivo(carpeta.Ruta() / "PRUEBT.QDX", cabecera);
        ASSERT_EQ(s.Proyecto.Cabecera.Abre(carpeta.Ruta() / "PRUEBT.QDX", true), "");
        ASSERT_EQ(s.Proyecto.Datos.Abre(ruta_, true), "");
        s.Proyecto.NumCasos = static_cast<float>(casos.size());
        s.Proyecto.EdicionDesactualizada = -1;
        s.Ventana.ProcesoActual = 10;
        s.UI = &guion;
    }
    // Puts the texts in the Inicio box and in the syntax box `caja`, with a selection
    // of it when `largo` is not 0, and forgets what the last run showed.
    void PonCajas(int caja, const std::string& texto, const std::string& inicio, long desde, long largo) {
        s.Ventana.Cajas[2].Text = inicio;
        CajaSintaxis& c = s.Ventana.Cajas[static_cast<size_t>(caja)];
        c.Text = texto;
        c.SelStart = desde;
        c.SelLength = largo;
        guion.mensajes.clear();
        guion.estados.clear();
        guion.textosMostrados.clear();
    }
    // Runs the weighting with these boxes.
    void Corre(const std::string& ponderacion, const std::string& inicio = "", long desde = 0, long largo = 0) {
        PonCajas(7, ponderacion, inicio, desde, largo);
        Ponderar(s);
    }
    // The bytes of the data file as they are now.
    std::string Datos() const { return LeeTodo(ruta_); }
    // The weight of case c from the bytes of the data file.
    float Peso(int c) const {
        const std::string d = Datos();
        const size_t p = static_cast<size_t>(c - 1) * static_cast<size_t>(columnas_ + 4);
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(d[p + i])) << (8 * i);
        return std::bit_cast<float>(v);
    }
    int Casos() const { return static_cast<int>(s.Proyecto.NumCasos); }

    GuionPonderacion guion;
    fs::path ruta_;
    int columnas_ = 0;
};

} // namespace orva::prueba
