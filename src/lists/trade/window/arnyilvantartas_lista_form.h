#pragma once

// "Árnyilvántartás listázó": an item and a price kind (none: all), the
// period of the changes, and the preview. ArnyilvantartasLista reads and
// lays out.

#include <memory>

#include "data/windows/lumaro_form.h"
#include "lists/trade/arnyilvantartas_lista.h"

class QAction;
class QDateTimeEdit;
class QLineEdit;

namespace lists {

class TArnyilvantartas_listaForm : public LumaroForm {
    Q_OBJECT
public:
    TArnyilvantartas_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TArnyilvantartas_listaForm() override;

    ArnyilvantartasLista& lista() { return *m_lista; }
    ArnyilvantartasSzuro szuro() const;

    // Set by the opener before every opening (0: none).
    int TetelKod = 0;
    int EgysegarKod = 0;

    void FormShow() override;
    void NyomtatasExecute();

    QLineEdit* Edit_tetel_kod = nullptr;
    QLineEdit* Edit_egysegar_kod = nullptr;
    QDateTimeEdit* DateTimePicker1 = nullptr;
    QDateTimeEdit* DateTimePicker2 = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void egysegarValaszt();

    platform::db::Connection& m_conn;
    std::unique_ptr<ArnyilvantartasLista> m_lista;
    bool m_footer = false;
};

} // namespace lists
