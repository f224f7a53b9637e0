// Saving the case of the data editor: a case already stored is written in
// place; a new one is appended as every append is (records/registros.h): the
// record first, then the case count in the header, so that a failure between
// the two never leaves the count ahead of the data file, and what the file
// holds past the count stays after the new case.
#pragma once

namespace orva {

struct Sesion;

// Writes BufferEdicion as record CasoEditor (a new case raises NumCasos and the
// header's count) and marks the data changed. False, after telling the user,
// when the write failed: the buffer stays as typed and the count as it was; or
// when the append failed after it was decided: it completes at the next open.
bool GrabaCasoEditor(Sesion& s);

} // namespace orva
