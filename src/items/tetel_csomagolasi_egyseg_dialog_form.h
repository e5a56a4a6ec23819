#pragma once

#include "data/windows/lumaro_form.h"

class QAction;
class QListWidget;

// "Csomagolási egység": the packaging units of an item as a short list of
// integers, kept in ascending order; the item stores them joined by '|'.
class Ttetel_csomagolasi_egyseg_dialogForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Ttetel_csomagolasi_egyseg_dialogForm(TDM& dm, QWidget* parent = nullptr);

    QString BemenoSzoveg;   // in: the stored text
    QString EredmenySzoveg; // out, with OK: the list joined by '|'

    QListWidget* csegysegLista = nullptr;
    QAction* NavInsert = nullptr;
    QAction* NavDelete = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Kilepes = nullptr;

    // The list as text, in its order.
    QString szoveg() const;

protected:
    void FormShow() override;

private:
    void rendez();
    bool m_rendezes = false;
};
