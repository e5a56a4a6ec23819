#pragma once

// The window "Raktármozgás bizonylatok": the filters, the header and line
// grids and the actions over RaktarmozgasBizonylatok, which holds the rules.
// TNAV_szallitoiszamlak_Form is the same window under a name of its own.

#include <QtCore/QMap>
#include <QtCore/QString>

#include "documents/registers/raktar_lista_ablak.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "documents/registers/rules/raktarmozgas_bizonylatok.h"
#include "documents/entry/window/widget_names.h"

namespace documents::registers {

class Traktarmozgas_bizonylatok_Form : public RaktarListaAblak {
    Q_OBJECT
public:
    explicit Traktarmozgas_bizonylatok_Form(TDM& dm, QWidget* parent = nullptr);

    RaktarmozgasBizonylatok& lista() { return m_lista; }

    // The windows the actions open (modally, for a key); tests replace them.
    std::function<bool(int kod)> mozgasnemCsereAblak;    // true on OK
    std::function<void(int kod)> egysegarEllenorzoAblak;

    QLineEdit* Edit_bizonylatszam_betujel = nullptr;
    QLineEdit* Edit_bizonylat = nullptr;
    QRadioButton* RadioButton_datum = nullptr;
    QRadioButton* RadioButton_kelte = nullptr;
    QRadioButton* RadioButton_telj_datum = nullptr;

protected:
    RaktarFejLista& raktarLista() override { return m_lista; }
    void sorAllapot() override;
    void mutatasElott() override;
    void szuroOlvasasTobb(RaktarSzuro& s) override;
    void szuroMutatasTobb(const RaktarSzuro& s) override;

private:
    void buildFilters(QGridLayout* g);
    void buildGrids();
    void buildActions();
    FoBizonylatKornyezet kornyezet();

    RaktarmozgasBizonylatok m_lista;
};

// The second window of the same design, kept by its own name.
class TNAV_szallitoiszamlak_Form : public Traktarmozgas_bizonylatok_Form {
    Q_OBJECT
public:
    explicit TNAV_szallitoiszamlak_Form(TDM& dm, QWidget* parent = nullptr);
};

} // namespace documents::registers
