#pragma once

// "Összesítő táblázat": prints the project data sheet ("PROJEKT TÖRZSLAP")
// of one project, of every project of a partner or of every project, with
// the listings and the time table asked for, as one document.

#include <functional>

#include "crm/projects/project_data_sheet.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TDM;

class TProjekt_idorendForm : public LumaroForm {
    Q_OBJECT
    // The project (0: every project, or a partner's), set by the caller
    // before the window is shown.
    Q_PROPERTY(int ProjektKod MEMBER ProjektKod)
public:
    explicit TProjekt_idorendForm(TDM& dm, QWidget* parent = nullptr);

    int ProjektKod = 0;
    int PartnerKod = 0; // the partner filter (project code 0 only)

    // Shows the composite document (wired by the shell to the preview).
    std::function<void(const platform::report::Document&)> previewDocument;

    crm::DataSheetOptions options() const;
    // "Listázás": reads, builds and previews everything.
    void Listazas_();
    // The time table of the last "Listázás" (when it was on).
    const crm::TimeTable* lastTable() const { return m_table.get(); }

    QLineEdit* PartnerEdit = nullptr;
    QLineEdit* HelyszinEdit = nullptr;
    QLineEdit* LeirasEdit = nullptr;
    QLineEdit* KodEdit = nullptr;
    QGroupBox* ProjektPanel = nullptr;
    QGroupBox* PartnerPanel = nullptr;
    QLineEdit* SzuroPartner = nullptr;
    QToolButton* SzuroPartnerButton = nullptr;
    QCheckBox* EgyenlegTablazat = nullptr;
    QCheckBox* TervezesiTetelek = nullptr;
    QCheckBox* Forgalom = nullptr;
    QCheckBox* NyilvantartasiAr = nullptr;
    QCheckBox* SzamlaBizonylatok = nullptr;
    QCheckBox* SzallitoBizonylatok = nullptr;
    QCheckBox* ProjektSzallitoBizonylatok = nullptr;
    QCheckBox* KiadasBizonylatok = nullptr;
    QCheckBox* Bekapcsolva = nullptr;
    QRadioButton* NapiBontasu = nullptr;
    QRadioButton* HetiBontasu = nullptr;
    QRadioButton* ArbevetelSzerint = nullptr;
    QRadioButton* PenzmozgasSzerint = nullptr;
    QAction* Listazas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickPartner();

    TDM& m_dm;
    std::unique_ptr<crm::TimeTable> m_table;
};
