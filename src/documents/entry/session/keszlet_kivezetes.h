#pragma once

// "A forrás raktár készletének teljes kivezetése": the document filled with
// the whole free stock of its source warehouse, one line per item with its
// free units, each priced for the document's partner as a typed line is.
// Nothing is written to the database: the filled document is saved as any
// other, and the database refuses stock that has meanwhile gone.

namespace documents::entry {

class DocumentSession;

// Empties the document first when it has lines (the "Teljes törlés"
// question: anything but Yes stops here). A failure while filling stops the
// filling and passes on; the lines made before it stay. Whatever happens,
// the lines' post handler is back at the end and the totals, the type
// buttons and the warehouse lock follow the lines.
void Keszlet_teljes_kivezetesenek_elokeszitese(DocumentSession& s);

} // namespace documents::entry
