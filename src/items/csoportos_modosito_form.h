#pragma once

// The three bulk item-change windows: one design (filters, a list preview, a
// start action with a stop) around TetelCsoportosModositas, which lists and
// writes; each window adds its new-value panel.

#include <array>
#include <memory>

#include "data/tetel_csoportos_modositas.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QFormLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace items {

// The panel's parts the bulk item tools share.
// A titled group of exclusive choices, the first one chosen.
QButtonGroup* valasztok(QWidget* host, QLayout* into, const QString& cim, const QString& nev,
                        const QStringList& elemek, int oszlopok);
// The partner window in pick mode: every kind, the active ones; 0 when
// nothing was chosen.
int partnerValasztas(int kod);
// A read-only edit with a pick button beside it, as a row of `form`; the
// edit passes its keys to `figyelo`.
QLineEdit* valasztoSor(QWidget* host, QFormLayout* form, const QString& cim, const char* nev, QObject* figyelo,
                       QToolButton** gombKi);

class SzurtLista;

class TCsoportosModositoForm : public LumaroForm {
    Q_OBJECT
public:
    ~TCsoportosModositoForm() override;

    TetelCsoportosModositas& szolgaltatas() { return m_svc; }
    // The filters and the new value as the controls hold them, copied into
    // the service.
    void vezerlokbol();
    SzurtLista& lista() { return *m_lista; }

    // "Lista előnézet"; the start action; "Megszakítás".
    void Elonezet_();
    void Inditas_();
    void Megszakitas_();

    void BeszallitoSzuroValasztas();
    void FajtaValasztas();

    // Window state.
    std::array<int, 6> FajtaSzuroKod{};
    int BeszallitoSzuroKod = 0;
    bool Leallitas = false;

    QButtonGroup* RadioGroup_teteltipus = nullptr;
    QButtonGroup* RadioGroup_akcios = nullptr;
    QButtonGroup* RadioGroup_engkot = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QLineEdit* Edit_beszallito = nullptr;
    QCheckBox* CheckBox_beszallito = nullptr;
    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_sor2 = nullptr;
    QLineEdit* Edit_sor3 = nullptr;
    QLineEdit* Edit_sor4 = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};

    QAction* Nyomtatas = nullptr;
    QAction* Inditas = nullptr;
    QAction* Megszakitas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    TCsoportosModositoForm(TDM& dm, CsoportosValtozat valtozat, const QString& name, const QString& inditasCim,
                           int sugoOldal, QWidget* parent);
    TDM& m_dm;
    // The new-value panel's place (top of the window).
    QVBoxLayout* ujErtekPanel() { return m_ujPanel; }
    // The window's part of the filters and the new value.
    virtual void ujErtekbol(CsoportosUjErtek& uj, CsoportosSzurok& sz) const = 0;
    virtual QString kerdes() const = 0;
    virtual QString folyamatFejlec() const = 0;
    // Controls locked while a run goes, besides the common ones.
    virtual QList<QWidget*> zarolandok() const { return {}; }
    void befejez();
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QList<QWidget*> m_zarolt;

private:
    void fajtaNevek();

    TetelCsoportosModositas m_svc;
    std::unique_ptr<SzurtLista> m_lista;
    QVBoxLayout* m_ujPanel = nullptr;
    QString m_sor2Cim, m_sor3Cim, m_sor4Cim;
    bool m_dbCimke = false; // the summary's count label is on the report
};

class Takcio_jel_feltoltoForm : public TCsoportosModositoForm {
    Q_OBJECT
public:
    explicit Takcio_jel_feltoltoForm(TDM& dm, QWidget* parent = nullptr);
    QCheckBox* CheckBox_akcios = nullptr;

protected:
    void ujErtekbol(CsoportosUjErtek& uj, CsoportosSzurok& sz) const override;
    QString kerdes() const override;
    QString folyamatFejlec() const override;
};

class Tvtsz_feltoltoForm : public TCsoportosModositoForm {
    Q_OBJECT
public:
    explicit Tvtsz_feltoltoForm(TDM& dm, QWidget* parent = nullptr);
    QLineEdit* Edit_kod = nullptr;
    QCheckBox* CheckBox_csak_ures = nullptr;

protected:
    void ujErtekbol(CsoportosUjErtek& uj, CsoportosSzurok& sz) const override;
    QString kerdes() const override;
    QString folyamatFejlec() const override;
};

class Tbeszallito_csoportos_modositasaForm : public TCsoportosModositoForm {
    Q_OBJECT
public:
    explicit Tbeszallito_csoportos_modositasaForm(TDM& dm, QWidget* parent = nullptr);
    int CelBeszallitoKod = 0;
    QLineEdit* Edit_cel_beszallito = nullptr;
    void CelBeszallitoValasztas();

protected:
    void ujErtekbol(CsoportosUjErtek& uj, CsoportosSzurok& sz) const override;
    QString kerdes() const override;
    QString folyamatFejlec() const override;
    QList<QWidget*> zarolandok() const override;
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_celGomb = nullptr;
};

} // namespace items
