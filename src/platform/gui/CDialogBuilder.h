#pragma once
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>
#include <map>

#include "resources/CDialogTemplates.h"

class QButtonGroup;
class QComboBox;
class QDialog;
class QFont;

namespace varnel {

// Turns a dialog template into Qt widgets inside a host widget, each at the
// template's position converted from dialog units with the host font's real
// metrics, and finds them again by control id.
//
// A dialog unit is a quarter of the font's average character width across
// and an eighth of its height down. An edit followed by a spin becomes one
// spin box known under both ids. Radios between two group starts exclude
// each other. In a QDialog host the caption and size are applied, the
// default button is marked, button 1 accepts and button 2 rejects.
class CDialogBuilder {
public:
    explicit CDialogBuilder(QWidget& host);

    // Makes the control with that id with make instead of the widget its
    // kind gives (a dialog's own edit or button class); the builder then
    // places, enables or hides and registers it like any other. An edit
    // followed by a spin is made once for both, over both rectangles and
    // known by both ids. Call before Build.
    void Substitute(int id, std::function<QWidget*(QWidget& host)> make);

    // Builds the template with that number (which must exist) or the given one.
    void Build(int templateId);
    void Build(const CDialogTemplate& dialogTemplate);

    // The control with that id, or nullptr.
    QWidget* Control(int id) const;
    template <class T> T* Get(int id) const { return qobject_cast<T*>(Control(id)); }

    // Pixels of a dialog-unit rectangle for the host's font.
    QRect MapDialogRect(const QRect& units) const;
    // Average character width and height of a font: the base of the dialog units.
    static QSize BaseUnits(const QFont& font);
    // A text wider in the widget's font than room gets a smaller size of the
    // same font (down to 6 points) rather than being cut off.
    static void ShrinkFontToFit(QWidget& widget, const QString& text, int room);
    // Selects the item of combo that stands for value. A value in force the
    // list lacks is added at the end as "name (in force)" with a tooltip, so
    // the control shows it and taking the control keeps it; such an item
    // added for an earlier value goes first.
    static void SelectValueInForce(QComboBox& combo, int value, const QString& name);

private:
    // A dialog larger than its screen's available area keeps its controls on
    // a scrolling page inside a dialog that fits.
    static void FitToScreen(QDialog& dialog, QSize size);
    void AddControl(const CControlTemplate& control, const CControlTemplate* pNext);
    QWidget* CreateWidget(const CControlTemplate& control, const CControlTemplate* pNext);
    QWidget* CreateStatic(const CControlTemplate& control);
    QWidget* CreateButton(const CControlTemplate& control);
    QWidget* CreateRadio(const CControlTemplate& control);
    QButtonGroup* NewRadioGroup();
    QWidget* CreateCheck(const CControlTemplate& control);
    QWidget* CreateSpin(const CControlTemplate& edit, const CControlTemplate* pSpin);
    QWidget* CreateCombo(const CControlTemplate& control);
    QWidget* CreateIcon(const CControlTemplate& control);
    void Place(QWidget& widget, const CControlTemplate& control, const CControlTemplate* pAttached);
    void FitToText(QWidget& button);
    void Register(int id, QWidget* widget);

    QWidget& m_host;
    QSize m_base;
    std::map<int, QPointer<QWidget>> m_controls;
    std::map<int, std::function<QWidget*(QWidget&)>> m_substitutes;
    QButtonGroup* m_pRadioGroup = nullptr;
    bool m_bSkipNext = false;
};

} // namespace varnel
