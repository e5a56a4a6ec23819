#pragma once

// "Egyed mozgás listázó" (the sales of serial-tracked units) and, on the
// same filter panel, "Egyed mozgást követő" (every movement of one unit).
// The statements and layouts are EgyedMozgasLista's and EgyedKovetoLista's.

#include <memory>

#include "analyses/window/ablak_reszek.h"
#include "data/windows/lumaro_form.h"
#include "lists/trade/egyed_lista.h"

class QAction;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;

namespace lists {

// The filter panel both windows share.
class EgyedListaForm : public LumaroForm {
    Q_OBJECT
public:
    EgyedListaForm(TDM& dm, platform::db::Connection& conn, bool kovetes, QWidget* parent);
    ~EgyedListaForm() override;

    EgyedSzuro szuro() const;
    void FormShow() override;
    void NyomtatasExecute();
    void TetelValasztas();
    void EgyediValasztas();

    int TetelKod = 0;
    int EgyediKod = 0;
    QList<analyses::JeloltSor> Raktarak;
    analyses::PartnerListaResz Partnerek;

    QDateTimeEdit* DateTimePicker1 = nullptr;
    QDateTimeEdit* DateTimePicker2 = nullptr;
    QListWidget* CheckListBox_raktar_kod = nullptr;
    QLineEdit* Edit_tetel_kod = nullptr;
    QListWidget* ListBox_partner_nev = nullptr;
    QLineEdit* Edit_egyedi_kod = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Opens the window's statement; false when nothing is to be listed.
    virtual bool futtat(const EgyedSzuro& sz) = 0;
    virtual platform::report::Report& report() = 0;
    virtual platform::db::Dataset& sorok() = 0;
    virtual void nevsorok(const QStringList& sor234) = 0;

    platform::db::Connection& m_conn;

private:
    bool m_kovetes;
    bool m_footer = false;
};

class TEgyed_mozgas_listazoForm : public EgyedListaForm {
    Q_OBJECT
public:
    TEgyed_mozgas_listazoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TEgyed_mozgas_listazoForm() override;
    EgyedMozgasLista& lista() { return *m_lista; }

protected:
    bool futtat(const EgyedSzuro& sz) override { return m_lista->run(sz); }
    platform::report::Report& report() override;
    platform::db::Dataset& sorok() override;
    void nevsorok(const QStringList& sor234) override { m_lista->setNevsorok(sor234); }

private:
    std::unique_ptr<EgyedMozgasLista> m_lista;
};

class TEgyedi_listazoForm : public EgyedListaForm {
    Q_OBJECT
public:
    TEgyedi_listazoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TEgyedi_listazoForm() override;
    EgyedKovetoLista& lista() { return *m_lista; }

protected:
    bool futtat(const EgyedSzuro& sz) override { return m_lista->run(sz); }
    platform::report::Report& report() override;
    platform::db::Dataset& sorok() override;
    void nevsorok(const QStringList& sor234) override { m_lista->setNevsorok(sor234); }

private:
    std::unique_ptr<EgyedKovetoLista> m_lista;
};

} // namespace lists
