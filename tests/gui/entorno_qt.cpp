// Linked into every window test: the test library's watchdog reads the
// environment from its own thread at each test function, under Qt's lock of the
// environment, while the test function sets TMPDIR for its fresh folder. A change
// made by setenv without that lock could move the environment under the reader
// (it did: a crash in getenv); qputenv takes the same lock.
#include <QByteArray>
#include <QtGlobal>

#include "comun/prueba.h"

namespace {

void FijaConQt(const char* nombre, const char* valor) {
    if (valor) qputenv(nombre, QByteArray(valor));
    else qunsetenv(nombre);
}

const bool kFijaConQt = (orva::prueba::FijaEntornoCon(FijaConQt), true);

} // namespace
