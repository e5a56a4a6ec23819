#pragma once

// Replacing the movement type of a saved document. Only the header's
// movement type and the movement-type name of its printed header change;
// lines, warehouses, stock and numbers stay. MozgasnemCsere holds the rules
// and runs without the window; Traktarmozgas_bizonylatok_mn_csereForm binds.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include "data/z_query.h"
#include "documents/registers/rules/mozgasnem_csere.h"
#include "documents/entry/window/widget_names.h"

class TDM;

namespace documents::registers {

// The window "Mozgásnem csere a bizonylaton", kept on top.
class Traktarmozgas_bizonylatok_mn_csereForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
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
