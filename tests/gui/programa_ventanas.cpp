// The main of the window tests' program: `<program> <file name> [Qt Test's arguments]`.
#include "programa_ventanas.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace orva::prueba {
namespace {

std::map<std::string, PruebaDeVentanas>& Registro() {
    static std::map<std::string, PruebaDeVentanas> registro;
    return registro;
}

} // namespace

bool RegistraPruebaDeVentanas(const char* archivo, PruebaDeVentanas ejecuta) {
    std::string nombre(archivo);
    if (const size_t barra = nombre.find_last_of("/\\"); barra != std::string::npos) nombre.erase(0, barra + 1);
    if (const size_t punto = nombre.rfind('.'); punto != std::string::npos) nombre.erase(punto);
    return Registro().emplace(nombre, ejecuta).second;
}

} // namespace orva::prueba

int main(int argc, char** argv) {
    const auto& registro = orva::prueba::Registro();
    const auto prueba = argc > 1 ? registro.find(argv[1]) : registro.end();
    if (prueba == registro.end()) {
        std::fprintf(stderr, "uso: %s <prueba> [opciones de Qt Test]; pruebas:\n", argv[0]);
        for (const auto& [nombre, ejecuta] : registro) std::fprintf(stderr, "  %s\n", nombre.c_str());
        return 2;
    }
    // Qt Test reads the arguments after the program's name as its own.
    std::vector<char*> argumentos{argv[0]};
    for (int i = 2; i < argc; ++i) argumentos.push_back(argv[i]);
    argumentos.push_back(nullptr);
    int n = argc - 1;
    return prueba->second(n, argumentos.data());
}
