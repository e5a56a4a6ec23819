#pragma once

#include <QtWidgets/QScrollArea>

namespace platform::ui {

// A sheet of fields that scrolls when its window cannot show it whole: on a
// small screen the fields scroll while the window's buttons stay in view.
// While there is room it asks for the whole sheet (its size hint is the
// sheet's own); it needs no more than a quarter of the screen's height, and it is
// never narrower than the sheet, so that only the height ever scrolls.
class SheetScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit SheetScrollArea(QWidget* sheet, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform::ui
