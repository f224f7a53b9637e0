// Reads workbooks with LibreOffice (headless, with a profile of its own in a
// temporary folder): every sheet of each, as its cells show, as
// "<name>/<sheet>!A1" -> text, with a CR shown as <CR> and a LF as <LF>; and
// "<name>.hojas" -> how many sheets it read (0: it could not open the file).
// One start of the program reads them all. Names must not begin one another.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/openpyxl.h"

namespace orva::prueba {

inline std::map<std::string, std::string> LeeConLibreOffice(const std::vector<std::filesystem::path>& libros) {
    std::vector<std::string> args;
    for (const auto& l : libros) args.push_back(l.native());
    return CorrePython(R"PY(
import sys, os, csv, glob, subprocess, tempfile
from openpyxl.utils import get_column_letter
libros = sys.argv[1:]
with tempfile.TemporaryDirectory() as d:
    subprocess.run(['soffice', '-env:UserInstallation=file://' + os.path.join(d, 'perfil'), '--headless',
                    '--norestore', '--convert-to',
                    'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1',
                    '--outdir', d] + libros, capture_output=True, check=True)
    for libro in libros:
        nombre = os.path.splitext(os.path.basename(libro))[0]
        hojas = sorted(glob.glob(os.path.join(d, glob.escape(nombre) + '-*.csv')))
        print('%s.hojas=%d' % (nombre, len(hojas)))
        for h in hojas:
            hoja = os.path.basename(h)[len(nombre) + 1:-4]
            with open(h, newline='', encoding='utf-8') as f:
                for i, fila in enumerate(csv.reader(f), 1):
                    for j, v in enumerate(fila, 1):
                        if v != '':
                            v = v.replace('\r', '<CR>').replace('\n', '<LF>')
                            print('%s/%s!%s%d=%s' % (nombre, hoja, get_column_letter(j), i, v))
)PY",
                       args);
}

} // namespace orva::prueba
