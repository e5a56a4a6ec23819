#pragma once

// Replacing the movement type of a saved document. Only the header's
// movement type and the movement-type name of its printed header change;
// lines, warehouses, stock and numbers stay. MozgasnemCsere holds the rules
// and runs without the window; Traktarmozgas_bizonylatok_mn_csereForm binds.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include "data/z_query.h"

class QAction;
class QComboBox;
class QLineEdit;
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

// The window "Mozgásnem csere a bizonylaton", kept on top.
class Traktarmozgas_bizonylatok_mn_csereForm : public QDialog {
    Q_OBJECT
public:
    explicit Traktarmozgas_bizonylatok_mn_csereForm(TDM& dm, QWidget* parent = nullptr);

    MozgasnemCsere& csere() { return m_c; }
    int BizKod() const { return m_c.BizKod; }
    void setBizKod(int kod) { m_c.BizKod = kod; }
    QAction* action(const QString& name) const;

    QLineEdit* DBEdit_bizonylat = nullptr;
    QLineEdit* DBEdit_mozgasnem = nullptr;
    QComboBox* RxLookupEdit_mn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    MozgasnemCsere m_c;
    QAction* m_nyomtatas = nullptr;
    QAction* m_kilepes = nullptr;
    QAction* m_segitseg = nullptr;
};

} // namespace documents::registers
