// Saving the case of the data editor: the record first, then (for a new case)
// the case count in the header, so that a failure between the two never leaves
// the count ahead of the data file.
#pragma once

namespace orva {

struct Sesion;

// Writes BufferEdicion as record CasoEditor (a new case raises NumCasos and the
// header's count) and marks the data changed. False, after telling the user,
// when the write failed: the buffer stays as typed and the count as it was.
bool GrabaCasoEditor(Sesion& s);

} // namespace orva
