#pragma once

// "E-mail lista bejegyzés": the e-mail lists a partner's contact address
// belongs to (left) and those it does not (right), with buttons to move
// lists between the two.

#include <functional>
#include <memory>

#include "crm/mail/mail_lists.h"
#include "data/windows/lumaro_form.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TEmailtar_bejegyzesForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TEmailtar_bejegyzesForm(TDM& dm, QWidget* parent = nullptr);

    // Set by the caller before showing.
    void setInput(int partnerKod, int emailtarKod, const QString& fejlec);
    // The e-mail lists' window in pick mode (the list to select): the list
    // picked, 0 for none.
    std::function<int(int current)> pickLista;

    QLabel* Fejlec = nullptr;
    QTableWidget* BejegyzesGrid = nullptr;
    QTableWidget* ListaGrid = nullptr;
    QPushButton* Hozzaad = nullptr;
    QPushButton* Torol = nullptr;
    QPushButton* TorolMind = nullptr;
    QPushButton* Listak = nullptr;

protected:
    void FormShow() override;

private:
    void refresh(int selectLista = 0);
    TDM& m_dm;
    std::unique_ptr<crm::EmailtarBejegyzesek> m_rules;
};
