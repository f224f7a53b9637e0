// A stand-in for the Survey To Go exporter: a Python script (Debian's python3,
// which has openpyxl) that records its arguments and its standard input beside
// itself, writes the workbooks described in "libros.json" beside it into the
// folder of its /OutputDir= argument, and creates "listo" last. The scripted
// interaction waits for "listo" before it answers the input box, as the user
// waits for the exporter before pressing CONTINUAR.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "comun/prueba.h"
#include "platform/interaccion_guion.h"

namespace orva::prueba {

class ExportadorStg {
public:
    explicit ExportadorStg(const fs::path& carpeta) : carpeta_(carpeta) {
        fs::create_directories(carpeta_);
        EscribeArchivo(Programa(),
                       "#!/usr/bin/python3\n"
                       "import json, os, shutil, sys\n"
                       "import openpyxl\n"
                       "aqui = os.path.dirname(os.path.abspath(__file__))\n"
                       "args = sys.argv[1:]\n"
                       "entrada = sys.stdin.read()\n"
                       "salida = [a for a in args if a.startswith('/OutputDir=')]\n"
                       "libros = os.path.join(aqui, 'libros.json')\n"
                       "if salida and os.path.exists(libros):\n"
                       "    for nombre, filas in json.load(open(libros, encoding='utf-8')):\n"
                       "        destino = os.path.join(salida[0][len('/OutputDir='):], nombre)\n"
                       "        if isinstance(filas, str):\n"
                       "            shutil.copyfile(filas, destino)\n"
                       "            continue\n"
                       "        wb = openpyxl.Workbook()\n"
                       "        for fila in filas: wb.active.append(fila)\n"
                       "        wb.save(destino)\n"
                       "open(os.path.join(aqui, 'args.txt'), 'w', encoding='utf-8').write(''.join(a + '\\n' for a in args))\n"
                       "open(os.path.join(aqui, 'entrada.txt'), 'w', encoding='utf-8').write(entrada)\n"
                       "open(os.path.join(aqui, 'listo'), 'w').close()\n");
        fs::permissions(Programa(), fs::perms::owner_all);
    }
    fs::path Programa() const { return carpeta_ / "exportador stg.py"; }
    fs::path Listo() const { return carpeta_ / "listo"; }
    // The workbooks of the next run, as JSON: [["a.xlsx", [[row], ...]], ...]; a
    // workbook given as a path instead of rows is copied as it is.
    void Libros(const std::string& json) {
        fs::remove(Listo());
        EscribeArchivo(carpeta_ / "libros.json", json);
    }
    std::string Argumentos() const { return LeeTodo(carpeta_ / "args.txt"); }
    std::string Entrada() const { return LeeTodo(carpeta_ / "entrada.txt"); }

private:
    fs::path carpeta_;
};

// Answers the input box only once the exporter has finished (bounded by a count, not a clock).
class GuionExportador : public InteraccionGuion {
public:
    fs::path listo;
    bool PideTexto(const std::string& pregunta, const std::string& titulo, const std::string& defecto,
                   std::string& resultado) override {
        for (int i = 0; i < 24000 && !listo.empty() && !fs::exists(listo); ++i) ::usleep(5000);
        return InteraccionGuion::PideTexto(pregunta, titulo, defecto, resultado);
    }
};

} // namespace orva::prueba
