#pragma once

// "Beérkezett foglalások": the web site's booking requests, the current
// one's details and notes, the seen mark after five seconds on a request,
// its sheet, and a partner of the master made from it. The rules are
// hotel::Bejovok's.

#include <functional>
#include <memory>

#include "data/windows/lumaro_form.h"
#include "hotel/requests/bejovo.h"

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class QTimer;
class QWidget;

namespace platform::ui {
class DatasetModel;
}

class T_57_bejovoForm : public LumaroForm {
    Q_OBJECT
public:
    explicit T_57_bejovoForm(TDM& dm, QWidget* parent = nullptr);
    ~T_57_bejovoForm() override;

    hotel::Bejovok& bejovok() { return *m_b; }

    QLineEdit* Edit_szuro = nullptr;
    QTableView* DBGrid1 = nullptr;
    QWidget* Panel_reszletek = nullptr;
    QLabel* Label_nev = nullptr;
    QLabel* Label_cim = nullptr;
    QLabel* Label_telefon = nullptr;
    QLabel* Label_email = nullptr;
    QLabel* Label_kapcsolattarto = nullptr;
    QLabel* Label_erk_napja = nullptr;
    QLabel* Label_ejszakak_szama = nullptr;
    QLabel* Label_letszam = nullptr;
    QLabel* Label_megkereses = nullptr;
    QLabel* Label_adoszam = nullptr;
    QLabel* Label_tfizetesmod = nullptr;
    QPlainTextEdit* Memo_letszam = nullptr;
    QPlainTextEdit* Memo_elhelyezes = nullptr;
    QPlainTextEdit* Memo_etkezes = nullptr;
    QTimer* Timer_megjelenites = nullptr;
    // The filter bar: the row limit (a click switches it off) and the pages.
    QToolButton* Label_limit = nullptr;
    QToolButton* ElsoLap = nullptr;
    QToolButton* ElozoLap = nullptr;
    QLabel* Label_Of_No = nullptr;
    QToolButton* KovetkezoLap = nullptr;
    QToolButton* UtolsoLap = nullptr;

    QAction* FoglalasKeszites = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* PartnerFelvetel = nullptr;
    QAction* Frissit = nullptr;
    QAction* SzuresTorles = nullptr;
    QAction* Kinyit = nullptr;
    QAction* Becsuk = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

    // Whether the filter changed since the last refresh.
    bool frissitendo() const { return m_frissitendo; }

    // The preview window the wiring gives (unset: none shown).
    static std::function<void(const platform::report::Document&)>& elonezet();

    void FrissitExecute();
    void NyomtatasExecute();
    void PartnerFelvetelExecute();
    void SzuresTorlesExecute();
    void RendezesOszlop(int oszlop);

protected:
    void FormShow() override;
    void done(int result) override;

private:
    void listaFrissites();
    void lapozas(int lap);
    void sorValtas(int sor);
    void reszletek();
    void megjegyzesekMentese();
    void idozito();
    TDM& m_dm;
    std::unique_ptr<hotel::Bejovok> m_b;
    platform::ui::DatasetModel* m_model = nullptr;
    int m_aktualis = 0;
    bool m_megjegyzesValtozott = false;
    bool m_frissitendo = false;
    bool m_betoltes = false;
};
