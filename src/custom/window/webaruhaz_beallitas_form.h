#pragma once

// "Webáruház beállítások": the web shop's one settings row on five tabs,
// its pickers, the thumbnail rebuild and the text pages edited in the office
// suite. WebaruhazBeallitas holds the rules.

#include <array>
#include <memory>

#include <QtCore/QList>
#include <QtCore/QPointer>

#include "custom/webshop/webaruhaz_beallitas.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform::db {
class Dataset;
}
namespace platform::ui {
class FieldBinder;
}

namespace custom {

class T_59_webaruhaz_beallitasForm : public LumaroForm {
    Q_OBJECT
public:
    T_59_webaruhaz_beallitasForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~T_59_webaruhaz_beallitasForm() override;

    WebaruhazBeallitas& beallitas() { return *m_beallitas; }
    TZQuery& query() { return m_beallitas->_59_webaruhaz_beallitasZQuery(); }

    void FormShow() override;
    // The half-second timer after opening: empty contact fields from the owner.
    void Timer1Timer();
    QLineEdit* edit(const char* field) const;

    QTabWidget* PageControl1 = nullptr;
    QAction* Mentes = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    QAction* BelyegkepUjrageneralas = nullptr;
    QLineEdit* Edit_keszlet_forras_raktar = nullptr;
    QLineEdit* Edit_kiszallitas_raktar = nullptr;
    QLineEdit* Edit_fizetesmod = nullptr;
    QLineEdit* Edit_partner_csoport = nullptr;
    QLineEdit* Edit_be_nem_lepett = nullptr;
    std::array<QPushButton*, 3> Button_jogi{};
    std::array<QPushButton*, 9> Button_html{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

private:
    void kodBeir(const char* field, int kod);
    void allapot();
    void lapSzerkesztes(QPushButton* gomb, const QString& field);
    void raktarValaszt(const char* field);
    void fizetesmodValaszt();
    void csoportValaszt();
    void partnerValaszt();
    void calcFields(platform::db::Dataset& ds);

    TDM& m_dm;
    std::unique_ptr<WebaruhazBeallitas> m_beallitas;
    QList<QPointer<platform::ui::FieldBinder>> m_nevek;
};

} // namespace custom
