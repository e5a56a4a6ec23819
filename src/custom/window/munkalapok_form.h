#pragma once

// "Munkalapok": the stock documents with lines kept off the main document,
// their lines, the previews of the stock document, the main document and
// the customer's work sheet, and the list through the list-report dialog.
// Munkalapok holds the rules; TQuickRep_EGYEDI_56_QR_Munkalap the print.

#include <memory>

#include "custom/worksheets/munkalap_nyomtatas.h"
#include "custom/worksheets/munkalapok.h"
#include "documents/registers/raktar_lista_ablak.h"

class QFormLayout;

namespace custom {

class TEGYEDI_56_Munkalap_WQTM_Form : public documents::registers::RaktarListaAblak {
    Q_OBJECT
public:
    explicit TEGYEDI_56_Munkalap_WQTM_Form(TDM& dm, QWidget* parent = nullptr);
    ~TEGYEDI_56_Munkalap_WQTM_Form() override;

    Munkalapok& lista() { return m_lista; }
    TQuickRep_EGYEDI_56_QR_Munkalap& munkalap() { return *m_munkalap; }

    // The list sorted by stock number shows it on the column's title.
    void FormShow() override;

protected:
    documents::registers::RaktarFejLista& raktarLista() override { return m_lista; }
    void sorAllapot() override;
    void mutatasElott() override;

private:
    void buildActions();
    void buildFilters(QFormLayout* bal, QFormLayout* jobb);
    void buildGrids();
    void listazas();

    Munkalapok m_lista;
    std::unique_ptr<TQuickRep_EGYEDI_56_QR_Munkalap> m_munkalap;
    bool m_lablec = false;
};

} // namespace custom
