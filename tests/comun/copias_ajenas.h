// Beside a file that the program writes aside, files that only look like what
// such a write leaves, put there as a user or another program would: a user's
// backups (".<name>.backup", ".<name>.copia1"), an rsync temporary
// (".<name>.Rs9TqZ", with ".tmp" too, and the zip library's shape beside it),
// and two copies with the program's own mark that another program holds by a
// record lock alone (fcntl, taken by a child process that lives as long as
// this object). Beside them lies a marked copy that a killed save left and
// nobody holds: the clean-up of a command removes that one only.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>

namespace orva::prueba {

class CopiasAjenas {
public:
    explicit CopiasAjenas(const std::filesystem::path& archivo);
    ~CopiasAjenas();
    CopiasAjenas(const CopiasAjenas&) = delete;
    CopiasAjenas& operator=(const CopiasAjenas&) = delete;

    // "" when every file of the others stays with its bytes and the killed
    // save's copy is gone (with `limpia` false: stays too, for a command that
    // clears nothing); else what differs, name by name.
    std::string Revisa(bool limpia = true) const;

private:
    std::filesystem::path carpeta_;
    std::string muerta_;
    std::map<std::string, std::string> ajenas_;
    pid_t hijo_ = -1;
    int sigue_ = -1;
};

} // namespace orva::prueba
