#pragma once

// Replacing the movement type of a saved document. Only the header's
// movement type and the movement-type name of its printed header change;
// lines, warehouses, stock and numbers stay. Runs without a window
// (Traktarmozgas_bizonylatok_mn_csereForm binds to it).

#include <QtCore/QString>

#include "data/z_query.h"

class TDM;

namespace documents::registers {

class MozgasnemCsere {
public:
    explicit MozgasnemCsere(TDM& dm);

    // The document's key (raktar_mozgas_fej.kod), set by the opener.
    int BizKod = 0;

    TZQuery BizonylatZQuery;  // the document, with the calculated `mozgasnem`
    TZQuery MozgasnemZQuery;  // the movement types offered

    // The movement-type kind the document's warehouses allow (1 receipt,
    // 2 issue, 3 between warehouses); 0 when it has neither warehouse.
    int tipus() const { return m_tipus; }
    int sztorno() const { return m_sztorno; }
    QString raktarMozgasBizonylat() const;
    QString mozgasnem() const;

    // Reopens the document and the movement types (the data module's
    // movement-type cache is dropped so that it reloads).
    void FormShow();
    void FormClose();

    // "Mozgásnem cseréje": writes the chosen movement type (0: none chosen,
    // nothing changes). A code the list does not offer is refused.
    void NyomtatasExecute(int ujMozgasnem);

private:
    TDM& m_dm;
    int m_tipus = 0;
    int m_sztorno = 0;
};

} // namespace documents::registers
