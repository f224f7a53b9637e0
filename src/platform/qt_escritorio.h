// A file shown with the desktop's program (xdg-open), watched until that program
// ends: when it cannot start or ends with an error, nothing was opened, and the
// user is told so and where the file is.
#pragma once

#include <filesystem>

class QObject;

namespace orva {

class Interaccion;

// `dueno` keeps the watch (the main window): the message of a failure comes
// while it lives, at whatever moment the program ends.
void MuestraConEscritorio(Interaccion& ui, QObject* dueno, const std::filesystem::path& archivo);

} // namespace orva
