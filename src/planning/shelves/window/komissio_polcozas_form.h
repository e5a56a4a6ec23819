#pragma once

// "Komissió polcozás": the warehouse worker scans a picking document's
// number, records for each line the shelves it went to or came from, and
// turns the fully shelved document into its final document. The rules are
// the shelves library's; this class binds.

#include "data/windows/dm_form.h"
#include "planning/shelves/komissio_polcozas.h"

class TDM;

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QWidget;

namespace planning::shelves {

class Tkomissio_polcozasForm : public DmForm {
    Q_OBJECT
public:
    explicit Tkomissio_polcozasForm(TDM& dm, QWidget* parent = nullptr);

    QLineEdit* Edit_komissio = nullptr;
    QLineEdit* Edit_vonalkod_kereses = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QWidget* Panel_polc = nullptr;       // the shelf-entry pane
    QWidget* Panel_bizonylat = nullptr;  // the picking-document pane
    QTableWidget* Grid_tetelek = nullptr;
    QLabel* Label_vonalkod = nullptr;
    QLabel* Label_nev = nullptr;
    QLabel* Label_mennyiseg = nullptr;
    QTableWidget* Grid_polc = nullptr;   // the current line's shelf rows: "Polc cím", "Mennyiség"
    QPushButton* Button_uj = nullptr;
    QPushButton* Button_torol = nullptr;

    QAction* DataPost = nullptr;
    QAction* DataEmpty = nullptr;
    QAction* Aktivalas = nullptr;
    QAction* Kilepes = nullptr;

    // The handlers (tests call them as the keys and buttons do).
    void KomissioKereses();
    void VonalkodKereses();
    void UjPolcSor();
    void PolcSorTorles();
    void DataPostExecute();
    void DataEmptyExecute();
    void AktivalasExecute();
    // Moves to a line as a click in the line grid does.
    void TetelValtas(int row);

    int BizonylatKod() const { return m_kod; }
    int AktualisSor() const { return m_sor; }
    bool Modositott() const { return m_modositott; }
    platform::Decimal Maradek() const;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void build();
    void tetelekMegnyitasa(int sor);
    void DataRead();
    void panelSzin(const QColor& c);
    void ures();
    QList<KomissioPolcSor> szerkesztettSorok() const;

    int m_kod = 0;
    int m_fajta = 0;
    int m_sor = -1;
    bool m_modositott = false;
    bool m_betoltes = false;
    QList<KomissioTetel> m_tetelek;
};

} // namespace planning::shelves
