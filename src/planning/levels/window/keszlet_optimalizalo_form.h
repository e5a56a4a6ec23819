#pragma once

// "Minimum- / maximum- készlet optimalizáló": the filters and the rule on two
// pages, the proposals as a printable list, and the write of the new levels
// with a progress bar the user may stop. The rows and the write are
// keszlet_optimalizalo.h's.

#include <array>
#include <memory>

#include <QtCore/QList>

#include "data/windows/dm_form.h"
#include "planning/levels/keszlet_optimalizalo.h"

class TDM;

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace platform::db {
class MemTable;
}

namespace planning::levels {

class Tminimal_maximum_keszlet_optimalizaloForm : public DmForm {
    Q_OBJECT
public:
    explicit Tminimal_maximum_keszlet_optimalizaloForm(TDM& dm, QWidget* parent = nullptr);
    ~Tminimal_maximum_keszlet_optimalizaloForm() override;

    int RaktarKod = 0;
    int BeszallitoKod = 0;
    std::array<int, 6> FajtaKod{};

    // The request the controls make now.
    OptimalizaloKeres keres() const;
    // Reopens the rows with the current filters.
    void TetelZQueryOpen();
    void BetoltesExecute();
    void MegszakitasExecute() { m_megszakit = true; }
    void NyomtatasExecute();
    platform::db::MemTable& tabla() { return *m_tabla; }
    int utolsoIrtSzam() const { return m_irt; }

    QTabWidget* PageControl1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit_raktar = nullptr;
    QToolButton* SpeedButton_raktar = nullptr;
    QSpinBox* SpinEdit_alkalom = nullptr;
    QSpinBox* SpinEdit_oszto = nullptr;
    QButtonGroup* CategoryButtons_from = nullptr;
    QButtonGroup* CategoryButtons_to = nullptr;
    QCheckBox* CheckBox_nem_nullaz = nullptr;
    QCheckBox* CheckBox_paramszuro = nullptr;
    QButtonGroup* RadioGroup_kerek = nullptr;
    QButtonGroup* RadioGroup_ertekelesmod = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QButtonGroup* RadioGroup_teteltipus = nullptr;
    QButtonGroup* RadioGroup_engkot = nullptr;
    QButtonGroup* RadioGroup_akcios = nullptr;
    QCheckBox* CheckBox_jellemzo_beszallito = nullptr;
    QLineEdit* Edit_beszallito = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_sor2 = nullptr;
    QLineEdit* Edit_sor3 = nullptr;
    QLineEdit* Edit_sor4 = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QToolButton* SpeedButton_Fajta = nullptr;
    QListWidget* CheckListBox_Mozgasnem_kod = nullptr;

    QAction* Betoltes = nullptr;
    QAction* Megszakitas = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;

private:
    void raktarValaszt();
    void beszallitoValaszt();
    void fajtaValaszt();
    void fajtakKiir();
    void betolt(const QList<OptSor>& sorok);
    QString sorrendNev(int i) const;

    std::unique_ptr<platform::db::MemTable> m_tabla;
    QGroupBox* m_ertekelesDoboz = nullptr;
    std::array<QString, 3> m_sorNevek; // the extra name lines' names
    bool m_megszakit = false;
    bool m_fut = false;
    int m_irt = 0;
};

} // namespace planning::levels
