// New projects from the .sav files PSPP writes with their data compressed by
// zlib (SAVE /ZCOMPRESSED): each imports as its twins of uncompressed and
// compressed data do, whatever records of its dictionary the reading rewrites
// to another length, and with no case as with some.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

#include "comun/prueba.h"
#include "imports/proyecto_sav.h"
#include "platform/estadistica.h"
#include "platform/texto.h"
#include "sav_pspp_prueba.h"

namespace orva::proyecto_zsav {

using prueba::EscribeArchivo;
using prueba::LeeTodo;

// An id under a long name, a text wider than 8 bytes with two missing values
// and a value label (records 21 and 22 name it by its long name), a very long
// text (record 14) and a labelled number.
const char* kDiccionario =
    "DATA LIST LIST /identificador (F2.0) textolargo (A12) y (A300) n (F1.0).\nBEGIN DATA\n"
    "1 hola r 1\n2 adios s 2\n3 nada t 1\n4 xx u 2\n5 hola v 1\nEND DATA.\n"
    "MISSING VALUES textolargo ('nada' 'xx').\nVALUE LABELS textolargo 'hola' 'Saludo' /n 1 'Uno' 2 'Dos'.\n";

// The three forms of data PSPP writes.
const char* const kFormas[] = {"UNCOMPRESSED", "COMPRESSED", "ZCOMPRESSED"};

// What an import leaves: its cases, its data file, its structure but the title
// (which names the file) and every message shown.
struct Importado {
    int32_t casos = -1;
    std::string datos, estructura, mensajes;
    bool operator==(const Importado&) const = default;
};

void PrintTo(const Importado& i, std::ostream* os) {
    *os << i.casos << " casos, mensajes: " << Cp1252AUtf8(i.mensajes);
}

class ProyectoZsav : public prueba::ImportaSavDePspp {
protected:
    // The file of each form PSPP saves of `datos`, with its cases ("<form>.sav")
    // and with none ("<form>0.sav").
    void Guarda(const std::string& datos) {
        std::string t = datos;
        for (const char* forma : kFormas) t += "SAVE OUTFILE='" + std::string(forma) + ".sav' /" + forma + ".\n";
        t += "SELECT IF $CASENUM < 0.\n";
        for (const char* forma : kFormas) t += "SAVE OUTFILE='" + std::string(forma) + "0.sav' /" + forma + ".\n";
        Pspp(t);
    }
    Importado Importa(const fs::path& sav) {
        s.Datos.DatosSinExportar = 0;
        ui.mensajes.clear();
        ImportaProyectoSav(s, sav, false);
        Importado r;
        r.casos = s.Proyecto.NumCasos;
        r.datos = LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOD.QDX");
        r.estructura = LeeTodo(s.Proyecto.CarpetaProyecto / "NUEVOR.QDX");
        r.estructura.erase(0, r.estructura.find("\r\n"));
        for (const MensajeMostrado& m : ui.mensajes) r.mensajes += m.texto + "\n";
        return r;
    }
};

// The bytes of the files of PSPP changed as another writer would write them,
// each change the same length (the data of zlib keep their positions): the
// reading rewrites the records they touch to another length, or drops them.
struct Cambio {
    const char* nombre;
    const char* datos;            // the syntax of the data
    std::string antes, despues;   // every occurrence in the file
    const char* aviso;            // a line the closing message holds ("" none)
};

// The rows of PSPP's LIST of a file.
std::string Filas(const std::string& csv) {
    const size_t i = csv.find("Table: Data List\n");
    return i == std::string::npos ? "" : csv.substr(i);
}

TEST_F(ProyectoZsav, CadaFormaSeImportaComoSuGemelo) {
    const std::string especiales("\x07\0\0\0\x04\0\0\0\x08\0\0\0\x03\0\0\0", 16);
    const std::string perdidos = std::string("textolargo\x02\x08\0\0\0nada", 18);
    const std::vector<Cambio> cambios = {
        // Nothing rewritten.
        {"sencillo", "DATA LIST LIST /a (F1.0) b (A3).\nBEGIN DATA\n1 x\n2 y\n3 z\n4 w\n5 v\nEND DATA.\n", "", "", ""},
        // PSPP's own: record 22 with a length before each value, read as one length for all.
        {"propio", kDiccionario, "", "", ""},
        // Record 4 as items of 4 bytes: dropped.
        {"registro 4", kDiccionario, especiales, especiales.substr(0, 8) + std::string("\x04\0\0\0\x06\0\0\0", 8),
         "El archivo no da el valor perdido del sistema, HIGHEST y LOWEST como SPSS"},
        // A long name with a control byte: records 13, 21 and 22 name it by a stand-in.
        {"nombre largo", kDiccionario, "textolargo", "textol\x01rgo",
         "La variable TEXTOLAR tiene en el archivo un nombre largo"},
        // Five missing values: record 22 dropped.
        {"registro 22", kDiccionario, perdidos, std::string(perdidos).replace(10, 1, "\x05"),
         "Los valores perdidos de las variables de texto de más de 8 caracteres no se pudieron leer"},
    };
    for (const Cambio& c : cambios) {
        Guarda(c.datos);
        std::map<std::string, fs::path> archivos;
        for (const char* forma : kFormas)
            for (const std::string cero : {"", "0"}) {
                std::string bytes = LeeTodo(carpeta.Ruta() / (std::string(forma) + cero + ".sav"));
                if (!c.antes.empty()) {
                    ASSERT_NE(bytes.find(c.antes), std::string::npos) << c.nombre;
                    for (size_t i = 0; (i = bytes.find(c.antes, i)) != std::string::npos; i += c.despues.size())
                        bytes.replace(i, c.antes.size(), c.despues);
                }
                archivos[forma + cero] = carpeta.Ruta() / (std::string(c.nombre) + " " + forma + cero + ".sav");
                EscribeArchivo(archivos[forma + cero], bytes);
            }
        // PSPP reads the file of zlib as its twin.
        const auto lista = [&](const char* forma) {
            return Filas(Pspp("GET FILE='" + archivos[forma].filename().string() + "'.\nLIST.\n"));
        };
        EXPECT_EQ(lista("ZCOMPRESSED"), lista("UNCOMPRESSED")) << c.nombre;
        for (const std::string cero : {"", "0"}) {
            SCOPED_TRACE(std::string(c.nombre) + (cero.empty() ? "" : ", sin casos"));
            const Importado gemelo = Importa(archivos["UNCOMPRESSED" + cero]);
            ASSERT_EQ(gemelo.casos, cero.empty() ? 5 : 0) << gemelo.mensajes;
            EXPECT_NE(gemelo.mensajes.find(c.aviso), std::string::npos) << gemelo.mensajes;
            EXPECT_EQ(Importa(archivos["COMPRESSED" + cero]), gemelo);
            EXPECT_EQ(Importa(archivos["ZCOMPRESSED" + cero]), gemelo);
            // The listing of the file's variables reads it too.
            ui.mensajes.clear();
            EXPECT_FALSE(ListaVariablesSav(s, archivos["ZCOMPRESSED" + cero]).empty()) << ui.UltimoMensaje();
        }
    }
}

} // namespace orva::proyecto_zsav
